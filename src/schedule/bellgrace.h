#pragma once

#include "domain/plan.h"

#include <QDateTime>

// Whether a bell may still sound: it rings within its grace after its begin second on the day it
// was due, and before its end time that day, or not at all. The one answer for a row about to
// start, a row restored at the start, and a bell found skipped.
namespace bellgrace {

// As long as the catch-up after a busy moment reaches back.
constexpr int kGraceSeconds = 10;

enum class Lateness {
    InTime,
    GracePassed,   // more than the grace after its begin second
    EndTimePassed, // its end time that day has come
    DayPassed,     // its day is over
    DayAhead,      // its day is still to come (a clock set back)
    DayUnreadable, // a one-time plan whose date cannot be read
};

inline Lateness lateness(const Plan& plan, const QDate& day, const QDateTime& now)
{
    if (!day.isValid())
        return Lateness::DayUnreadable;
    if (day > now.date())
        return Lateness::DayAhead;
    const QDateTime begin(day, plan.begin);
    const bool endPassed = plan.end.isValid() && now >= QDateTime(day, plan.end);
    const bool gracePassed = plan.begin.isValid() && now >= begin.addSecs(kGraceSeconds + 1);
    if (!endPassed && !gracePassed)
        return Lateness::InTime;
    if (day < now.date())
        return Lateness::DayPassed;
    return endPassed ? Lateness::EndTimePassed : Lateness::GracePassed;
}

} // namespace bellgrace
