/*
 * Tests the four plan editors (one-time, daily, weekly, monthly) by driving their child widgets by
 * object name, as an operator would, against a simulated model and database. Form wraps one editor
 * opened for adding and gives typed access to its controls, time boxes, OK button and drops.
 * PlanEditorTest owns the Simulation, with its clock fixed on kToday. It reads stored plans back
 * from tb_Plan as '|'-joined rows and inserts plans directly so edit tests have rows to open. Each
 * test checks captions, the duration label, validation hints, warning questions, stored rows or
 * list reloads, the file chooser, the hint countdown or key handling.
 */
#include "editors/dayeditor.h"
#include "editors/montheditor.h"
#include "editors/onceeditor.h"
#include "editors/weekeditor.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// Fixed "today" for the simulation clock; the one-time editor's default date, the limit dates'
// defaults and the past-date check below are measured against it, e.g. 2015-01-01 is refused as
// past while 2016-02-11 is saved.
const QDate kToday(2016, 2, 10);

// An editor with its controls found by their names, as the operator reaches them.
template <typename Editor>
struct Form {
    // Every Form opens its editor for adding on construction, so a test starts from a fresh add
    // form unless it calls openForEdit itself.
    explicit Form(MainModel& model) : editor(model) { editor.openForAdd(); }
    template <typename W>
    W* get(const char* name) { return editor.template findChild<W*>(QLatin1String(name)); }
    QLineEdit* name() { return get<QLineEdit>("edtPlanName"); }
    QLineEdit* music() { return get<QLineEdit>("edtMusicUrl"); }
    QLabel* hint() { return get<QLabel>("lblMsg"); }
    QLabel* planLong() { return get<QLabel>("lblPlanLong"); }
    QCheckBox* limit() { return get<QCheckBox>("chkLimitDate"); }
    QDateEdit* limitBegin() { return get<QDateEdit>("deLimitBeginDate"); }
    QDateEdit* limitEnd() { return get<QDateEdit>("deLimitEndDate"); }
    // Splits each "hh:mm:ss" text at the colons and sets the six combo boxes by text, e.g. end
    // "08:05:00" sets hour "08", minute "05", second "00"; both arguments need three
    // colon-separated parts.
    void setTimes(const char* begin, const char* end)
    {
        const QStringList b = t(begin).split(QLatin1Char(':'));
        const QStringList e = t(end).split(QLatin1Char(':'));
        get<QComboBox>("cbbBeginHour")->setCurrentText(b[0]);
        get<QComboBox>("cbbBeginMinute")->setCurrentText(b[1]);
        get<QComboBox>("cbbBeginSecond")->setCurrentText(b[2]);
        get<QComboBox>("cbbEndHour")->setCurrentText(e[0]);
        get<QComboBox>("cbbEndMinute")->setCurrentText(e[1]);
        get<QComboBox>("cbbEndSecond")->setCurrentText(e[2]);
    }
    // Reads the six boxes back as "hh:mm:ss-hh:mm:ss", so a fresh editor reads
    // "00:00:00-00:00:00".
    QString times()
    {
        QStringList parts;
        for (const char* box : {"cbbBeginHour", "cbbBeginMinute", "cbbBeginSecond", "cbbEndHour",
                                "cbbEndMinute", "cbbEndSecond"})
            parts << get<QComboBox>(box)->currentText();
        // mid(0, 3) takes the three begin parts and mid(3) the three end parts.
        return parts.mid(0, 3).join(QLatin1Char(':')) + QLatin1Char('-') + parts.mid(3).join(QLatin1Char(':'));
    }
    // A plan that passes every check.
    void fill(const char* planName)
    {
        // A name, a music path and a five-minute span from 08:00:00 to 08:05:00 pass the name,
        // music and time checks; a weekly plan still needs a day box ticked.
        name()->setText(t(planName));
        music()->setText(t("/music/bell.mp3"));
        setTimes("08:00:00", "08:05:00");
    }
    void ok() { get<QPushButton>("btnOK")->click(); }
    // Sends a drag-enter and then a drop straight to the editor, carrying the paths as local-file
    // URLs, so the editor's own drag and drop handlers run without a real drag.
    void drop(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor, &enter);
        // Unless the drag-enter is accepted, a real drop would never reach the editor, so the test
        // checks that first.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&editor, &drop);
    }
    // Built from the model passed to Form, and torn down with the Form at the end of each scope.
    Editor editor;
};

// The fixture gives every test a fresh simulation, so no plans or prompter records carry over
// between tests.
struct PlanEditorTest : ::testing::Test {
    // The clock stands at 07:00 on kToday, so a one-time plan at 08:00 today has not yet passed.
    Simulation sim{QDateTime(kToday, QTime(7, 0))};
    // Declared after sim, so sim is built first and the reference binds to its model.
    MainModel& model = *sim.model;
    // The music files of these plans do not exist: the operator saves them anyway.
    PlanEditorTest() { sim.prompter.unanswered = true; }

