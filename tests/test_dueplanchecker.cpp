/*
 * Tests the due-plan checker and its plan rules through a fixture that wires a plan book, a play
 * queue, a playing-list model over that queue and a checker whose two callbacks record queued once
 * plans and report texts. Each test fills the book with plans and holidays parsed from stored
 * texts, then calls checker.check at chosen clock times. It then reads back the playing-list rows,
 * the names passed to the once callback and the reports. The rules reached through checker.rules()
 * are compared with what the ticks actually queue, so prediction and scheduling must agree. The
 * summer-time tests depend on the process time zone.
 */
#include "core/datetext.h"
#include "core/texthelpers.h"
#include "lists/listlayouts.h"
#include "lists/playinglistmodel.h"
#include "domain/playqueue.h"
#include "schedule/dueplanchecker.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/printers.h"
#include "support/testtexts.h"

#include <gtest/gtest.h>

using namespace vocab;

namespace {


// The plans and the playing list of one window, with a checker over them.
struct Lists {
    // Holds the plans by type and the holidays; the checker and its rules read them from here, and
    // the once callback rewrites its Once list.
    PlanBook book;
    PlayQueue queue;
    // Declared after queue because members are built in declaration order and the model needs the
    // queue to exist first.
    PlayingListModel playing{queue};
    QStringList reports;
    QStringList onceQueued;
    // Declared after book, queue, reports and onceQueued, which its callbacks and constructor use,
    // so all of them are built before it.
    DuePlanChecker checker{book, queue,
                           [this](const Plan& p) {
                               // Keeps the order in which once plans reached the callback, which
                               // the two-once-plans test compares.
                               onceQueued << p.name;
                               // The store marks it Waiting and the reload drops it from the list.
                               QList<Plan> once = book.plans(PlanType::Once);
                               // Matches on id, not name, so only the plan just queued leaves the
                               // list even if another once plan shares its name.
                               once.removeIf([&p](const Plan& o) { return o.id == p.id; });
                               book.setPlans(PlanType::Once, once);
                           },
                           [this](const QString& text) { reports << text; }};
    // Shared by plans and holidays, so every added row gets a distinct id; the first plan added to
    // a fresh fixture gets id 1.
    int nextId = 1;

    // Builds the ten stored-text fields (id, type, status, name, play date, begin, fixed end
    // 23:59:59, a path made from the name, and the two limit dates), parses them and appends the
    // plan to the list of its parsed type.
    void add(const QString& type, const QString& name, const QString& playDate, const QString& begin,
             const QString& status = kStatusEnabled, const QString& limitBegin = kUnlimited,
             const QString& limitEnd = kUnlimited)
    {
        const Plan plan = storedtexts::planFrom(
            {QString::number(nextId++), type, status, name, playDate, begin, QStringLiteral("23:59:59"),
             QStringLiteral("/music/") + name + QStringLiteral(".mp3"), limitBegin, limitEnd});
        // Uses plan.type, the parsed value, so the list that receives the plan follows how the
        // type text was read.
        QList<Plan> plans = book.plans(plan.type);
        plans << plan;
        // setPlans replaces the whole list, so the current list is read, extended and written
        // back.
        book.setPlans(plan.type, plans);
    }
    // Every holiday gets the same name, which is the name quoted in the unreadable-date report.
    void addHoliday(const QString& begin, const QString& end, const QString& status = kStatusEnabled)
    {
        QList<Holiday> holidays = book.holidays();
        holidays << storedtexts::holidayFrom(
            {QString::number(nextId++), status, QStringLiteral("假"), begin, end});
        book.setHolidays(holidays);
    }
    // The text the playing list shows in a cell.
    QString shown(int row, int column) const { return playing.index(row, column).data().toString(); }
    // Returns the name column of every row in queue order.
    QStringList playingNames() const
    {
        QStringList names;
        for (int row = 0; row < playing.rowCount(); ++row)
            names << shown(row, plancol::kPlanName);
        return names;
    }
    // Ticks every `stepMs` from `from` up to and including `to`.
    void run(const QDateTime& from, const QDateTime& to, int stepMs = 333)
    {
        // Inclusive of `to`. For example, from 07:59:59.900 to 08:00:01.900 with 333 ms steps
        // gives 7 ticks, the last at 08:00:01.898.
        for (QDateTime t = from; t <= to; t = t.addMSecs(stepMs))
            checker.check(t);
    }
};

// One row of the day-rule table; each row runs in a fresh fixture.
struct RuleCase {
    const char* what;
    QString type;
    QString playDate;
    QString limitBegin;
    QString limitEnd;
    const char* day; // the day the bell is checked
    bool holiday;    // an enabled holiday covers that day
    // Expected size of both the rules' prediction for the day and the playing list after the
    // ticks: 1 if true, 0 if false.
    bool expectQueued;
};

} // namespace

