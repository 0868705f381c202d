// `zivevediza next` against the scheduler itself: the same plans, the same days, once asked of
// the command and once run through a whole main model on a manual clock.
#include "console/commandline.h"
#include "console/commands.h"
#include "console/tabtext.h"
#include "core/datetext.h"
#include "lists/listlayouts.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/heapwatch.h"
#include "support/simulation.h"
#include "support/tempdata.h"
#include "support/commandrun.h"
#include "support/testtexts.h"

#include <QIODevice>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// One plan row as this test imports it. Unless a case says otherwise, the plan is enabled and its
// limit range is unlimited. The first case's 早操 shows what a limit range does: it is limited to
// 05-03 through 05-04, and its expected bells skip exactly those two days.
struct Plan {
    QString type, name, playDate, begin;
    QString status = kStatusEnabled;
    QString limitBegin = kUnlimited, limitEnd = kUnlimited;
};
// One holiday row, enabled unless a case says otherwise. A disabled holiday silences nothing: 没放
// covers 05-06 and 05-07, yet 早操 is still expected on both days.
struct Holiday {
    QString name, begin, end;
    QString status = kStatusEnabled;
};
// One run of the comparison. The range begins at `from` and spans `days` whole days. `bells` is
// what both the command and the scheduler must produce, reduced to stamp and plan name.
struct Case {
    const char* what;
    QString from; // "yyyy-MM-dd HH:mm:ss"
    int days;
    std::vector<Plan> plans;
    std::vector<Holiday> holidays;
    QStringList bells; // "yyyy-MM-dd HH:mm:ss name", in time order
};

// Worked examples. From 01-27, 40 days end just before 03-08. 月底 (31st) rings only on 01-31
// because February has no 31st. 二十九 rings only on 01-29 because February 2025 has 28 days. 周末 is
// limited through 02-28, so it is first heard on 03-01. The once plan 去年 lies before the range,
// and the holiday 劳动节 silences 早操 on 05-05 but not the once plan 典礼.
const std::vector<Case> kCases = {
    {"holidays and excluded ranges",
     t("2025-05-01 00:00:00"),
     7,
     {{kPlanTypeDaily, t("早操"), kPlayDateDaily, t("08:00:00"), kStatusEnabled, t("2025-05-03"),
       t("2025-05-04")},
      {kPlanTypeDaily, t("停用"), kPlayDateDaily, t("09:00:00"), kStatusDisabled},
      {kPlanTypeOnce, t("典礼"), t("2025-05-05"), t("10:00:00")},
      {kPlanTypeOnce, t("取消"), t("2025-05-02"), t("10:00:00"), kStatusDisabled},
      {kPlanTypeOnce, t("去年"), t("2024-05-02"), t("10:00:00")}},
     {{t("劳动节"), t("2025-05-05"), t("2025-05-05")},
      {t("没放"), t("2025-05-06"), t("2025-05-07"), kStatusDisabled}},
     {t("2025-05-01 08:00:00 早操"), t("2025-05-02 08:00:00 早操"), t("2025-05-05 10:00:00 典礼"),
      t("2025-05-06 08:00:00 早操"), t("2025-05-07 08:00:00 早操")}},

    {"weekday and monthly texts, month ends",
     t("2025-01-27 00:00:00"),
     40,
     {{kPlanTypeWeekly, t("周三课"), t("周三"), t("07:30:00")},
      {kPlanTypeWeekly, t("周末"), t("周六、日"), t("07:40:00"), kStatusEnabled, t("2025-01-27"),
       t("2025-02-28")},
      {kPlanTypeMonthly, t("月底"), t("每月 31 号"), t("12:00:00")},
      {kPlanTypeMonthly, t("二十九"), t("每月 29 号"), t("12:10:00")},
      {kPlanTypeMonthly, t("月初"), t("每月 1 号"), t("12:20:00")}},
     {},
     {t("2025-01-29 07:30:00 周三课"), t("2025-01-29 12:10:00 二十九"),
      t("2025-01-31 12:00:00 月底"), t("2025-02-01 12:20:00 月初"), t("2025-02-05 07:30:00 周三课"),
      t("2025-02-12 07:30:00 周三课"), t("2025-02-19 07:30:00 周三课"),
      t("2025-02-26 07:30:00 周三课"), t("2025-03-01 07:40:00 周末"), t("2025-03-01 12:20:00 月初"),
      t("2025-03-02 07:40:00 周末"), t("2025-03-05 07:30:00 周三课")}},

    {"the clock goes forward: a time that never comes does not ring",
     t("2025-03-29 12:00:00"),
     2,
     {{kPlanTypeDaily, t("两点半"), kPlayDateDaily, t("02:30:00")},
      {kPlanTypeDaily, t("三点"), kPlayDateDaily, t("03:00:00")}},
     {},
     {t("2025-03-30 03:00:00 三点"), t("2025-03-31 02:30:00 两点半"),
      t("2025-03-31 03:00:00 三点")}},

    {"the clock goes back: a repeated time rings once",
     t("2025-10-25 12:00:00"),
     2,
     {{kPlanTypeDaily, t("两点半"), kPlayDateDaily, t("02:30:00")}},
     {},
     {t("2025-10-26 02:30:00 两点半"), t("2025-10-27 02:30:00 两点半")}},

    {"from the middle of a day: bells already begun are past",
     t("2025-06-02 08:00:00"),
     1,
     {{kPlanTypeDaily, t("早"), kPlayDateDaily, t("07:59:50")},
      {kPlanTypeDaily, t("正点"), kPlayDateDaily, t("08:00:00")},
      {kPlanTypeDaily, t("晚"), kPlayDateDaily, t("20:00:00")}},
     {},
     {t("2025-06-02 08:00:00 正点"), t("2025-06-02 20:00:00 晚"), t("2025-06-03 07:59:50 早")}},
};

