#include "webattacks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <poll.h>

namespace {

// A request's answer is waited for at most this long; a phase is shorter.
constexpr int kAnswerMs = 60000;
constexpr int kConnectMs = 1000;
// Before trying again after a refused or failed connection.
constexpr int kRetryMs = 200;

const QByteArray kJson = "Content-Type: application/json\r\n";

} // namespace

Attack::~Attack() { stop(); }

void Attack::start()
{
    m_stop = false;
    for (int i = 0; i < clients(); ++i)
        m_threads.emplace_back([this, i] { run(i); });
}

void Attack::stop()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

QString Attack::tally() const
{
    std::lock_guard lock(m_mutex);
    QStringList parts;
    for (const auto& [what, n] : m_tally)
        parts << QStringLiteral("%1 %2").arg(what).arg(n);
    return parts.join(QStringLiteral(", "));
}

LoopbackClient::Clock::time_point Attack::deadlineIn(int ms)
{
    return LoopbackClient::Clock::now() + std::chrono::milliseconds(ms);
}

void Attack::pause(int ms) const
{
    const auto deadline = deadlineIn(ms);
    while (!stopping() && LoopbackClient::Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 50)));
}

void Attack::count(const QString& what, long n)
{
    std::lock_guard lock(m_mutex);
    m_tally[what] += n;
}

void Attack::count(const std::optional<LoopbackClient::Response>& response)
{
    if (!stopping() || response)
        count(response ? QString::number(response->status) : QStringLiteral("no answer"));
}

std::optional<LoopbackClient::Response> Attack::exchange(LoopbackClient& client, const QByteArray& request)
{
    if (!client.isOpen())
        client = LoopbackClient::connectTo(m_target.port, 0, kConnectMs);
    if (!client.isOpen()) {
        count(QStringLiteral("connect failed"));
        pause(kRetryMs);
        return std::nullopt;
    }
    std::atomic_bool never{false};
    const auto deadline = deadlineIn(kAnswerMs);
    std::optional<LoopbackClient::Response> response;
    if (client.sendAll(request, m_stop, deadline))
        response = client.readResponse(m_stop, deadline);
    // The server may answer before the whole body is sent (a refusal from the head).
    else if (!stopping() && client.isOpen() && client.peerSpoke())
        response = client.readResponse(never, deadlineIn(kConnectMs));
    count(response);
    if (!response || response->header("Connection").toLower() == "close")
        client.close();
    return response;
}

std::optional<Attack::Session> Attack::login()
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("password"), QString::fromUtf8(m_target.password)}})
                                .toJson(QJsonDocument::Compact);
    const QByteArray request =
        requestHead("POST", "/api/login", m_target.port, body.size(), kJson + "Connection: close\r\n") + body;
    while (!stopping()) {
        LoopbackClient client;
        const std::optional<LoopbackClient::Response> response = exchange(client, request);
        if (response && response->status == 200) {
            Session session;
            session.cookie = response->header("Set-Cookie").split(';').first();
            session.csrf = QJsonDocument::fromJson(response->body).object().value(QStringLiteral("csrf")).toString().toLatin1();
            return session;
        }
        // Refused for now (too many logins at once), or not answered: again in a moment.
        pause(response && response->status == 429 ? 1000 : kRetryMs);
    }
    return std::nullopt;
}

QString IdleConnections::name() const { return QStringLiteral("%1 idle connections").arg(m_count); }

void IdleConnections::run(int)
{
    // Connections are begun without waiting, as a server that no longer accepts leaves them in
    // its backlog or unanswered. One the server closed or refused is begun again a second later,
    // not at once: held connections, not a flood of new ones.
    struct Held {
        LoopbackClient client;
        LoopbackClient::Clock::time_point openAgain;
    };
    std::vector<Held> held(static_cast<size_t>(m_count));
    std::vector<pollfd> polled;
    long mostEstablished = 0;
    while (!stopping()) {
        const auto now = LoopbackClient::Clock::now();
        for (Held& slot : held) {
            if (!slot.client.isOpen() && now >= slot.openAgain) {
                slot.client = LoopbackClient::connectTo(m_target.port, 0, -1);
                count(slot.client.isOpen() ? QStringLiteral("begun") : QStringLiteral("connect failed"));
            }
        }
        polled.clear();
        for (const Held& slot : held)
            polled.push_back({slot.client.fd(), POLLIN | POLLOUT, 0});
        ::poll(polled.data(), polled.size(), 0);
        long established = 0;
        for (size_t i = 0; i < held.size(); ++i) {
            const short events = polled[i].revents;
            if (held[i].client.isOpen() && (events & (POLLIN | POLLHUP | POLLERR))) {
                count(QStringLiteral("closed by the server"));
                held[i].client.close();
                held[i].openAgain = now + std::chrono::seconds(1);
            } else if (events & POLLOUT) {
                ++established;
            }
        }
        mostEstablished = std::max(mostEstablished, established);
        pause(kRetryMs);
    }
    count(QStringLiteral("most established at once"), mostEstablished);
}

QString OversizedBodies::name() const { return QStringLiteral("2 GB declared bodies"); }

void OversizedBodies::run(int client)
{
    if (client < kTricklers)
        trickle();
    else
        holdOneShort();
}

