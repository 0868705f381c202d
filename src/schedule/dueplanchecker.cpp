#include "schedule/dueplanchecker.h"

#include "core/datetext.h"
#include "domain/playqueue.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>

namespace {

// %1 plan type, %2 name, %3 and %4 the day and time it was due.
QString turnedAway()
{
    return QCoreApplication::translate(
        "DuePlanChecker",
        "[%1] %2 (%3 %4) did not play: the playing list holds a plan of that name.");
}

} // namespace

DuePlanChecker::DuePlanChecker(const PlanBook& book, PlayQueue& playing, OnceQueued onceQueued,
                               Reporter report)
    : m_playing(playing), m_rules(book, report), m_onceQueued(std::move(onceQueued)),
      m_report(std::move(report))
{
}

void DuePlanChecker::check(const QDateTime& now)
{
    // Follows the clock also when it was set back; what was queued today is not queued again.
    const SecondSweep::Range seconds = m_sweep.advanceTo(now);
    if (seconds.skippedFrom >= 0 && m_skipped)
        m_skipped(QDateTime::fromSecsSinceEpoch(seconds.skippedFrom), QDateTime::fromSecsSinceEpoch(seconds.first));
    for (qint64 second = seconds.first; second <= seconds.last; ++second)
        checkSecond(QDateTime::fromSecsSinceEpoch(second));
}

void DuePlanChecker::checkSecond(const QDateTime& at)
{
    const QDate date = at.date();
    // Forget what was queued before yesterday.
    std::erase_if(m_queued, [&date](const QueuedKey& key) { return key.date < date.addDays(-1); });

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
    if (m_playing.append(plan, date))
        return true;
    // The bell is missed; the operator must know, and the log must say so.
    m_report(turnedAway().arg(storedtexts::planTypeText(plan.type), plan.name,
                             datetext::dateToText(date), datetext::timeToText(plan.begin)));
    if (m_turnedAway)
        m_turnedAway(plan);
    return false;
}

bool DuePlanChecker::markQueued(const Plan& plan, const QDate& date)
{
    const QueuedKey key{plan.type, plan.id, date, plan.begin};
    return m_queued.insert(key).second;
}
