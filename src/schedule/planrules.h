#pragma once

#include "domain/plan.h"
#include "domain/planbook.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

// Whether and when plans ring: the day rule of each plan, the limit range of days on which a
// repeating plan does not ring, the holidays that silence every repeating plan (Once plans
// ignore both), and the make-up working days, on which the weekly plans ring by the weekday the
// day is worked as and no holiday silences anything. One set of rules for the scheduler and for every view of what rings next.
class PlanRules {
public:
    // Shows an error text to the operator.
    using Reporter = std::function<void(const QString&)>;

    // One bell: a plan at its begin time on a day.
    struct Bell {
        QDate date;
        QTime begin;
        Plan plan;
        QDateTime moment() const { return QDateTime(date, begin); }
        bool operator==(const Bell&) const = default;
    };

    // Whether a plan rings on a day, and when it does not, why. The first reason that holds, in
    // this order, is the answer.
    enum class Verdict {
        Rings,
        Disabled,      // only Enabled plans ring
        NotItsDay,     // its day rule names other days (a weekly plan: on a make-up working
                       // day, neither the day's own weekday nor the one it is worked as)
        Holiday,       // a day off silences the repeating plans
        MadeUpWeekday, // a weekly plan of the day's own weekday, on a make-up working day worked
                       // as another weekday
        OutsideLimits, // the day lies in the repeating plan's limit range (its excluded days)
        DatePassed,    // a one-time plan whose moment has passed
    };

    // What a date is, looked up once for every plan asked about it. It points into the book:
    // asked again once the book has changed.
    struct Day {
        QDate date;
        const Workday* workday = nullptr; // the enabled make-up working day on it
        const Holiday* dayOff = nullptr;  // the holiday that makes it a day off
        // The weekday the weekly plans ring by: the date's own, or the one a make-up day follows
        // (0 when its stored text names none).
        int workedAs = 0;
    };

    PlanRules(const PlanBook& book, Reporter report);

    Day dayOf(const QDate& date);
    // Whether the plan rings on the day; the one rule behind every list of bells.
    Verdict verdict(const Plan& plan, const Day& day);
    Verdict verdict(const Plan& plan, const QDate& date) { return verdict(plan, dayOf(date)); }
    // DatePassed for a one-time plan whose moment is not after `now` (a bell of this very second
    // has had its chance), else Rings: the day is not looked at.
    static Verdict momentVerdict(const Plan& plan, const QDateTime& now);
    // Whether the two plans, both taken as Enabled, can ring on one same day. A one-time plan's
    // date is asked of the rules with the holidays and make-up days; two repeating plans meet on
    // some day unless their rules never name a day together (holidays, limit ranges and make-up
    // days cover finitely many days, and weekly plans ring by one weekday on any day).
    bool canRingOnOneDay(const Plan& a, const Plan& b);

    // The Enabled plans that ring on `date` at `time` (a whole second), in the order the
    // scheduler queues them: the Once plans, then, unless the day is a holiday, the Daily, Weekly
    // and Monthly plans, each in the store's order.
    QList<Plan> dueAt(const QDate& date, const QTime& time);
    // Every bell that rings on a day, by begin time, in queueing order within one second. A time
    // of day the clock skips (summer time begins) does not come, so its bells do not ring.
    QList<Bell> bellsOn(const QDate& date);
    // The bells from `from` (a second already begun is past, as for the scheduler) up to, not
    // including, `until`, in the order they ring.
    QList<Bell> bellsBetween(const QDateTime& from, const QDateTime& until);
    // The first bell at or after `from`, looking no more than `days` days ahead: the first of
    // bellsBetween. A caller that already holds bellsOn(from.date()) passes it as
    // `fromDayBells` to spare the search of it.
    std::optional<Bell> nextBell(const QDateTime& from, int days = 366,
                                 const QList<Bell>* fromDayBells = nullptr);

    const PlanBook& book() const { return m_book; }

    // Whether the date is a day off: an enabled holiday covers it and no enabled make-up working
    // day falls on it. Unreadable holidays and make-up days do not count.
    bool isHoliday(const QDate& date);
    // The enabled holiday that makes the date a day off, the first in the store's order; null
    // when the date is no day off.
    const Holiday* holidayOn(const QDate& date);
    // The enabled make-up working day on the date, the first in the store's order; null when
    // there is none.
    const Workday* workdayOn(const QDate& date);
    // Whether the date lies outside the plan's limit range (both ends excluded days).
    bool limitRulePasses(const Plan& plan, const QDate& date);

    // The moment the rules look from: `from` itself, or the next whole second when one has begun.
    static QDateTime firstSecondFrom(const QDateTime& from);

private:
    // Adds the plans of `list` that ring on the day, at `time` only when it is given.
    void collect(const QList<Plan>& list, const Day& day, const QTime* time, QList<Plan>& into);
    // The Enabled plans that ring on the date, at `time` only when it is given, in queueing order.
    QList<Plan> plansOn(const QDate& date, const QTime* time);
    // The first enabled holiday that covers the date, make-up days aside; null for none.
    const Holiday* holidayCovering(const QDate& date);
    // Shows a text about the stored rows once in a run.
    void reportOnce(const QString& message);
    // Whether a stored date could be read; an unreadable one is reported once per plan or
    // holiday, column and text in a run.
    bool readable(const QDate& date, const std::function<QString()>& describe);
    // Visits the bells from `from` on, day after day, for `days` days beyond its date, until the
    // visitor answers false; a bell before `from` (on its day) is left out.
    void visitBells(const QDateTime& from, int days, const QList<Bell>* fromDayBells,
                    const std::function<bool(const Bell&)>& visit);

    const PlanBook& m_book;
    Reporter m_report;
    QSet<QString> m_reported;
};
