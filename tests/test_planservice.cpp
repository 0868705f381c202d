// The plan service on a real keyed store: what it refuses, and what it warns of before saving.
#include "core/clock.h"
#include "service/planservice.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/tempdata.h"
#include "support/testtexts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vocab;

namespace {


struct PlanServiceTest : ::testing::Test {
    TempData data;
    ManualClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))}; // a Monday
    QStringList reports;
    PlanService service{data.db(), [this](const QString& text) { reports << text; },
                        [](std::optional<PlanType>) {}};
    QString dir = data.dir();

    PlanServiceTest() { service.setClock(&clock); }

    Plan plan(const char* type, const char* name, const char* playDate, const char* begin,
              const char* end, const QString& music)
    {
        return storedtexts::planFrom({QString(), t(type), kStatusEnabled, t(name), t(playDate),
                                      t(begin), t(end), music, kUnlimited, kUnlimited});
    }
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = QDir(dir).filePath(QString::fromUtf8(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
};

} // namespace

// The file is checked when the plan is saved, not at ring time: the operator hears of it while
// a stick can still be plugged in. A FIFO is never opened: it would block.
TEST_F(PlanServiceTest, TheMusicFileIsCheckedBeforeTheBellNeedsIt)
{
    const QString fifo = QDir(dir).filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        QString problem;
    } cases[] = {
        {file("tagged.mp3", QByteArray("ID3\x04\x00", 5) + QByteArray(100, '\0')), QString()},
        {file("frames.mp3", QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(100, '\0')), QString()},
        {QDir(dir).filePath(QStringLiteral("missing.mp3")), t("不存在")},
        {file("notes.mp3", "just some text"), t("不是MP3格式")},
        {fifo, t("无法读取")},
        {dir, t("无法读取")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanService::musicFileProblem(c.path), c.problem) << c.path.toStdString();

    const Plan missing = plan("每天定时播放", "早操", "每天", "07:00:00", "07:10:00", cases[2].path);
    EXPECT_EQ(service.warnings(missing),
              QStringList{t("音乐文件不存在，仍然保存吗？\r") + cases[2].path});
}

// Saving stays possible: the warning is a question, and only a No keeps the plan out.
TEST_F(PlanServiceTest, AWarningIsAskedAndANoSavesNothing)
{
    const Plan bell = plan("每天定时播放", "早操", "每天", "07:00:00", "07:10:00", t("/no/such.mp3"));
    QStringList asked;
    const PlanService::Outcome declined = service.addPlan(bell, [&](const QString& warning) {
        asked << warning;
        return false;
    });
    EXPECT_EQ(declined.problem, PlanService::Problem::Declined);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(data.db().query(statements::selectAllPlans()).rowCount(), 0);

    EXPECT_TRUE(service.addPlan(bell, [](const QString&) { return true; }).ok());
    EXPECT_EQ(data.db().query(statements::selectAllPlans()).rowCount(), 1);
}

