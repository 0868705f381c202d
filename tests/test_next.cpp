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

#include <QIODevice>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

struct Plan {
    QString type, name, playDate, begin;
    QString status = kStatusEnabled;
    QString limitBegin = kUnlimited, limitEnd = kUnlimited;
};
struct Holiday {
    QString name, begin, end;
    QString status = kStatusEnabled;
};
struct Case {
    const char* what;
    QString from; // "yyyy-MM-dd HH:mm:ss"
    int days;
    std::vector<Plan> plans;
    std::vector<Holiday> holidays;
    QStringList bells; // "yyyy-MM-dd HH:mm:ss name", in time order
};

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

const std::vector<Case> kCases = {
    {"holidays and excluded ranges",
     s("2025-05-01 00:00:00"),
     7,
     {{kPlanTypeDaily, s("早操"), kPlayDateDaily, s("08:00:00"), kStatusEnabled, s("2025-05-03"),
       s("2025-05-04")},
      {kPlanTypeDaily, s("停用"), kPlayDateDaily, s("09:00:00"), kStatusDisabled},
      {kPlanTypeOnce, s("典礼"), s("2025-05-05"), s("10:00:00")},
      {kPlanTypeOnce, s("取消"), s("2025-05-02"), s("10:00:00"), kStatusDisabled},
      {kPlanTypeOnce, s("去年"), s("2024-05-02"), s("10:00:00")}},
     {{s("劳动节"), s("2025-05-05"), s("2025-05-05")},
      {s("没放"), s("2025-05-06"), s("2025-05-07"), kStatusDisabled}},
     {s("2025-05-01 08:00:00 早操"), s("2025-05-02 08:00:00 早操"), s("2025-05-05 10:00:00 典礼"),
      s("2025-05-06 08:00:00 早操"), s("2025-05-07 08:00:00 早操")}},

    {"weekday and monthly texts, month ends",
     s("2025-01-27 00:00:00"),
     40,
     {{kPlanTypeWeekly, s("周三课"), s("周三"), s("07:30:00")},
      {kPlanTypeWeekly, s("周末"), s("周六、日"), s("07:40:00"), kStatusEnabled, s("2025-01-27"),
       s("2025-02-28")},
      {kPlanTypeMonthly, s("月底"), s("每月 31 号"), s("12:00:00")},
      {kPlanTypeMonthly, s("二十九"), s("每月 29 号"), s("12:10:00")},
      {kPlanTypeMonthly, s("月初"), s("每月 1 号"), s("12:20:00")}},
     {},
     {s("2025-01-29 07:30:00 周三课"), s("2025-01-29 12:10:00 二十九"),
      s("2025-01-31 12:00:00 月底"), s("2025-02-01 12:20:00 月初"), s("2025-02-05 07:30:00 周三课"),
      s("2025-02-12 07:30:00 周三课"), s("2025-02-19 07:30:00 周三课"),
      s("2025-02-26 07:30:00 周三课"), s("2025-03-01 07:40:00 周末"), s("2025-03-01 12:20:00 月初"),
      s("2025-03-02 07:40:00 周末"), s("2025-03-05 07:30:00 周三课")}},

    {"the clock goes forward: a time that never comes does not ring",
     s("2025-03-29 12:00:00"),
     2,
     {{kPlanTypeDaily, s("两点半"), kPlayDateDaily, s("02:30:00")},
      {kPlanTypeDaily, s("三点"), kPlayDateDaily, s("03:00:00")}},
     {},
     {s("2025-03-30 03:00:00 三点"), s("2025-03-31 02:30:00 两点半"),
      s("2025-03-31 03:00:00 三点")}},

    {"the clock goes back: a repeated time rings once",
     s("2025-10-25 12:00:00"),
     2,
     {{kPlanTypeDaily, s("两点半"), kPlayDateDaily, s("02:30:00")}},
     {},
     {s("2025-10-26 02:30:00 两点半"), s("2025-10-27 02:30:00 两点半")}},

    {"from the middle of a day: bells already begun are past",
     s("2025-06-02 08:00:00"),
     1,
     {{kPlanTypeDaily, s("早"), kPlayDateDaily, s("07:59:50")},
      {kPlanTypeDaily, s("正点"), kPlayDateDaily, s("08:00:00")},
      {kPlanTypeDaily, s("晚"), kPlayDateDaily, s("20:00:00")}},
     {},
     {s("2025-06-02 08:00:00 正点"), s("2025-06-02 20:00:00 晚"), s("2025-06-03 07:59:50 早")}},
};

