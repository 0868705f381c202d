#include "model/missedbells.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/prompter.h"
#include "log/runlog.h"
#include "model/texts.h"
#include "schedule/dueplanchecker.h"
#include "schedule/planrules.h"
#include "schedule/playback.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"

#include <QStringList>
#include <optional>

MissedBells::MissedBells(const Clock& clock, Database& db, Prompter& prompter, RunLog& runLog,
                         DuePlanChecker& checker)
    : m_clock(clock), m_db(db), m_prompter(prompter), m_runLog(runLog), m_checker(checker)
{
}

QString MissedBells::causeText(Cause cause)
{
    switch (cause) {
    case Cause::NotRunning:
        return texts::missedNotRunning();
    case Cause::Asleep:
        return texts::missedAsleep();
    case Cause::ClockJump:
        return texts::missedClockJump();
    }
    return {};
}

QString MissedBells::latenessText(bellgrace::Lateness lateness)
{
    using bellgrace::Lateness;
    switch (lateness) {
    case Lateness::InTime:
        return {};
    case Lateness::GracePassed:
        return texts::overdueGracePassed();
    case Lateness::EndTimePassed:
        return texts::overdueEndTimePassed();
    case Lateness::DayPassed:
        return texts::overduePlayDatePassed();
    case Lateness::DayAhead:
        return texts::overduePlayDateAhead();
    case Lateness::DayUnreadable:
        return texts::overduePlayDateUnreadable();
    }
    return {};
}

QString MissedBells::overdueLines(const QList<Plan>& plans, const QList<bellgrace::Lateness>& reasons)
{
    QStringList lines;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const Plan& plan = plans.at(i);
        lines << texts::overdueLine().arg(storedtexts::planTypeText(plan.type), plan.name,
                                         storedtexts::fieldText(plan, PlanField::PlayDate),
                                         storedtexts::fieldText(plan, PlanField::BeginTime),
                                         latenessText(reasons.at(i)));
    }
    return lines.join(QLatin1Char('\r'));
}

void MissedBells::startCovering(const QDateTime& from)
{
    m_coveredFrom = from;
    m_checker.coverFrom(from);
}

void MissedBells::account(const QDateTime& from, const QDateTime& until, Cause cause)
{
    const QList<PlanRules::Bell> bells = m_checker.rules().bellsBetween(from, until);
    if (bells.isEmpty())
        return;
    QStringList lines;
    for (const PlanRules::Bell& bell : bells) {
        // A Once plan is stored as missed with its record.
        m_runLog.writeRunLog(bell.plan, Playback::statusOf(Playback::End::Missed));
        m_checker.markMissed(bell.plan, bell.date);
        lines << texts::overdueLine().arg(storedtexts::planTypeText(bell.plan.type), bell.plan.name,
                                         datetext::dateToText(bell.date),
                                         datetext::timeToText(bell.begin), causeText(cause));
    }
    m_prompter.reportItems(texts::missedBells(), lines);
}

void MissedBells::accountSkipped(const QDateTime& from, const QDateTime& until)
{
    const qint64 wallGap = m_clock.msecsSinceEpoch() - m_checkedWallMs;
    const qint64 steadyGap = m_clock.steadyMs() - m_checkedSteadyMs;
    const bool paused = m_checkedWallMs >= 0 && std::abs(wallGap - steadyGap) < kJumpToleranceMs;
    account(from, until, paused ? Cause::Asleep : Cause::ClockJump);
}

void MissedBells::checked()
{
    m_checkedWallMs = m_clock.msecsSinceEpoch();
    m_checkedSteadyMs = m_clock.steadyMs();
    writeHeartbeat(false);
}

void MissedBells::accountSinceLastRunOnce()
{
    if (m_lastRunAccounted)
        return;
    std::optional<QDateTime> alive;
    try {
        ResultTable row = m_db.query(statements::selectHeartbeat());
        if (!row.eof())
            alive = QDateTime::fromString(row.fieldText(QStringLiteral("AliveTime")), datetext::kStampFormat);
    } catch (const StoreError& error) {
        // A store busy for now is asked again at the next check (the window to look at stays
        // the same); one without the table, an older version's, knows no last run.
        if (error.isTransient())
            return;
    }
    m_lastRunAccounted = true;
    if (!alive || !alive->isValid() || !m_coveredFrom.isValid())
        return;
    // The bells of the last seconds before the start may still ring, within their grace, unless
    // the last run looked at their seconds already; those before were missed.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(m_coveredFrom.toSecsSinceEpoch());
    const QDateTime catchUpFrom = std::max(alive->addSecs(1), start.addSecs(-bellgrace::kGraceSeconds));
    if (catchUpFrom >= start)
        return; // the clock was set back since: nothing came due meanwhile
    m_checker.coverFrom(catchUpFrom);
    const QDateTime from = std::max(alive->addSecs(1), start.addDays(-kDaysBack));
    if (from < catchUpFrom)
        account(from, catchUpFrom, Cause::NotRunning);
}

void MissedBells::tickEnded()
{
    if (m_heartbeatDue) {
        m_heartbeatDue = false;
        writeHeartbeat(true);
    }
}

void MissedBells::writeHeartbeat(bool now)
{
    const QDateTime checked = m_checker.lastChecked();
    if (!checked.isValid() || !m_lastRunAccounted)
        return;
    const qint64 second = checked.toSecsSinceEpoch();
    if (second == m_heartbeatSecond
        || (!now && m_heartbeatSecond >= 0 && std::abs(second - m_heartbeatSecond) < 60))
        return;
    // Not one of the records that wait for the store: a heartbeat the store cannot take now is
    // simply written later, and a store without its table (read-only, or busy when it was to be
    // added) keeps none.
    try {
        m_db.exec(statements::writeHeartbeat(checked.toString(datetext::kStampFormat)));
        m_heartbeatSecond = second;
    } catch (const StoreError&) {
    }
}
