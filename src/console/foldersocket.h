#pragma once

#include <QString>

class QLocalServer;
class QObject;

// The path of a local socket that belongs to one Data folder: in the user's private runtime
// folder, named by `prefix` and a hash of the folder, so the path stays short enough for a
// socket address however long the folder's name, and every way of naming the folder meets.
QString folderSocketPath(const QString& dataDir, const QString& prefix);

// A server on the socket path that only this user can reach, replacing a socket a holder that
// died left behind (call only while holding the folder's instance lock); null, with `error`,
// when it cannot listen.
QLocalServer* listenPrivately(const QString& path, QObject* parent, QString& error);

// Whether the peer of a connected local socket runs as this process's user.
bool peerIsOwnUser(qintptr socketDescriptor);