    // "name|playDate|begin|end|music|limitBegin|limitEnd|status" of every stored plan of the type.
    QStringList stored(const QString& type)
    {
        // Each row is one stored plan of the type, with fields in the order named in the comment
        // above.
        QStringList rows;
        // The type text is spliced into the SQL, and rows are ordered by ID, so they come back in
        // insertion order.
        ResultTable r = sim.data.db().query(QStringLiteral("select * from tb_Plan where PlanType = '")
                                            + type + QStringLiteral("' order by ID"));
        // Walks the result set until eof, reading the eight columns of each row.
        for (; !r.eof(); r.next()) {
            QStringList f;
            for (const char* field : {"PlanName", "PlayDate", "BeginTime", "EndTime", "MusicUrl",
                                      "LimitBeginDate", "LimitEndDate", "Status"})
                f << r.fieldText(QLatin1String(field));
            // Joining with '|' gives rows such as "daily|…|08:00:00|08:05:00|/music/bell.mp3|…",
            // directly comparable with the expected strings.
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Inserts a plan through the simulation with fixed times 09:10:20 to 10:20:30 and music
    // /m/x.mp3, and returns its ID as text for later SQL; whenever limitBegin is given, limitEnd
    // must be given too.
    QString add(const QString& type, const char* name, const char* playDate, const char* limitBegin = nullptr,
                const char* limitEnd = nullptr)
    {
        const QString id = sim.addPlan(type, t(name), t(playDate), t("09:10:20"), t("10:20:30"), t("/m/x.mp3"));
        // Limit dates are written only when a begin date is passed; otherwise the plan keeps
        // whatever addPlan stored.
        if (limitBegin)
            sim.data.exec(QStringLiteral("update tb_Plan set LimitBeginDate='%1', LimitEndDate='%2' where ID=%3")
                              .arg(t(limitBegin), t(limitEnd), id));
        return id;
    }
    // The stored plan, as the editor is given it.
    Plan row(const QString& type, const QString& id)
    {
        // Reloads the plan list of the type so the model's book holds rows inserted behind its
        // back, then finds the row by its numeric ID; the type text must be one planTypeFrom
        // recognises.
        model.loadPlanList(*storedtexts::planTypeFrom(type));
        if (const Plan* plan = model.book().plan(*storedtexts::planTypeFrom(type), id.toLongLong()))
            return *plan;
        // A missing row records a failure but still returns a default Plan, so the calling test
        // continues.
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
};

} // namespace

// Every control shown whole: inside the window and at least as wide as it needs to be.
template <typename Editor>
void expectRoomForEveryControl(MainModel& model)
{
    // The Form opens the editor for adding, as on first use.
    Form<Editor> f(model);
    // Shown so that visibility and laid-out sizes are real before the geometry is checked.
    f.editor.show();
    EXPECT_EQ(f.planLong()->text(), t("持续时长:")); // nothing has been entered yet
    for (QWidget* child : f.editor.template findChildren<QWidget*>()) {
        // Hidden widgets are skipped, and so is the combo box popup container, which lives in its
        // own window.
        if (!child->isVisible() || child->inherits("QComboBoxPrivateContainer"))
            continue;
        // Maps each child's origin into editor coordinates so its rectangle can be compared with
        // the editor's own rect.
        const QRect at(child->mapTo(&f.editor, QPoint(0, 0)), child->size());
        // Class, object name and text identify the offending control in a failure message.
        const QString what = QLatin1String(child->metaObject()->className()) + QLatin1Char(' ')
                             + child->objectName() + QLatin1Char(' ') + child->property("text").toString();
        // A control that reaches past the window edge would be cut off.
        EXPECT_TRUE(f.editor.rect().contains(at)) << what.toStdString();
        // Narrower than its minimum size hint would mean clipped text.
        EXPECT_GE(child->width(), child->minimumSizeHint().width()) << what.toStdString();
    }
    f.editor.hide();
}

TEST_F(PlanEditorTest, EditorsOpenWithTheDesignTextsAndRoomForEveryControl)
{
    // Runs the same layout check for each of the four editor types.
    expectRoomForEveryControl<OnceEditor>(model);
    expectRoomForEveryControl<DayEditor>(model);
    expectRoomForEveryControl<WeekEditor>(model);
    expectRoomForEveryControl<MonthEditor>(model);
}

// The mode is what the opening said; the window and OK captions follow it, and an opening that
// cannot show the plan changes neither.
TEST_F(PlanEditorTest, EachOpeningSetsTheModeAndItsCaptions)
{
    // One form is reused through every opening, so each case sees the state the previous one left.
    Form<WeekEditor> f(model);
    // The stored weekly plan is copied as a record and given the date 2016-13-01 (month 13), so
    // converting it back gives a plan that openForEdit refuses.
    PlanRecord unreadable = storedtexts::recordOf(row(kPlanTypeWeekly, add(kPlanTypeWeekly, "bad", "周一")));
    unreadable.limitBeginDate = t("2016-13-01");
    // The readable plan is stored second, so it gets its own ID and the name "good".
    const Plan readable = row(kPlanTypeWeekly, add(kPlanTypeWeekly, "good", "周二"));
    // Clears reports made during setup, so the final count covers only the two refused openings.
    sim.prompter.reports.clear();
    // openForAdd returns nothing, so the lambda returns true to fit the table's bool-returning
    // opener.
    const auto openAdd = [&] { f.editor.openForAdd(); return true; };
    const auto edit = [&] { return f.editor.openForEdit(readable); };
    const auto editUnreadable = [&] { return f.editor.openForEdit(storedtexts::planFrom(unreadable)); };
    struct Case {
        const char* what;
        std::function<bool()> open;
        bool opened;
        EditMode mode;
        const char* title;
        const char* ok;
    };
    // The order matters: each unreadable case follows a successful opening and checks that a
    // refused opening leaves the mode and both captions as they were.
    const Case cases[] = {
        {"edit", edit, true, EditMode::Edit, "修改: 每周定时播放", "修改"},
        {"unreadable after edit", editUnreadable, false, EditMode::Edit, "修改: 每周定时播放", "修改"},
        {"add", openAdd, true, EditMode::Add, "添加: 每周定时播放", "添加"},
        {"unreadable after add", editUnreadable, false, EditMode::Add, "添加: 每周定时播放", "添加"},
        {"edit again", edit, true, EditMode::Edit, "修改: 每周定时播放", "修改"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // openForEdit reports whether the plan could be shown; it returns false for the unreadable
        // plan.
        EXPECT_EQ(c.open(), c.opened);
        EXPECT_EQ(f.editor.mode(), c.mode);
        EXPECT_EQ(f.editor.windowTitle(), t(c.title));
        EXPECT_EQ(f.get<QPushButton>("btnOK")->text(), t(c.ok));
        // The add case also keeps "good", so openForAdd does not clear the name field either.
        EXPECT_EQ(f.name()->text(), t("good")); // the unreadable plan is never loaded
    }
    // Each refused opening reports once: two refused openings, two reports.
    EXPECT_EQ(sim.prompter.reports.size(), 2);
}

TEST_F(PlanEditorTest, DurationFollowsTheTimeBoxes)
{
    Form<DayEditor> f(model);
    // A new editor starts every box at zero.
    EXPECT_EQ(f.times(), t("00:00:00-00:00:00"));
    // The end must be strictly after the begin on the same day: 08:00:00 to 08:45:30 shows
    // 00:45:30, while equal times and a span across midnight show the error text instead of a
    // duration.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"08:00:00", "08:45:30", "持续时长: 00:45:30"},
        {"00:00:00", "23:59:59", "持续时长: 23:59:59"},
        {"08:00:00", "08:00:00", "持续时长:【结束时间】必须大于【开始时间】！"},
        {"22:00:00", "01:00:00", "持续时长:【结束时间】必须大于【开始时间】！"},
    };
    for (const auto& [begin, end, shown] : cases) {
        SCOPED_TRACE(begin);
        // Setting the boxes alone updates the duration label, with no OK press.
        f.setTimes(begin, end);
        EXPECT_EQ(f.planLong()->text(), t(shown));
    }
}

TEST_F(PlanEditorTest, TimeBoxesTakeTypedNumbersWithinTheirRange)
{
    Form<DayEditor> f(model);
    f.editor.show();
    // Tab only moves focus, and so ends the edit, in an active window.
    f.editor.activateWindow(); // leaving a box takes the keyboard focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.editor));
    struct Case {
        const char* box;
        const char* keys;
        const char* shown; // after leaving the box
    } cases[] = {
        {"cbbEndHour", "7", "07"},
        {"cbbEndMinute", "45", "45"},
        {"cbbEndSecond", "5", "05"},
        {"cbbBeginHour", "24", "02"},  // the 4 is refused: no hour 24
        {"cbbBeginMinute", "6x0", "06"}, // no minute 60, no letters
        {"cbbBeginSecond", "", "00"},  // emptied: back to the item it had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QComboBox* box = f.get<QComboBox>(c.box);
        // Each box is emptied by select-all and Backspace, typed into, then left with Tab, as the
        // operator would.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box->lineEdit(), t(c.keys));
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        EXPECT_EQ(box->currentText(), t(c.shown));
        // The text left must be one of the box's items, so the current index points at the same
        // text.
        EXPECT_EQ(box->itemText(box->currentIndex()), t(c.shown));
    }
    // 07:45:05 minus 02:06:00 gives 05:39:05, proving the typed values reached the duration
    // calculation.
    EXPECT_EQ(f.planLong()->text(), t("持续时长: 05:39:05"));
    f.name()->setText(t("typed"));
    f.music()->setText(t("/m/a.mp3"));
    f.ok();
    EXPECT_EQ(f.hint()->text(), t("提示: 添加成功！"));
    // pending() holds the times that were saved: hour 02, minute 06 and second 00 become QTime(2,
    // 6, 0).
    EXPECT_EQ(f.editor.pending().begin, QTime(2, 6, 0));
    EXPECT_EQ(f.editor.pending().end, QTime(7, 45, 5));
}

TEST_F(PlanEditorTest, FileDialogStartsInTheChosenFilesFolderElseTheMusicFolder)
{
    Form<DayEditor> f(model);
    QStringList folders;
    // The injected chooser records the starting folder it is given and returns an empty path, so
    // no choice is made.
    f.editor.setFileChooser([&](QWidget*, const QString&, const QString& folder) {
        folders << folder;
        return QString();
    });
    QTemporaryDir songs;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // An empty path starts in the music location; a path whose folder exists starts there even
    // though the file does not; a path whose folder is missing falls back to the music location.
    const std::pair<QString, QString> cases[] = {
        {QString(), music},
        {songs.filePath(t("bell.mp3")), songs.path()}, // the folder counts, the file need not exist
        {t("/no/such/folder/bell.mp3"), music},
    };
    for (const auto& [path, folder] : cases) {
        f.music()->setText(path);
        f.get<QToolButton>("btnSelectFile")->click();
        // takeLast pairs each press with the folder recorded for that press.
        EXPECT_EQ(folders.takeLast(), folder) << path.toStdString();
    }
}

TEST_F(PlanEditorTest, ChecksRefuseBadInputWithTheirHint)
{
    struct Case {
        const char* what;
        std::function<void(Form<WeekEditor>&)> spoil;
        const char* hint;
        const char* focus; // the control that gets the focus, if any
    };
    // Each case spoils one field of a plan that would otherwise be valid, and expects the hint of
    // the first check that fails.
    const Case cases[] = {
        {"empty name", [](auto& f) { f.name()->setText(t("   ")); }, "提示: 请填写计划名称！", "edtPlanName"},
        // The name is tested before the day boxes, the day boxes before the common fields.
        {"name before days",
         [](auto& f) { f.name()->clear(); f.template get<QCheckBox>("chk3")->setChecked(false); },
         "提示: 请填写计划名称！", "edtPlanName"},
        {"no weekday", [](auto& f) { f.template get<QCheckBox>("chk3")->setChecked(false); f.music()->clear(); },
         "提示: 请至少选择一天！", nullptr},
        {"blank music", [](auto& f) { f.music()->setText(t("  ")); }, "提示: 请输入播放内容！", "edtMusicUrl"},
        {"equal times", [](auto& f) { f.setTimes("08:00:00", "08:00:00"); },
         "提示: 【结束时间】必须大于【开始时间】！", nullptr},
        {"across midnight", [](auto& f) { f.setTimes("22:00:00", "01:00:00"); },
         "提示: 【结束时间】必须大于【开始时间】！", nullptr},
        {"limit range reversed",
         [](auto& f) {
             f.limit()->setChecked(true);
             f.limitBegin()->setDate(QDate(2016, 3, 2));
             f.limitEnd()->setDate(QDate(2016, 3, 1));
         },
         "提示: 必须【开始日期】<=【结束日期】！", nullptr},
    };
    // A new form per case, so no case sees input from the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form<WeekEditor> f(model);
        f.fill("plan");
        // Box 3 is ticked so the day check passes unless a case unticks it.
        f.template get<QCheckBox>("chk3")->setChecked(true);
        c.spoil(f);
        // Focus is put on the editor first, so a focus check proves the OK press moved it to the
        // named control.
        f.editor.setFocus();
        f.ok();
        EXPECT_EQ(f.hint()->text(), t(c.hint));
        // Cases with no focus control make no focus check.
        if (c.focus) {
            EXPECT_EQ(f.editor.focusWidget(), f.template get<QWidget>(c.focus));
        }
        // No refused press may leave a stored row.
        EXPECT_TRUE(stored(kPlanTypeWeekly).isEmpty());
    }
}

// The operator hears of a missing music file, and of a plan it would share its time with, when
// saving, not at the bell: a No keeps the editor open with its input, a Yes saves.
TEST_F(PlanEditorTest, WarningsAreAskedBeforeSaving)
{
    // From here the prompter gives the scripted answers.
    sim.prompter.unanswered = false;
    // An existing daily plan from 08:04:00 to 08:06:00 overlaps the new plan's 08:00:00 to
    // 08:05:00.
    sim.addPlan(kPlanTypeDaily, t("课间"), t("每天"), t("08:04:00"), t("08:06:00"), t("/m/x.mp3"));
    model.loadPlanList(PlanType::Daily);
    Form<DayEditor> f(model);
    f.fill("早操"); // 08:00:00 to 08:05:00, /music/bell.mp3
    // One No answer: the missing-file question is refused, so the overlap question is never asked.
    sim.prompter.answers = {false};
    QTest::mouseClick(f.template get<QPushButton>("btnOK"), Qt::LeftButton);
    // "\r" separates the question text from the missing path.
    EXPECT_EQ(sim.prompter.questions, QStringList{t("音乐文件不存在，仍然保存吗？\r/music/bell.mp3")});
    // Nothing was saved and the list still holds only the existing plan.
    EXPECT_EQ(sim.column(model.dayList(), plancol::kPlanName), QStringList{t("课间")});
    EXPECT_EQ(f.name()->text(), t("早操"));

    sim.prompter.questions.clear();
    // Two Yes answers: the file question is asked first, then the overlap question, then the plan
    // is saved.
    sim.prompter.answers = {true, true};
    QTest::mouseClick(f.template get<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(sim.prompter.questions,
              (QStringList{t("音乐文件不存在，仍然保存吗？\r/music/bell.mp3"),
                           t("与【每天定时播放】课间（08:04:00 至 08:06:00）在同一天的播放时间重叠：后开始的计划将排在先开始的计划之后等待播放。\r仍然保存吗？")}));
    EXPECT_EQ(f.hint()->text(), t("提示: 添加成功！"));
    // After saving, the list holds the new plan first and the existing one second.
    EXPECT_EQ(sim.column(model.dayList(), plancol::kPlanName), (QStringList{t("早操"), t("课间")}));
}

TEST_F(PlanEditorTest, EachEditorWritesItsPlayDate)
{
    {
        Form<OnceEditor> f(model);
        // The one-time editor's date starts on kToday, and its limit controls are disabled.
        EXPECT_EQ(f.get<QDateEdit>("deDate")->date(), kToday);
        EXPECT_FALSE(f.limit()->isEnabled() || f.limitBegin()->isEnabled() || f.limitEnd()->isEnabled());
        f.fill("past");
        // A date before today means the start time has passed, so the plan is refused.
        f.get<QDateEdit>("deDate")->setDate(QDate(2015, 1, 1)); // it could never ring
        f.ok();
        EXPECT_EQ(f.hint()->text(), t("提示: 【播放日期】的【开始时间】已过，此计划不会再播放！"));
        EXPECT_EQ(stored(kPlanTypeOnce), QStringList());
        // The refused press left the name "past" in place, so only the date changes before the
        // next press.
        f.get<QDateEdit>("deDate")->setDate(QDate(2016, 2, 11));
        f.ok();
        // With the limit box off, both limit columns hold the same fixed text, and the status is
        // the enabled text.
        EXPECT_EQ(stored(kPlanTypeOnce),
                  QStringList{t("past|2016-02-11|08:00:00|08:05:00|/music/bell.mp3|不限制|不限制|已启用")});
    }
    {
        Form<DayEditor> f(model);
        f.fill("daily");
        f.ok();
        EXPECT_EQ(stored(kPlanTypeDaily),
                  QStringList{t("daily|每天|08:00:00|08:05:00|/music/bell.mp3|不限制|不限制|已启用")});
    }
    {
        // The order of the ticked boxes does not matter: {5, 1, 3} is stored in ascending day
        // order.
        const std::pair<std::vector<int>, const char*> weeks[] = {
            {{5, 1, 3}, "周一、三、五"}, {{7}, "周日"}, {{1, 2, 3, 4, 5, 6, 7}, "周一、二、三、四、五、六、日"}};
        Form<WeekEditor> f(model);
        QStringList expected;
        int n = 0;
        for (const auto& [boxes, playDate] : weeks) {
            // Each successful add clears the name and the day boxes, so every round fills a new
            // name (week1, week2, week3) and ticks only its own boxes.
            f.fill(QByteArray("week") .append(QByteArray::number(++n)).constData());
            for (int box : boxes)
                f.get<QCheckBox>(QStringLiteral("chk%1").arg(box).toLatin1().constData())->setChecked(true);
            f.ok();
            expected << QStringLiteral("week%1|").arg(n) + t(playDate)
                            + t("|08:00:00|08:05:00|/music/bell.mp3|不限制|不限制|已启用");
        }
        EXPECT_EQ(stored(kPlanTypeWeekly), expected);
    }
    {
        Form<MonthEditor> f(model);
        // The day box starts at "1" with 31 items.
        EXPECT_EQ(f.get<QComboBox>("cbbDay")->currentText(), t("1"));
        EXPECT_EQ(f.get<QComboBox>("cbbDay")->count(), 31);
        f.fill("monthly");
        // Day 31 is accepted whatever the month, and is stored in the month text.
        f.get<QComboBox>("cbbDay")->setCurrentText(t("31"));
        f.ok();
        EXPECT_EQ(stored(kPlanTypeMonthly),
                  QStringList{t("monthly|每月 31 号|08:00:00|08:05:00|/music/bell.mp3|不限制|不限制|已启用")});
    }
}

TEST_F(PlanEditorTest, LimitRangeIsStoredOnlyWhileTicked)
{
    Form<DayEditor> f(model);
    // The limit dates start disabled, on kToday, in the yyyy-MM-dd format that stored() reads
    // back.
    EXPECT_FALSE(f.limitBegin()->isEnabled());
    EXPECT_EQ(f.limitBegin()->date(), kToday);
    EXPECT_EQ(f.limitBegin()->displayFormat(), t("yyyy-MM-dd"));
    f.fill("ignored");
    f.limitBegin()->setDate(QDate(2016, 3, 2));
    f.limitEnd()->setDate(QDate(2016, 3, 1));
    // Stored as unlimited, so the "ignored" row shows no dates.
    f.ok(); // the reversed dates do not matter while the box is off
    f.limit()->setChecked(true);
    EXPECT_TRUE(f.limitBegin()->isEnabled() && f.limitEnd()->isEnabled());
    // Refilled because the successful add cleared the name.
    f.fill("one day");
    // Begin and end both on 2016-03-02: equal dates pass the begin <= end check, as the stored row
    // shows.
    f.limitEnd()->setDate(QDate(2016, 3, 2));
    f.ok();
    EXPECT_EQ(stored(kPlanTypeDaily),
              (QStringList{t("ignored|每天|08:00:00|08:05:00|/music/bell.mp3|不限制|不限制|已启用"),
                           t("one day|每天|08:00:00|08:05:00|/music/bell.mp3|2016-03-02|2016-03-02|已启用")}));
}

TEST_F(PlanEditorTest, AddClearsTheNameAndReloadsSoASecondPressFailsOnTheName)
{
    Form<WeekEditor> f(model);
    f.fill("first");
    f.get<QCheckBox>("chk2")->setChecked(true);
    f.limit()->setChecked(true);
    // Saves a weekly plan with box 2 and the limit box ticked.
    f.ok();
    EXPECT_EQ(f.hint()->text(), t("提示: 添加成功！"));
    EXPECT_EQ(sim.column(model.weekList(), plancol::kPlanName), QStringList{t("first")});
    // A successful add clears the name and the day boxes.
    EXPECT_TRUE(f.name()->text().isEmpty());
    EXPECT_FALSE(f.get<QCheckBox>("chk2")->isChecked());
    // Everything else stays for the next plan.
    EXPECT_EQ(f.music()->text(), t("/music/bell.mp3"));
    EXPECT_EQ(f.times(), t("08:00:00-08:05:00"));
    EXPECT_TRUE(f.limit()->isChecked());

    // The second press, with the name now empty, is refused on the name, so only one row is
    // stored.
    f.ok();
    EXPECT_EQ(f.hint()->text(), t("提示: 请填写计划名称！"));
    EXPECT_EQ(stored(kPlanTypeWeekly).size(), 1);
}

TEST_F(PlanEditorTest, NameTestCountsShownPlansOfTheSameTypeOnly)
{
    // The clash check below runs against these plans: "on" enabled, "off" disabled, "done" a
    // completed one-time plan, and "it's" with a quote.
    add(kPlanTypeDaily, "on", "每天");
    // add returns the new ID, so the disabling update can be built around its call.
    sim.data.exec(QStringLiteral("update tb_Plan set Status='已禁用' where ID=")
                  + add(kPlanTypeDaily, "off", "每天"));
    sim.addPlan(kPlanTypeOnce, t("done"), t("2016-02-09"), t("08:00:00"), t("09:00:00"), t("/m"), kStatusCompleted);
    add(kPlanTypeDaily, "it's", "每天");

    struct Case {
        const QString* type;
        const char* name;
        const char* hint;
    };
    // Names are trimmed before they are compared, so " off " clashes with "off"; a disabled daily
    // plan still holds its name, and the name containing a quote is still found.
    const Case cases[] = {
        {&kPlanTypeDaily, "on", "提示: 此计划名称已存在: on"},
        {&kPlanTypeDaily, " off ", "提示: 此计划名称已存在: off"},
        {&kPlanTypeDaily, "it's", "提示: 此计划名称已存在: its"},
        {&kPlanTypeWeekly, "on", "提示: 添加成功！"},     // another type may share it
        {&kPlanTypeOnce, "done", "提示: 添加成功！"},     // a finished one-time plan does not hold it
        {&kPlanTypeWeekly, "O'Brien", "提示: 添加成功！"}, // a quote is stored as typed
    };
    // One form per type, reused across cases; fill rewrites the name each time, whether the last
    // press was refused or succeeded.
    Form<DayEditor> day(model);
    Form<WeekEditor> week(model);
    Form<OnceEditor> once(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* hint = nullptr;
        if (*c.type == kPlanTypeDaily) {
            day.fill(c.name);
            day.ok();
            hint = day.hint();
        } else if (*c.type == kPlanTypeWeekly) {
            week.fill(c.name);
            // A successful weekly add clears the day boxes, so box 1 is ticked again each time.
            week.get<QCheckBox>("chk1")->setChecked(true);
            week.ok();
            hint = week.hint();
        } else {
            once.fill(c.name);
            once.ok();
            hint = once.hint();
        }
        EXPECT_EQ(hint->text(), t(c.hint));
    }
    // Every daily case was a clash, so only the three daily plans from setup remain.
    EXPECT_EQ(stored(kPlanTypeDaily).size(), 3);
    // The new weekly plan's name is stored with its quote exactly as typed.
    EXPECT_TRUE(stored(kPlanTypeWeekly).last().startsWith(t("O'Brien|周一|")));
}

TEST_F(PlanEditorTest, OpenForEditFillsEveryControl)
{
    Form<DayEditor> day(model);
    // A daily plan with limit dates, stored directly, then opened through the model.
    day.editor.openForEdit(row(kPlanTypeDaily, add(kPlanTypeDaily, "ranged", "每天", "2016-03-01", "2016-03-05")));
    EXPECT_EQ(day.name()->text(), t("ranged"));
    EXPECT_EQ(day.music()->text(), t("/m/x.mp3"));
    EXPECT_EQ(day.times(), t("09:10:20-10:20:30"));
    // 10:20:30 minus 09:10:20 gives 01:10:10.
    EXPECT_EQ(day.planLong()->text(), t("持续时长: 01:10:10"));
    EXPECT_TRUE(day.limit()->isChecked() && day.limitBegin()->isEnabled() && day.limitEnd()->isEnabled());
    EXPECT_EQ(day.limitBegin()->date(), QDate(2016, 3, 1));
    EXPECT_EQ(day.limitEnd()->date(), QDate(2016, 3, 5));
    // Reopening on a plan without limits unticks the box and disables both dates, not keeping the
    // previous plan's state.
    day.editor.openForEdit(row(kPlanTypeDaily, add(kPlanTypeDaily, "free", "每天")));
    EXPECT_FALSE(day.limit()->isChecked() || day.limitBegin()->isEnabled() || day.limitEnd()->isEnabled());

    Form<WeekEditor> week(model);
    // Each ticks string reads boxes 1 to 7 in order, '1' for ticked; the plans are named by their
    // day text.
    const std::pair<const char*, const char*> weeks[] = {
        {"周日", "0000001"}, {"周一、三、五", "1010100"}, {"周一、二、三、四、五、六、日", "1111111"}};
    for (const auto& [playDate, ticks] : weeks) {
        week.editor.openForEdit(row(kPlanTypeWeekly, add(kPlanTypeWeekly, playDate, playDate)));
        QString shown;
        for (int box = 1; box <= 7; ++box)
            shown += week.get<QCheckBox>(QStringLiteral("chk%1").arg(box).toLatin1().constData())->isChecked()
                         ? QLatin1Char('1') : QLatin1Char('0');
        // The day text alone decides the boxes: "周一、三、五" ticks boxes 1, 3 and 5.
        EXPECT_EQ(shown, QLatin1String(ticks)) << playDate;
    }

    Form<MonthEditor> month(model);
    // The day box shows the day number from the stored month text, for 31 and for 5.
    for (const char* day : {"31", "5"}) {
        const QString playDate = t("每月 ") + t(day) + t(" 号");
        month.editor.openForEdit(row(kPlanTypeMonthly, add(kPlanTypeMonthly, day, playDate.toUtf8().constData())));
        EXPECT_EQ(month.get<QComboBox>("cbbDay")->currentText(), t(day));
    }

    Form<OnceEditor> once(model);
    once.editor.openForEdit(row(kPlanTypeOnce, add(kPlanTypeOnce, "once", "2016-04-01")));
    // The one-time editor takes its date box from the play date.
    EXPECT_EQ(once.get<QDateEdit>("deDate")->date(), QDate(2016, 4, 1));
    EXPECT_EQ(once.planLong()->text(), t("持续时长: 01:10:10"));
    // A one-time plan never has a limit range, even when opened for editing.
    EXPECT_FALSE(once.limit()->isChecked() || once.limit()->isEnabled() || once.limitBegin()->isEnabled());

    // A time of another shape leaves the boxes where no item matches.
    PlanRecord odd = storedtexts::recordOf(row(kPlanTypeDaily, add(kPlanTypeDaily, "odd", "每天")));
    // "7:5:3" matches no items, so the begin boxes keep the last plan's 09:10:20; in "11:xx:00"
    // hour 11 and second 00 match but minute xx does not, keeping 20, which gives 11:20:00.
    odd.beginTime = t("7:5:3");
    odd.endTime = t("11:xx:00");
    day.editor.openForEdit(storedtexts::planFrom(odd));
    EXPECT_EQ(day.times(), t("09:10:20-11:20:00"));
}

TEST_F(PlanEditorTest, EditSavesTheRowByIdAndCloses)
{
    // The plan being edited is disabled first, to show that an edit keeps the stored status.
    const QString id = add(kPlanTypeWeekly, "old", "周二");
    sim.data.exec(QStringLiteral("update tb_Plan set Status='已禁用' where ID=") + id);
    add(kPlanTypeWeekly, "other", "周三");
    Form<WeekEditor> f(model);
    // The edit is opened on the stored row by its ID.
    ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeWeekly, id)));
    f.editor.show();

    // Another stored plan's name is refused, and the editor stays open.
    f.name()->setText(t("other"));
    f.ok();
    EXPECT_EQ(f.hint()->text(), t("提示: 此计划名称已存在: other"));
    EXPECT_TRUE(f.editor.isVisible());

    // Keeping its own name is allowed because the check leaves out the row being edited.
    f.name()->setText(t("old")); // its own name is no clash
    f.get<QCheckBox>("chk6")->setChecked(true);
    f.setTimes("06:00:00", "06:00:30");
    // Ticking the limit box with its default dates stores kToday as both begin and end.
    f.limit()->setChecked(true);
    f.ok();
    // A saved edit shows the success info and hides the editor.
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改成功！")});
    EXPECT_FALSE(f.editor.isVisible());
    // Same ID updated in place: the day text gains box 6, the times and limits change, and the
    // disabled status stays.
    EXPECT_EQ(stored(kPlanTypeWeekly),
              (QStringList{t("old|周二、六|06:00:00|06:00:30|/m/x.mp3|2016-02-10|2016-02-10|已禁用"),
                           t("other|周三|09:10:20|10:20:30|/m/x.mp3|不限制|不限制|已启用")}));
    EXPECT_EQ(sim.column(model.weekList(), plancol::kPlanName), (QStringList{t("old"), t("other")}));
    // The weekly editor empties its input after a saved edit.
    EXPECT_TRUE(f.name()->text().isEmpty());
    // Box 2 was ticked by the opened plan and is cleared with the other input.
    EXPECT_FALSE(f.get<QCheckBox>("chk2")->isChecked());
}

