#pragma once

#include "store/planrecord.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class GridTable;

// Whether and when plans ring: the day rule of each plan type, the limit range of days on which a
// repeating plan does not ring, and the holidays that silence every repeating plan (Once plans
// ignore both). One set of rules for the scheduler and for every view of what rings next.
class PlanRules {
public:
    struct Lists {
        const GridTable& once;
        const GridTable& day;
        const GridTable& week;
        const GridTable& month;
        const GridTable& holidays;
    };
    // Shows an error text to the operator.
    using Reporter = std::function<void(const QString&)>;

    // One bell: a plan at its begin time ("HH:mm:ss") on a day.
    struct Bell {
        QDate date;
        QString beginTime;
        PlanRecord plan;
        bool operator==(const Bell&) const = default;
    };

    PlanRules(const Lists& lists, Reporter report);

    // The Enabled plans that ring on `date` at `time`, in the order the scheduler queues them:
    // the Once list, then, unless the day is a holiday, the Daily, Weekly and Monthly lists, each
    // in its display order.
    QList<PlanRecord> dueAt(const QDate& date, const QString& time);
    // Every bell of a day, by begin time, in queueing order within one second.
    QList<Bell> bellsOn(const QDate& date);
    // The first bell at or after `from`, looking no more than `days` days ahead. A caller that
    // already holds bellsOn(from.date()) passes it as `fromDayBells` to spare the search of it.
    std::optional<Bell> nextBell(const QDateTime& from, int days = 366,
                                 const QList<Bell>* fromDayBells = nullptr);

    // Whether an enabled holiday covers the date; unreadable holidays do not count.
    bool isHoliday(const QDate& date);
    bool dayRuleMatches(const PlanRecord& plan, const QDate& date) const;
    // Whether the date lies outside the plan's limit range (both ends excluded days).
    bool limitRulePasses(const PlanRecord& plan, const QDate& date);

    // The numeral a Weekly plan's text uses for the day of the week: 一 for Monday … 日 for Sunday.
    static QString weekdayNumeral(const QDate& date);

private:
    // Adds the rows of `list` that ring on `date`; at `time` only when it is given.
    void collect(const GridTable& list, const QDate& date, const QString* time, bool repeating,
                 QList<PlanRecord>& into);
    // The report of an unreadable date in a column.
    using Unreadable = std::function<QString(const QString& column, const QString& text)>;
    // A stored date; an unreadable one is reported once per plan or holiday, column and text in
    // a run.
    std::optional<QDate> readDate(const QString& text, const QString& column, const Unreadable& unreadable);

    Lists m_lists;
    Reporter m_report;
    QSet<QString> m_reported;
    QHash<QString, QDate> m_dateCache;
};
