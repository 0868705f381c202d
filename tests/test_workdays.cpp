// Make-up working days: the rules, the plan service's checks, the store, CSV, the holiday editor
// and list commands, what the window says of such a day, and a simulated week through the
// scheduler.
#include "app/editorhub.h"
#include "app/mainwindow.h"
#include "console/commandline.h"
#include "console/commands.h"
#include "console/planexchange.h"
#include "editors/holidayeditor.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "model/listcommands.h"
#include "schedule/bellforecast.h"
#include "schedule/planrules.h"
#include "service/planservice.h"
#include "store/planstore.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/rawfile.h"
#include "support/simulation.h"
#include "support/sourcetexts.h"
#include "support/tempdata.h"
#include "widgets/daytimeline.h"
#include "support/testtexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QToolTip>
#include <QHelpEvent>
#include <QMenu>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// Parses a date text with the store's kDateFormat; a text that does not fit gives an invalid QDate
// rather than an error.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), kDateFormat); }

// The Spring Festival of 2016: off from Sunday 02-07 to Saturday 02-13, Saturday 02-06 worked as
// a Friday and Sunday 02-14 as a Monday.
const QDate kSat6(2016, 2, 6), kSat13(2016, 2, 13), kSun14(2016, 2, 14);

// Builds the plan through storedtexts::planFrom from stored-style texts, so each plan goes through
// the same parsing as a row read from the store; the end time and music path are fixed and only
// the limits are optional.
Plan plan(PlanType type, const char* name, const QString& playDate, const char* begin,
          const QString& limitBegin = kUnlimited, const QString& limitEnd = kUnlimited)
{
    // The counter is static and never reset, so every plan made anywhere in this file gets a
    // distinct ID, counting up from 1 across all tests in the process.
    static int nextId = 1;
    // The texts are passed in the record's field order: ID, type, status, name, play date, begin,
    // end, music, limit begin, limit end.
    return storedtexts::planFrom({QString::number(nextId++), storedtexts::planTypeText(type),
                                  kStatusEnabled, t(name), playDate, QString::fromLatin1(begin),
                                  QStringLiteral("23:00:00"), QStringLiteral("/m/x.mp3"),
                                  limitBegin, limitEnd});
}

// follows is the weekday the date is worked as, 1 for Monday and 5 for Friday as the cases use it;
// 0 is what the plan service reports as no weekday chosen.
Workday workday(const char* name, QDate date, int follows, PlanStatus status = PlanStatus::Enabled)
{
    Workday day;
    // The ID is the date's Julian day, so 2016-02-06 gets 2457425; two make-up days built here on
    // one date share an ID.
    day.id = date.toJulianDay();
    day.name = t(name);
    day.date = date;
    day.follows = follows;
    day.status = status;
    return day;
}

Holiday holiday(const char* name, QDate begin, QDate end, PlanStatus status = PlanStatus::Enabled)
{
    Holiday off;
    // A holiday's ID is its first day's Julian day, the same number a make-up day on that date
    // gets from workday().
    off.id = begin.toJulianDay();
    off.name = t(name);
    // Both ends count as days off: the tests expect no bells on 2016-02-13, the last day of the
    // range.
    off.days = {begin, end};
    off.status = status;
    return off;
}

// The names of the bells of a day, in ringing order.
QStringList bellNames(PlanRules& rules, const QDate& date)
{
    QStringList names;
    // bellsOn yields bells in ringing order, so the comparisons below depend on order; the
    // expected lists are written by begin time.
    for (const PlanRules::Bell& bell : rules.bellsOn(date))
        names << bell.plan.name;
    return names;
}

} // namespace

