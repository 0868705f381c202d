#pragma once

#include "web/webexchange.h"

#include <QHostAddress>
#include <QString>
#include <optional>

struct MHD_Daemon;

// An HTTP(S) server made to face a network: a bounded number of connections in all and per
// address, an idle limit on every connection (headers and body alike), a memory cap per
// connection, bodies refused from their headers or streamed (a form's file straight to disk).
// Requests are answered on the server's one thread by the handler; nothing else runs there.
class HttpServer {
public:
    struct Limits {
        unsigned connections = 64;
        unsigned perAddress = 8;
        unsigned idleSeconds = 10;
        size_t connectionMemory = 64 * 1024; // request line, headers and their buffers
        qint64 maxFormFileBytes = 50LL * 1024 * 1024;
    };
    struct Tls {
        QByteArray certificatePem;
        QByteArray keyPem;
    };

    HttpServer(WebHandler& handler, Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Starts serving on the address (port 0: any free one); false, with errorText(), when not.
    bool start(const QHostAddress& host, quint16 port, const std::optional<Tls>& tls);
    void stop();
    quint16 port() const { return m_port; }
    QString errorText() const { return m_error; }

    const Limits& limits() const { return m_limits; }
    WebHandler& handler() { return m_handler; }
    bool secure() const { return m_secure; }

private:
    WebHandler& m_handler;
    Limits m_limits;
    MHD_Daemon* m_daemon = nullptr;
    quint16 m_port = 0;
    bool m_secure = false;
    QString m_error;
    QByteArray m_certificate, m_key; // kept while the daemon runs: it reads them in place
};
