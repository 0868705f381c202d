/*
 * Tests the list commands against a simulated database and model. Each test stores plans or
 * holidays through the fixture helpers, loads the model, may choose a row through a shown list,
 * and runs a command. It then reads the stored rows back by SQL and compares them with the list
 * model, and checks whether the list was reset. The simulation's prompter records questions and
 * reports and takes its answers in order, so delete-all can be driven to yes or no. Triggers that
 * abort an update or delete make commands fail on purpose, to show what a failure does to the
 * list.
 */
#include "model/listcommands.h"

#include "lists/listlayouts.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QSignalSpy>
#include <map>
#include <memory>

#include <gtest/gtest.h>

using namespace vocab;

namespace {



// Each test gets a fresh simulation and commands. `reloads` maps every marked list to a spy on its
// modelReset signal.
struct ListCommandsTest : ::testing::Test {
    // The clock stands at 07:00 on 2016-02-10, so a plan stored to begin at 06:59:58 that day lies
    // two seconds before the start.
    Simulation sim{QDateTime(QDate(2016, 2, 10), QTime(7, 0))};
    // Members are initialised in declaration order, so `sim` exists before `commands` takes its
    // model.
    ListCommands commands{*sim.model};

    QString plan(const QString& type, const char* name, const char* begin,
                 const QString& status = QString())
    {
        // Every helper plan plays daily, ends at 23:00:00 and has the same music. An empty status
        // is passed on for addPlan to handle.
        return sim.addPlan(type, t(name), kPlayDateDaily, t(begin), t("23:00:00"), t("/m/a.mp3"), status);
    }
    QString holiday(const char* name, const char* begin, const QString& status = QString())
    {
        // A holiday made here begins and ends on the same date.
        sim.data.exec(statements::insertHoliday(t(name), t(begin), t(begin)));
        // The new row's id is read back as the largest ID in the table, so this relies on each
        // insert getting a larger ID.
        const QString id = sim.data.db().query(QStringLiteral("select max(ID) as ID from tb_Holiday"))
                               .fieldText(QStringLiteral("ID"));
        // With no status given, the row keeps the status the insert stored; the failure test below
        // expects the enabled status for such a row.
        if (!status.isEmpty())
            sim.data.exec(statements::updateHolidayStatus(status, id));
        return id;
    }
    // "name:status" of every stored plan of the type, by name.
    QStringList storedPlans(const QString& type)
    {
        QStringList rows;
        // Rows are ordered by name so that comparisons do not depend on insertion order.
        ResultTable r = sim.data.db().query(QStringLiteral("select * from tb_Plan where PlanType = '")
                                            + type + QStringLiteral("' order by PlanName"));
        for (; !r.eof(); r.next())
            rows << r.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':') + r.fieldText(QStringLiteral("Status"));
        return rows;
    }
    QStringList storedHolidays()
    {
        QStringList rows;
        ResultTable r = sim.data.db().query(QStringLiteral("select * from tb_Holiday order by HolidayName"));
        for (; !r.eof(); r.next())
            rows << r.fieldText(QStringLiteral("HolidayName")) + QLatin1Char(':') + r.fieldText(QStringLiteral("Status"));
        return rows;
    }
    PlanListModel& list(PlanType type) { return sim.model->planList(type); }
    // From a mark on, whether the list was reloaded since.
    void mark(QAbstractItemModel& list)
    {
        // A new mark replaces the list's earlier spy, so `reloaded` counts only resets after the
        // latest mark.
        reloads[&list] = std::make_shared<QSignalSpy>(&list, &QAbstractItemModel::modelReset);
    }
    // `at` throws for a list that was never marked, so every `reloaded` must follow a `mark` of
    // the same list.
    bool reloaded(QAbstractItemModel& list) { return reloads.at(&list)->size() > 0; }
    std::map<const QAbstractItemModel*, std::shared_ptr<QSignalSpy>> reloads;
    void refuse(const char* what, const char* table)
    {
        // The trigger name is built from the operation and table, so each pair can be refused once
        // per test. `raise(abort)` makes the statement fail.
        sim.data.exec(QStringLiteral("create trigger refuse_%1_%2 before %1 on %2 begin select raise(abort, 'refused'); end")
                          .arg(QLatin1String(what), QLatin1String(table)));
    }
};

} // namespace

