/*
 * Brings a running window forward at a second start. The window listens on a private folder socket
 * and answers one fixed line with another, and askToShow is the second start's side of that
 * exchange. Both sides use the two lines below.
 */
#include "console/showrequests.h"

#include "console/foldersocket.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

const QByteArray kAsk = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");

} // namespace

ShowRequests::ShowRequests(QString dataDir, QObject* parent)
    : QObject(parent), m_dataDir(std::move(dataDir))
{
}

ShowRequests::~ShowRequests() = default;

QString ShowRequests::socketPath(const QString& dataDir)
{
    return folderSocketPath(dataDir, QStringLiteral("zivevediza"));
}

bool ShowRequests::listen()
{
    // A second call keeps the server already made.
    if (m_server)
        return true;
    // Only the user who runs the window may ask it anything.
    QLocalServer* server = listenPrivately(socketPath(m_dataDir), this, m_error);
    if (!server)
        return false;
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &ShowRequests::serve);
    return true;
}

void ShowRequests::serve()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Waits for a whole line, since partial data stays buffered until a later readyRead.
            if (!socket->canReadLine())
                return;
            // Any line ends the connection. Only the exact ask is shown and answered, so any other
            // asker reads nothing and its askToShow returns false.
            if (socket->readLine(64) == kAsk) {
                Q_EMIT showRequested();
                socket->write(kShown);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool ShowRequests::askToShow(const QString& dataDir, std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(dataDir));
    const int ms = int(timeout.count());
    if (!socket.waitForConnected(ms))
        return false;
    socket.write(kAsk);
    if (!socket.waitForBytesWritten(ms))
        return false;
    // Each wait gets the whole timeout, so the call may take several times `timeout` in all.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(ms))
            return false;
    }
    return socket.readLine(64) == kShown;
}
