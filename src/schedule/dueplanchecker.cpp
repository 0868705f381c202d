#include "schedule/dueplanchecker.h"

#include "core/datetext.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

const QString DuePlanChecker::kTurnedAway =
    QStringLiteral("【%1】%2 (%3 %4) 未能播放：播放列表中已有同名计划。");

DuePlanChecker::DuePlanChecker(const PlanBook& book, GridTable& playing,
                               OnceQueued onceQueued, Reporter report)
    : m_playing(playing), m_rules(book, report),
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
    m_queued.removeIf([&date](const QueuedKey& key) { return key.date < date.addDays(-1); });

    // Collected before any is queued: queueing a Once plan reloads the Once list.
    for (const Plan& plan : m_rules.dueAt(date, at.time())) {
        if (!markQueued(plan, date))
            continue;
        // Only a plan really queued is stored Waiting; one turned away keeps its status.
        if (queue(plan, date) && plan.type == PlanType::Once)
            m_onceQueued(plan);
    }
}

bool DuePlanChecker::queue(const Plan& plan, const QDate& date)
{
    if (addToPlayingList(m_playing, plan))
        return true;
    // The bell is missed; the operator must know.
    m_report(kTurnedAway.arg(storedtexts::planTypeText(plan.type), plan.name,
                             datetext::dateToText(date), datetext::timeToText(plan.begin)));
    return false;
}

bool DuePlanChecker::markQueued(const Plan& plan, const QDate& date)
{
    const QueuedKey key{plan.type, plan.id, date, plan.begin};
    if (m_queued.contains(key))
        return false;
    m_queued.insert(key);
    return true;
}

bool DuePlanChecker::addToPlayingList(GridTable& playing, const Plan& record)
{
    const PlanRecord plan = storedtexts::recordOf(record);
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