void OversizedBodies::trickle()
{
    const QByteArray head = requestHead("POST", "/api/music", m_target.port, kDeclared,
                                        "Content-Type: multipart/form-data; boundary=zvbench\r\n");
    const QByteArray slice(kTrickleBytes, 'x');
    while (!stopping()) {
        LoopbackClient client = LoopbackClient::connectTo(m_target.port, 0, kConnectMs);
        if (!client.isOpen() || !client.sendAll(head, stopFlag(), deadlineIn(kAnswerMs))) {
            count(QStringLiteral("connect failed"));
            pause(kRetryMs);
            continue;
        }
        count(QStringLiteral("started"));
        qint64 sent = 0;
        while (!stopping() && sent < kDeclared && !client.peerSpoke()
               && client.sendAll(slice, stopFlag(), deadlineIn(kAnswerMs))) {
            sent += slice.size();
            pause(kTrickleMs);
        }
        count(QStringLiteral("KB sent"), long(sent >> 10));
        if (!stopping()) {
            std::atomic_bool never{false};
            count(client.readResponse(never, deadlineIn(kConnectMs)));
            pause(kRetryMs);
        }
    }
}

void OversizedBodies::holdOneShort()
{
    const QByteArray request = requestHead("POST", "/api/login", m_target.port, kHeldBody, kJson)
                               + QByteArray(kHeldBody - 1, ' ');
    while (!stopping()) {
        LoopbackClient client = LoopbackClient::connectTo(m_target.port, 0, kConnectMs);
        if (!client.isOpen() || !client.sendAll(request, stopFlag(), deadlineIn(kAnswerMs))) {
            if (!stopping() && client.isOpen() && client.peerSpoke()) {
                std::atomic_bool never{false};
                count(client.readResponse(never, deadlineIn(kConnectMs)));
            } else if (!stopping()) {
                count(QStringLiteral("connect failed"));
            }
            pause(kRetryMs);
            continue;
        }
        count(QStringLiteral("held"));
        while (!stopping() && !client.peerSpoke())
            pause(kRetryMs);
        if (!stopping()) {
            std::atomic_bool never{false};
            count(client.readResponse(never, deadlineIn(kConnectMs)));
        }
    }
}

QString PasswordGuesses::name() const { return QStringLiteral("wrong passwords, 8 clients"); }

void PasswordGuesses::run(int)
{
    const QByteArray body = R"({"password":"wrong"})";
    const QByteArray request =
        requestHead("POST", "/api/login", m_target.port, body.size(), kJson + "Connection: close\r\n") + body;
    while (!stopping()) {
        LoopbackClient client = LoopbackClient::connectTo(m_target.port, LoopbackClient::randomSource(), kConnectMs);
        if (!client.isOpen()) {
            count(QStringLiteral("connect failed"));
            pause(kRetryMs);
            continue;
        }
        exchange(client, request);
    }
}

QString StatePolling::name() const { return QStringLiteral("state and plans polled, 4 clients"); }

void StatePolling::run(int)
{
    const std::optional<Session> session = login();
    if (!session)
        return;
    const QByteArray cookie = "Cookie: " + session->cookie + "\r\n";
    const QByteArray requests[] = {requestHead("GET", "/api/state", m_target.port, -1, cookie),
                                   requestHead("GET", "/api/plans", m_target.port, -1, cookie)};
    LoopbackClient client;
    for (int i = 0; !stopping(); ++i)
        exchange(client, requests[i % 2]);
}

QString BigUploads::name() const
{
    return QStringLiteral("%1 MB uploads").arg(double(m_mp3.size()) / 1e6, 0, 'f', 0);
}

void BigUploads::run(int)
{
    const std::optional<Session> session = login();
    if (!session)
        return;
    const QByteArray boundary = "zvbenchboundary7d1f";
    const QByteArray before = "--" + boundary
                              + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"bench upload.mp3\"\r\n"
                                "Content-Type: audio/mpeg\r\n\r\n";
    const QByteArray after = "\r\n--" + boundary + "--\r\n";
    const QByteArray head = requestHead("POST", "/api/music?replace=1", m_target.port,
                                        before.size() + m_mp3.size() + after.size(),
                                        "Content-Type: multipart/form-data; boundary=" + boundary
                                            + "\r\nCookie: " + session->cookie + "\r\nX-CSRF-Token: " + session->csrf
                                            + "\r\n");
    // One request's bytes, sent as they are without a copy of the file.
    LoopbackClient client;
    while (!stopping()) {
        if (!client.isOpen())
            client = LoopbackClient::connectTo(m_target.port, 0, kConnectMs);
        const auto deadline = deadlineIn(kAnswerMs);
        if (!client.isOpen() || !client.sendAll(head + before, stopFlag(), deadline)
            || !client.sendAll(m_mp3, stopFlag(), deadline) || !client.sendAll(after, stopFlag(), deadline)) {
            if (!stopping()) {
                count(QStringLiteral("send failed"));
                pause(kRetryMs);
            }
            client.close();
            continue;
        }
        const std::optional<LoopbackClient::Response> response = client.readResponse(stopFlag(), deadline);
        count(response);
        if (!response || response->header("Connection").toLower() == "close")
            client.close();
    }
}

QString WholeLogReads::name() const { return QStringLiteral("whole log read, 2 clients"); }

void WholeLogReads::run(int)
{
    const std::optional<Session> session = login();
    if (!session)
        return;
    const QByteArray request = requestHead("GET", "/api/log?all=1", m_target.port, -1, "Cookie: " + session->cookie + "\r\n");
    LoopbackClient client;
    while (!stopping()) {
        if (const std::optional<LoopbackClient::Response> response = exchange(client, request))
            count(QStringLiteral("KB read"), long(response->bodyBytes >> 10));
    }
}
