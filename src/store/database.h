#pragma once

#include "store/resulttable.h"

#include <QString>
#include <functional>

struct sqlite3;

// The keyed plan database. One connection is kept for the run, opened and keyed at the first
// call (a failed open is tried again at the next call); each statement runs alone in the
// engine's automatic transaction, with no busy timeout.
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
    // Rows changed by the last statement that exec() ran successfully.
    int lastChanges() const { return m_lastChanges; }

    // The standard short description of an engine result code.
    static QString resultCodeText(int code);

private:
    sqlite3* connection();
    void closeConnection();
    QString errorText(const QString& step, const QString& sql) const;
    [[noreturn]] void fail(const QString& step, const QString& sql);

    QString m_filePath;
    KeySource m_keySource;
    FailureReporter m_reportFailure;
    sqlite3* m_db = nullptr;
    int m_lastChanges = 0;
};
