#pragma once

#include <QString>

// The web console's keys in the Data folder's Config.ini.
namespace websettings {

inline const QString kSection = QStringLiteral("Web");
// ADDRESS:PORT to listen on; the console is off while it is empty and --web is not given.
inline const QString kListen = QStringLiteral("Listen");
// The argon2id hash of the password (web-password writes it); no console without it.
inline const QString kPasswordHash = QStringLiteral("PasswordHash");
// PEM files: with both, the console speaks HTTPS only.
inline const QString kCertificate = QStringLiteral("Certificate");
inline const QString kKey = QStringLiteral("Key");
// "true": the console may speak plain HTTP on an address other than loopback.
inline const QString kAllowPlainHttp = QStringLiteral("AllowPlainHttp");
// Where uploads go and whose files are listed; the user's music folder when unset.
inline const QString kMusicFolder = QStringLiteral("MusicFolder");

} // namespace websettings
