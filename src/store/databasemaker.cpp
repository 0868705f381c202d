#include "store/databasemaker.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The engine's text of its last error, and the system's reason when a system call failed (a full
// disk says so, not only "disk I/O error").
QString engineError(sqlite3* db)
{
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (const int system = sqlite3_system_errno(db); system != 0)
        text += QStringLiteral(": ") + systemText(system);
    return text;
}

// Opens the file (never creating it) and keys it; nullptr and the reason when it cannot.
sqlite3* openKeyed(const QString& filePath, const QByteArray& key, QString& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        error = db ? engineError(db) : QStringLiteral("cannot open");
    } else if (sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        error = QStringLiteral("cannot key the database");
    } else if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        // The key is only tried at the first read.
        error = QStringLiteral("the key does not open it: %1").arg(engineError(db));
    } else {
        return db;
    }
    sqlite3_close(db);
    return nullptr;
}

} // namespace

QString makeDatabase(const QString& filePath, const QByteArray& key, const QString& schemaSql)
{
    if (QFileInfo::exists(filePath))
        return {};
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open(filePath.toUtf8().constData(), &db) != SQLITE_OK) {
        error = db ? engineError(db) : QStringLiteral("cannot open");
    } else if (sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        error = QStringLiteral("cannot key the database");
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, schemaSql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = QString::fromUtf8(message);
            sqlite3_free(message);
        }
    }
    sqlite3_close(db);
    if (!error.isEmpty())
        QFile::remove(filePath);
    return error;
}

QString rekeyDatabase(const QString& filePath, const QByteArray& oldKey, const QByteArray& newKey)
{
    // Exported into a new file under the new key and renamed over the old one: the engine's
    // in-place change of key answers success even when a full disk kept it from writing, and the
    // file would be left under the old key with nothing said of the disk.
    const QString rekeyedPath = filePath + QStringLiteral(".rekeyed");
    const QByteArray rekeyedName = QFile::encodeName(rekeyedPath);
    struct stat original {};
    if (::stat(QFile::encodeName(filePath).constData(), &original) != 0)
        return QStringLiteral("cannot open %1: %2").arg(filePath, systemText(errno));
    // Made here: the connection may not create the file it attaches.
    const int made = ::open(rekeyedName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            original.st_mode & 0777);
    if (made < 0)
        return QStringLiteral("writing %1 failed: %2").arg(rekeyedPath, systemText(errno));
    ::close(made);
    QString error;
    sqlite3* db = openKeyed(filePath, oldKey, error);
    if (db) {
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(db, "attach database ? as rekeyed key ?", -1, &attach, nullptr);
        sqlite3_bind_text(attach, 1, rekeyedName.constData(), static_cast<int>(rekeyedName.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, newKey.constData(), static_cast<int>(newKey.size()),
                          SQLITE_TRANSIENT);
        const int attached = sqlite3_step(attach);
        sqlite3_finalize(attach);
        if (attached != SQLITE_DONE)
            error = QStringLiteral("cannot open %1: %2").arg(rekeyedPath, engineError(db));
        else if (sqlite3_exec(db, "select sqlcipher_export('rekeyed')", nullptr, nullptr, nullptr)
                 != SQLITE_OK)
            error = QStringLiteral("writing %1 failed: %2").arg(rekeyedPath, engineError(db));
        sqlite3_close(db);
    }
    if (error.isEmpty()
        && std::rename(rekeyedName.constData(), QFile::encodeName(filePath).constData()) != 0)
        error = QStringLiteral("writing %1 failed: %2").arg(filePath, systemText(errno));
    if (!error.isEmpty()) {
        QFile::remove(rekeyedPath);
        return error;
    }
    db = openKeyed(filePath, newKey, error);
    sqlite3_close(db);
    return error;
}

QString newDatabaseKey()
{
    static const QLatin1StringView kAlphabet(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString key;
    key.reserve(kDatabaseKeyLength);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kDatabaseKeyLength; ++i)
        key += kAlphabet.at(random->bounded(static_cast<int>(kAlphabet.size())));
    return key;
}