TEST(DuePlanChecker, DayRulesHolidaysAndLimitRanges)
{
    const QString U = kUnlimited;
    const QString march1 = QStringLiteral("2016-03-01"), march31 = QStringLiteral("2016-03-31");
    // The cases show that a limit range excludes its days inclusive of both ends for repeating
    // plans, while once plans ignore both holidays and limit columns.
    const RuleCase cases[] = {
        {"once on its date", kPlanTypeOnce, QStringLiteral("2016-02-10"), U, U, "2016-02-10", false, true},
        {"once on another date", kPlanTypeOnce, QStringLiteral("2016-02-10"), U, U, "2016-02-11", false, false},
        {"once ignores holidays", kPlanTypeOnce, QStringLiteral("2016-02-10"), U, U, "2016-02-10", true, true},
        {"once ignores its limit columns", kPlanTypeOnce, QStringLiteral("2016-03-05"), march1, march31, "2016-03-05", false, true},
        {"daily", kPlanTypeDaily, kPlayDateDaily, U, U, "2016-02-10", false, true},
        {"daily on a holiday", kPlanTypeDaily, kPlayDateDaily, U, U, "2016-02-10", true, false},
        {"day before the limit range", kPlanTypeDaily, kPlayDateDaily, march1, march31, "2016-02-29", false, true},
        {"first day of the limit range", kPlanTypeDaily, kPlayDateDaily, march1, march31, "2016-03-01", false, false},
        {"last day of the limit range", kPlanTypeDaily, kPlayDateDaily, march1, march31, "2016-03-31", false, false},
        {"day after the limit range", kPlanTypeDaily, kPlayDateDaily, march1, march31, "2016-04-01", false, true},
        {"weekly on a Monday", kPlanTypeWeekly, QStringLiteral("周一、三、五"), U, U, "2016-02-08", false, true},
        {"weekly on a Tuesday", kPlanTypeWeekly, QStringLiteral("周一、三、五"), U, U, "2016-02-09", false, false},
        {"weekly on a Friday", kPlanTypeWeekly, QStringLiteral("周一、三、五"), U, U, "2016-02-12", false, true},
        {"weekly Sunday only", kPlanTypeWeekly, QStringLiteral("周日"), U, U, "2016-02-14", false, true},
        {"weekly Sunday only, on Saturday", kPlanTypeWeekly, QStringLiteral("周日"), U, U, "2016-02-13", false, false},
        {"weekly on a holiday", kPlanTypeWeekly, QStringLiteral("周一、二、三、四、五、六、日"), U, U, "2016-02-13", true, false},
        {"monthly on its day", kPlanTypeMonthly, QStringLiteral("每月 5 号"), U, U, "2016-03-05", false, true},
        {"monthly 5 is not 15", kPlanTypeMonthly, QStringLiteral("每月 5 号"), U, U, "2016-03-15", false, false},
        {"monthly 1st", kPlanTypeMonthly, QStringLiteral("每月 1 号"), U, U, "2016-11-01", false, true},
        {"monthly 31st in April", kPlanTypeMonthly, QStringLiteral("每月 31 号"), U, U, "2016-04-30", false, false},
        {"monthly 31st in February", kPlanTypeMonthly, QStringLiteral("每月 31 号"), U, U, "2016-02-29", false, false},
        {"monthly 31st in March", kPlanTypeMonthly, QStringLiteral("每月 31 号"), U, U, "2016-03-31", false, true},
        {"monthly in its limit range", kPlanTypeMonthly, QStringLiteral("每月 5 号"), march1, march31, "2016-03-05", false, false},
    };
    for (const RuleCase& c : cases) {
        // A fresh fixture per case, so no day or second already handled in an earlier case can
        // suppress this one.
        Lists lists;
        lists.add(c.type, QStringLiteral("bell"), c.playDate, QStringLiteral("08:00:00"), kStatusEnabled,
                  c.limitBegin, c.limitEnd);
        const QString day = QString::fromLatin1(c.day);
        if (c.holiday)
            lists.addHoliday(day, day);
        // A disabled holiday spanning every tested day must not suppress anything, which shows
        // that holiday status is honoured.
        lists.addHoliday(QStringLiteral("2000-01-01"), QStringLiteral("2030-12-31"), kStatusDisabled);
        // Starts 100 ms before the 08:00:00 begin, so the ticks cross into the bell's second.
        const QDateTime begin = QDateTime(QDate::fromString(day, kDateFormat), QTime(7, 59, 59, 900));
        // What the rules predict for the day is what the scheduler then queues.
        EXPECT_EQ(lists.checker.rules().bellsOn(begin.date()).size(), c.expectQueued ? 1 : 0) << c.what;
        // Two seconds of ticks are enough to cover the single 08:00:00 begin.
        lists.run(begin, begin.addSecs(2));
        EXPECT_EQ(lists.playing.rowCount(), c.expectQueued ? 1 : 0) << c.what;
        // All dates in the table are readable, so no case may produce a report.
        EXPECT_TRUE(lists.reports.isEmpty()) << c.what;
    }
}