// Parses a stamp in kStampFormat. Text that does not match gives an invalid QDateTime, which the
// test rejects before simulating anything.
QDateTime stamp(const QString& text)
{
    return QDateTime::fromString(text, kStampFormat);
}

class NextAgainstScheduler : public ::testing::TestWithParam<Case> {};

// Asks the command first, then drives the real scheduler over the same range, and requires the two
// outputs to be identical line for line.
TEST_P(NextAgainstScheduler, ListsExactlyTheBellsTheSchedulerRings)
{
    const Case& c = GetParam();
    const QDateTime from = stamp(c.from);
    ASSERT_TRUE(from.isValid());
    Simulation sim(from);
    for (const Plan& p : c.plans) {
        // Every plan gets an empty id and an end of 23:59:59. Its music path comes from its name,
        // so 早操 plays "/music/早操.mp3". Because the path is printed in each line, a mismatch in it
        // would show up in the comparison.
        sim.data.exec(statements::importPlan(
            {QString(), p.type, p.status, p.name, p.playDate, p.begin, QStringLiteral("23:59:59"),
             QStringLiteral("/music/") + p.name + QStringLiteral(".mp3"), p.limitBegin,
             p.limitEnd}));
    }
    for (const Holiday& h : c.holidays)
        sim.data.exec(statements::importHoliday(h.name, h.status, h.begin, h.end));

    // The command, asked before anything rings.
    Invocation next;
    next.mode = Invocation::Mode::Next;
    next.from = from;
    next.days = c.days;
    // The command runs on the same data directory and manual clock, while the clock still stands
    // at `from` and before any check has queued a bell. It must exit with status 0 and write
    // nothing to the error stream.
    const CommandOutcome run = runCommandCapturing(next, sim.data.dir(), sim.clock);
    const QString& outText = run.out;
    const QString& errText = run.err;
    ASSERT_EQ(run.status, 0) << errText.toStdString();
    EXPECT_EQ(errText, QString());
    // Empty parts are skipped, so the final line break does not add an empty entry.
    const QStringList listed = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The scheduler: every bell it queues, stamped with the second of the check that queued it. The
    // checks cover up to ten seconds each and every begin time is on a ten-second mark, so stepping
    // ten seconds at a time still sees each bell in its own second.
    QStringList rung;
    PlayingListModel& playing = sim.model->playingList();
    // The lists are loaded once before the first check. The checks in the loop read these lists
    // rather than the store.
    sim.model->loadAll();
    const QDateTime until = from.addDays(c.days);
    // Each check happens kCheckPhaseMs after a ten-second step from `from`, and the loop stops
    // before `from` plus `days`, matching the command's range.
    for (QDateTime t = from.addMSecs(MainModel::kCheckPhaseMs); t < until; t = t.addSecs(10)) {
        sim.clock.set(t);
        sim.model->checkPlans();
        // Drops the milliseconds of the check time so the stamp names the whole second. The check
        // phase offset therefore never shows in the lines.
        const QString second = t.addMSecs(-t.time().msec()).toString(kStampFormat);
        for (int row = 0; row < playing.rowCount(); ++row) {
            const PlanRecord plan = storedtexts::recordOf(playing.rowAt(row)->plan);
            // Each queued row is written with the same tab line format the command uses: second,
            // type, id, name and music url. This lets `listed` and `rung` be compared directly.
            rung << tabtext::line({second, plan.planType, plan.id, plan.planName, plan.musicUrl});
        }
        // Emptying the queue after each check means the rows read at the next step are only the
        // ones that check added.
        sim.model->queue().clear(); // as if each bell had finished at once
    }
    // The scheduler must not have reported any problem over the whole range.
    EXPECT_EQ(sim.prompter.reports, QStringList());

    EXPECT_EQ(listed, rung);
    QStringList expected;
    // Reduces each tab line to its stamp (field 0) and plan name (field 3). If a field is missing,
    // value() yields an empty string instead of failing.
    for (const QString& line : listed) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        expected << fields.value(0) + QLatin1Char(' ') + fields.value(3);
    }
    EXPECT_EQ(expected, c.bells);
}

