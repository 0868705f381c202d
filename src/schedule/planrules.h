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

    PlanRules(const PlanBook& book, Reporter report);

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
    // Adds the Enabled plans of `list` that ring on `date`, the weekly ones by the weekday
    // `workedAs`; at `time` only when it is given.
    void collect(const QList<Plan>& list, const QDate& date, int workedAs, const QTime* time,
                 QList<Plan>& into);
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