TEST(DuePlanChecker, QueuedRowIsAWaitingCopyWithItsSerial)
{
    Lists lists;
    // The apostrophe is carried unchanged into the name cell and the path.
    lists.add(kPlanTypeDaily, QStringLiteral("O'Neil"), kPlayDateDaily, QStringLiteral("08:00:00"));
    lists.run(at("2016-02-10 07:59:59.900"), at("2016-02-10 08:00:01.000"));
    ASSERT_EQ(lists.playing.rowCount(), 1);
    // All eleven columns of the row; the status column reads Waiting while the plan itself was
    // added as enabled.
    const QStringList expected{QStringLiteral("1"), QStringLiteral("1"), kPlanTypeDaily, kStatusWaiting,
                               QStringLiteral("O'Neil"), kPlayDateDaily, QStringLiteral("08:00:00"),
                               QStringLiteral("23:59:59"), QStringLiteral("/music/O'Neil.mp3"), kUnlimited, kUnlimited};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(lists.shown(0, c), expected.at(c)) << c;
}

TEST(DuePlanChecker, DuplicatesDisabledPlansAndOncePerBeginSecond)
{
    Lists lists;
    lists.add(kPlanTypeDaily, QStringLiteral("早操"), kPlayDateDaily, QStringLiteral("08:00:00"));
    // 2016-02-10 is a Wednesday, so this weekly plan is due on the same second as the daily one.
    lists.add(kPlanTypeWeekly, QStringLiteral("早操"), QStringLiteral("周三"), QStringLiteral("08:00:00"));
    // Only a Daily and a Weekly row are expected below, so this third plan, sharing name and type
    // with the first, yields no row in this run.
    lists.add(kPlanTypeDaily, QStringLiteral("早操"), kPlayDateDaily, QStringLiteral("08:00:01")); // same name, same type
    // A disabled plan at the same second must never be queued.
    lists.add(kPlanTypeDaily, QStringLiteral("off"), kPlayDateDaily, QStringLiteral("08:00:00"), kStatusDisabled);
    // Ten ticks fall in each second, so the expectation also shows that each plan is queued once
    // per begin second, not once per tick.
    lists.run(at("2016-02-10 07:59:59.000"), at("2016-02-10 08:00:03.000"), 100); // many ticks per second
    EXPECT_EQ(lists.playingNames(), (QStringList{QStringLiteral("早操"), QStringLiteral("早操")}));
    EXPECT_EQ(lists.shown(0, plancol::kPlanType), kPlanTypeDaily);
    EXPECT_EQ(lists.shown(1, plancol::kPlanType), kPlanTypeWeekly);

    // Once the first row has left, the same begin second of the same day does not queue it again.
    lists.queue.take(0);
    lists.run(at("2016-02-10 08:00:00.500"), at("2016-02-10 08:00:00.900"));
    // Only the Weekly row remains.
    EXPECT_EQ(lists.playing.rowCount(), 1);
    // The next day it plays again.
    lists.run(at("2016-02-11 08:00:00.100"), at("2016-02-11 08:00:00.200"));
    // 2016-02-11 is a Thursday, so the Wednesday-only weekly plan stays out and only the daily
    // plan adds a row.
    EXPECT_EQ(lists.playing.rowCount(), 2);
}