// A monthly plan may ring on several days of the month (the import and the web console write
// such texts): the editor shows them all and an edit that leaves the day alone keeps them all.
TEST_F(PlanEditorTest, MonthEditorKeepsTheDaysOfASeveralDayText)
{
    struct Case {
        const char* playDate;
        const char* shown;  // in the day box
        const char* chosen; // the day the operator picks afresh, if any
        const char* saved;
    };
    const Case cases[] = {
        {"每月 1、15 号", "1、15", nullptr, "每月 1、15 号"},
        {"每月 5、20、31 号", "5、20、31", nullptr, "每月 5、20、31 号"},
        {"每月 1、15 号", "1、15", "15", "每月 15 号"},
        {"每月 1、15 号", "1、15", "1", "每月 1 号"},
        {"每月 9 号", "9", nullptr, "每月 9 号"},
    };
    // One form is reused; each case empties tb_Plan so stored() shows just its one plan.
    Form<MonthEditor> f(model);
    QComboBox* day = f.get<QComboBox>("cbbDay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playDate);
        sim.data.exec(QStringLiteral("delete from tb_Plan"));
        const QString id = add(kPlanTypeMonthly, "pay", c.playDate);
        ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeMonthly, id)));
        f.editor.show();
        // The several-day text appears whole in the day box, as in "1、15".
        EXPECT_EQ(day->currentText(), t(c.shown));
        // The day box widens to fit a long several-day text.
        EXPECT_GE(day->width(), day->minimumSizeHint().width()); // shown whole
        if (c.chosen)
            day->setCurrentIndex(day->findText(t(c.chosen)));
        f.ok();
        // A successful edit hides the editor.
        EXPECT_FALSE(f.editor.isVisible());
        EXPECT_EQ(stored(kPlanTypeMonthly),
                  QStringList{t("pay|") + t(c.saved) + t("|09:10:20|10:20:30|/m/x.mp3|不限制|不限制|已启用")});
    }
    // Several days are no item to choose for another plan: the next one-day plan offers 1 … 31.
    ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeMonthly, add(kPlanTypeMonthly, "rent", "每月 3 号"))));
    // 31 items means the several-day text is no longer offered as an item.
    EXPECT_EQ(day->count(), 31);
    EXPECT_EQ(day->currentText(), t("3"));
}

