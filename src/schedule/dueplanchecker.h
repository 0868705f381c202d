#pragma once

#include "store/planrecord.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <functional>

class FormatSettings;
class GridTable;

// Finds the plans whose begin second has come and queues them as Waiting rows of the playing
// list. Every whole second since the previous check is covered (at most the last 10, so a long
// sleep is not replayed), and a plan is queued at most once for each day and begin time, so a
// busy moment cannot skip a bell and a repeated hour (clocks going back) cannot ring it twice.
class DuePlanChecker {
public:
    struct Lists {
        const GridTable& once;
        const GridTable& day;
        const GridTable& week;
        const GridTable& month;
        const GridTable& holidays;
        GridTable& playing;
    };
    // Called for each queued Once plan after its row was added: mark it Waiting in the store.
    using OnceQueued = std::function<void(const PlanRecord&)>;
    // Shows an error text to the operator.
    using Reporter = std::function<void(const QString&)>;

    static constexpr int kMaxCatchUpSeconds = 10;

    DuePlanChecker(const Lists& lists, const FormatSettings& formats, OnceQueued onceQueued,
                   Reporter report);

    void check(const QDateTime& now);

    // Whether an enabled holiday covers the date; unreadable holidays do not count.
    bool isHoliday(const QDate& date);

    // Appends the plan as a Waiting row unless a row of the same type and name is present.
    static bool addToPlayingList(GridTable& playing, const PlanRecord& plan);
    // The text after the first `left` up to the first `right`, blanks kept: "每月 5 号" between
    // "每月" and "号" gives " 5 ". Without `left` it starts after the first left.size() - 1
    // characters ("X 5 号" gives " 5 " too); empty without `right` or when `right` comes before
    // that start.
    static QString textBetween(const QString& text, const QString& left, const QString& right);
    static QString weekdayNumeral(const QDate& date);

private:
    void checkSecond(const QDateTime& at);
    QList<PlanRecord> duePlans(const GridTable& list, const QDateTime& at, bool repeating);
    bool dayRuleMatches(const PlanRecord& plan, const QDate& date) const;
    bool limitRulePasses(const PlanRecord& plan, const QDate& date);
    // A stored date; an unreadable one is reported once per row and run.
    std::optional<QDate> readDate(const QString& text, const QString& rowKey);
    bool markQueued(const PlanRecord& plan, const QDate& date);

    Lists m_lists;
    const FormatSettings& m_formats;
    OnceQueued m_onceQueued;
    Reporter m_report;
    qint64 m_lastCheckedSecond = -1; // seconds since the epoch
    QHash<QString, QDate> m_queued;  // plan, day and begin time -> day, for once-only queueing
    QSet<QString> m_reportedRows;
    QHash<QString, QDate> m_dateCache;
};
