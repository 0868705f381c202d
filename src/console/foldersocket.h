#pragma once

#include <QString>

// The path of a local socket that belongs to one Data folder: in the user's private runtime
// folder, named by `prefix` and a hash of the folder, so the path stays short enough for a
// socket address however long the folder's name, and every way of naming the folder meets.
QString folderSocketPath(const QString& dataDir, const QString& prefix);

// Whether the peer of a connected local socket runs as this process's user.
bool peerIsOwnUser(qintptr socketDescriptor);