// A true last argument means "the chosen row only". With nothing chosen, none of these commands
// may change a row, reset a list, ask or report.
TEST_F(ListCommandsTest, SingleRowCommandsWithoutAChosenRowDoNothing)
{
    plan(kPlanTypeDaily, "a", "08:00:00");
    plan(kPlanTypeDaily, "b", "09:00:00", kStatusDisabled);
    holiday("h", "2016-05-01");
    sim.model->loadAll();
    const QStringList plansBefore = storedPlans(kPlanTypeDaily);
    const QStringList holidaysBefore = storedHolidays();

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"delete", [&] { commands.deletePlans(PlanType::Daily, true); }},
        {"enable", [&] { commands.updateSelectedPlanStatus(PlanType::Daily, PlanStatus::Enabled); }},
        {"disable", [&] { commands.updateSelectedPlanStatus(PlanType::Daily, PlanStatus::Disabled); }},
        {"delete holiday", [&] { commands.deleteHolidays(true); }},
        {"enable holiday", [&] { commands.updateHolidayStatus(true, true); }},
        {"disable holiday", [&] { commands.updateHolidayStatus(false, true); }},
    };
    // Both lists are marked again before every case, so a reset is charged to the case that caused
    // it.
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        mark(list(PlanType::Daily));
        mark(sim.model->holidayList());
        run();
        EXPECT_FALSE(reloaded(list(PlanType::Daily)));
        EXPECT_FALSE(reloaded(sim.model->holidayList()));
    }
    EXPECT_EQ(storedPlans(kPlanTypeDaily), plansBefore);
    EXPECT_EQ(storedHolidays(), holidaysBefore);
    EXPECT_TRUE(sim.prompter.questions.isEmpty());
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

TEST_F(ListCommandsTest, SingleRowCommandsActOnTheChosenPlanAndReload)
{
    plan(kPlanTypeWeekly, "a", "08:00:00");
    plan(kPlanTypeWeekly, "b", "09:00:00");
    plan(kPlanTypeWeekly, "c", "10:00:00");
    sim.model->loadAll();
    PlanListModel& week = list(PlanType::Weekly);
    ShownList& shown = sim.model->shownPlans(PlanType::Weekly);

    // Row 1 is plan "b". The command reloads the list, and the reload leaves no row chosen.
    shown.choose(1);
    commands.updateSelectedPlanStatus(PlanType::Weekly, PlanStatus::Disabled);
    EXPECT_EQ(storedPlans(kPlanTypeWeekly), (QStringList{t("a:已启用"), t("b:已禁用"), t("c:已启用")}));
    EXPECT_EQ(sim.column(week, plancol::kStatus), (QStringList{kStatusEnabled, kStatusDisabled, kStatusEnabled}));
    EXPECT_EQ(shown.chosenRow(), -1);

    shown.choose(1);
    commands.updateSelectedPlanStatus(PlanType::Weekly, PlanStatus::Enabled);
    EXPECT_EQ(sim.column(week, plancol::kStatus), QStringList(3, kStatusEnabled));

    shown.choose(0);
    commands.deletePlans(PlanType::Weekly, true);
    // Deleting "a" leaves two rows, and the serial column is renumbered 1 and 2 from the reload.
    EXPECT_EQ(storedPlans(kPlanTypeWeekly), (QStringList{t("b:已启用"), t("c:已启用")}));
    EXPECT_EQ(sim.column(week, plancol::kPlanName), (QStringList{t("b"), t("c")}));
    EXPECT_EQ(sim.column(week, plancol::kSerial), (QStringList{t("1"), t("2")}));
    EXPECT_TRUE(sim.prompter.questions.isEmpty());
}

