#pragma once

#include "domain/plan.h"
#include "schedule/bellgrace.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Clock;
class Database;
class DuePlanChecker;
class Prompter;
class RunLog;

// Every bell that could not ring is accounted for: logged 错过播放 (a one-time plan stored so)
// and told to the operator with its cause. Keeps the heartbeat, the last second the scheduler
// looked at, from which the next start finds the bells due while nothing ran.
class MissedBells {
public:
    // Why bells went by without the program looking at their second.
    enum class Cause { NotRunning, Asleep, ClockJump };
    // How far back a start looks for the bells it was not there for.
    static constexpr int kDaysBack = 7;
    // Wall time and steady time may part by this much between two checks before the difference
    // counts as a clock set forward rather than a pause.
    static constexpr qint64 kJumpToleranceMs = 5000;

    MissedBells(const Clock& clock, Database& db, Prompter& prompter, RunLog& runLog,
                DuePlanChecker& checker);

    // The words for a cause and for why a queued row can no longer ring, where they are shown.
    static QString causeText(Cause cause);
    static QString latenessText(bellgrace::Lateness lateness);
    // One line for each plan that could not ring in time, with its reason.
    static QString overdueLines(const QList<Plan>& plans, const QList<bellgrace::Lateness>& reasons);

    // The start: the checks cover the seconds from now on.
    void startCovering(const QDateTime& from);
    // Before each check: the bells due since the last second the previous run looked at, once;
    // a busy store is asked again at the next check.
    void accountSinceLastRunOnce();
    // The checker skipped from `from` up to `until`: logged and told, with the cause the clocks
    // tell (steady time that went by with the wall clock was a pause; wall time alone, a jump).
    void accountSkipped(const QDateTime& from, const QDateTime& until);
    // A check has run: the clocks as it saw them.
    void checked();
    // A bell was queued in this tick: the next start must not count it missed. The heartbeat is
    // written at the end of the tick (tickEnded), after the bell has started, never before it.
    void bellQueued() { m_heartbeatDue = true; }
    void tickEnded();
    // Stores the last second looked at, at most once a minute unless `now`.
    void writeHeartbeat(bool now);

private:
    void account(const QDateTime& from, const QDateTime& until, Cause cause);

    const Clock& m_clock;
    Database& m_db;
    Prompter& m_prompter;
    RunLog& m_runLog;
    DuePlanChecker& m_checker;
    // The wall clock and the steady time at the last check.
    qint64 m_checkedWallMs = -1;
    qint64 m_checkedSteadyMs = -1;
    // Whether the bells since the last run were accounted for; the second the start covers from.
    bool m_lastRunAccounted = false;
    QDateTime m_coveredFrom;
    qint64 m_heartbeatSecond = -1; // the last second written as the heartbeat
    bool m_heartbeatDue = false;   // a bell was queued in this tick
};