TEST_F(PlanEditorTest, EditOfAPlanThatLeftItsListFailsAndChangesNothing)
{
    struct Case {
        const char* what;
        const char* change; // what happens to the stored plan while its editor is open
        const char* stored; // its name and status afterwards
    };
    // Each change takes the plan out of the editable state while its editor is open: deleted, or
    // given a playing or finished status.
    const Case cases[] = {
        {"deleted", "delete from tb_Plan where ID=%1", ""},
        {"queued", "update tb_Plan set Status='等待播放' where ID=%1", "p|等待播放"},
        {"playing", "update tb_Plan set Status='正在播放' where ID=%1", "p|正在播放"},
        {"completed", "update tb_Plan set Status='成功完成' where ID=%1", "p|成功完成"},
        {"stopped", "update tb_Plan set Status='用户终止播放' where ID=%1", "p|用户终止播放"},
    };
    // One form and an added plan per case, with infos cleared so each case sees only its own
    // result.
    Form<OnceEditor> f(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.prompter.infos.clear();
        const QString id = add(kPlanTypeOnce, "p", "2016-02-10");
        ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeOnce, id)));
        f.editor.show();
        // The change is made after openForEdit, behind the editor's back.
        sim.data.exec(t(c.change).arg(id));
        f.name()->setText(t("renamed"));
        f.ok();
        // The save is refused with the failure info, and the editor stays open.
        EXPECT_EQ(sim.prompter.infos, QStringList{t("修改失败！")});
        EXPECT_TRUE(f.editor.isVisible());
        // A deleted row yields an empty name, so the read-back is empty and matches the deleted
        // case.
        const QString now = sim.data.db().query(QStringLiteral("select PlanName, Status from tb_Plan where ID=") + id)
                                .fieldText(QStringLiteral("PlanName"));
        EXPECT_EQ(now.isEmpty() ? QString() : now + QLatin1Char('|') + sim.storedStatus(id), t(c.stored));
    }
}