// With false, deletePlans acts on the whole type after a question. Only Once plans go, including
// queued, completed and stopped ones.
TEST_F(ListCommandsTest, DeleteAllAsksAndOnYesRemovesEveryPlanOfTheTypeOnly)
{
    plan(kPlanTypeOnce, "shown", "08:00:00");
    // Queued as the program stopped a moment ago: restored, it plays.
    sim.addPlan(kPlanTypeOnce, t("queued"), t("2016-02-10"), t("06:59:58"), t("23:00:00"), t("/m/a.mp3"), kStatusWaiting);
    plan(kPlanTypeOnce, "done", "08:00:00", kStatusCompleted);
    plan(kPlanTypeOnce, "stopped", "08:00:00", kStatusStoppedByUser);
    plan(kPlanTypeDaily, "daily", "08:00:00");
    sim.model->loadAll();
    const QString question = t("即将删除【一次性定时播放】的全部计划，删除后不能恢复！\r\r"
                               "选择【是】继续删除，选择【否】取消操作。");

    // A "no" answer asks once and then leaves all four Once rows stored, with no reset.
    sim.prompter.answers = {false};
    mark(list(PlanType::Once));
    commands.deletePlans(PlanType::Once, false);
    EXPECT_EQ(sim.prompter.questions, QStringList{question});
    EXPECT_EQ(storedPlans(kPlanTypeOnce).size(), 4);
    EXPECT_FALSE(reloaded(list(PlanType::Once)));

    sim.prompter.answers = {true};
    commands.deletePlans(PlanType::Once, false);
    EXPECT_TRUE(storedPlans(kPlanTypeOnce).isEmpty());
    // The Once list is empty while the Daily list keeps its one row.
    EXPECT_EQ(list(PlanType::Once).rowCount(), 0);
    EXPECT_EQ(storedPlans(kPlanTypeDaily), QStringList{t("daily:已启用")});
    EXPECT_EQ(list(PlanType::Daily).rowCount(), 1);

    // On an empty list the statement still runs and the list is reloaded.
    sim.prompter.answers = {true};
    // The Monthly list has no plans, yet the question is asked and a "yes" still resets the list.
    mark(list(PlanType::Monthly));
    commands.deletePlans(PlanType::Monthly, false);
    EXPECT_TRUE(reloaded(list(PlanType::Monthly)));
    EXPECT_EQ(sim.prompter.questions.last(),
              t("即将删除【每月定时播放】的全部计划，删除后不能恢复！\r\r选择【是】继续删除，选择【否】取消操作。"));
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

// Enable-all and disable-all touch only enabled or disabled Once plans. The waiting, completed and
// stopped rows keep their status.
TEST_F(ListCommandsTest, AllPlansStatusLeavesQueuedAndFinishedOncePlansAlone)
{
    plan(kPlanTypeOnce, "on", "08:00:00");
    plan(kPlanTypeOnce, "off", "08:00:00", kStatusDisabled);
    // Queued as the program stopped a moment ago: restored, it plays.
    sim.addPlan(kPlanTypeOnce, t("queued"), t("2016-02-10"), t("06:59:58"), t("23:00:00"), t("/m/a.mp3"), kStatusWaiting);
    plan(kPlanTypeOnce, "done", "08:00:00", kStatusCompleted);
    plan(kPlanTypeOnce, "stopped", "08:00:00", kStatusStoppedByUser);
    plan(kPlanTypeDaily, "daily", "08:00:00");
    sim.model->loadAll();

    commands.updateAllPlansStatus(PlanType::Once, PlanStatus::Enabled);
    EXPECT_EQ(storedPlans(kPlanTypeOnce), (QStringList{t("done:成功完成"), t("off:已启用"), t("on:已启用"),
                                                      t("queued:等待播放"), t("stopped:用户终止播放")}));
    // Five Once plans are stored but the list shows two, "on" and "off", so the other three are
    // not loaded into it.
    EXPECT_EQ(list(PlanType::Once).rowCount(), 2);

    commands.updateAllPlansStatus(PlanType::Once, PlanStatus::Disabled);
    EXPECT_EQ(storedPlans(kPlanTypeOnce), (QStringList{t("done:成功完成"), t("off:已禁用"), t("on:已禁用"),
                                                      t("queued:等待播放"), t("stopped:用户终止播放")}));
    EXPECT_EQ(sim.column(list(PlanType::Once), plancol::kStatus), QStringList(2, kStatusDisabled));
    EXPECT_EQ(storedPlans(kPlanTypeDaily), QStringList{t("daily:已启用")});
    EXPECT_TRUE(sim.prompter.questions.isEmpty());
}

// Each command runs against triggers that abort every update and delete. Each run must report the
// failure once.
TEST_F(ListCommandsTest, FailedStatusUpdateKeepsTheListFailedDeleteStillReloads)
{
    plan(kPlanTypeDaily, "a", "08:00:00");
    holiday("h", "2016-05-01");
    sim.model->loadAll();
    refuse("update", "tb_Plan");
    refuse("update", "tb_Holiday");
    refuse("delete", "tb_Plan");
    refuse("delete", "tb_Holiday");

    // `list` is the shown list whose row 0 is chosen and whose rows are watched. `reloads` says
    // whether the failed command still resets it.
    struct Case {
        const char* name;
        std::function<void()> run;
        ShownList* list;
        bool reloads;
    };
    ShownList* day = &sim.model->shownPlans(PlanType::Daily);
    ShownList* holidays = &sim.model->shownHolidays();
    const Case cases[] = {
        {"disable", [&] { commands.updateSelectedPlanStatus(PlanType::Daily, PlanStatus::Disabled); }, day, false},
        {"enable", [&] { commands.updateSelectedPlanStatus(PlanType::Daily, PlanStatus::Enabled); }, day, false},
        {"disable all", [&] { commands.updateAllPlansStatus(PlanType::Daily, PlanStatus::Disabled); }, day, false},
        {"holiday status", [&] { commands.updateHolidayStatus(false, true); }, holidays, false},
        {"all holidays status", [&] { commands.updateHolidayStatus(false, false); }, holidays, false},
        {"delete", [&] { commands.deletePlans(PlanType::Daily, true); }, day, true},
        {"delete holiday", [&] { commands.deleteHolidays(true); }, holidays, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.prompter.reports.clear();
        // The row is chosen again for every case, so each single-row command has a target.
        c.list->choose(0);
        mark(c.list->rows());
        c.run();
        EXPECT_EQ(sim.prompter.reports.size(), 1);
        // A refused status update leaves the list as it was, while a refused delete still reloads
        // it.
        EXPECT_EQ(reloaded(c.list->rows()), c.reloads);
    }
    // Because every statement was aborted, the stored rows keep their original status.
    EXPECT_EQ(storedPlans(kPlanTypeDaily), QStringList{t("a:已启用")});
    EXPECT_EQ(storedHolidays(), QStringList{t("h:已启用")});
}

TEST_F(ListCommandsTest, HolidayCommands)
{
    holiday("a", "2016-01-01");
    holiday("b", "2016-05-01", kStatusDisabled);
    holiday("c", "2016-10-01");
    sim.model->loadAll();
    HolidayListModel& holidays = sim.model->holidayList();
    ShownList& shown = sim.model->shownHolidays();

    shown.choose(0);
    // updateHolidayStatus takes the new state first and the single-row flag second. Here only
    // chosen "a" is disabled; "b" was disabled already.
    commands.updateHolidayStatus(false, true);
    EXPECT_EQ(storedHolidays(), (QStringList{t("a:已禁用"), t("b:已禁用"), t("c:已启用")}));
    EXPECT_EQ(shown.chosenRow(), -1);

    // With false as the second argument the state goes to every holiday.
    commands.updateHolidayStatus(true, false);
    EXPECT_EQ(storedHolidays(), (QStringList{t("a:已启用"), t("b:已启用"), t("c:已启用")}));
    commands.updateHolidayStatus(false, false);
    EXPECT_EQ(sim.column(holidays, holidaycol::kStatus), QStringList(3, kStatusDisabled));

    shown.choose(1);
    // Row 1 is "b", so "a" and "c" remain.
    commands.deleteHolidays(true);
    EXPECT_EQ(sim.column(holidays, holidaycol::kHolidayName), (QStringList{t("a"), t("c")}));

    const QString question = t("即将删除【排除节假日】的全部记录，删除后不能恢复！\r\r选择【是】继续删除，选择【否】取消操作。");
    // The answers are used in order: the first delete-all hears no and keeps two rows, the second
    // hears yes and empties the table. Both ask the same question.
    sim.prompter.answers = {false, true};
    commands.deleteHolidays(false);
    EXPECT_EQ(storedHolidays().size(), 2);
    commands.deleteHolidays(false);
    EXPECT_TRUE(storedHolidays().isEmpty());
    EXPECT_EQ(holidays.rowCount(), 0);
    EXPECT_EQ(sim.prompter.questions, (QStringList{question, question}));
}
