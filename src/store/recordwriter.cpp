/*
 * Keeps an ordered queue of statement groups and flushes it front first through Database::execAll.
 * write flushes only when its record is alone in the queue; otherwise retry, throttled to one
 * attempt per interval, or retryNow drains it. A transient StoreError stops the flush and keeps
 * the record at the front. Any other error is reported and the record dropped. On success the
 * record is popped and then its callback runs.
 */
#include "store/recordwriter.h"

#include "store/database.h"
#include "store/storeerror.h"

#include <QCoreApplication>

QString RecordWriter::recordsWaiting()
{
    return QCoreApplication::translate(
        "RecordWriter", "The run records cannot be written to the database for now; they are kept "
                        "in memory and tried again each second, with a note once written.\r%1");
}

QString RecordWriter::recordsLanded()
{
    return QCoreApplication::translate("RecordWriter",
                                       "The kept run records are all written to the database.");
}

RecordWriter::RecordWriter(Database& db, Reporter report) : m_db(db), m_report(std::move(report)) {}

void RecordWriter::write(StatementGroup statements, Landed landed)
{
    m_waiting.push_back({std::move(statements), std::move(landed)});
    // Behind waiting records this one waits its turn; the store was busy a moment ago.
    if (m_waiting.size() == 1)
        flush();
}

void RecordWriter::retry(const QDateTime& now)
{
    if (m_waiting.empty())
        return;
    if (m_lastRetry.isValid()) {
        const qint64 since = m_lastRetry.msecsTo(now);
        // A negative gap, as when the clock moved back, does not hold off the retry. Example: with
        // the last try at 0 ms, a call at 400 ms is skipped and one at 1000 ms flushes.
        if (since >= 0 && since < kRetryIntervalMs)
            return;
    }
    m_lastRetry = now;
    flush();
}

void RecordWriter::flush()
{
    while (!m_waiting.empty()) {
        Record& record = m_waiting.front();
        try {
            m_db.execAll(record.statements);
        } catch (const StoreError& error) {
            if (error.isTransient()) {
                if (!m_toldWaiting) {
                    m_toldWaiting = true;
                    m_report(recordsWaiting().arg(error.text()));
                }
                return;
            }
            m_report(error.text());
            m_waiting.pop_front();
            continue;
        }
        // The callback is moved out before pop_front, because the pop destroys the record this
        // reference points to.
        const Landed landed = std::move(record.landed);
        m_waiting.pop_front();
        runLanded(landed);
    }
    // Reached only once the queue is empty, so the closing note follows the last waiting record.
    if (m_toldWaiting) {
        m_toldWaiting = false;
        m_report(recordsLanded());
    }
}

void RecordWriter::runLanded(const Landed& landed)
{
    if (!landed)
        return;
    try {
        landed();
    } catch (const StoreError& error) {
        m_report(error.text());
    }
}