QDateTime stamp(const QString& text)
{
    return QDateTime::fromString(text, kStampFormat);
}

class NextAgainstScheduler : public ::testing::TestWithParam<Case> {};

TEST_P(NextAgainstScheduler, ListsExactlyTheBellsTheSchedulerRings)
{
    const Case& c = GetParam();
    const QDateTime from = stamp(c.from);
    ASSERT_TRUE(from.isValid());
    Simulation sim(from);
    for (const Plan& p : c.plans) {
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
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(runCommand(next, sim.data.dir(), sim.clock, out, err), 0) << errText.toStdString();
    EXPECT_EQ(errText, QString());
    const QStringList listed = outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The scheduler: every bell it queues, stamped with the second of the check that queued it. The
    // checks cover up to ten seconds each and every begin time is on a ten-second mark, so stepping
    // ten seconds at a time still sees each bell in its own second.
    QStringList rung;
    PlayingListModel& playing = sim.model->playingList();
    sim.model->loadAll();
    const QDateTime until = from.addDays(c.days);
    for (QDateTime t = from.addMSecs(MainModel::kCheckPhaseMs); t < until; t = t.addSecs(10)) {
        sim.clock.set(t);
        sim.model->checkPlans();
        const QString second = t.addMSecs(-t.time().msec()).toString(kStampFormat);
        for (int row = 0; row < playing.rowCount(); ++row) {
            const PlanRecord plan = storedtexts::recordOf(playing.rowAt(row)->plan);
            rung << tabtext::line({second, plan.planType, plan.id, plan.planName, plan.musicUrl});
        }
        sim.model->queue().clear(); // as if each bell had finished at once
    }
    EXPECT_EQ(sim.prompter.reports, QStringList());

    EXPECT_EQ(listed, rung);
    QStringList expected;
    for (const QString& line : listed) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        expected << fields.value(0) + QLatin1Char(' ') + fields.value(3);
    }
    EXPECT_EQ(expected, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextAgainstScheduler, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Next, EscapesTabsLineBreaksBackslashesAndControlCharactersInsideFields)
{
    struct Row {
        QString text, written;
    };
    const std::vector<Row> rows = {
        {s("a\tb"), s("a\\tb")},        {s("a\r\nb"), s("a\\nb")},
        {s("a\rb\nc"), s("a\\nb\\nc")}, {s("C:\\music\\铃.mp3"), s("C:\\\\music\\\\铃.mp3")},
        {s("\\n"), s("\\\\n")},
        // A name that would set the terminal's title, and other control characters.
        {s("\x1b]0;owned\x07铃"), s("\\x1b]0;owned\\x07铃")},
        {QString(QChar(0)) + s("\x01\x08\x0b\x0c\x1f"), s("\\x00\\x01\\x08\\x0b\\x0c\\x1f")},
        {s("a\x7f b ~"), s("a\\x7f b ~")},
        {s("\\x1b"), s("\\\\x1b")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tabtext::escapeField(row.text), row.written) << row.text.toStdString();
}


// Ten years of bells of a hundred daily plans are 366,000 lines: each day's are written as they
// are found, never all of them held first.
TEST(Next, ALongRangeIsWrittenDayByDay)
{
    constexpr int kPlans = 100;
    constexpr int kDays = 3660;
    TempData data;
    StatementGroup plans;
    for (int i = 0; i < kPlans; ++i)
        plans << statements::importPlan(
            {QString(), kPlanTypeDaily, kStatusEnabled, QStringLiteral("plan %1").arg(i),
             kPlayDateDaily, QTime(6, 0).addSecs(i * 60).toString(kTimeFormat),
             QTime(6, 0, 30).addSecs(i * 60).toString(kTimeFormat), s("/m.mp3"), kUnlimited,
             kUnlimited});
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
    const size_t before = heapInUse();
    ASSERT_EQ(runCommand(invocation, data.dir(), clock, out, err), 0) << errText.toStdString();
    EXPECT_EQ(sink.count, qint64(kPlans) * kDays);
    // Holding them all would take tens of megabytes (a bell is over a hundred bytes).
    EXPECT_LT(heapGrowth(sink, before), size_t(16) << 20)
        << "peak heap growth " << ((heapGrowth(sink, before)) >> 20) << " MB";
}

} // namespace
