/*
 * Tests how the editor hub wires the main window's list menus and double-clicks to the plan and
 * holiday editors and to the model's list commands. Each test builds a simulated model at a fixed
 * start time, a main window over it, a fake file chooser and the hub. Rows are chosen through the
 * model's shown lists before a command, because the commands that act on a row do nothing when
 * none is chosen. Menu items are found by object name and triggered directly. Outcomes are read
 * back from editor widgets, from the prompter and player fakes and from counts queried in the
 * store.
 */
#include "app/editorhub.h"

#include "app/mainwindow.h"
#include "editors/holidayeditor.h"
#include "editors/planeditor.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "lists/shownlist.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/listclicks.h"
#include "support/rawfile.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

using namespace vocab;

namespace {


// Members are built in declaration order, so the simulation exists before the window and hub
// dereference its model.
struct EditorHubTest : ::testing::Test {
    Simulation sim{QDateTime(QDate(2016, 2, 10), QTime(7, 0))};
    MainWindow window{*sim.model};
    FakeFileChooser files;
    EditorHub hub{window, *sim.model, files};

    // Triggers an item of a plan list's menu, or of the holiday list's without a type.
    void trigger(std::optional<PlanType> type, const char* name)
    {
        // An empty optional selects the holiday menu, which is reached through the `menu` member
        // of what `holidayMenu()` returns.
        QMenu* menu = type ? window.listMenu(*type) : window.holidayMenu().menu;
        // Menu items are looked up by object name. A failed ASSERT in this void helper returns
        // from the helper only, and the calling test then goes on.
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QLineEdit* nameEdit(QWidget* editor) { return editor->findChild<QLineEdit*>(QStringLiteral("edtPlanName")); }
    // Counts stored plans whose PlanType text equals `type` exactly, so callers pass the
    // vocabulary constants rather than display texts.
    int storedCount(const QString& type)
    {
        // The type is spliced between quotes into the SQL, and the single row's "n" field is read
        // back as an integer.
        return sim.data.db().query(QStringLiteral("select count(*) as n from tb_Plan where PlanType='") + type
                                   + QStringLiteral("'")).fieldText(QStringLiteral("n")).toInt();
    }
};

} // namespace

// For each plan type: the editor is a non-modal child of the window, edit with no chosen row
// leaves it hidden, and add shows it with the add captions. Afterwards an edit of the one daily
// plan loads its values, and an add straight after it keeps them.
TEST_F(EditorHubTest, AddAndEditCommandsSetCaptionsAndShowTheTypesEditor)
{
    // One daily plan is stored and loaded so that the edit check later has a row to choose.
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    // Each plan type is paired with the object names of its add and edit menu items.
    const std::tuple<PlanType, const char*, const char*> types[] = {
        {PlanType::Once, "mniAddOnce", "mniEditOnce"},
        {PlanType::Daily, "mniAddDay", "mniEditDay"},
        {PlanType::Weekly, "mniAddWeek", "mniEditWeek"},
        {PlanType::Monthly, "mniAddMonth", "mniEditMonth"}};
    for (const auto& [type, add, edit] : types) {
        SCOPED_TRACE(add);
        PlanEditor* editor = hub.planEditor(type);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), &window);
        EXPECT_FALSE(editor->isModal());
        trigger(type, edit); // no row chosen: nothing opens
        EXPECT_FALSE(editor->isVisible());
        trigger(type, add);
        EXPECT_TRUE(editor->isVisible());
        // The add caption is the add prefix followed by the stored text of the plan type.
        EXPECT_EQ(editor->windowTitle(), t("添加: ") + storedtexts::planTypeText(type));
        EXPECT_EQ(editor->okButton()->text(), t("添加"));
        editor->hide();
    }

    // Row 0 of the shown daily list is the only stored daily plan, "bell".
    sim.model->shownPlans(PlanType::Daily).choose(0);
    trigger(PlanType::Daily, "mniEditDay");
    PlanEditor* day = hub.planEditor(PlanType::Daily);
    EXPECT_TRUE(day->isVisible());
    EXPECT_EQ(day->windowTitle(), t("修改: 每天定时播放"));
    EXPECT_EQ(day->okButton()->text(), t("修改"));
    EXPECT_EQ(nameEdit(day)->text(), t("bell"));

    // Add right after an edit keeps the loaded values; the unchanged name is taken.
    trigger(PlanType::Daily, "mniAddDay");
    EXPECT_EQ(day->windowTitle(), t("添加: 每天定时播放"));
    EXPECT_EQ(nameEdit(day)->text(), t("bell"));
    // The name carried over from the edit already exists, so OK is refused and the reason appears
    // on the editor's hint line.
    day->okButton()->click();
    EXPECT_EQ(day->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(), t("提示: 此计划名称已存在: bell"));
}