TEST(WorkdayRules, WeeklyPlansRingByTheFollowedWeekdayAndEveryOtherRuleByTheDate)
{
    PlanBook book;
    // The plans begin at different minutes from 08:00 to 09:30, so their ringing order is the
    // order in which they are listed here.
    book.setPlans(PlanType::Weekly,
                  {plan(PlanType::Weekly, "周五课", t("周五"), "08:00:00"),
                   plan(PlanType::Weekly, "周六课", t("周六"), "08:10:00"),
                   plan(PlanType::Weekly, "周一、五课", t("周一、五"), "08:20:00"),
                   // Its limit range covers the make-up day: the date decides, as always.
                   plan(PlanType::Weekly, "周五限", t("周五"), "08:30:00", t("2016-02-01"),
                        t("2016-02-06"))});
    book.setPlans(PlanType::Daily, {plan(PlanType::Daily, "每天", kPlayDateDaily, "09:00:00")});
    book.setPlans(PlanType::Monthly,
                  {plan(PlanType::Monthly, "每月6号", t("每月 6 号"), "09:10:00"),
                   plan(PlanType::Monthly, "每月5号", t("每月 5 号"), "09:20:00")});
    // The one-time plan falls on Saturday 02-06 itself, so it is the one plan the holiday cases
    // still expect to ring.
    book.setPlans(PlanType::Once, {plan(PlanType::Once, "一次", t("2016-02-06"), "09:30:00")});
    QStringList reports;
    // The cases change the book's make-up days and holidays after rules is built and expect the
    // answers to follow, so rules must read the book as it stands at each call; reports collects
    // every problem rules raises.
    PlanRules rules(book, [&reports](const QString& text) { reports << text; });

    struct Case {
        const char* what;
        QList<Workday> workdays;
        QList<Holiday> holidays;
        QDate day;
        QStringList rings;
    };
    // On a plain Saturday the Saturday plan, the daily plan, the plan on the 6th of the month and
    // the one-time plan ring; the plan on the 5th never does.
    const QStringList plainSaturday{t("周六课"), t("每天"), t("每月6号"), t("一次")};
    // Worked as a Friday, both plans that name Friday replace the Saturday one, while the date
    // rules still decide the monthly and one-time plans.
    const QStringList asFriday{t("周五课"), t("周一、五课"), t("每天"), t("每月6号"), t("一次")};
    const Case cases[] = {
        {"a plain Saturday", {}, {}, kSat6, plainSaturday},
        {"a Saturday worked as a Friday", {workday("调休", kSat6, 5)}, {}, kSat6, asFriday},
        {"worked as a Monday", {workday("调休", kSat6, 1)}, {}, kSat6,
         {t("周一、五课"), t("每天"), t("每月6号"), t("一次")}},
        {"a disabled make-up day counts for nothing",
         {workday("调休", kSat6, 5, PlanStatus::Disabled)}, {}, kSat6, plainSaturday},
        {"a make-up day on another date", {workday("调休", kSat13, 5)}, {}, kSat6, plainSaturday},
        {"a holiday silences the repeating plans",
         {}, {holiday("春节", kSat6, kSat13)}, kSat6, {t("一次")}},
        {"a make-up day inside a holiday wins on its date",
         {workday("调休", kSat6, 5)}, {holiday("春节", kSat6, kSat13)}, kSat6, asFriday},
        {"a disabled make-up day inside a holiday leaves the holiday",
         {workday("调休", kSat6, 5, PlanStatus::Disabled)}, {holiday("春节", kSat6, kSat13)},
         kSat6, {t("一次")}},
        {"the holiday still holds on the other days",
         {workday("调休", kSat6, 5)}, {holiday("春节", kSat6, kSat13)}, kSat6.addDays(1), {}},
    };
    // Every case sets both lists, so nothing from an earlier case is left in the shared book.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book.setWorkdays(c.workdays);
        book.setHolidays(c.holidays);
        EXPECT_EQ(bellNames(rules, c.day), c.rings);
        // The scheduler's own question gives the same answer, second by second.
        QStringList due;
        // dueAt is asked at each bell's begin second; a plan can come back at more than one
        // second, so only its first appearance is kept to match the order of bellsOn.
        for (const PlanRules::Bell& bell : rules.bellsOn(c.day))
            for (const Plan& p : rules.dueAt(c.day, bell.begin))
                if (!due.contains(p.name))
                    due << p.name;
        EXPECT_EQ(due, c.rings);
    }
    // The limited Friday plan rings on the first Friday after its range.
    book.setWorkdays({workday("调休", kSat13, 5)});
    book.setHolidays({});
    EXPECT_TRUE(bellNames(rules, kSat13).contains(t("周五限")));
    // No plan or make-up day here has an unreadable text, so any report is a failure and is
    // printed with it.
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
}

