#include "store/databasemaker.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sqlcipher/sqlite3.h>

namespace {

// Opens the file (never creating it) and keys it; nullptr and the reason when it cannot.
sqlite3* openKeyed(const QString& filePath, const QByteArray& key, QString& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
    } else if (sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        error = QStringLiteral("cannot key the database");
    } else if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        // The key is only tried at the first read.
        error = QStringLiteral("the key does not open it: %1")
                    .arg(QString::fromUtf8(sqlite3_errmsg(db)));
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
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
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
    QString error;
    sqlite3* db = openKeyed(filePath, oldKey, error);
    if (!db)
        return error;
    if (sqlite3_rekey(db, newKey.constData(), static_cast<int>(newKey.size())) != SQLITE_OK)
        error = QStringLiteral("cannot change the key: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    if (!error.isEmpty())
        return error;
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