TEST(DuePlanChecker, TwoOncePlansInOneSecondAndASkippedTick)
{
    Lists lists;
    lists.add(kPlanTypeOnce, QStringLiteral("a"), QStringLiteral("2016-02-10"), QStringLiteral("08:00:00"));
    lists.add(kPlanTypeOnce, QStringLiteral("b"), QStringLiteral("2016-02-10"), QStringLiteral("08:00:00"));
    lists.add(kPlanTypeOnce, QStringLiteral("c"), QStringLiteral("2016-02-10"), QStringLiteral("08:00:01"));
    lists.add(kPlanTypeDaily, QStringLiteral("d"), kPlayDateDaily, QStringLiteral("08:00:02"));
    // One tick before, then nothing until 08:00:04: every second between is still covered.
    lists.checker.check(at("2016-02-10 07:59:59.950"));
    // About 4.15 s after the previous check, so this one check must handle 08:00:00 through
    // 08:00:04.
    lists.checker.check(at("2016-02-10 08:00:04.100"));
    // Plans in the same second come out in the order they were added, and later seconds follow in
    // time order.
    EXPECT_EQ(lists.playingNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                 QStringLiteral("c"), QStringLiteral("d")}));
    // Only the once plans reach the callback; the daily plan d does not.
    EXPECT_EQ(lists.onceQueued, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The callback removed all three once plans, so the Once list is empty.
    EXPECT_EQ(lists.book.plans(PlanType::Once).size(), 0);
}

TEST(DuePlanChecker, LongGapsAreNotReplayedAndTheFirstCheckCoversItsOwnSecond)
{
    Lists lists;
    lists.add(kPlanTypeDaily, QStringLiteral("early"), kPlayDateDaily, QStringLiteral("08:00:00"));
    lists.add(kPlanTypeDaily, QStringLiteral("late"), kPlayDateDaily, QStringLiteral("08:00:15"));
    // The early bell at 08:00:00 is one second before this first check and is missed.
    lists.checker.check(at("2016-02-10 08:00:01.000")); // first check after start: own second only
    EXPECT_TRUE(lists.playing.rowCount() == 0);
    // A 19 s gap is longer than the catch-up window, so only the late seconds, including 08:00:15,
    // are handled and early stays unplayed.
    lists.checker.check(at("2016-02-10 08:00:20.000")); // woke from sleep: last 10 seconds only
    EXPECT_EQ(lists.playingNames(), QStringList{QStringLiteral("late")});

    // The clock set back a minute: what already rang today does not ring again, and seconds
    // skipped from the new time on are still covered.
    lists.queue.take(0);
    lists.add(kPlanTypeDaily, QStringLiteral("after"), kPlayDateDaily, QStringLiteral("07:59:30"));
    // The clock now reads a minute before the previous check.
    lists.checker.check(at("2016-02-10 07:59:20.000"));
    // Eleven seconds later, 07:59:30 lies in the covered span, so after is queued.
    lists.checker.check(at("2016-02-10 07:59:31.000"));
    // A 45 s jump: the late bell at 08:00:15 is in the last ten seconds but already rang today,
    // and early at 08:00:00 is outside the window, so neither is queued again.
    lists.checker.check(at("2016-02-10 08:00:16.000"));
    EXPECT_EQ(lists.playingNames(), QStringList{QStringLiteral("after")});
}