// Cases are named by index because their `what` texts contain spaces, which gtest does not accept
// in test names.
INSTANTIATE_TEST_SUITE_P(Cases, NextAgainstScheduler, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Each field is escaped as follows. A backslash is doubled. A tab becomes \t. A CR LF pair and a
// lone CR both become one \n, so "a\r\nb" gives "a\nb". Other control characters, NUL and DEL
// included, become lowercase \xNN. Space, ~ and non-ASCII text pass unchanged. The backslash is
// doubled first, so "\x1b" typed literally cannot be read back as the escape character.
TEST(Next, EscapesTabsLineBreaksBackslashesAndControlCharactersInsideFields)
{
    struct Row {
        QString text, written;
    };
    const std::vector<Row> rows = {
        {t("a\tb"), t("a\\tb")},        {t("a\r\nb"), t("a\\nb")},
        {t("a\rb\nc"), t("a\\nb\\nc")}, {t("C:\\music\\铃.mp3"), t("C:\\\\music\\\\铃.mp3")},
        {t("\\n"), t("\\\\n")},
        // A name that would set the terminal's title, and other control characters.
        {t("\x1b]0;owned\x07铃"), t("\\x1b]0;owned\\x07铃")},
        {QString(QChar(0)) + t("\x01\x08\x0b\x0c\x1f"), t("\\x00\\x01\\x08\\x0b\\x0c\\x1f")},
        {t("a\x7f b ~"), t("a\\x7f b ~")},
        {t("\\x1b"), t("\\\\x1b")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tabtext::escapeField(row.text), row.written) << row.text.toStdString();
}


// Ten years of bells of a hundred daily plans are 366,000 lines: each day's are written as they
// are found, never all of them held first.
TEST(Next, ALongRangeIsWrittenDayByDay)
{
    // There are a hundred plans, one minute apart from 06:00, and each ends 30 seconds after it
    // begins. 3660 days of them make 366,000 expected lines.
    constexpr int kPlans = 100;
    constexpr int kDays = 3660;
    TempData data;
    StatementGroup plans;
    for (int i = 0; i < kPlans; ++i)
        plans << statements::importPlan(
            {QString(), kPlanTypeDaily, kStatusEnabled, QStringLiteral("plan %1").arg(i),
             kPlayDateDaily, QTime(6, 0).addSecs(i * 60).toString(kTimeFormat),
             QTime(6, 0, 30).addSecs(i * 60).toString(kTimeFormat), t("/m.mp3"), kUnlimited,
             kUnlimited});
    // All the plans are written as one statement group.
    data.db().execAll(plans);

    Invocation invocation;
    invocation.mode = Invocation::Mode::Next;
    invocation.days = kDays;
    invocation.from = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    ManualClock clock(invocation.from);
    HeapWatchingSink sink("\n");
    QTextStream out(&sink);
    QString errText;
    QTextStream err(&errText);
    // The heap is measured just before the command runs, so only the command's own growth counts
    // against the limit.
    const size_t before = heapInUse();
    ASSERT_EQ(runCommand(invocation, data.dir(), clock, out, err), 0) << errText.toStdString();
    // Every line must reach the sink: one per plan per day.
    EXPECT_EQ(sink.count, qint64(kPlans) * kDays);
    // Holding them all would take tens of megabytes (a bell is over a hundred bytes).
    EXPECT_LT(heapGrowth(sink, before), size_t(16) << 20)
        << "peak heap growth " << ((heapGrowth(sink, before)) >> 20) << " MB";
}

} // namespace