TEST_F(PlanEditorTest, TheListIsReloadedBeforeTheSuccessBox)
{
    const QString id = add(kPlanTypeDaily, "bell", "每天");
    Form<DayEditor> f(model);
    ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeDaily, id)));
    f.editor.show();
    f.setTimes("06:00:00", "06:00:30");
    QStringList beginWhileBoxOpen;
    // The hook runs while the info box is up, recording the list's begin times at that moment.
    sim.prompter.onInfo = [&] { beginWhileBoxOpen = sim.column(model.dayList(), plancol::kBeginTime); };
    f.ok();
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改成功！")});
    // The list already shows the new begin time when the success box appears, so it was reloaded
    // first.
    EXPECT_EQ(beginWhileBoxOpen, QStringList{t("06:00:00")});
}

TEST_F(PlanEditorTest, EditRefusedByTheStoreKeepsTheEditorOpen)
{
    const QString id = add(kPlanTypeDaily, "kept", "每天");
    // A database trigger that aborts every update on tb_Plan, so the store refuses the save.
    sim.data.exec(QStringLiteral("create trigger refuse before update on tb_Plan begin select raise(abort, 'no'); end"));
    Form<DayEditor> f(model);
    ASSERT_TRUE(f.editor.openForEdit(row(kPlanTypeDaily, id)));
    f.editor.show();
    f.name()->setText(t("renamed"));
    f.ok();
    // The store's refusal is reported once, besides the failure info.
    EXPECT_EQ(sim.prompter.reports.size(), 1);
    EXPECT_EQ(sim.prompter.infos, QStringList{t("修改失败！")});
    EXPECT_TRUE(f.editor.isVisible());
    // The editor stays open and keeps the typed name.
    EXPECT_EQ(f.name()->text(), t("renamed"));
}

