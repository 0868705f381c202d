#pragma once

#include <QByteArray>
#include <QString>

// The web console's password, kept only as a salted slow hash (argon2id): the clear text is
// never stored, written or logged.
namespace passwordhash {

// The hash text to store; empty when the library could not make one (out of memory).
QString hash(const QByteArray& password);
// Whether the password is the one the hash was made of; false for an empty or foreign hash.
bool verify(const QString& hash, const QByteArray& password);

// Random bytes as lowercase hex, for session and request tokens.
QByteArray randomToken(int bytes = 32);

} // namespace passwordhash