// A double-click on a list row opens that list's editor in edit mode for the chosen row. On the
// holiday list it opens nothing until a row is chosen.
TEST_F(EditorHubTest, DoubleClickEditsTheChosenRow)
{
    sim.addPlan(kPlanTypeMonthly, t("pay day"), t("每月 15 号"), t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.data.exec(statements::insertHoliday(t("spring"), t("2016-02-07"), t("2016-02-13")));
    sim.model->loadAll();

    sim.model->shownPlans(PlanType::Monthly).choose(0);
    // The view's signal is emitted directly rather than through mouse input, so the row comes only
    // from the choose(0) above.
    Q_EMIT window.monthView()->doubleClicked(window.monthView()->model()->index(0, 4));
    PlanEditor* month = hub.planEditor(PlanType::Monthly);
    EXPECT_TRUE(month->isVisible());
    EXPECT_EQ(month->windowTitle(), t("修改: 每月定时播放"));
    EXPECT_EQ(nameEdit(month)->text(), t("pay day"));

    // The holiday editor is fetched before the double-clicks so its visibility can be checked
    // after each one.
    HolidayEditor& holiday = hub.holidayEditor();
    Q_EMIT window.holidayView()->doubleClicked(window.holidayView()->model()->index(0, 3));
    EXPECT_FALSE(holiday.isVisible()); // no row chosen yet
    sim.model->shownHolidays().choose(0);
    Q_EMIT window.holidayView()->doubleClicked(window.holidayView()->model()->index(0, 3));
    EXPECT_TRUE(holiday.isVisible());
    EXPECT_EQ(holiday.windowTitle(), t("修改: 排除节假日"));
    EXPECT_EQ(holiday.okButton()->text(), t("修改"));
    EXPECT_EQ(holiday.findChild<QLineEdit*>(QStringLiteral("edtHolidayName"))->text(), t("spring"));

    // Add from the holiday menu switches the same editor to its add caption and button text.
    trigger(std::nullopt, "mniAddHoliday");
    EXPECT_EQ(holiday.windowTitle(), t("添加: 排除节假日"));
    EXPECT_EQ(holiday.okButton()->text(), t("添加"));
}

// Each opening starts with a clean hint line: what the last add or a refusal said belongs to
// that input, not to the plan or holiday opened next.
TEST_F(EditorHubTest, OpeningAnEditorStartsWithACleanHintLine)
{
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.data.exec(statements::insertHoliday(t("spring"), t("2016-02-07"), t("2016-02-13")));
    sim.model->loadAll();
    sim.prompter.unanswered = true; // the music file of the added plan does not exist
    // The list's first row is the one an edit opens; a reload after an add forgets the choice.
    const auto open = [&](std::optional<PlanType> list, const char* command) {
        // Choosing on both lists lets one helper reopen either the daily editor or the holiday
        // editor.
        sim.model->shownPlans(PlanType::Daily).choose(0);
        sim.model->shownHolidays().choose(0);
        trigger(list, command);
    };

    PlanEditor* day = hub.planEditor(PlanType::Daily);
    QLabel* dayHint = day->findChild<QLabel*>(QStringLiteral("lblMsg"));
    // A pointer to the editor's hint timer is kept so the loop can check it was stopped, and so
    // the tick lambda can fire it.
    QTimer* countdown = &day->hintTimer();
    HolidayEditor& holiday = hub.holidayEditor();
    QLabel* holidayHint = holiday.findChild<QLabel*>(QStringLiteral("lblMsg"));
    // Sets only the name and the music path. An empty name makes OK refuse with the missing-name
    // hint.
    const auto fillDay = [&](const char* name) {
        nameEdit(day)->setText(t(name));
        day->findChild<QLineEdit*>(QStringLiteral("edtMusicUrl"))->setText(t("/m/b.mp3"));
    };
    // One way of leaving a hint, the hint text expected after it, and the command that reopens the
    // editor.
    struct Case {
        const char* what;
        std::function<void()> before; // leaves a hint in the editor
        // The hint text `before` must leave, checked with ASSERT so that a case which left no hint
        // cannot pass by accident.
        const char* left;
        const char* open;             // the command that opens the editor again
        // Which editor's hint label the case reads. The loop also uses it to tell plan cases from
        // holiday ones.
        QLabel* hint;
    };
    // The cases run in order against one store, so the plans "new" and "newer" and the holiday
    // "summer" stay stored for the cases after them.
    const Case cases[] = {
        {"refused add, then edit", [&] { trigger(PlanType::Daily, "mniAddDay"); fillDay(""); day->okButton()->click(); },
         "提示: 请填写计划名称！", "mniEditDay", dayHint},
        {"refused edit, then edit", [&] { open(PlanType::Daily, "mniEditDay"); fillDay(""); day->okButton()->click(); },
         "提示: 请填写计划名称！", "mniEditDay", dayHint},
        {"added, then add", [&] { trigger(PlanType::Daily, "mniAddDay"); fillDay("new"); day->okButton()->click(); },
         "提示: 添加成功！", "mniAddDay", dayHint},
        {"added, then edit", [&] { trigger(PlanType::Daily, "mniAddDay"); fillDay("newer"); day->okButton()->click(); },
         "提示: 添加成功！", "mniEditDay", dayHint},
        {"holiday added, then edit",
         [&] {
             trigger(std::nullopt, "mniAddHoliday");
             holiday.findChild<QLineEdit*>(QStringLiteral("edtHolidayName"))->setText(t("summer"));
             holiday.okButton()->click();
         },
         "添加成功！", "mniEditHoliday", holidayHint},
        {"holiday refused, then add",
         [&] {
             trigger(std::nullopt, "mniAddHoliday");
             // The name field is cleared to force the refusal hint.
             holiday.findChild<QLineEdit*>(QStringLiteral("edtHolidayName"))->clear();
             holiday.okButton()->click();
         },
         "提示: 请填写节假日名称！", "mniAddHoliday", holidayHint},
    };
    // Each case leaves a hint, reopens the editor, and expects the bare reset hint "提示:-". For the
    // daily editor it also expects the timer to be stopped and the countdown back at full length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_EQ(c.hint->text(), t(c.left));
        // Plan cases are recognised by their label being the daily editor's hint label.
        const bool plan = c.hint == dayHint;
        open(plan ? std::optional(PlanType::Daily) : std::nullopt, c.open);
        EXPECT_EQ(c.hint->text(), t("提示:-"));
        if (plan) {
            EXPECT_FALSE(countdown->isActive());
            EXPECT_EQ(day->hintCountdown(), PlanEditor::kHintSeconds);
        }
    }
    // The countdown starts afresh: a refusal right after the opening shows for its five ticks,
    // whatever the countdown of the one before had reached.
    const auto tick = [countdown] { QMetaObject::invokeMethod(countdown, "timeout", Qt::DirectConnection); };
    // A refusal starts the countdown, and three ticks run part of it down before the editor is
    // reopened.
    trigger(PlanType::Daily, "mniAddDay");
    fillDay("");
    day->okButton()->click();
    // Each tick emits the timer's timeout directly and synchronously, so no real time passes.
    for (int i = 0; i < 3; ++i)
        tick();
    open(PlanType::Daily, "mniEditDay");
    fillDay("");
    day->okButton()->click();
    // After the second refusal, four ticks still leave the hint showing. Had the three earlier
    // ticks carried over, it would already have been cleared.
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(dayHint->text(), t("提示: 请填写计划名称！"));
    // The fifth tick clears the hint down to its bare prefix.
    tick();
    EXPECT_EQ(dayHint->text(), t("提示: "));
}