TEST(DuePlanChecker, UnreadableDatesAreReportedOnceAndOnlyTheirRowIsLeftOut)
{
    Lists lists;
    // The limit-begin date uses slashes, so it cannot be read and this plan is left out.
    lists.add(kPlanTypeDaily, QStringLiteral("broken"), kPlayDateDaily, QStringLiteral("08:00:00"),
              kStatusEnabled, QStringLiteral("2016/03/01"), QStringLiteral("2016-03-31"));
    // Shares the broken plan's second, yet must still be queued.
    lists.add(kPlanTypeDaily, QStringLiteral("fine"), kPlayDateDaily, QStringLiteral("08:00:00"));
    lists.add(kPlanTypeDaily, QStringLiteral("fine too"), kPlayDateDaily, QStringLiteral("09:00:00"));
    // The holiday's begin cannot be read, so it is left out entirely; otherwise its range up to
    // 2016-02-20 would have covered 2016-02-10 and stopped the daily bells.
    lists.addHoliday(QStringLiteral("not a date"), QStringLiteral("2016-02-20"));
    lists.run(at("2016-02-10 07:59:59.000"), at("2016-02-10 08:00:02.000"));
    // Many ticks in two separate hours, yet the expectation below holds exactly one report per bad
    // value.
    lists.run(at("2016-02-10 08:59:59.000"), at("2016-02-10 09:00:02.000"));
    EXPECT_EQ(lists.playingNames(), (QStringList{QStringLiteral("fine"), QStringLiteral("fine too")}));
    // The holiday report comes first, then the plan report; each names the row and quotes the raw
    // value.
    EXPECT_EQ(lists.reports, (QStringList{QStringLiteral("无法读取节假日“假”的开始日期: 'not a date'"),
                                          QStringLiteral("无法读取【每天定时播放】计划“broken”的开始限制日期: '2016/03/01'")}));
}

TEST(DuePlanChecker, ClocksGoingBackPlayTheRepeatedHourOnceAndGoingForwardSkipIt)
{
    // Runs under TZ=Europe/Berlin: clocks go back at 03:00 on 2016-10-30 and forward at 02:00 on
    // 2016-03-27.
    Lists lists;
    lists.add(kPlanTypeDaily, QStringLiteral("night"), kPlayDateDaily, QStringLiteral("02:30:00"));
    lists.add(kPlanTypeDaily, QStringLiteral("morning"), kPlayDateDaily, QStringLiteral("03:30:00"));
    const QDateTime backStart = at("2016-10-30 01:59:00.000");
    // Three elapsed hours from 01:59 reach 03:59 local time only when an hour repeats, so this
    // fails early under any other zone.
    ASSERT_EQ(backStart.addSecs(3 * 3600).time(), QTime(3, 59)) << "needs TZ=Europe/Berlin";
    QStringList rang;
    // Ticks advance by elapsed time, so the wall-clock hour from 02:00 to 03:00 passes twice;
    // night must still ring only once.
    for (QDateTime t = backStart; t < backStart.addSecs(3 * 3600); t = t.addMSecs(333)) {
        lists.checker.check(t);
        // Draining the list on every tick means a second ring of the same bell would appear as
        // another entry.
        while (lists.playing.rowCount() > 0) { // each bell rings out at once
            rang << lists.shown(0, plancol::kPlanName);
            lists.queue.take(0);
        }
    }
    EXPECT_EQ(rang, (QStringList{QStringLiteral("night"), QStringLiteral("morning")}));
    // 01:59 plus two elapsed hours reaches 04:59 local time, passing 03:30, while 02:30 does not
    // exist that day.
    const QDateTime forwardStart = at("2016-03-27 01:59:00.000");
    int queued = 0;
    for (QDateTime t = forwardStart; t < forwardStart.addSecs(2 * 3600); t = t.addMSecs(333)) {
        lists.checker.check(t);
        // Counts every row seen across all ticks, so a bell for the skipped 02:30 would raise the
        // total.
        queued += lists.playing.rowCount();
        while (lists.playing.rowCount() > 0) {
            EXPECT_EQ(lists.shown(0, plancol::kPlanName), QStringLiteral("morning"));
            lists.queue.take(0);
        }
    }
    EXPECT_EQ(queued, 1);
}

