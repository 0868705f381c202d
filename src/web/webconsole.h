#pragma once

#include <QHostAddress>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class Database;
class HttpServer;
class IniFile;
class SchedulerLink;
class WebApi;
class WebPlans;
class WebSessions;

// The web console, in a process of its own beside the scheduler: reads its settings, refuses to
// start without a password, or off loopback without TLS unless plain HTTP is allowed, and
// serves on the address asked for. It reaches the plans through the store and the scheduler
// through its local socket; the scheduler never waits for it.
class WebConsole {
public:
    using Reporter = std::function<void(const QString&)>;

    // `problem` hears why the console did not start and what is unsafe; `note` where it listens.
    // `schedulerSocket`: the scheduler's control socket.
    WebConsole(Database& db, const IniFile& config, const Clock& clock, const QString& schedulerSocket,
               Reporter problem, Reporter note);
    ~WebConsole();

    struct Address {
        QHostAddress host;
        quint16 port = 0; // 0: any free port
    };
    // "ADDRESS:PORT", "[IPv6]:PORT", "localhost:PORT", or ":PORT" and "PORT" for loopback.
    static std::optional<Address> parseListen(const QString& text);

    // Starts on `listen`, or [Web] Listen= when it is empty; nothing when both are empty. True
    // when it listens.
    bool start(const QString& listen);
    void stop();
    // The port it listens on; 0 when it does not.
    quint16 port() const { return m_port; }
    bool secure() const { return m_secure; }

private:
    Database& m_db;
    const IniFile& m_config;
    const Clock& m_clock;
    Reporter m_problem;
    Reporter m_note;
    std::unique_ptr<SchedulerLink> m_scheduler;
    std::unique_ptr<WebPlans> m_plans;
    std::unique_ptr<WebSessions> m_sessions;
    std::unique_ptr<WebApi> m_api;
    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;
    bool m_secure = false;
};

// `zivevediza web`: the console on the Data folder until SIGTERM or SIGINT; lines go to standard
// error. Needs a QCoreApplication. Returns the exit status (kExitWebRefused when it is not set
// up to start).
int runWebConsole(const QString& dataDir, const QString& listen);
