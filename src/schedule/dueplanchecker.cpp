#include "schedule/dueplanchecker.h"

#include "core/datetext.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "store/vocabulary.h"

const QString DuePlanChecker::kTurnedAway =
    QStringLiteral("【%1】%2 (%3 %4) 未能播放：播放列表中已有同名计划。");

DuePlanChecker::DuePlanChecker(const PlanRules::Lists& lists, GridTable& playing,
                               OnceQueued onceQueued, Reporter report)
    : m_playing(playing), m_rules(lists, report),
      m_onceQueued(std::move(onceQueued)), m_report(std::move(report))
{
}

void DuePlanChecker::check(const QDateTime& now)
{
    // Follows the clock also when it was set back; what was queued today is not queued again.
    const SecondSweep::Range seconds = m_sweep.advanceTo(now);
    for (qint64 second = seconds.first; second <= seconds.last; ++second)
        checkSecond(QDateTime::fromSecsSinceEpoch(second));
}

void DuePlanChecker::checkSecond(const QDateTime& at)
{
    const QDate date = at.date();
    // Forget what was queued before yesterday.
    for (auto it = m_queued.begin(); it != m_queued.end();)
        it = it.value() < date.addDays(-1) ? m_queued.erase(it) : std::next(it);

    // Collected before any is queued: queueing a Once plan reloads the Once list.
    for (const PlanRecord& plan : m_rules.dueAt(date, at.time().toString(vocab::kTimeFormat))) {
        if (!markQueued(plan, date))
            continue;
        // Only a plan really queued is stored Waiting; one turned away keeps its status.
        if (queue(plan, date) && plan.planType == vocab::kPlanTypeOnce)
            m_onceQueued(plan);
    }
}

bool DuePlanChecker::queue(const PlanRecord& plan, const QDate& date)
{
    if (addToPlayingList(m_playing, plan))
        return true;
    // The bell is missed; the operator must know.
    m_report(kTurnedAway.arg(plan.planType, plan.planName, datetext::dateToText(date), plan.beginTime));
    return false;
}

bool DuePlanChecker::markQueued(const PlanRecord& plan, const QDate& date)
{
    const QString key = plan.planType + QLatin1Char('/') + plan.id + QLatin1Char('/')
                        + date.toString(vocab::kDateFormat) + QLatin1Char('/') + plan.beginTime;
    if (m_queued.contains(key))
        return false;
    m_queued.insert(key, date);
    return true;
}

bool DuePlanChecker::addToPlayingList(GridTable& playing, const PlanRecord& plan)
{
    for (int row = 0; row < playing.rowCount(); ++row) {
        if (playing.cell(plancol::kPlanType, row) == plan.planType
            && playing.cell(plancol::kPlanName, row) == plan.planName)
            return false;
    }
    playing.beginUpdate();
    playing.addRows(1);
    const int row = playing.rowCount() - 1;
    const QStringList cells{QString::number(playing.rowCount()), plan.id, plan.planType,
                            vocab::kStatusWaiting, plan.planName, plan.playDate, plan.beginTime,
                            plan.endTime, plan.musicUrl, plan.limitBeginDate, plan.limitEndDate};
    for (int column = 0; column < cells.size(); ++column)
        playing.setCell(column, row, cells.at(column));
    playing.endUpdate();
    return true;
}
