#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class IniFile;
class MainModel;
class WebApi;
class WebServer;
class WebSessions;

// The web console beside a running scheduler: reads its settings, refuses to start without a
// password, serves on the address asked for (HTTPS when a certificate and key are set) and
// warns when a password would cross the network in clear. The scheduler runs on whatever
// becomes of it.
class WebConsole : public QObject {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString&)>;

    // `problem` hears why the console did not start and what is unsafe; `note` where it listens.
    WebConsole(MainModel& model, const IniFile& config, const Clock& clock, Reporter problem,
               Reporter note, QObject* parent = nullptr);
    ~WebConsole() override;

    struct Address {
        QHostAddress host;
        quint16 port = 0; // 0: any free port
    };
    // "ADDRESS:PORT", "[IPv6]:PORT", "localhost:PORT", or ":PORT" and "PORT" for loopback.
    static std::optional<Address> parseListen(const QString& text);

    // Starts on `listen`, or [Web] Listen= when it is empty; nothing when both are empty. True
    // when it listens.
    bool start(const QString& listen);
    // The port it listens on; 0 when it does not.
    quint16 port() const { return m_port; }
    bool secure() const { return m_secure; }

private:
    MainModel& m_model;
    const IniFile& m_config;
    Reporter m_problem;
    Reporter m_note;
    std::unique_ptr<WebSessions> m_sessions;
    std::unique_ptr<WebApi> m_api;
    std::unique_ptr<WebServer> m_server;
    quint16 m_port = 0;
    bool m_secure = false;
};