// Every plan has one answer for a day, with the reason it stays silent, and the bells of the day
// are exactly the plans whose answer is Rings.
TEST(WorkdayRules, EachPlanHasOneVerdictForADayAndTheBellsAreThoseThatRing)
{
    using V = PlanRules::Verdict;
    // plan() always stores the enabled status, so the disabled plan has its status set afterwards.
    Plan disabled = plan(PlanType::Daily, "停用", kPlayDateDaily, "07:00:00");
    disabled.status = PlanStatus::Disabled;
    PlanBook book;
    book.setPlans(PlanType::Weekly, {plan(PlanType::Weekly, "周五课", t("周五"), "08:00:00"),
                                     plan(PlanType::Weekly, "周六课", t("周六"), "08:10:00"),
                                     plan(PlanType::Weekly, "周二课", t("周二"), "08:20:00")});
    // The limited daily plan's range ends on 02-06, and on that day the expected verdict is
    // OutsideLimits.
    book.setPlans(PlanType::Daily, {plan(PlanType::Daily, "限", kPlayDateDaily, "09:00:00",
                                         t("2016-02-01"), t("2016-02-06")),
                                    disabled});
    book.setPlans(PlanType::Monthly, {plan(PlanType::Monthly, "每月6号", t("每月 6 号"), "09:10:00")});
    book.setPlans(PlanType::Once, {plan(PlanType::Once, "一次", t("2016-02-06"), "09:30:00"),
                                   plan(PlanType::Once, "别天", t("2016-02-07"), "09:40:00")});
    PlanRules rules(book, [](const QString&) {});
    const QStringList names{t("周五课"), t("周六课"), t("周二课"), t("限"), t("停用"),
                            t("每月6号"), t("一次"), t("别天")};
    // The table fixes an order among the verdicts: Disabled wins over Holiday, NotItsDay wins over
    // Holiday, Holiday wins over OutsideLimits, and a Saturday plan on a Saturday worked as a
    // Friday gives MadeUpWeekday, not NotItsDay.
    struct Case {
        const char* what;
        QList<Workday> workdays;
        QList<Holiday> holidays;
        QList<V> verdicts; // in the order of `names`
    } cases[] = {
        {"a plain Saturday", {}, {},
         {V::NotItsDay, V::Rings, V::NotItsDay, V::OutsideLimits, V::Disabled, V::Rings, V::Rings,
          V::NotItsDay}},
        {"worked as a Friday", {workday("调休", kSat6, 5)}, {},
         {V::Rings, V::MadeUpWeekday, V::NotItsDay, V::OutsideLimits, V::Disabled, V::Rings,
          V::Rings, V::NotItsDay}},
        {"a day off", {}, {holiday("春节", kSat6, kSat13)},
         {V::NotItsDay, V::Holiday, V::NotItsDay, V::Holiday, V::Disabled, V::Holiday, V::Rings,
          V::NotItsDay}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        book.setWorkdays(c.workdays);
        book.setHolidays(c.holidays);
        QStringList ringing;
        // Each name is looked up across every plan type in kPlanTypeOrder; the names are distinct,
        // so at most one plan matches.
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Plan* found = nullptr;
            for (const PlanType type : kPlanTypeOrder)
                for (const Plan& p : book.plans(type))
                    if (p.name == names.at(i))
                        found = &p;
            // ASSERT ends the case at once, so a missing name never reaches the dereference below.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(rules.verdict(*found, kSat6), c.verdicts.at(i)) << names.at(i).toStdString();
            if (c.verdicts.at(i) == V::Rings)
                ringing << found->name;
        }
        // Both lists are sorted because bellNames gives ringing order while ringing follows the
        // order of names; only the set of plans is compared.
        QStringList rung = bellNames(rules, kSat6);
        rung.sort();
        ringing.sort();
        EXPECT_EQ(rung, ringing);
    }

    // A one-time plan's moment: its own second has had its chance.
    const Plan& once = book.plans(PlanType::Once).first();
    const QDateTime moment(kSat6, QTime(9, 30));
    // momentVerdict is called without a PlanRules object, so it judges the plan against the moment
    // alone; one second before 09:30 the plan may still ring, and at 09:30:00 exactly it already
    // counts as passed.
    EXPECT_EQ(PlanRules::momentVerdict(once, moment.addSecs(-1)), V::Rings);
    EXPECT_EQ(PlanRules::momentVerdict(once, moment), V::DatePassed);
    // A daily plan has no passing date, so a moment a year later still gives Rings.
    EXPECT_EQ(PlanRules::momentVerdict(book.plans(PlanType::Daily).first(), moment.addYears(1)),
              V::Rings);
}

TEST(WorkdayRules, AnUnreadableMakeUpDayIsReportedOnceAndRingsNoWeeklyPlan)
{
    PlanBook book;
    book.setPlans(PlanType::Weekly, {plan(PlanType::Weekly, "周五课", t("周五"), "08:00:00")});
    book.setPlans(PlanType::Daily, {plan(PlanType::Daily, "每天", kPlayDateDaily, "09:00:00")});
    book.setHolidays({holiday("春节", kSat6, kSat13)});
    // workdayFrom reads the texts in the order ID, status, name, date, weekday; the first row's
    // weekday text and the second row's date are texts the parser cannot read.
    book.setWorkdays({storedtexts::workdayFrom({t("1"), kStatusEnabled, t("坏周"), t("2016-02-06"), t("星期五")}),
                      storedtexts::workdayFrom({t("2"), kStatusEnabled, t("坏日"), t("2016-2-13"), t("周五")})});
    QStringList reports;
    PlanRules rules(book, [&reports](const QString& text) { reports << text; });
    // Still a working day: the holiday does not hold, the daily plan rings, no weekly plan does.
    EXPECT_EQ(bellNames(rules, kSat6), QStringList{t("每天")});
    EXPECT_EQ(bellNames(rules, kSat6), QStringList{t("每天")});
    // A date that cannot be read makes no make-up day: the holiday holds.
    EXPECT_EQ(bellNames(rules, kSat13), QStringList());
    // Each report names the make-up day, the field it could not read and the text as stored.
    EXPECT_EQ(reports, (QStringList{t("无法读取调休上班日“坏周”的按周: '星期五'"),
                                    t("无法读取调休上班日“坏日”的日期: '2016-2-13'")}));
}

