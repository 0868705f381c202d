/*
 * Names and opens one local socket per Data folder and checks who connects to it. folderSocketPath
 * gives the path, listenPrivately serves on it for this user only, and peerIsOwnUser checks the
 * user behind a connected socket.
 */
#include "console/foldersocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

QString folderSocketPath(const QString& dataDir, const QString& prefix)
{
    const QString canonical = QFileInfo(dataDir).canonicalFilePath();
    // A folder that does not exist has no canonical path, so its cleaned spelling is hashed
    // instead.
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? QDir::cleanPath(dataDir) : canonical);
    // 24 hex digits keep 96 bits of the hash.
    const QString name = QStringLiteral("%1-%2.socket")
                             .arg(prefix, QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                                                  .toHex()
                                                                  .left(24)));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
}

QLocalServer* listenPrivately(const QString& path, QObject* parent, QString& error)
{
    auto* server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // This unlinks whatever socket is at the path, a live holder's too, hence the instance lock.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        error = path + QStringLiteral(": ") + server->errorString();
        delete server;
        return nullptr;
    }
    return server;
}

bool peerIsOwnUser(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // A peer whose credentials cannot be read counts as another user.
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
}
