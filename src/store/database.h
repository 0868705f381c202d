#pragma once

#include "store/resulttable.h"
#include "store/statement.h"

#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// The keyed plan database. One connection is kept for the run, opened and keyed at the first
// call (a failed open is tried again at the next call); each statement runs alone in the
// engine's automatic transaction. A busy file is waited for briefly (the caller is the
// user-interface thread). When the file at the path is no longer the one open (replaced or
// deleted by a backup or sync tool), the connection is opened afresh; a missing file is an
// open error, never silently recreated empty.
//
// Every call throws StoreError when it cannot be carried out (the file cannot be opened or keyed,
// or the statement fails); the caller reports it and decides what follows.
class Database {
public:
    // Supplies the key bytes at open time; throws StoreError when there is none (a temporary one
    // when it cannot be read for now).
    using KeySource = std::function<QByteArray()>;

    Database(QString filePath, KeySource keySource);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    ResultTable query(const Statement& statement);
    bool exists(const Statement& statement);
    // Runs a statement that returns no rows; answers how many rows it changed.
    int exec(const Statement& statement);
    // Runs the statements in one transaction: all of them or none.
    void execAll(const StatementGroup& group);

    static constexpr int kBusyTimeoutMs = 250;
    // The row ID the last successful insert on this connection gave.
    qint64 lastInsertId() const;

    // The standard short description of an engine result code.
    static QString resultCodeText(int code);

private:
    sqlite3* connection();
    void closeConnection();
    // Makes the tables and indexes a store made by an older version lacks
    // (statements::laterObjects).
    void addLaterObjects();
    // Prepares the statement and binds its values into `stmt`; throws StoreError when either
    // fails.
    void prepare(sqlite3* db, const Statement& statement, sqlite3_stmt** stmt);
    // Runs one statement that returns no rows; throws StoreError when it fails.
    void step(sqlite3* db, const Statement& statement);
    QString errorText(const QString& step, const Statement& statement) const;
    [[noreturn]] void fail(const QString& step, const Statement& statement);

    QString m_filePath;
    KeySource m_keySource;
    sqlite3* m_db = nullptr;
    // Identity (device, inode) of the file the connection was opened on.
    quint64 m_openDevice = 0;
    quint64 m_openInode = 0;
};