TEST_F(PlanEditorTest, DroppedFilesSetTheMusicPath)
{
    // A path with a 300-character folder name, to show a long path is kept whole.
    const QString longPath = QStringLiteral("/music/") + QString(300, QLatin1Char('d')) + QStringLiteral("/bell.mp3");
    struct Case {
        const char* what;
        QStringList paths;
        QString music;
        const char* hint;
    };
    // The ending is compared without regard to case. A name that has .mp3 before another extension
    // is refused, and so is a file name "mp3" shorter than four characters. With several files,
    // each accepted mp3 replaces the path, and the first non-mp3 stops the drop and leaves the
    // path from before it.
    const Case cases[] = {
        {"upper case", {t("/m/SONG.MP3")}, t("/m/SONG.MP3"), ""},
        {"mp3 inside the name", {t("/m/x.mp3.txt")}, t("/before.mp3"), "提示: 只能选择mp3！"},
        {"name shorter than four", {t("/m.mp3/mp3")}, t("/before.mp3"), "提示: 只能选择mp3！"},
        {"stops at the first other file", {t("/m/x.mp3"), t("/m/y.wav"), t("/m/z.mp3")}, t("/m/x.mp3"),
         "提示: 只能选择mp3！"},
        {"last of several", {t("/m/x.mp3"), t("/m/z.mp3")}, t("/m/z.mp3"), ""},
        {"long path kept whole", {longPath}, longPath, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form per case, with a known path to show what a refused drop leaves.
        Form<MonthEditor> f(model);
        f.music()->setText(t("/before.mp3"));
        f.drop(c.paths);
        EXPECT_EQ(f.music()->text(), c.music);
        EXPECT_EQ(f.hint()->text(), t(c.hint));
        EXPECT_FALSE(f.editor.hintTimer().isActive()); // a drop hint is not cleared by itself
    }
}

TEST_F(PlanEditorTest, FileDialogFillsThePathUnlessCancelled)
{
    Form<DayEditor> f(model);
    QStringList filters;
    QString answer = t("/chosen/a.mp3");
    // The chooser records the filter it is given and returns whatever answer holds at that moment.
    f.editor.setFileChooser([&](QWidget*, const QString& filter, const QString&) { filters << filter; return answer; });
    f.get<QToolButton>("btnSelectFile")->click();
    EXPECT_EQ(f.music()->text(), t("/chosen/a.mp3"));
    // An empty answer acts as a cancel: the path from the first choice stays.
    answer.clear();
    f.get<QToolButton>("btnSelectFile")->click();
    EXPECT_EQ(f.music()->text(), t("/chosen/a.mp3"));
    // Both presses pass the same mp3 filter.
    EXPECT_EQ(filters, QStringList(2, t("Mp3音乐 (*.mp3)")));
}

TEST_F(PlanEditorTest, HintClearsFiveTicksAfterTheFirstPressOfABurst)
{
    Form<DayEditor> f(model);
    // The hint's starting text, before any press.
    EXPECT_EQ(f.hint()->text(), t("提示:-"));
    QTimer& timer = f.editor.hintTimer();
    EXPECT_FALSE(timer.isActive());
    // One tick per second; the countdown counts these ticks.
    EXPECT_EQ(timer.interval(), 1000);
    // A refused press shows a hint and starts the timer.
    f.ok();
    EXPECT_TRUE(timer.isActive());
    // Ticks are driven by hand; the second press, at tick 2, does not restart the countdown.
    for (int tick = 1; tick <= 4; ++tick) {
        f.editor.countDownHint();
        if (tick == 2)
            f.ok(); // a press within the countdown does not prolong it
    }
    EXPECT_EQ(f.hint()->text(), t("提示: 请填写计划名称！"));
    // Five ticks in total, four already taken, leave one.
    EXPECT_EQ(f.editor.hintCountdown(), 1);
    // The last tick through the timer's own signal.
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
    // At zero the hint drops back to its prefix, the timer stops, and the countdown resets to 5
    // for the next burst.
    EXPECT_EQ(f.hint()->text(), t("提示: "));
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(f.editor.hintCountdown(), 5);
}

TEST_F(PlanEditorTest, EnterPressesOkAndEscapeHides)
{
    Form<DayEditor> f(model);
    f.editor.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the name field presses OK, which refuses the empty name.
    QCoreApplication::sendEvent(f.name(), &enter);
    EXPECT_EQ(f.hint()->text(), t("提示: 请填写计划名称！"));
    EXPECT_TRUE(f.editor.isVisible());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape sent to another field hides the whole editor.
    QCoreApplication::sendEvent(f.music(), &escape);
    EXPECT_FALSE(f.editor.isVisible());
    // Hidden, not destroyed: it shows again with what it held.
    f.name()->setText(t("kept"));
    f.editor.show();
    EXPECT_EQ(f.name()->text(), t("kept"));
}