// A plan that shares time with another on some day waits behind it or cuts it short: the
// operator is told which plan, before saving.
TEST_F(PlanServiceTest, AnOverlapOnSomeDayIsNamed)
{
    const QString music = file("bell.mp3", QByteArray("ID3") + QByteArray(100, '\0'));
    ASSERT_TRUE(service.addPlan(plan("每周定时播放", "周一课", "周一", "08:00:00", "08:10:00", music)).ok());
    ASSERT_TRUE(service.addPlan(plan("每月定时播放", "月会", "每月 15 号", "10:00:00", "10:30:00", music)).ok());
    struct Case {
        const char* what;
        Plan plan;
        QStringList warnings;
    } cases[] = {
        {"daily over the Monday bell", plan("每天定时播放", "a", "每天", "08:05:00", "08:20:00", music),
         {t("与【每周定时播放】周一课（08:00:00 至 08:10:00）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。\r仍然保存吗？")}},
        {"ends as the other begins", plan("每天定时播放", "b", "每天", "07:50:00", "08:00:00", music), {}},
        {"weekly on other days", plan("每周定时播放", "c", "周二、三", "08:00:00", "08:10:00", music), {}},
        {"once on a Monday", plan("一次性定时播放", "d", "2026-12-21", "08:09:00", "08:30:00", music),
         {t("与【每周定时播放】周一课（08:00:00 至 08:10:00）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。\r仍然保存吗？")}},
        {"once on a Tuesday", plan("一次性定时播放", "e", "2026-12-22", "08:09:00", "08:30:00", music), {}},
        {"monthly on another day", plan("每月定时播放", "f", "每月 16 号", "10:00:00", "10:30:00", music), {}},
        {"weekly meets monthly", plan("每周定时播放", "g", "周五", "10:29:00", "10:40:00", music),
         {t("与【每月定时播放】月会（10:00:00 至 10:30:00）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。\r仍然保存吗？")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.warnings(c.plan), c.warnings) << c.what;

    // A plan being edited does not overlap itself.
    const Plan stored = storedtexts::planFrom(
        PlanRecord::fromFields([&] {
            ResultTable r = data.db().query(statements::selectPlans(kPlanTypeWeekly));
            QStringList f;
            for (const QString& column : kPlanColumnNames)
                f << r.fieldText(column);
            return f;
        }()));
    EXPECT_EQ(service.warnings(stored), QStringList());
}

// Whether two plans meet is asked of the day rules with the holiday list: a make-up working day
// rings the weekly plans of the weekday it follows, and a day off silences the repeating plans.
TEST_F(PlanServiceTest, AnOverlapHonoursMakeUpDaysAndHolidays)
{
    const QString music = file("bell.mp3", QByteArray("ID3") + QByteArray(100, '\0'));
    ASSERT_TRUE(service.addPlan(plan("每周定时播放", "周一课", "周一", "08:00:00", "08:10:00", music)).ok());
    ASSERT_TRUE(service.addPlan(plan("每周定时播放", "周六课", "周六", "09:00:00", "09:10:00", music)).ok());
    Workday saturday; // Saturday 2026-12-19, worked as a Monday
    saturday.name = t("调休");
    saturday.date = QDate(2026, 12, 19);
    saturday.follows = 1;
    ASSERT_TRUE(service.addWorkday(saturday).ok());
    Holiday monday; // Monday 2026-12-28, a day off
    monday.name = t("放假");
    monday.days = {QDate(2026, 12, 28), QDate(2026, 12, 28)};
    ASSERT_TRUE(service.addHoliday(monday).ok());
    const QString overMonday = t("与【每周定时播放】周一课（08:00:00 至 08:10:00）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。\r仍然保存吗？");
    struct Case {
        const char* what;
        Plan plan;
        QStringList warnings;
    } cases[] = {
        {"once on the Saturday worked as a Monday",
         plan("一次性定时播放", "a", "2026-12-19", "08:05:00", "08:30:00", music), {overMonday}},
        {"the Saturday's own weekly plan is silent then",
         plan("一次性定时播放", "b", "2026-12-19", "09:05:00", "09:30:00", music), {}},
        {"once on a Monday that is a day off",
         plan("一次性定时播放", "c", "2026-12-28", "08:05:00", "08:30:00", music), {}},
        {"once on a plain Monday", plan("一次性定时播放", "d", "2026-12-21", "08:05:00", "08:30:00", music),
         {overMonday}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.warnings(c.plan), c.warnings) << c.what;

    // The editors' flow: the warning is put to the operator, and a No saves nothing.
    QStringList asked;
    const PlanService::Outcome declined = service.addPlan(cases[0].plan, [&](const QString& warning) {
        asked << warning;
        return false;
    });
    EXPECT_EQ(declined.problem, PlanService::Problem::Declined);
    EXPECT_EQ(asked, QStringList{overMonday});
}

// A one-time plan whose moment has passed can never ring: refused, on add and on edit.
TEST_F(PlanServiceTest, AOneTimePlanInThePastIsRefused)
{
    const QString music = file("bell.mp3", QByteArray("ID3") + QByteArray(100, '\0'));
    struct Case {
        const char* date;
        const char* begin;
        bool refused;
    } cases[] = {
        {"2026-12-13", "10:00:00", true},
        {"2026-12-14", "09:00:00", true}, // this very second: its bell has had its chance
        {"2026-12-14", "09:00:01", false},
        {"2026-12-15", "06:00:00", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray name = QByteArray("once ") + QByteArray::number(++n);
        const PlanService::Outcome outcome =
            service.addPlan(plan("一次性定时播放", name.constData(), c.date, c.begin, "23:00:00", music));
        EXPECT_EQ(outcome.problem == PlanService::Problem::OncePassed, c.refused) << c.date << ' ' << c.begin;
        if (c.refused) {
            EXPECT_EQ(outcome.text, t("提示: 【播放日期】的【开始时间】已过，此计划不会再播放！"));
        }
    }
}
