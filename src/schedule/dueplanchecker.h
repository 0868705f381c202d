#pragma once

#include "core/secondsweep.h"
#include "schedule/planrules.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <functional>
#include <set>
#include <tuple>

class PlayQueue;

// Finds the plans whose begin second has come (by PlanRules) and queues them as Waiting rows of
// the playing list. Every second since the previous check is covered (SecondSweep), and a plan
// is queued at most once for each day and begin time, so a repeated hour (clocks going back)
// cannot ring it twice.
class DuePlanChecker {
public:
    // Called for each queued Once plan after its row was added: mark it Waiting in the store.
    using OnceQueued = std::function<void(const Plan&)>;
    // Shows an error text to the operator.
    using Reporter = std::function<void(const QString&)>;

    // Reads the plans and holidays of the book, and queues into `playing`.
    DuePlanChecker(const PlanBook& book, PlayQueue& playing, OnceQueued onceQueued,
                   Reporter report);

    void check(const QDateTime& now);
    // Hears of the seconds a check jumped over (the program did not run, or the clock jumped):
    // from `from` up to `until`, not included. Their bells can no longer ring.
    using Skipped = std::function<void(const QDateTime& from, const QDateTime& until)>;
    void setSkippedNotifier(Skipped skipped) { m_skipped = std::move(skipped); }
    // Hears of a due plan turned away (a plan of its type and name still queued): it cannot ring.
    using TurnedAway = std::function<void(const Plan&)>;
    void setTurnedAwayNotifier(TurnedAway turnedAway) { m_turnedAway = std::move(turnedAway); }
    // A bell accounted for as missed: should the clock come back over its second, it is not
    // queued after all.
    void markMissed(const Plan& plan, const QDate& date) { markQueued(plan, date); }
    // The last second a check looked at; invalid before the first.
    QDateTime lastChecked() const
    {
        return m_sweep.lastCovered() < 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(m_sweep.lastCovered());
    }
    // The next check covers every second from `start` on (at most the catch-up limit), so a
    // start that waits for its lists does not skip the bells of the wait.
    void coverFrom(const QDateTime& start) { m_sweep.startFrom(start); }

    PlanRules& rules() { return m_rules; }

private:
    void checkSecond(const QDateTime& at);
    bool markQueued(const Plan& plan, const QDate& date);
    // Adds a due plan to the playing list; reports it and answers false when it was turned away.
    bool queue(const Plan& plan, const QDate& date);

    PlayQueue& m_playing;
    PlanRules m_rules;
    OnceQueued m_onceQueued;
    Reporter m_report;
    SecondSweep m_sweep;
    Skipped m_skipped;
    TurnedAway m_turnedAway;
    // Plan type, ID, day and begin time of what was queued, for once-only queueing.
    struct QueuedKey {
        PlanType type;
        qint64 id;
        QDate date;
        QTime begin;
        bool operator<(const QueuedKey& other) const
        {
            return std::tuple(date, begin, static_cast<int>(type), id)
                   < std::tuple(other.date, other.begin, static_cast<int>(other.type), other.id);
        }
    };
    std::set<QueuedKey> m_queued;
};
