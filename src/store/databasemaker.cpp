#include "store/databasemaker.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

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
