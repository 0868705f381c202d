#pragma once

#include "store/resulttable.h"

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// The keyed plan database. One connection is kept for the run, opened and keyed at the first
// call (a failed open is tried again at the next call); each statement runs alone in the
// engine's automatic transaction. A busy file is waited for briefly (the caller is the
// user-interface thread). When the file at the path is no longer the one open (replaced or
// deleted by a backup or sync tool), the connection is opened afresh; a missing file is an
// open error, never silently recreated empty.
//
// query() and exists() throw StoreError on any failure. exec() throws only when the database
// cannot be opened or keyed; a failing statement is handed to the failure reporter and answers
// false.
class Database {
public:
    // Supplies the key bytes at open time; throws StoreError when there is none.
    using KeySource = std::function<QByteArray()>;
    // Shows a failed statement's text to the operator.
    using FailureReporter = std::function<void(const QString&)>;

    Database(QString filePath, KeySource keySource);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

    ResultTable query(const QString& sql);
    bool exists(const QString& sql);
    bool exec(const QString& sql);
    bool insertSql(const QString& sql) { return exec(sql); }
    bool updateSql(const QString& sql) { return exec(sql); }
    bool deleteSql(const QString& sql) { return exec(sql); }
    // Runs the statements in one transaction: all of them or none. Throws StoreError, without
    // reporting it, when any of them fails.
    void execAll(const QStringList& sqls);

    static constexpr int kBusyTimeoutMs = 250;
    // Rows changed by the last statement that exec() ran successfully.
    int lastChanges() const { return m_lastChanges; }
    // The row ID the last successful insert on this connection gave.
    qint64 lastInsertId() const;

    // The standard short description of an engine result code.
    static QString resultCodeText(int code);

private:
    sqlite3* connection();
    void closeConnection();
    // Runs one statement that returns no rows; throws StoreError when it fails.
    void step(sqlite3* db, const QString& sql);
    QString errorText(const QString& step, const QString& sql) const;
    [[noreturn]] void fail(const QString& step, const QString& sql);

    QString m_filePath;
    KeySource m_keySource;
    FailureReporter m_reportFailure;
    sqlite3* m_db = nullptr;
    int m_lastChanges = 0;
    // Identity (device, inode) of the file the connection was opened on.
    quint64 m_openDevice = 0;
    quint64 m_openInode = 0;
};
