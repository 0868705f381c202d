#include "store/recordwriter.h"

#include "store/database.h"
#include "store/storeerror.h"

const QString RecordWriter::kRecordsWaiting =
    QStringLiteral("运行记录暂时无法写入数据库，已保留在内存中，每秒重试一次，写入后另行提示。\r%1");
const QString RecordWriter::kRecordsLanded = QStringLiteral("保留的运行记录已全部写入数据库。");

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
                    m_report(kRecordsWaiting.arg(error.text()));
                }
                return;
            }
            m_report(error.text());
            m_waiting.pop_front();
            continue;
        }
        const Landed landed = std::move(record.landed);
        m_waiting.pop_front();
        runLanded(landed);
    }
    if (m_toldWaiting) {
        m_toldWaiting = false;
        m_report(kRecordsLanded);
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
