#pragma once

#include <QByteArray>
#include <QString>
#include <sqlcipher/sqlite3.h>

// Another program's connection to a keyed database file, holding it the way a backup tool or a
// second program does: a write transaction, or only an open read.
class StoreHolder {
public:
    StoreHolder(const QString& path, const QByteArray& key)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_key(m_db, key.constData(), static_cast<int>(key.size()));
    }
    ~StoreHolder()
    {
        release();
        sqlite3_close(m_db);
    }
    StoreHolder(const StoreHolder&) = delete;
    StoreHolder& operator=(const StoreHolder&) = delete;

    // Takes the write lock; nobody else reads or writes until release().
    bool holdExclusive() { return run("begin exclusive"); }
    // Keeps a read open; others may read, but no write can commit until release().
    bool holdRead() { return run("begin") && run("select count(*) from tb_Plan"); }
    void release()
    {
        if (!sqlite3_get_autocommit(m_db))
            run("rollback");
    }
    bool run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};