// Whole-list and row commands change only the list whose menu they come from, and the holiday
// menu's commands change only holidays.
TEST_F(EditorHubTest, EachMenuActsOnItsOwnList)
{
    // One plan of each type, all with the same name, so the per-type counts and status columns
    // show which list changed.
    for (const QString* type : {&kPlanTypeOnce, &kPlanTypeDaily, &kPlanTypeWeekly, &kPlanTypeMonthly})
        sim.addPlan(*type, t("p"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.data.exec(statements::insertHoliday(t("h"), t("2016-05-01"), t("2016-05-01")));
    sim.model->loadAll();

    // The queued yes answers the confirmation that delete-all asks, whose text is checked next.
    sim.prompter.answers = {true};
    trigger(PlanType::Monthly, "mniDeleteAllMonth");
    EXPECT_EQ(sim.prompter.questions,
              QStringList{t("即将删除【每月定时播放】的全部计划，删除后不能恢复！\r\r选择【是】继续删除，选择【否】取消操作。")});
    EXPECT_EQ(storedCount(kPlanTypeMonthly), 0);
    EXPECT_EQ(storedCount(kPlanTypeDaily), 1);

    // Disable-all on the weekly menu disables the weekly plan while the daily plan stays enabled.
    trigger(PlanType::Weekly, "mniDisableAllWeek");
    EXPECT_EQ(sim.column(sim.model->weekList(), plancol::kStatus), QStringList{kStatusDisabled});
    EXPECT_EQ(sim.column(sim.model->dayList(), plancol::kStatus), QStringList{kStatusEnabled});

    // Only the chosen daily row is deleted, while the once plan stays stored.
    sim.model->shownPlans(PlanType::Daily).choose(0);
    trigger(PlanType::Daily, "mniDeleteDay");
    EXPECT_EQ(storedCount(kPlanTypeDaily), 0);
    EXPECT_EQ(storedCount(kPlanTypeOnce), 1);

    trigger(std::nullopt, "mniDisableAllHoliday");
    EXPECT_EQ(sim.column(sim.model->holidayList(), holidaycol::kStatus), QStringList{kStatusDisabled});
    // A fresh yes is queued because delete-all on holidays asks its own confirmation.
    sim.prompter.answers = {true};
    trigger(std::nullopt, "mniDeleteAllHoliday");
    EXPECT_EQ(sim.model->holidayList().rowCount(), 0);
}

// Enabling a row whose stored plan was deleted outside the list shows no report and changes
// nothing stored, and the list ends up empty.
TEST_F(EditorHubTest, ARowWhosePlanLeftTheStoreChangesNothing)
{
    sim.addPlan(kPlanTypeOnce, t("gone"), t("2016-02-11"), t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    // Deleted behind the list's back: the row's ID names no stored plan any more.
    sim.data.exec(QStringLiteral("delete from tb_Plan"));
    // The list still shows the row, because nothing reloaded it after the delete.
    sim.model->shownPlans(PlanType::Once).choose(0);
    trigger(PlanType::Once, "mniEnableOnce");
    EXPECT_EQ(sim.prompter.reports, QStringList());
    EXPECT_EQ(storedCount(kPlanTypeOnce), 0);
    // The list has no rows after the command, so it was reloaded from the store.
    EXPECT_EQ(sim.model->onceList().rowCount(), 0);
}

// Commands chosen from a right-click below the rows act on no row, even right after a row was
// chosen and acted on, and also after the focus returns by Tab.
TEST_F(EditorHubTest, RightClickOnTheEmptyAreaActsOnNoRow)
{
    // A1 is stored first with the later time, and the check below expects the view to list A2
    // before A1.
    sim.addPlan(kPlanTypeDaily, t("A1"), kPlayDateDaily, t("09:00:00"), t("09:05:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("A2"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    // Real mouse input needs the window shown and exposed, with the plan tabs switched before the
    // wait.
    window.show();
    window.planTabs()->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GridView* view = window.dayView();
    QMenu* menu = window.listMenu(PlanType::Daily);
    ASSERT_EQ(sim.column(*view->model(), plancol::kPlanName), (QStringList{t("A2"), t("A1")}));

    // Fresh start: no row chosen yet.
    rightClickAndChoose(view, belowRows(view), menu, "mniDisableDay");
    EXPECT_EQ(sim.column(sim.model->dayList(), plancol::kStatus), QStringList(2, kStatusEnabled));

    // A right-click on row 1 acts on that row, which is A1 in the view's order.
    rightClickAndChoose(view, rowPoint(view, 1), menu, "mniDisableDay");
    EXPECT_EQ(sim.column(*view->model(), plancol::kStatus), (QStringList{kStatusEnabled, kStatusDisabled}));
    // After the command the list holds no chosen row, so the clicks below the rows cannot reuse
    // it.
    EXPECT_EQ(view->list().chosenRow(), -1);

    // Every row command, including edit and test, is tried on the empty area. Statuses stay as
    // they were and the daily editor stays hidden.
    for (const char* item : {"mniDeleteDay", "mniEnableDay", "mniDisableDay", "mniEditDay", "mniTestDay"}) {
        SCOPED_TRACE(item);
        rightClickAndChoose(view, belowRows(view), menu, item);
        EXPECT_EQ(sim.column(sim.model->dayList(), plancol::kStatus), (QStringList{kStatusEnabled, kStatusDisabled}));
        EXPECT_FALSE(hub.planEditor(PlanType::Daily)->isVisible());
    }
    EXPECT_EQ(storedCount(kPlanTypeDaily), 2);
    // No player call shows that the test command played nothing.
    EXPECT_TRUE(sim.player.calls.isEmpty());

    // The keyboard focus coming back by Tab does not choose a row either.
    view->clearFocus();
    view->setFocus(Qt::TabFocusReason);
    rightClickAndChoose(view, belowRows(view), menu, "mniDeleteDay");
    EXPECT_EQ(storedCount(kPlanTypeDaily), 2);
}

// A stored date that cannot be read makes a double-click report the plan or holiday, the field and
// the raw text, and the editor stays hidden.
TEST_F(EditorHubTest, AStoredDateThatCannotBeReadIsReportedAndTheEditorStaysShut)
{
    struct Case {
        const char* what;
        // An empty value stands for the holiday list, which selects the holiday view and the
        // holiday editor.
        std::optional<PlanType> planType; // none for the holiday list
        const char* fixture;
        const char* report;
    };
    const Case cases[] = {
        {"limit begin", PlanType::Daily,
         "insert into tb_Plan (PlanType, Status, PlanName, PlayDate, BeginTime, EndTime, MusicUrl, LimitBeginDate,"
         " LimitEndDate) values('每天定时播放', '已启用', 'bell', '每天', '08:00:00', '08:05:00', '/m/a.mp3',"
         " '2016-13-01', '2016-12-31')",
         "无法读取【每天定时播放】计划“bell”的开始限制日期: '2016-13-01'"},
        {"limit end", PlanType::Weekly,
         "insert into tb_Plan (PlanType, Status, PlanName, PlayDate, BeginTime, EndTime, MusicUrl, LimitBeginDate,"
         " LimitEndDate) values('每周定时播放', '已启用', 'gym', '周一', '08:00:00', '08:05:00', '/m/a.mp3',"
         " '2016-01-01', '')",
         "无法读取【每周定时播放】计划“gym”的结束限制日期: ''"},
        {"once date", PlanType::Once,
         "insert into tb_Plan (PlanType, Status, PlanName, PlayDate, BeginTime, EndTime, MusicUrl, LimitBeginDate,"
         " LimitEndDate) values('一次性定时播放', '已启用', 'exam', '2016/02/30', '08:00:00', '08:05:00', '/m/a.mp3',"
         " '不限制', '不限制')",
         "无法读取【一次性定时播放】计划“exam”的播放日期: '2016/02/30'"},
        {"holiday begin", std::nullopt,
         "insert into tb_Holiday (HolidayName, Status, BeginDate, EndDate) values('spring', '已启用', 'soon', '2016-02-13')",
         "无法读取节假日“spring”的开始日期: 'soon'"},
        {"holiday end", std::nullopt,
         "insert into tb_Holiday (HolidayName, Status, BeginDate, EndDate) values('summer', '已启用', '2016-07-01', '2016-07-32')",
         "无法读取节假日“summer”的结束日期: '2016-07-32'"},
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both tables are emptied on every pass so each case loads exactly its one fixture row.
    // Reports are cleared so only the double-click's report is compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.data.exec(QStringLiteral("delete from tb_Plan"));
        sim.data.exec(QStringLiteral("delete from tb_Holiday"));
        sim.data.exec(t(c.fixture));
        sim.model->loadAll();
        sim.prompter.reports.clear();
        // No case uses the monthly type, so every plan type other than once and daily maps to the
        // weekly view.
        GridView* view = c.planType ? (*c.planType == PlanType::Once     ? window.onceView()
                                       : *c.planType == PlanType::Daily ? window.dayView()
                                                                         : window.weekView())
                                    : window.holidayView();
        window.planTabs()->setCurrentWidget(view);
        // Plan and holiday editors share only QWidget, which is enough for the visibility check.
        QWidget* editor = c.planType ? static_cast<QWidget*>(hub.planEditor(*c.planType)) : &hub.holidayEditor();
        ASSERT_EQ(view->model()->rowCount(), 1);
        // The row chosen by a click, then opened by a double-click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(view, 0));
        EXPECT_EQ(view->list().chosenRow(), 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowPoint(view, 0));
        // Exactly one report is expected, so the date is reported once per double-click.
        EXPECT_EQ(sim.prompter.reports, QStringList{t(c.report)});
        EXPECT_FALSE(editor->isVisible());
    }
}

// 导入日历 in the holiday list's menu: the operator picks a calendar file, its all-day events
// become holidays (all or none), the list shows them and a box says what became of the file.
TEST_F(EditorHubTest, ImportCalendarAddsTheFilesHolidaysAndSaysWhatBecameOfThem)
{
    sim.model->loadAll();
    window.show();
    window.planTabs()->setCurrentWidget(window.holidayView());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GridView* view = window.holidayView();
    QMenu* menu = window.holidayMenu().menu;
    // Reads the holiday names through the model's list, in its row order.
    const auto names = [this] {
        return sim.column(sim.model->holidayList(), holidaycol::kHolidayName);
    };
    // The fake chooser returns `path` when asked. The import is chosen from a right-click below
    // the rows, since it needs no chosen row.
    const auto importChosen = [&](const QString& path) {
        files.answer = path;
        rightClickAndChoose(view, belowRows(view), menu, "mniImportCalendarHoliday");
    };
    QTemporaryDir dir;
    const auto calendarFile = [&dir](const char* name, const QByteArray& events) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(writeRawFile(path, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events +
                                           "END:VCALENDAR\r\n"));
        return path;
    };
    // Builds one all-day event of four lines: begin, summary, date and end.
    const auto event = [](const char* name, const char* day) {
        return QByteArray("BEGIN:VEVENT\r\nSUMMARY:") + name + "\r\nDTSTART;VALUE=DATE:" + day +
               "\r\nEND:VEVENT\r\n";
    };

    // Cancelled: nothing happens.
    importChosen(QString());
    // The chooser is asked with the caption and the file filter joined by a bar.
    EXPECT_EQ(files.questions, QStringList{t("导入日历|日历文件 (*.ics *.ICS)")});
    EXPECT_TRUE(sim.prompter.infos.isEmpty() && sim.prompter.errors.isEmpty());

    const QString term =
        calendarFile("term.ics", event("元旦", "20260101") + event("清明", "20260404"));
    importChosen(term);
    EXPECT_EQ(sim.prompter.infos, QStringList{t("已从日历导入 2 个节假日。")});
    EXPECT_EQ(names(), (QStringList{t("元旦"), t("清明")}));

    // Again, with one more: the two it has already are skipped and named.
    const QString more =
        calendarFile("more.ics", event("元旦", "20260101") + event("清明", "20260404") +
                                     event("劳动节", "20260501"));
    importChosen(more);
    ASSERT_EQ(sim.prompter.infos.size(), 2);
    EXPECT_EQ(sim.prompter.infos.last(),
              t("已从日历导入 1 个节假日。\r另有 2 个事件与已有的节假日相同，已跳过：\r") + more +
                  t(":3: 提示: 节假日 '元旦' (2026-01-01 至 2026-01-01) 已经存在, 已跳过\r") + more +
                  t(":7: 提示: 节假日 '清明' (2026-04-04 至 2026-04-04) 已经存在, 已跳过"));
    EXPECT_EQ(names(), (QStringList{t("元旦"), t("清明"), t("劳动节")}));

    // One bad event among good ones: nothing is added, every bad one is named, twenty at most.
    QByteArray events = event("国庆", "20261001");
    for (int i = 0; i < 25; ++i)
        events += event("运动会", "2026XX01");
    const QString bad = calendarFile("bad.ics", events);
    importChosen(bad);
    ASSERT_EQ(sim.prompter.errors.size(), 1);
    const QStringList lines = sim.prompter.errors.last().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.first(), t("日历未导入，没有添加任何节假日："));
    // The window speaks Chinese, the calendar reader's notes too.
    EXPECT_EQ(lines.at(1), bad + t(":7: 无法读取 DTSTART"));
    EXPECT_EQ(lines.at(20), bad + t(":83: 无法读取 DTSTART"));
    EXPECT_EQ(lines.last(), t("……另有 5 条"));
    // All or none: the good 国庆 event was not added either.
    EXPECT_EQ(names(), (QStringList{t("元旦"), t("清明"), t("劳动节")}));

    // A file that is not there, or no file at all, says so.
    importChosen(dir.filePath(QStringLiteral("gone.ics")));
    // A directory is refused with the same message as a missing file.
    importChosen(dir.path());
    EXPECT_EQ(sim.prompter.errors.mid(1),
              (QStringList{dir.filePath(QStringLiteral("gone.ics")) + t(" 不是可以读取的文件。"),
                           dir.path() + t(" 不是可以读取的文件。")}));
    // The info count is unchanged, so neither failed import reported success.
    EXPECT_EQ(sim.prompter.infos.size(), 2);
}
