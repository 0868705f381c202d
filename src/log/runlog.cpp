#include "log/runlog.h"

#include "core/clock.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/database.h"
#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

const QString RunLog::kTipToday = QStringLiteral("↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)");
const QString RunLog::kTipAll = QStringLiteral("↓ 全部运行日志 (筛选: 请在列表框中点击鼠标右键)");

RunLog::RunLog(Database& db, ListLoader& loader, GridTable& logList, const Clock& clock,
               RecordWriter& writer, QObject* parent)
    : QObject(parent), m_db(db), m_loader(loader), m_logList(logList), m_clock(clock), m_writer(writer)
{
    // An operator's sort leaves query order; the next record then reloads the list.
    connect(&m_logList, &QAbstractItemModel::layoutChanged, this, [this] { m_shownInQueryOrder = false; });
}

void RunLog::writeRunLog(const Plan& ended, PlanStatus end)
{
    // The record holds the plan's texts as the store held them.
    const PlanRecord plan = storedtexts::recordOf(ended);
    const QString endStatus = storedtexts::statusText(end);
    const QString createTime = m_clock.now().toString(vocab::kStampFormat);
    StatementGroup record{statements::insertLog(createTime, plan, endStatus)};
    const bool once = ended.type == PlanType::Once;
    if (once)
        record << statements::updatePlanStatus(endStatus, plan.id);
    m_writer.write(record, [this, once, createTime, plan, endStatus] {
        const QString id = QString::number(m_db.lastInsertId());
        if (once)
            Q_EMIT onceStatusWritten();
        showRecord({id, createTime, plan.planType, endStatus, plan.planName, plan.playDate,
                    plan.beginTime, plan.endTime, plan.musicUrl, plan.limitBeginDate,
                    plan.limitEndDate});
    });
}

void RunLog::showRecord(const QStringList& cells)
{
    const QString today = m_clock.now().date().toString(vocab::kDateFormat);
    const QString& createTime = cells.at(1);
    // Newest first, and a record of the same second as others before them, as the store's sort
    // gives it; a clock set back or a list showing something else is reloaded.
    const bool inPlace = m_logTip == kTipToday && m_shownLoaded && m_shownDay == today
                         && m_shownInQueryOrder && createTime.startsWith(today)
                         && m_newestShown <= createTime;
    if (!inPlace) {
        loadRunLog(true);
        return;
    }
    m_logList.beginUpdate();
    m_logList.insertRows(0, 1);
    for (int c = 0; c < cells.size(); ++c)
        m_logList.setCell(c + 1, 0, cells.at(c));
    for (int row = 0; row < m_logList.rowCount(); ++row)
        m_logList.setCell(logcol::kSerial, row, QString::number(row + 1));
    m_logList.endUpdate();
    m_newestShown = createTime;
}

void RunLog::loadRunLog(bool todayOnly)
{
    m_logTip = todayOnly ? kTipToday : kTipAll;
    Q_EMIT logTipChanged(m_logTip);
    const QString day = todayOnly ? m_clock.now().date().toString(vocab::kDateFormat) : QString();
    m_shownLoaded = false;
    m_newestShown = m_loader.loadLogList(m_logList, day);
    m_shownLoaded = true;
    m_shownDay = day;
    m_shownInQueryOrder = true;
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
    m_newestShown.clear();
}
