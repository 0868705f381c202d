/*
 * Sends one compact JSON request line over a local socket and reads one JSON object line back,
 * with connecting and reading sharing a single deadline.
 */
#include "web/schedulerlink.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLocalSocket>

std::optional<QJsonObject> SchedulerLink::ask(const QJsonObject& request) const
{
    // Runs on the web server's own thread, which has no event loop: the socket waits by itself.
    QLocalSocket socket;
    // One deadline covers the connection and every read, so the whole exchange stays within
    // kTimeoutMs.
    const QDeadlineTimer deadline(kTimeoutMs);
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return std::nullopt;
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return std::nullopt;
        // Reads at most one byte past the limit, so an oversized answer is caught without reading
        // all of it.
        answer += socket.read(kMaxAnswerBytes + 1 - answer.size());
        if (answer.size() > kMaxAnswerBytes)
            return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}
