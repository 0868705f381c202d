#include "log/runlog.h"

#include "app/clock.h"
#include "lists/gridtable.h"
#include "lists/listloader.h"
#include "store/database.h"
#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/vocabulary.h"

const QString RunLog::kTipToday = QStringLiteral("↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)");
const QString RunLog::kTipAll = QStringLiteral("↓ 全部运行日志 (筛选: 请在列表框中点击鼠标右键)");

RunLog::RunLog(Database& db, ListLoader& loader, GridTable& logList, const Clock& clock,
               RecordWriter& writer, QObject* parent)
    : QObject(parent), m_db(db), m_loader(loader), m_logList(logList), m_clock(clock), m_writer(writer)
{
}

void RunLog::writeRunLog(const PlanRecord& plan, const QString& endStatus)
{
    const QString createTime = m_clock.now().toString(vocab::kStampFormat);
    QStringList record{statements::insertLog(createTime, plan, endStatus)};
    const bool once = plan.planType == vocab::kPlanTypeOnce;
    if (once)
        record << statements::updatePlanStatus(endStatus, plan.id);
    m_writer.write(record, [this, once] {
        if (once)
            Q_EMIT onceStatusWritten();
        loadRunLog(true);
    });
}

void RunLog::loadRunLog(bool todayOnly)
{
    m_logTip = todayOnly ? kTipToday : kTipAll;
    Q_EMIT logTipChanged(m_logTip);
    m_loader.loadLogList(m_logList,
                         todayOnly ? m_clock.now().date().toString(vocab::kDateFormat) : QString());
}

void RunLog::deleteAllRunLog()
{
    m_db.deleteSql(statements::deleteLog());
    m_logList.clear();
}
