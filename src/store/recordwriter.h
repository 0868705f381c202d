#pragma once

#include "store/statement.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>

class Database;

// Writes the program's own records (run-log rows, Once plan statuses). Each record is a group of
// statements that lands whole, in one transaction. When the store is busy, locked, missing or
// unwritable for a while, the group is kept and tried again, in order, until it lands: a bell
// that rang is never left unrecorded, and nothing is written twice. The operator is told once
// when records start waiting and once when they have all landed.
class RecordWriter {
public:
    using Reporter = std::function<void(const QString&)>;
    // Runs once the record is in the store; a StoreError it throws is reported.
    using Landed = std::function<void()>;

    static QString recordsWaiting(); // %1: the store's reason
    static QString recordsLanded();
    static constexpr int kRetryIntervalMs = 1000;

    RecordWriter(Database& db, Reporter report);

    // Writes the record now, or behind the records still waiting. A record the store refuses
    // for good (a statement it cannot run) is reported and dropped, so it cannot hold up the rest.
    void write(StatementGroup statements, Landed landed = {});
    // Tries the waiting records again, at most once a retry interval however often it is called.
    void retry(const QDateTime& now);
    // Tries the waiting records again now (at exit).
    void retryNow() { flush(); }
    int waitingCount() const { return static_cast<int>(m_waiting.size()); }

private:
    struct Record {
        StatementGroup statements;
        Landed landed;
    };
    void flush();
    void runLanded(const Landed& landed);

    Database& m_db;
    Reporter m_report;
    std::deque<Record> m_waiting;
    QDateTime m_lastRetry;
    bool m_toldWaiting = false;
};