TEST(DuePlanChecker, TextBetweenAndWeekdays)
{
    // The result keeps the spaces between the prefix and the suffix; it is empty when they come in
    // the wrong order or are missing.
    EXPECT_EQ(texthelpers::textBetween(QStringLiteral("每月 31 号"), kMonthPrefix, kMonthSuffix), QStringLiteral(" 31 "));
    EXPECT_EQ(texthelpers::textBetween(QStringLiteral("号每月"), kMonthPrefix, kMonthSuffix), QString());
    EXPECT_EQ(texthelpers::textBetween(QStringLiteral("每天"), kMonthPrefix, kMonthSuffix), QString());
    // 2016-02-14 is a Sunday and 2016-02-08 a Monday.
    EXPECT_EQ(storedtexts::weekdayNumeral(QDate(2016, 2, 14)), QStringLiteral("日"));
    EXPECT_EQ(storedtexts::weekdayNumeral(QDate(2016, 2, 8)), QStringLiteral("一"));
}

namespace {

// A week of plans of every kind, across a month end in a leap year, with a holiday.
void addWeekOfPlans(Lists& lists)
{
    const QString U = kUnlimited;
    lists.add(kPlanTypeOnce, QStringLiteral("once today"), QStringLiteral("2016-02-27"), QStringLiteral("08:00:02"));
    lists.add(kPlanTypeOnce, QStringLiteral("once later"), QStringLiteral("2016-03-01"), QStringLiteral("08:00:00"));
    lists.add(kPlanTypeOnce, QStringLiteral("once off"), QStringLiteral("2016-02-28"), QStringLiteral("08:00:00"), kStatusDisabled);
    lists.add(kPlanTypeDaily, QStringLiteral("daily"), kPlayDateDaily, QStringLiteral("08:00:00"));
    // Excluded on 2016-02-28 and 2016-02-29, both ends included.
    lists.add(kPlanTypeDaily, QStringLiteral("daily excluded"), kPlayDateDaily, QStringLiteral("08:00:01"),
              kStatusEnabled, QStringLiteral("2016-02-28"), QStringLiteral("2016-02-29"));
    lists.add(kPlanTypeWeekly, QStringLiteral("weekly"), QStringLiteral("周一、三、日"), QStringLiteral("08:00:00"));
    // 2016 is a leap year, so the 29th exists in February, while the 30th below does not.
    lists.add(kPlanTypeMonthly, QStringLiteral("month 29"), QStringLiteral("每月 29 号"), QStringLiteral("08:00:03"));
    lists.add(kPlanTypeMonthly, QStringLiteral("month 30"), QStringLiteral("每月 30 号"), QStringLiteral("08:00:03"));
    lists.add(kPlanTypeMonthly, QStringLiteral("month 1"), QStringLiteral("每月 1 号"), QStringLiteral("08:00:01"));
    // 2016-03-02 is a Wednesday, so this holiday silences the weekly, daily and monthly plans that
    // day.
    lists.addHoliday(QStringLiteral("2016-03-02"), QStringLiteral("2016-03-02"));
}

// One "date time name" string, the form shared by predictions, queued rows and the expected texts.
QString describe(const QDate& date, const QString& time, const QString& name)
{
    return date.toString(kDateFormat) + QLatin1Char(' ') + time + QLatin1Char(' ') + name;
}

} // namespace

