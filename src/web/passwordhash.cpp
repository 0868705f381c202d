/*
 * Wraps libsodium's password hashing and random bytes, and ready() initialises the library once,
 * on first use.
 */
#include "web/passwordhash.h"

#include <sodium.h>

namespace passwordhash {

namespace {

bool ready()
{
    // Runs once, thread-safely, as a function-local static; sodium_init() returns 1 when the
    // library is already initialised, so any value of 0 or more counts as ready.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

} // namespace

QString hash(const QByteArray& password)
{
    char out[crypto_pwhash_STRBYTES] = {};
    if (!ready()
        || crypto_pwhash_str_alg(out, password.constData(),
                                 static_cast<unsigned long long>(password.size()),
                                 crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
               != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString& hash, const QByteArray& password)
{
    const QByteArray stored = hash.toLatin1();
    // The stored text must fit, together with its terminating NUL, in crypto_pwhash_STRBYTES.
    if (!ready() || stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(stored.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size()))
           == 0;
}

QByteArray randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    if (!ready())
        qFatal("no source of random bytes");
    randombytes_buf(raw.data(), static_cast<size_t>(raw.size()));
    // Hex doubles the length: the default 32 bytes give 64 characters.
    return raw.toHex();
}

} // namespace passwordhash
