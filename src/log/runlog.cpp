#include "log/runlog.h"

#include "core/clock.h"
#include "lists/listloader.h"
#include "lists/loglistmodel.h"
#include "store/database.h"
#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <utility>

namespace {
// A record's place in the store's order, which is that of its stamp's text.
std::pair<QDate, QTime> storeOrder(const LogRecord& record) { return {record.createDate, record.createTime}; }
} // namespace

QString RunLog::logTip() const
{
    return m_view == View::Today
               ? QCoreApplication::translate("RunLog", "↓ Today's run log (filter: right-click in the list)")
               : QCoreApplication::translate("RunLog", "↓ The whole run log (filter: right-click in the list)");
}

RunLog::RunLog(Database& db, ListLoader& loader, LogListModel& logList, const Clock& clock,
               RecordWriter& writer, QObject* parent)
    : QObject(parent), m_db(db), m_loader(loader), m_logList(logList), m_clock(clock), m_writer(writer)
{
}

void RunLog::writeRunLog(const Plan& ended, PlanStatus end)
{
    // The record holds the plan's texts as the store held them.
    const PlanRecord plan = storedtexts::recordOf(ended);
    const QString endStatus = storedtexts::statusText(end);
    const QDateTime now = m_clock.now();
    StatementGroup record{statements::insertLog(now.toString(vocab::kStampFormat), plan, endStatus)};
    const bool once = ended.type == PlanType::Once;
    if (once)
        record << statements::updatePlanStatus(endStatus, plan.id);
    // What a reload would read back: the plan's texts, no plan ID, the end as its status.
    PlanRecord logged = plan;
    logged.id.clear();
    logged.status = endStatus;
    // To the second, as the stamp is stored and read back.
    const LogRecord shown{0, now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()),
                          storedtexts::planFrom(logged)};
    m_writer.write(record, [this, once, shown] {
        if (once)
            Q_EMIT onceStatusWritten();
        LogRecord landed = shown;
        landed.id = m_db.lastInsertId();
        showRecord(landed);
    });
}

void RunLog::showRecord(const LogRecord& record)
{
    const QDate today = m_clock.now().date();
    // Newest first, and a record of the same second as others before them, as the store's sort
    // gives it; a clock set back or a list showing something else is reloaded.
    const bool inPlace = m_view == View::Today && m_shownLoaded && m_shownDay == today
                         && record.createDate == today
                         && (!m_newestShown || *m_newestShown <= storeOrder(record));
    if (!inPlace) {
        loadRunLog(View::Today);
        return;
    }
    m_logList.prepend(record);
    m_newestShown = storeOrder(record);
}

void RunLog::loadRunLog(View view)
{
    m_view = view;
    Q_EMIT logTipChanged(logTip());
    const std::optional<QDate> day =
        view == View::Today ? std::optional<QDate>(m_clock.now().date()) : std::nullopt;
    m_shownLoaded = false;
    m_loader.loadLogList(m_logList, day);
    const LogRecord* newest = m_logList.recordAt(0);
    m_newestShown = newest ? std::optional(storeOrder(*newest)) : std::nullopt;
    m_shownLoaded = true;
    m_shownDay = day;
}

void RunLog::deleteAllRunLog()
{
    try {
        m_db.exec(statements::deleteLog());
    } catch (const StoreError&) {
        // Whatever is still stored is no longer what the list holds.
        m_logList.clear();
        m_shownLoaded = false;
        throw;
    }
    m_logList.clear();
    m_newestShown.reset();
}