TEST(PlanRules, PredictsWhatTheSchedulerQueuesDayByDay)
{
    Lists lists;
    addWeekOfPlans(lists);
    QStringList predicted, queued;
    // 2016-02-26 through 2016-03-04 inclusive, across the leap-year month end and the holiday.
    for (QDate day(2016, 2, 26); day <= QDate(2016, 3, 4); day = day.addDays(1)) {
        for (const PlanRules::Bell& bell : lists.checker.rules().bellsOn(day))
            predicted << describe(bell.date, datetext::timeToText(bell.begin), bell.plan.name);
        // Every bell of the set lies in these few seconds of the day.
        const QDateTime from(day, QTime(7, 59, 58));
        // From 07:59:58 to 08:00:06, which spans every begin time from 08:00:00 to 08:00:03 in the
        // set.
        for (QDateTime t = from; t <= from.addSecs(8); t = t.addMSecs(333)) {
            lists.checker.check(t);
            while (lists.playing.rowCount() > 0) {
                // Uses the row's own begin column, so a row queued in a different second than its
                // plan would not match the prediction.
                queued << describe(day, lists.shown(0, plancol::kBeginTime), lists.shown(0, plancol::kPlanName));
                lists.queue.take(0);
            }
        }
    }
    EXPECT_EQ(predicted, queued);
    EXPECT_EQ(predicted.first(), QStringLiteral("2016-02-26 08:00:00 daily"));
    EXPECT_TRUE(predicted.contains(QStringLiteral("2016-02-29 08:00:03 month 29")));
    // The once plans fall on other days, so nothing at all is predicted for the holiday.
    EXPECT_FALSE(predicted.filter(QStringLiteral("2016-03-02")).size()); // the holiday: no repeating plan
}

TEST(PlanRules, NextBell)
{
    struct Case {
        const char* from;
        const char* expected; // "date time name", or empty for none
        int days;
    };
    const Case cases[] = {
        {"2016-02-27 07:00:00.000", "2016-02-27 08:00:00 daily", 366},
        {"2016-02-27 08:00:00.000", "2016-02-27 08:00:00 daily", 366}, // at its second: still next
        {"2016-02-27 08:00:00.500", "2016-02-27 08:00:01 daily excluded", 366},
        {"2016-02-27 08:00:02.000", "2016-02-27 08:00:02 once today", 366},
        {"2016-02-27 08:00:03.000", "2016-02-28 08:00:00 daily", 366},
        {"2016-03-01 23:00:00.000", "2016-03-03 08:00:00 daily", 366}, // over the holiday
        {"2016-03-01 23:00:00.000", "", 1},
    };
    Lists lists;
    addWeekOfPlans(lists);
    for (const Case& c : cases) {
        const std::optional<PlanRules::Bell> bell = lists.checker.rules().nextBell(at(c.from), c.days);
        EXPECT_EQ(bell ? describe(bell->date, datetext::timeToText(bell->begin), bell->plan.name) : QString(),
                  QString::fromUtf8(c.expected)) << c.from;
    }
}

// The panel and the command line ask the same question: what rings next. On the day summer time
// begins, a bell in the skipped hour never rings, so neither may count down to it.
TEST(PlanRules, NextBellSkipsTheHourThatSummerTimeLeavesOut)
{
    Lists lists;
    lists.add(kPlanTypeDaily, QStringLiteral("两点半"), kPlayDateDaily, QStringLiteral("02:30:00"));
    lists.add(kPlanTypeDaily, QStringLiteral("三点"), kPlayDateDaily, QStringLiteral("03:00:00"));
    PlanRules& rules = lists.checker.rules();
    // 2025-03-30 is the day summer time begins under the same zone as the clock test, so 02:30
    // never occurs.
    const QDateTime from = at("2025-03-30 01:00:00.000");
    const std::optional<PlanRules::Bell> next = rules.nextBell(from);
    ASSERT_TRUE(next);
    // moment() joins the bell's date and begin time into the local time it rings.
    EXPECT_EQ(next->moment(), QDateTime(QDate(2025, 3, 30), QTime(3, 0)));
    EXPECT_EQ(next->plan.name, QStringLiteral("三点"));
    const QList<PlanRules::Bell> coming = rules.bellsBetween(from, from.addDays(1));
    ASSERT_FALSE(coming.isEmpty());
    // The first bell in the range and nextBell must give the same answer.
    EXPECT_EQ(coming.first(), *next);
    // The plan in the skipped hour is not counted for that day either.
    EXPECT_EQ(rules.bellsOn(QDate(2025, 3, 30)).size(), 1);
}