namespace {

// Each test gets its own TempData store and a PlanService over it that collects reports and counts
// change notices that carry no plan type.
struct WorkdayStore : ::testing::Test {
    TempData data;
    QStringList reports;
    int changes = 0;
    PlanService service{data.db(), [this](const QString& text) { reports << text; },
                        [this](std::optional<PlanType> type) { changes += type ? 0 : 1; }};
    QStringList asked;
    // Returns a confirmation that records each warning it is shown in asked and gives the same
    // answer every time.
    PlanService::Confirm answer(bool yes)
    {
        return [this, yes](const QString& warning) {
            asked << warning;
            return yes;
        };
    }
    // "name|status|date|follows" of every stored make-up day, by ID.
    QStringList stored()
    {
        QStringList rows;
        for (const Workday& w : planstore::workdays(data.db())) {
            const storedtexts::WorkdayRecord r = storedtexts::recordOf(w);
            rows << QStringList{r.name, r.status, r.date, r.follows}.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(WorkdayStore, TheChecksOfTheEditorsComeFromThePlanService)
{
    // The holiday is written straight into the store, bypassing the service's checks.
    data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    // The name is saved trimmed and the weekday 5 is stored as 周五, as the next line expects.
    ASSERT_TRUE(service.addWorkday(workday(" 春节调休 ", kSat6, 5)).ok());
    EXPECT_EQ(stored(), QStringList{t("春节调休|已启用|2016-02-06|周五")});

    struct Case {
        const char* what;
        Workday day;
        PlanService::Problem problem;
        const char* text;
    };
    // A name is refused whether a make-up day or a holiday holds it, with the same
    // HolidayNameTaken problem; a name of spaces counts as none, an invalid QDate as no date, and
    // weekday 0 as none.
    const Case cases[] = {
        {"no name", workday("  ", kSun14, 1), PlanService::Problem::NoWorkdayName,
         "提示: 请填写调休上班日名称！"},
        {"no date", workday("x", QDate(), 1), PlanService::Problem::NoWorkdayDate,
         "提示: 请选择调休上班的日期！"},
        {"no weekday", workday("x", kSun14, 0), PlanService::Problem::NoFollowedWeekday,
         "提示: 请选择调休上班按周几上班！"},
        {"a make-up day's name", workday("春节调休", kSun14, 1), PlanService::Problem::HolidayNameTaken,
         "此名称已存在: 春节调休"},
        {"a holiday's name", workday("春节", kSun14, 1), PlanService::Problem::HolidayNameTaken,
         "此名称已存在: 春节"},
        {"a date that has one", workday("又一个", kSat6, 1), PlanService::Problem::WorkdayDateTaken,
         "这一天已有调休上班: 2016-02-06"},
    };
    // All cases run against the same store, and none of them may save a row, as the check after
    // the loop confirms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlanService::Outcome outcome = service.addWorkday(c.day);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(outcome.text, t(c.text));
    }
    // A holiday may not take a make-up day's name either.
    EXPECT_EQ(service.addHoliday(holiday("春节调休", d("2016-05-01"), d("2016-05-03"))).text,
              t("此节假日名称已存在: 春节调休"));
    EXPECT_EQ(stored(), QStringList{t("春节调休|已启用|2016-02-06|周五")});

    // An edit keeps its own name and date, and may not take another's.
    Workday edited = planstore::workdays(data.db()).first();
    edited.follows = 1;
    EXPECT_TRUE(service.updateWorkday(edited).ok());
    ASSERT_TRUE(service.addWorkday(workday("情人节调休", kSun14, 1)).ok());
    edited.date = kSun14;
    // 02-14 now belongs to the second make-up day, so moving the first one there is refused.
    EXPECT_EQ(service.updateWorkday(edited).problem, PlanService::Problem::WorkdayDateTaken);
    Workday gone = edited;
    gone.id = 999;
    gone.date = d("2016-03-05");
    gone.name = t("无此行");
    // The name and date are free, so the checks pass, but no row has ID 999 and the update changes
    // nothing, which the service reports as NotSaved.
    EXPECT_EQ(service.updateWorkday(gone).problem, PlanService::Problem::NotSaved);
    // The first row carries the Monday from the accepted edit and keeps its date, since the
    // refused edits changed nothing.
    EXPECT_EQ(stored(), (QStringList{t("春节调休|已启用|2016-02-06|周一"),
                                     t("情人节调休|已启用|2016-02-14|周一")}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(WorkdayStore, SavingOneKindOverTheOtherAsksFirst)
{
    // 春节 runs to 02-14 here so that Sunday 02-14 falls inside it; the disabled holiday covers the
    // whole year.
    data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-14")));
    data.exec(statements::importHoliday(t("停用的假"), kStatusDisabled, t("2016-01-01"), t("2016-12-31")));
    // Declined: nothing stored.
    EXPECT_EQ(service.addWorkday(workday("情人节调休", kSun14, 1), answer(false)).problem,
              PlanService::Problem::Declined);
    // The question names the enabled holiday the date falls in and is asked before anything is
    // stored.
    EXPECT_EQ(asked, QStringList{t("这一天在节假日“春节”之内：调休上班优先，当天按调休上班播放。\r仍然保存吗？")});
    EXPECT_TRUE(stored().isEmpty());
    asked.clear();
    EXPECT_TRUE(service.addWorkday(workday("情人节调休", kSun14, 1), answer(true)).ok());
    EXPECT_EQ(asked.size(), 1);
    // Outside any enabled holiday: no question.
    asked.clear();
    // 02-06 lies only inside the disabled holiday, which raises no question, so even a
    // confirmation that would answer No lets it save.
    EXPECT_TRUE(service.addWorkday(workday("开学调休", kSat6, 5), answer(false)).ok());
    EXPECT_TRUE(asked.isEmpty());

    // A holiday over enabled make-up days names each.
    EXPECT_EQ(service.addHoliday(holiday("长假", d("2016-02-01"), d("2016-02-29")), answer(false)).problem,
              PlanService::Problem::Declined);
    EXPECT_EQ(asked, (QStringList{t("节假日包含调休上班日“开学调休”（2016-02-06）：那一天按调休上班播放。\r仍然保存吗？"),
                                  }));
    // With no ID given, every make-up day is disabled, after which the same holiday saves without
    // a question though the answer is still No.
    service.setWorkdayStatus(std::nullopt, PlanStatus::Disabled);
    asked.clear();
    EXPECT_TRUE(service.addHoliday(holiday("长假", d("2016-02-01"), d("2016-02-29")), answer(false)).ok());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(WorkdayStore, AnOlderStoreGetsTheTableAndKeepsItsTextsAndOddTextsComeBackAsFound)
{
    // A store made before make-up days: no table, then the table after the next open.
    TempData old;
    // Dropping the table makes this store look like one from before make-up days.
    old.exec(Statement(QStringLiteral("drop table tb_Workday")));
    old.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    {
        // Reopening the file is what must create the missing table; the earlier holiday row has to
        // survive it.
        Database reopened(old.databasePath(), [] { return TempData::kKey; });
        EXPECT_TRUE(reopened.exists(statements::workdayTableExists()));
        EXPECT_EQ(planstore::holidays(reopened).size(), 1);
        EXPECT_TRUE(planstore::workdays(reopened).isEmpty());
    }
    // Read and written back, a row is the same row byte for byte.
    data.exec(Statement(QStringLiteral("insert into tb_Workday (WorkdayName, Status, WorkDate, FollowWeekday)"
                                       " values ('x', '暂停', '2016-2-6', '星期五')")));
    const Workday odd = planstore::workdays(data.db()).first();
    // Unreadable texts become Unknown, an invalid date and weekday 0 instead of failing the read.
    EXPECT_EQ(odd.status, PlanStatus::Unknown);
    EXPECT_FALSE(odd.date.isValid());
    EXPECT_EQ(odd.follows, 0);
    // recordOf returns the texts exactly as read, so a Workday must keep its stored texts next to
    // the parsed values; an edit or export of such a row writes them back unchanged.
    EXPECT_EQ(storedtexts::recordOf(odd),
              (storedtexts::WorkdayRecord{QString::number(odd.id), t("暂停"), t("x"), t("2016-2-6"), t("星期五")}));
}

TEST(WorkdayCsv, ExportAndImportCarryMakeUpDaysAndRefuseBadOnes)
{
    const SourceTexts english; // the import's reasons, as the command line gives them
    TempData from;
    from.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    // An empty ID lets the store assign one.
    from.exec(statements::insertWorkday({QString(), kStatusEnabled, t("春节调休"), t("2016-02-06"), t("周五")}));
    from.exec(statements::insertWorkday({QString(), kStatusDisabled, t("情人节调休"), t("2016-02-14"), t("周一")}));
    const QByteArray csv = planexchange::exportCsv(from.db());
    // A make-up day's CSV row leaves PlanType empty, puts its weekday in PlayDate and its one date
    // in both BeginDate and EndDate.
    EXPECT_TRUE(csv.contains(t("workday,,已启用,春节调休,周五,,,,,,2016-02-06,2016-02-06\r\n").toUtf8()));

    // A fixed now keeps the import independent of the clock.
    const QDateTime now(QDate(2016, 1, 1), QTime(7, 0));
    TempData to;
    const planexchange::ImportResult result = planexchange::importCsv(to.db(), csv, t("a.csv"), now);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.holidays, 1);
    EXPECT_EQ(result.workdays, 2);
    // Exporting the imported store gives the same bytes, including the order of the rows.
    EXPECT_EQ(planexchange::exportCsv(to.db()), csv);

    // A second import of the same file: every row exists already, nothing is stored.
    const planexchange::ImportResult again = planexchange::importCsv(to.db(), csv, t("a.csv"), now);
    // Three problems: the holiday and both make-up days, each already present; the export shows
    // nothing was added.
    EXPECT_EQ(again.problems.size(), 3);
    EXPECT_EQ(planexchange::exportCsv(to.db()), csv);

    const QByteArray header = "Kind,PlanType,Status,Name,PlayDate,BeginTime,EndTime,MusicUrl,"
                              "LimitBeginDate,LimitEndDate,BeginDate,EndDate\r\n";
    const QByteArray good = "workday,,已启用,五一调休,周一,,,,,,2016-05-08,2016-05-08\r\n";
    // Several rows clash only with the good row above them, so the checks see the earlier rows of
    // the same file, and a holiday may not take a make-up day's name.
    const std::pair<const char*, const char*> bad[] = {
        {"workday,,已启用,x,周五,,,,,,2016-05-07,2016-05-09", "a make-up working day's BeginDate and EndDate must be one date"},
        {"workday,,已启用,x,周五、六,,,,,,2016-05-07,2016-05-07", "PlayDate '周五、六' is not one weekday from 周一 to 周日"},
        {"workday,,已启用,x,星期五,,,,,,2016-05-07,2016-05-07", "PlayDate '星期五' is not one weekday from 周一 to 周日"},
        {"workday,,暂停,x,周五,,,,,,2016-05-07,2016-05-07", "status '暂停' is neither '已启用' nor '已禁用'"},
        {"workday,,已启用,x,周五,,,,,,2016-5-7,2016-5-7", "date '2016-5-7' is not a yyyy-MM-dd date"},
        {"workday,,已启用, ,周五,,,,,,2016-05-07,2016-05-07", "make-up working day's name is empty"},
        {"workday,,已启用,五一调休,周五,,,,,,2016-05-07,2016-05-07", "a holiday named '五一调休' exists already"},
        {"workday,,已启用,y,周五,,,,,,2016-05-08,2016-05-08", "a make-up working day on 2016-05-08 exists already"},
        {"holiday,,已启用,五一调休,,,,,,,2016-05-01,2016-05-03", "a holiday named '五一调休' exists already"},
    };
    for (const auto& [row, reason] : bad) {
        SCOPED_TRACE(row);
        TempData fresh;
        const planexchange::ImportResult refused = planexchange::importCsv(
            fresh.db(), header + good + QByteArray(row) + "\r\n", t("b.csv"), now);
        ASSERT_EQ(refused.problems.size(), 1);
        EXPECT_EQ(refused.problems.first(), t("b.csv:3: ") + t(reason));
        EXPECT_EQ(refused.workdays, 0);
        // One bad row stops the whole file: the good row before it is not stored either.
        EXPECT_TRUE(planstore::workdays(fresh.db()).isEmpty()); // all or nothing
    }
}

namespace {

// Friday 2016-02-05, the day before the Saturday worked as a Friday.
const QDate kFriday(2016, 2, 5);

struct WorkdayWindow : ::testing::Test {
    // The simulated clock starts on Saturday 02-06 at 07:00, the make-up day itself.
    Simulation sim{QDateTime(kSat6, QTime(7, 0))};
    std::unique_ptr<MainWindow> window;
    FakeFileChooser files;
    std::unique_ptr<EditorHub> hub;

    // The hub needs the window, so the window comes first; data written before open() is picked up
    // by loadAll, and processEvents lets the widgets take in the loaded lists.
    void open()
    {
        window = std::make_unique<MainWindow>(*sim.model);
        hub = std::make_unique<EditorHub>(*window, *sim.model, files);
        window->resize(1280, 720);
        window->show();
        sim.model->loadAll();
        QCoreApplication::processEvents();
    }
    // The editor exists only once a list menu command has opened it; before that this returns
    // null.
    HolidayEditor* editor() { return window->findChild<HolidayEditor*>(); }
    template <typename W>
    W* field(const char* name) { return editor()->findChild<W*>(QLatin1String(name)); }
    QStringList listed(int column) { return sim.column(sim.model->holidayList(), column); }
    // Triggers one of the holiday list menu's actions, chosen by pointer to member, as a menu
    // click would.
    void runMenu(QAction* MainWindow::ListMenu::*command) { (window->holidayMenu().*command)->trigger(); }
    void focus(const char* name)
    {
        // The row is found by name in the listed column and chosen in shownHolidays, so both must
        // be in the same order.
        const int row = listed(holidaycol::kHolidayName).indexOf(t(name));
        ASSERT_GE(row, 0) << name;
        sim.model->shownHolidays().choose(row);
    }
};

} // namespace

TEST_F(WorkdayWindow, TheHolidayEditorAddsAMakeUpDayAndTheListShowsBothKinds)
{
    sim.data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    open();
    runMenu(&MainWindow::ListMenu::add);
    ASSERT_NE(editor(), nullptr);
    auto* kind = field<QComboBox>("cbKind");
    auto* follows = field<QComboBox>("cbFollows");
    // A holiday first: no weekday to choose, an end date to set.
    EXPECT_TRUE(kind->isEnabled());
    EXPECT_FALSE(follows->isVisible());
    EXPECT_TRUE(field<QDateEdit>("deEndDate")->isVisible());
    // Chosen as the operator does: the keyboard on the combo boxes.
    kind->setFocus();
    // One step down moves the kind from holiday to make-up day, which shows the weekday box and
    // hides the end date.
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), t("调休上班"));
    EXPECT_TRUE(follows->isVisible());
    EXPECT_FALSE(field<QDateEdit>("deEndDate")->isVisible());
    follows->setCurrentIndex(0);
    // From index 0, End selects the last weekday, shown below as 按周日.
    QTest::keyClick(follows, Qt::Key_End);
    field<QLineEdit>("edtHolidayName")->setText(t("情人节调休"));
    field<QDateEdit>("deBeginDate")->setDate(kSun14);
    // Sunday 02-14 lies beyond the holiday: asked nothing.
    QTest::mouseClick(field<QPushButton>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(field<QLabel>("lblMsg")->text(), t("添加成功！"));
    EXPECT_TRUE(sim.prompter.questions.isEmpty());
    // Both kinds share one list, ordered by begin date as the rows below show: 02-07, 02-13,
    // 02-14.
    EXPECT_EQ(listed(holidaycol::kHolidayName), (QStringList{t("春节"), t("情人节调休")}));
    EXPECT_EQ(listed(holidaycol::kKind), (QStringList{t("放假"), t("调休上班 按周日")}));

    // Inside the holiday: asked, and a No saves nothing.
    sim.prompter.answers = {false, true};
    field<QLineEdit>("edtHolidayName")->setText(t("春节调休"));
    field<QDateEdit>("deBeginDate")->setDate(kSat13);
    QTest::mouseClick(field<QPushButton>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(sim.prompter.questions.size(), 1);
    EXPECT_EQ(listed(holidaycol::kHolidayName).size(), 2);
    // The second click gets the Yes, so 春节调休 is saved on 02-13.
    QTest::mouseClick(field<QPushButton>("btnOk"), Qt::LeftButton);
    EXPECT_EQ(listed(holidaycol::kHolidayName), (QStringList{t("春节"), t("春节调休"), t("情人节调休")}));
    EXPECT_EQ(listed(holidaycol::kBeginDate), (QStringList{t("2016-02-07"), t("2016-02-13"), t("2016-02-14")}));
    editor()->close();

    // An edit opens with the row's kind, which it keeps.
    focus("春节调休");
    runMenu(&MainWindow::ListMenu::edit);
    // kind and follows are the pointers found before close(); the test expects them still to be
    // the editor's fields, so the editor is shown again rather than rebuilt.
    EXPECT_EQ(kind->currentText(), t("调休上班"));
    EXPECT_FALSE(kind->isEnabled());
    EXPECT_EQ(follows->currentText(), t("周日"));
    // Index 4 is Friday, counting from Monday at 0, which the list then shows as 按周五.
    follows->setCurrentIndex(4);
    // Still inside the holiday: asked again.
    sim.prompter.answers = {true};
    QTest::mouseClick(field<QPushButton>("btnOk"), Qt::LeftButton);
    // The third question: two from adding, one from this edit.
    EXPECT_EQ(sim.prompter.questions.size(), 3);
    EXPECT_EQ(listed(holidaycol::kKind), (QStringList{t("放假"), t("调休上班 按周五"), t("调休上班 按周日")}));
    focus("春节");
    runMenu(&MainWindow::ListMenu::edit);
    EXPECT_EQ(kind->currentText(), t("放假"));
    EXPECT_TRUE(field<QDateEdit>("deEndDate")->isVisible());
    editor()->close();
}

TEST_F(WorkdayWindow, ListCommandsWorkOnBothKindsAndTheirIdsNeverMeet)
{
    // A holiday and a make-up day with the same store ID.
    sim.data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    sim.data.exec(statements::insertWorkday({QString(), kStatusEnabled, t("春节调休"), t("2016-02-06"), t("周五")}));
    open();
    ListCommands commands(*sim.model);
    focus("春节调休");
    // With 春节调休 chosen, only it is disabled; 春节 shares its store ID and stays enabled, so the two
    // kinds' IDs are kept apart.
    commands.updateHolidayStatus(false, true);
    EXPECT_EQ(listed(holidaycol::kStatus), (QStringList{kStatusDisabled, kStatusEnabled}));
    commands.updateHolidayStatus(false, false);
    EXPECT_EQ(listed(holidaycol::kStatus), (QStringList{kStatusDisabled, kStatusDisabled}));
    // These arguments enable every row of both kinds again.
    commands.updateHolidayStatus(true, false);
    EXPECT_EQ(listed(holidaycol::kStatus), (QStringList{kStatusEnabled, kStatusEnabled}));
    focus("春节");
    // Only the chosen holiday goes; the make-up day with the same ID stays.
    commands.deleteHolidays(true);
    EXPECT_EQ(listed(holidaycol::kHolidayName), QStringList{t("春节调休")});
    sim.data.exec(statements::insertHoliday(t("国庆"), t("2016-10-01"), t("2016-10-07")));
    // The insert bypassed the model, so the list is loaded again to show 国庆.
    sim.model->loadHolidayList();
    sim.prompter.answers = {true};
    // Deleting every row asks first; the Yes queued above lets it remove the make-up day from the
    // store too.
    commands.deleteHolidays(false);
    EXPECT_TRUE(listed(holidaycol::kHolidayName).isEmpty());
    EXPECT_TRUE(planstore::workdays(sim.data.db()).isEmpty());
}

TEST_F(WorkdayWindow, ThePanelTheTimelineAndTheSilentMarksSayWhatTheDayIs)
{
    sim.addPlan(kPlanTypeWeekly, t("周五课"), t("周五"), t("08:00:00"), t("08:00:05"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("周六课"), t("周六"), t("09:00:00"), t("09:00:05"), t("/m/b.mp3"));
    sim.data.exec(statements::insertWorkday({QString(), kStatusEnabled, t("春节调休"), t("2016-02-06"), t("周五")}));
    open();
    const BellForecast& forecast = sim.model->forecast();
    // The day is 02-06 worked as a Friday, so the panel says so and the next bell is the Friday
    // plan at 08:00.
    EXPECT_EQ(forecast.panelTexts().holiday, t("今日调休上班，按周五"));
    EXPECT_EQ(forecast.panelTexts().name, t("周五课"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblHolidayToday"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), t("今日调休上班，按周五"));
    // Only the Friday plan rings today; the Saturday plan is silent.
    EXPECT_EQ(forecast.todayBells().size(), 1);

    // The Saturday plan is silent today, and the list says why.
    Plan saturday;
    for (const Plan& p : sim.model->book().plans(PlanType::Weekly))
        if (p.name == t("周六课"))
            saturday = p;
    EXPECT_EQ(sim.model->forecast().silentReason(saturday), t("今日调休上班，按周五，不播放"));
    EXPECT_EQ(sim.model->forecast().silence(saturday), PlanRules::Verdict::MadeUpWeekday);
    GridView* week = window->weekView();
    // The week view must be the current tab, or the row would have no visible rectangle to point
    // at.
    window->planTabs()->setCurrentWidget(week);
    const int row = sim.column(sim.model->weekList(), plancol::kPlanName).indexOf(t("周六课"));
    ASSERT_GE(row, 0);
    const QPoint at = week->visualRect(week->model()->index(row, plancol::kPlanName)).center();
    // A tooltip event at the name cell's centre, sent to the viewport, is what a hovering mouse
    // produces; the tooltip then shows the silent reason.
    QHelpEvent help(QEvent::ToolTip, at, week->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(week->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), t("今日调休上班，按周五，不播放"));

    // The timeline's title says it too: what the operator sees.
    auto* timeline = window->findChild<DayTimeline*>();
    ASSERT_NE(timeline, nullptr);
    // Only that the timeline renders to a non-empty image is checked.
    const QImage image = timeline->grab().toImage();
    EXPECT_FALSE(image.isNull());
}

TEST(WorkdayWeek, AWholeWeekWithAMakeUpSaturdayThroughTheScheduler)
{
    // The week starts on Friday 02-05 at midnight, before any bell of the day.
    Simulation sim(QDateTime(kFriday, QTime(0, 0)));
    const QString music = QStringLiteral("/m/bell.mp3");
    sim.addPlan(kPlanTypeWeekly, t("周五课"), t("周五"), t("08:00:00"), t("08:00:05"), music);
    sim.addPlan(kPlanTypeWeekly, t("周六课"), t("周六"), t("08:10:00"), t("08:10:05"), music);
    sim.addPlan(kPlanTypeWeekly, t("周一课"), t("周一"), t("08:20:00"), t("08:20:05"), music);
    sim.addPlan(kPlanTypeDaily, t("每天铃"), kPlayDateDaily, t("10:00:00"), t("10:00:05"), music);
    // The one-time plan falls on 02-10, inside the holiday.
    sim.addPlan(kPlanTypeOnce, t("值班"), t("2016-02-10"), t("11:00:00"), t("11:00:05"), music);
    sim.data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    sim.data.exec(statements::insertWorkday({QString(), kStatusEnabled, t("春节调休"), t("2016-02-06"), t("周五")}));
    sim.data.exec(statements::insertWorkday({QString(), kStatusEnabled, t("情人节调休"), t("2016-02-14"), t("周一")}));
    // A make-up day switched off inside the holiday: the holiday holds.
    sim.data.exec(statements::insertWorkday({QString(), kStatusDisabled, t("停用调休"), t("2016-02-13"), t("周五")}));
    // What `next` lists beforehand is what then rings.
    Invocation next;
    // Lists the bells of 11 days from now, 02-05 through 02-15, before anything runs.
    next.mode = Invocation::Mode::Next;
    next.from = sim.clock.now();
    next.days = 11;
    QString listedText, errText;
    QTextStream out(&listedText), err(&errText);
    // The command reads the same store directory and simulated clock as the scheduler; a non-zero
    // result fails with its error text.
    ASSERT_EQ(runCommand(next, sim.data.dir(), sim.clock, out, err), 0) << errText.toStdString();
    QStringList listed;
    for (const QString& line : listedText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Each listed line is tab-separated; the first 10 characters of field 0 are the date and
        // field 3 is the plan name, giving the same "date name" form as the log entries built
        // below.
        listed << fields.value(0).left(10) + QLatin1Char(' ') + fields.value(3);
    }

    sim.model->loadAll();
    // Runs to noon on Monday 02-15, past that day's 10:00 bell.
    sim.runUntil(QDateTime(QDate(2016, 2, 15), QTime(12, 0)));

    QStringList rang;
    // Log rows ordered by ID come in the order the bells rang.
    ResultTable rows = sim.data.db().query(QStringLiteral("select * from tb_Log order by ID"));
    for (; !rows.eof(); rows.next())
        rang << rows.fieldText(QStringLiteral("CreateTime")).left(10) + QLatin1Char(' ')
                    + rows.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':')
                    + rows.fieldText(QStringLiteral("Status"));
    const QString done = kStatusCompleted;
    // The Saturday plan never rings: 02-06 is worked as a Friday and 02-13 lies in the holiday,
    // where its disabled make-up day changes nothing; Friday 02-12 is silent for the same holiday.
    EXPECT_EQ(rang, (QStringList{
                        t("2016-02-05 周五课:") + done, t("2016-02-05 每天铃:") + done,
                        // Saturday worked as a Friday: the Friday plan, not the Saturday one.
                        t("2016-02-06 周五课:") + done, t("2016-02-06 每天铃:") + done,
                        // The holiday: only the one-time plan.
                        t("2016-02-10 值班:") + done,
                        // Sunday worked as a Monday.
                        t("2016-02-14 周一课:") + done, t("2016-02-14 每天铃:") + done,
                        t("2016-02-15 周一课:") + done, t("2016-02-15 每天铃:") + done,
                    }));
    // Each record loses its ":status" part so it can be compared with what next listed.
    QStringList rangWithoutStatus;
    for (const QString& record : rang)
        rangWithoutStatus << record.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(listed, rangWithoutStatus);
    // Nothing reported during the run: every plan and make-up day was readable and every bell
    // played.
    EXPECT_TRUE(sim.prompter.reports.isEmpty()) << sim.prompter.reports.join(QLatin1Char('\n')).toStdString();
}
