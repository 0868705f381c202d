/*
 * Drives the main window over a simulated store and a manual clock, and checks the next-bell
 * panel, the day timeline and its marks, list tooltips, the morning report of missing music, the
 * tray icon, splitter memory, plain-text display of plan names, and the Chinese desktop setup. The
 * NextBellTest fixture starts its clock at 07:59:50 on a Wednesday. Each test adds its plans
 * before open() builds the window and editor hub. Later changes to the store are followed by an
 * explicit reload of the affected lists. tickAt() stands for one clock-timer tick: it moves the
 * clock and then asks the model to refresh what depends on it. The DesktopSetup test comes last
 * because the translations it installs stay for the rest of the process.
 */
#include "app/desktopsetup.h"
#include "app/editorhub.h"
#include "app/mainwindow.h"
#include "app/messageboxprompter.h"
#include "app/reportwindow.h"
#include "app/splittermemory.h"
#include "app/trayicon.h"
#include "editors/holidayeditor.h"
#include "editors/planeditor.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "model/texts.h"
#include "schedule/bellforecast.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "widgets/daytimeline.h"
#include "widgets/glyphlabel.h"
#include "widgets/nextbellpanel.h"
#include "support/testtexts.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace vocab;

namespace {



// 2016-02-10 is a Wednesday.
struct NextBellTest : ::testing::Test {
    // Every fixture test starts ten seconds before an 08:00:00 bell.
    Simulation sim{at("2016-02-10 07:59:50.000")};
    std::unique_ptr<MainWindow> window;
    // Stands in for the file dialog the editors would open; it is handed to the hub.
    FakeFileChooser files;
    std::unique_ptr<EditorHub> hub;

    void open(QSize size = {1600, 1000})
    {
        // The hub is built after the window because it takes the window by reference.
        window = std::make_unique<MainWindow>(*sim.model);
        hub = std::make_unique<EditorHub>(*window, *sim.model, files);
        window->resize(size);
        window->show();
        QCoreApplication::processEvents(); // the search after the lists loaded
    }
    // The clock timer's tick at `stamp`.
    void tickAt(const char* stamp)
    {
        // The clock is set before showClock() so that the panel and timeline read the new time on
        // this tick.
        sim.clock.set(at(stamp));
        sim.model->showClock();
    }
    void addLimitedDaily(const char* name, const char* begin, const char* limitBegin, const char* limitEnd)
    {
        // Writes straight to the store with a fixed end of 23:00:00 and the given limit range.
        // This only has an effect if it is called before open() loads the lists.
        sim.data.exec(statements::insertPlan({QString(), kPlanTypeDaily, kStatusEnabled, t(name), kPlayDateDaily,
                                              t(begin), t("23:00:00"), t("/m/x.mp3"), t(limitBegin), t(limitEnd)}));
    }
    // Finds a label by object name anywhere under the window; the result is null if no such label
    // exists.
    QLabel* label(const char* name) { return window->findChild<QLabel*>(QLatin1String(name)); }
    // The panel's lines that are shown, top to bottom.
    QStringList panelLines()
    {
        QStringList lines;
        // The order of names here is the order of lines on the panel. A line is included only
        // while it is visible within the window, so hidden lines such as the holiday line drop
        // out.
        for (const char* name : {"lblNextName", "lblNextType", "lblNextWhen", "lblNextCountdown", "lblHolidayToday"}) {
            if (QLabel* l = label(name); l && l->isVisibleTo(window.get()))
                lines << l->text();
            // The countdown, which changes every second, is drawn from cached glyphs.
            auto* g = window->findChild<GlyphLabel*>(QLatin1String(name));
            if (g && g->isVisibleTo(window.get()))
                lines << g->text();
        }
        return lines;
    }
    // The tooltip a widget shows when the pointer rests at `pos`.
    static QString toolTipAt(QWidget* widget, const QPoint& pos)
    {
        // Any tooltip left over is hidden first, so the visibility check below reflects only this
        // help event. The event is delivered synchronously, and an empty string means the widget
        // showed no tooltip.
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

} // namespace

TEST_F(NextBellTest, PanelCountsDownToEachBellAndSaysWhenNothingRings)
{
    // 早读 is limited on the 11th and 12th. 周会 is due today. 周四会 is disabled. 讲座 rings once on the
    // 12th.
    addLimitedDaily("早读", "08:00:00", "2016-02-11", "2016-02-12");
    sim.addPlan(kPlanTypeWeekly, t("周会"), t("周三"), t("09:00:00"), t("09:30:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("周四会"), t("周四"), t("09:30:00"), t("09:40:00"), t("/m/b.mp3"), kStatusDisabled);
    sim.addPlan(kPlanTypeOnce, t("讲座"), t("2016-02-12"), t("10:00:00"), t("11:00:00"), t("/m/c.mp3"));
    open();
    ASSERT_EQ(window->nextBellPanel()->title(), t("下一次播放"));

    struct Case {
        const char* now;
        QStringList lines;
    } cases[] = {
        {"2016-02-10 07:59:50.000", {t("早读"), kPlanTypeDaily, t("08:00:00"), t("还有 00:00:10")}},
        {"2016-02-10 07:59:50.400", {t("早读"), kPlanTypeDaily, t("08:00:00"), t("还有 00:00:10")}},
        {"2016-02-10 08:00:00.000", {t("早读"), kPlanTypeDaily, t("08:00:00"), t("还有 00:00:00")}},
        {"2016-02-10 08:00:01.000", {t("周会"), kPlanTypeWeekly, t("09:00:00"), t("还有 00:59:59")}},
        // The daily plan's limit range covers the next two days; the disabled plan never rings.
        {"2016-02-10 09:00:01.000", {t("讲座"), kPlanTypeOnce, t("2016-02-12 10:00:00"), t("还有 2天 00:59:59")}},
        {"2016-02-12 09:59:59.000", {t("讲座"), kPlanTypeOnce, t("10:00:00"), t("还有 00:00:01")}},
        {"2016-02-12 10:00:01.000", {t("早读"), kPlanTypeDaily, t("2016-02-13 08:00:00"), t("还有 21:59:59")}},
    };
    for (const Case& c : cases) {
        tickAt(c.now);
        EXPECT_EQ(panelLines(), c.lines) << c.now;
    }

    // With every plan deleted and each type's list reloaded, the panel is reduced to the single
    // line 无.
    sim.data.exec(QStringLiteral("delete from tb_Plan"));
    for (const PlanType type : kPlanTypeOrder)
        sim.model->loadPlanList(type);
    tickAt("2016-02-12 10:00:02.000");
    EXPECT_EQ(panelLines(), QStringList{t("无")});
}

TEST_F(NextBellTest, HolidayAndLimitRangeSilencePlansAndSayWhy)
{
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    // 午休's limit range covers today, so it is silenced even without a holiday.
    addLimitedDaily("午休", "12:00:00", "2016-02-10", "2016-02-12");
    sim.addPlan(kPlanTypeWeekly, t("周一会"), t("周一"), t("09:00:00"), t("09:30:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeOnce, t("讲座"), t("2016-02-10"), t("10:00:00"), t("11:00:00"), t("/m/c.mp3"));
    open();

    // Without a holiday only the limit range silences a plan.
    EXPECT_EQ(panelLines().first(), t("早读"));
    GridView* day = window->dayView();
    auto tipOfDayPlan = [&](const char* name) {
        const int row = sim.column(sim.model->dayList(), plancol::kPlanName).indexOf(t(name));
        EXPECT_GE(row, 0) << name;
        return toolTipAt(day->viewport(), day->visualRect(day->model()->index(row, plancol::kPlanName)).center());
    };
    window->planTabs()->setCurrentWidget(day);
    // A plan that rings keeps the list's own tooltip, its cell text.
    EXPECT_EQ(tipOfDayPlan("早读"), t("早读"));
    // A silenced plan's tooltip gives the reason and the limit range instead of its cell text.
    EXPECT_EQ(tipOfDayPlan("午休"), t("今日在限制日期内（2016-02-10 至 2016-02-12），不播放"));

    // The holiday covers the whole week around today. Only the once plan 讲座 is left, and it is two
    // hours and ten seconds away. A fifth panel line then says why the repeating plans are silent.
    sim.data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
    sim.model->loadHolidayList();
    // Lets the search queued by the holiday reload run before the panel is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panelLines(), (QStringList{t("讲座"), kPlanTypeOnce, t("10:00:00"), t("还有 02:00:10"),
                                         t("今日为节假日，每天/每周/每月计划不播放")}));
    EXPECT_EQ(tipOfDayPlan("早读"), t("今日为节假日，不播放"));
    // A weekly plan for another weekday is not silenced today: it was never due.
    GridView* week = window->weekView();
    window->planTabs()->setCurrentWidget(week);
    // Row 0 is 周一会, the only weekly plan.
    EXPECT_EQ(toolTipAt(week->viewport(), week->visualRect(week->model()->index(0, plancol::kPlanName)).center()),
              t("周一会"));
}

TEST_F(NextBellTest, TimelineDimsRungBellsHighlightsTheNextAndFollowsTheClock)
{
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("06:00:00"), t("06:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("周会"), t("周三"), t("12:00:00"), t("12:30:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeMonthly, t("月会"), t("每月10号"), t("12:00:00"), t("12:30:00"), t("/m/c.mp3"));
    sim.addPlan(kPlanTypeOnce, t("讲座"), t("2016-02-10"), t("18:00:00"), t("19:00:00"), t("/m/d.mp3"));
    open();
    DayTimeline* timeline = window->timeline();
    // Today is the 10th and a Wednesday, so the daily, weekly, monthly and once plans all fall on
    // today.
    ASSERT_EQ(sim.model->forecast().todayBells().size(), 4);

    // The timeline is grabbed again on every call, so each sample reflects the latest tick.
    auto pixel = [&](int mark, int dx) {
        const QImage image = timeline->grab().toImage();
        const QPoint p = timeline->markCenter(mark) + QPoint(dx, 0);
        return image.pixelColor(p);
    };
    // The highlight colour is sampled 4 px left of a mark's centre. A dimmed mark is any centre
    // colour that differs from every type colour.
    const QColor highlight(0xff, 0xf0, 0x8a);
    // Two marks of one second share their place; a dimmed mark is paler than any type colour.
    auto fullColour = [](const QColor& colour) {
        for (const PlanType type : kPlanTypeOrder)
            if (colour == DayTimeline::typeColour(type))
                return true;
        return false;
    };
    struct Case {
        const char* now;
        std::vector<bool> highlighted; // marks in ring order: 06:00, 12:00, 12:00, 18:00
        std::vector<bool> dimmed;
        const char* nextTip;
    } cases[] = {
        {"2016-02-10 07:59:50.000", {false, true, true, false}, {true, false, false, false}, "周会"},
        {"2016-02-10 12:00:01.000", {false, false, false, true}, {true, true, true, false}, "讲座"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        tickAt(c.now);
        for (int mark = 0; mark < 4; ++mark) {
            EXPECT_EQ(pixel(mark, -4) == highlight, c.highlighted[mark]) << mark;
            EXPECT_EQ(!fullColour(pixel(mark, 0)), c.dimmed[mark]) << mark;
        }
        // The first highlighted mark is taken as the one the next tooltip belongs to. Weekly comes
        // before monthly at 12:00, so that tooltip names 周会.
        const int next = static_cast<int>(std::find(c.highlighted.begin(), c.highlighted.end(), true) - c.highlighted.begin());
        const QString tip = toolTipAt(timeline, timeline->markCenter(next));
        EXPECT_TRUE(tip.startsWith(t(c.nextTip))) << tip.toStdString();
        EXPECT_TRUE(tip.contains(t("下一次播放"))) << tip.toStdString();
    }
    // A past mark's tooltip names its music file and says it has already rung (已过).
    EXPECT_TRUE(toolTipAt(timeline, timeline->markCenter(0)).contains(t("/m/a.mp3")));
    EXPECT_TRUE(toolTipAt(timeline, timeline->markCenter(0)).contains(t("已过")));
}

// The operator hears in the morning which of today's bells will not sound, once a day, and the
// panel shows the coming bell in red while its file is missing.
TEST_F(NextBellTest, TodaysMissingMusicIsToldOnceADayAndTheNextBellShowsRed)
{
    const QString present = QDir(sim.data.dir()).filePath(QStringLiteral("ok.mp3"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Gives the present file an ID3 header followed by zero bytes. The missing path is never
    // created.
    file.write(QByteArray("ID3") + QByteArray(64, '\0'));
    file.close();
    const QString missing = QDir(sim.data.dir()).filePath(QStringLiteral("missing.mp3"));
    sim.addPlan(kPlanTypeDaily, t("已过"), kPlayDateDaily, t("07:00:00"), t("07:10:00"), missing);
    sim.addPlan(kPlanTypeDaily, t("有文件"), kPlayDateDaily, t("09:00:00"), t("09:10:00"), present);
    sim.addPlan(kPlanTypeDaily, t("缺文件"), kPlayDateDaily, t("10:00:00"), t("10:10:00"), missing);
    open();
    // Only 缺文件 is reported. 已过 shares the missing file, but its 07:00 bell was already past when
    // the window opened.
    const QString told = texts::todaysMusicProblems()
                         + t("【每天定时播放】缺文件（10:00:00）：音乐文件不存在：") + missing;
    EXPECT_EQ(sim.prompter.reports, QStringList{told});
    QLabel* name = label("lblNextName");
    EXPECT_EQ(name->text(), t("有文件"));
    // No style sheet means the name is drawn in the normal colour.
    EXPECT_TRUE(name->styleSheet().isEmpty());

    tickAt("2016-02-10 09:00:01.000");
    EXPECT_EQ(name->text(), t("缺文件"));
    EXPECT_TRUE(name->styleSheet().contains(QStringLiteral("color")));
    EXPECT_FALSE(name->toolTip().isEmpty());
    // The file's existence is checked again on each tick, so the red colour goes away at the next
    // tick without any reload.
    QFile::copy(present, missing); // the stick is plugged in
    tickAt("2016-02-10 09:00:02.000");
    EXPECT_TRUE(name->styleSheet().isEmpty());
    EXPECT_EQ(sim.prompter.reports.size(), 1); // once a day

    QFile::remove(missing);
    // On a new day, with the file gone again, the report is made once more.
    tickAt("2016-02-11 06:00:00.000");
    EXPECT_EQ(sim.prompter.reports.size(), 2);
}

// A one-time plan leaves its list when it is queued; it stays on today's timeline as rung.
TEST_F(NextBellTest, AOneTimePlanThatRangTodayStaysOnTheTimeline)
{
    sim.addPlan(kPlanTypeOnce, t("讲座"), t("2016-02-10"), t("08:00:00"), t("08:00:05"), t("/m/x.mp3"));
    sim.addPlan(kPlanTypeDaily, t("午饭"), kPlayDateDaily, t("12:00:00"), t("12:10:00"), t("/m/y.mp3"));
    open();
    ASSERT_EQ(sim.model->forecast().todayBells().size(), 2);
    // The run passes through the once plan's five-second bell, which must be logged as completed.
    sim.runUntil(at("2016-02-10 08:00:30.000"));
    EXPECT_EQ(sim.logRecords(), QStringList{t("讲座:成功完成")});
    // The once list is empty after the bell, yet the timeline still counts two bells and shows the
    // once bell as rung.
    EXPECT_EQ(sim.model->onceList().rowCount(), 0);
    QCoreApplication::processEvents(); // the search after the reload
    tickAt("2016-02-10 08:00:31.000");
    const QList<PlanRules::Bell>& bells = sim.model->forecast().todayBells();
    ASSERT_EQ(bells.size(), 2);
    EXPECT_EQ(bells.first().plan.name, t("讲座"));
    EXPECT_EQ(sim.model->forecast().stateOf(bells.first()), BellForecast::MarkState::Rung);
    EXPECT_EQ(sim.model->forecast().next()->plan.name, t("午饭"));
}

TEST_F(NextBellTest, DoubleClickOnAMarkOpensThatPlansEditor)
{
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("06:00:00"), t("06:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("周会"), t("周三"), t("12:00:00"), t("12:30:00"), t("/m/b.mp3"));
    open();
    DayTimeline* timeline = window->timeline();
    // Mark 1 is 周会 at 12:00; mark 0 is 早读 at 06:00.
    QTest::mouseDClick(timeline, Qt::LeftButton, Qt::NoModifier, timeline->markCenter(1));

    PlanEditor* editor = hub->planEditor(PlanType::Weekly);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isAddMode());
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("edtPlanName"))->text(), t("周会"));
    // Opening a plan also switches the plan tabs to that plan's list, and leaves other types'
    // editors closed.
    EXPECT_EQ(window->planTabs()->currentWidget(), window->weekView());
    EXPECT_FALSE(hub->planEditor(PlanType::Daily)->isVisible());

    // Away from every mark nothing opens.
    editor->hide();
    // 60 px right of the 12:00 mark there is no mark, since the only marks are at 06:00 and 12:00.
    QTest::mouseDClick(timeline, Qt::LeftButton, Qt::NoModifier, timeline->markCenter(1) + QPoint(60, 0));
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(NextBellTest, SmallScreenKeepsFourPlayingRowsAndTheLogShowsWholeStamps)
{
    open({1280, 720});
    GridView* playing = window->playingView();
    // At 1280×720 the playing list must still fit four rows of default height, and the log's time
    // column must fit a whole stamp.
    EXPECT_GE(playing->viewport()->height(), 4 * playing->verticalHeader()->defaultSectionSize());
    GridView* log = window->logView();
    EXPECT_GE(log->columnWidth(logcol::kCreateTime),
              log->fontMetrics().horizontalAdvance(t("2016-02-10 08:30:05")));

    // On a wider screen the music column takes the width the other columns leave.
    window->resize(1600, 1000);
    QCoreApplication::processEvents();
    int used = 0;
    for (int c = 0; c < log->model()->columnCount(); ++c)
        if (!log->isColumnHidden(c))
            used += log->columnWidth(c);
    EXPECT_GT(log->columnWidth(logcol::kMusicUrl), 100);
    // On the wider window, the visible log columns together fill the viewport, allowing one pixel
    // of rounding.
    EXPECT_GE(used, log->viewport()->width() - 1);
}

TEST_F(NextBellTest, SplitterSizesAreRememberedInTheirOwnSectionOnly)
{
    QFile ini(sim.data.configPath());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Adds a foreign [Main] section with CRLF line ends. It must survive the splitter being saved.
    ini.write("[Main]\r\nAutorun=0\r\n");
    ini.close();
    const IniFile& config = sim.config;
    // The database key is read before anything is saved, so it can be compared afterwards.
    const QString key = config.readString(kSectionDatabase, kKeyDatabaseKey);

    open();
    QSplitter* splitter = window->listSplitter();
    const QList<int> before = splitter->sizes();
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    // Drags the first handle 80 px up, which must change the pane sizes.
    QTest::mouseMove(handle, grip + QPoint(0, -80));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, -80));
    const QList<int> moved = splitter->sizes();
    ASSERT_NE(moved, before);

    QStringList stored;
    for (const int size : moved)
        stored << QString::number(size);
    // The sizes are stored comma-separated under ListSplitter in the splitter section, while the
    // database key and the [Main] entry keep their values.
    EXPECT_EQ(config.readString(SplitterMemory::kSection, QStringLiteral("ListSplitter")), stored.join(QLatin1Char(',')));
    EXPECT_EQ(config.readString(kSectionDatabase, kKeyDatabaseKey), key);
    EXPECT_EQ(config.readString(QStringLiteral("Main"), QStringLiteral("Autorun")), t("0"));

    // The next start shows the panes as they were left.
    window.reset();
    open();
    EXPECT_EQ(window->listSplitter()->sizes(), moved);
}

TEST_F(NextBellTest, TrayNamesTheNextBellAndQuitsOnlyAfterTheClosingQuestion)
{
    sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    open();
    TrayIcon tray(*window, sim.model->forecast());
    // The tooltip is the program name, then the next bell's name and time on a second line. The
    // date appears only once the bell is no longer today.
    EXPECT_EQ(tray.icon().toolTip(), t("zivevediza\n下一次播放: 早读 08:00:00"));
    // No tray here (offscreen), as on a desktop whose panel comes up after the program: the icon
    // is shown all the same, so it appears the moment a tray does.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_TRUE(tray.icon().isVisible());
    window->showMinimized();
    // The show action restores a minimized window.
    tray.menu()->findChild<QAction*>(QStringLiteral("mniTrayShow"))->trigger();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    tickAt("2016-02-10 08:00:01.000");
    EXPECT_EQ(tray.icon().toolTip(), t("zivevediza\n下一次播放: 早读 2016-02-11 08:00:00"));

    QSignalSpy settings(window.get(), &MainWindow::settingsRequested);
    tray.menu()->findChild<QAction*>(QStringLiteral("mniTraySettings"))->trigger();
    EXPECT_EQ(settings.count(), 1);

    QAction* quit = tray.menu()->findChild<QAction*>(QStringLiteral("mniTrayQuit"));
    // Each answer is used for one question. A refusal keeps the window shown; a yes hides it.
    sim.prompter.answers = {false};
    quit->trigger();
    EXPECT_EQ(sim.prompter.questions, QStringList{texts::closeQuestion()});
    EXPECT_TRUE(window->isVisible());
    sim.prompter.answers = {true};
    quit->trigger();
    EXPECT_FALSE(window->isVisible());
}

// What a text shows when Qt decides its format the way a tooltip or an AutoText label does.
static QString shownAsAuto(const QString& text)
{
    // Text that Qt would not take for rich text is shown as it is. Otherwise it is parsed as HTML
    // and its plain text is returned. A widget therefore shows the raw name only if it escaped the
    // markup or used plain text.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A plan named like markup (the image is harmless here; "/dev/zero" would be read until memory
// runs out) is shown as written in every view of it.
TEST_F(NextBellTest, TextsOfPlansAndFilesAreShownAsWrittenNeverAsMarkup)
{
    const QString name = t("<img src=\"/dev/null\"><font size=7 color=red>x</font> &amp; <b>");
    const QString music = t("/m/<b>粗</b>.mp3");
    sim.addPlan(kPlanTypeDaily, name, kPlayDateDaily, t("08:00:00"), t("08:10:00"), music);
    open();

    // The panel and every label of the window that shows a changing text.
    for (const char* object : {"lblNextName", "lblNextType", "lblNextWhen", "lblHolidayToday",
                               "lblLogTip", "lblRemainingPlan", "lblAllTime", "lblRemainingTime"}) {
        QLabel* shown = label(object);
        ASSERT_NE(shown, nullptr) << object;
        // Every label showing a changing text must be set to plain text, so the name's tags appear
        // literally.
        EXPECT_EQ(shown->textFormat(), Qt::PlainText) << object;
    }
    // The clock and the countdown paint their characters one by one: never markup.
    for (const char* object : {"lblNextCountdown", "pnlTime"})
        EXPECT_NE(window->findChild<GlyphLabel*>(QLatin1String(object)), nullptr) << object;
    EXPECT_EQ(label("lblNextName")->text(), name);
    // The editors' hint lines, which name plans and holidays.
    for (const PlanType type : kPlanTypeOrder)
        EXPECT_EQ(hub->planEditor(type)->findChild<QLabel*>(QStringLiteral("lblMsg"))->textFormat(),
                  Qt::PlainText);
    EXPECT_EQ(hub->holidayEditor().findChild<QLabel*>(QStringLiteral("lblMsg"))->textFormat(), Qt::PlainText);

    // Tooltips: the timeline's mark, the plan list's cell, the tray.
    const QString markTip = shownAsAuto(toolTipAt(window->timeline(), window->timeline()->markCenter(0)));
    // The mark tooltip starts with the name and then an opening full-width bracket, and also
    // carries the music path and the begin and end times.
    EXPECT_TRUE(markTip.startsWith(name + t("（"))) << markTip.toStdString();
    EXPECT_TRUE(markTip.contains(t("播放内容: ") + music)) << markTip.toStdString();
    EXPECT_TRUE(markTip.contains(t("开始时间: 08:00:00  结束时间: 08:10:00"))) << markTip.toStdString();
    GridView* day = window->dayView();
    window->planTabs()->setCurrentWidget(day);
    const int row = sim.column(sim.model->dayList(), plancol::kPlanName).indexOf(name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(shownAsAuto(toolTipAt(day->viewport(),
                                    day->visualRect(day->model()->index(row, plancol::kPlanName)).center())),
              name);
    TrayIcon tray(*window, sim.model->forecast());
    // The tray tooltip must render back to exactly the raw name.
    EXPECT_EQ(shownAsAuto(tray.icon().toolTip()), t("zivevediza\n下一次播放: ") + name + t(" 08:00:00"));

    // Message boxes and the report window, with a lone CR still a line break.
    MessageBoxPrompter prompter(sim.clock, window.get());
    // The text contains a lone CR, which each box and the report window must show as a line break.
    const QString text = name + t("\r第二行");
    const QString asShown = name + t("\n第二行");
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"confirm", [&] { prompter.confirm(text); }},
        {"info", [&] { prompter.info(text); }},
        {"error", [&] { prompter.error(text); }},
    };
    for (const auto& [kind, ask] : boxes) {
        SCOPED_TRACE(kind);
        std::optional<Qt::TextFormat> format;
        QString boxText;
        // The zero timer fires inside the modal box's own event loop. It reads the box and closes
        // it with No. If no modal box appeared, `format` stays empty and the test fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            format = box->textFormat();
            boxText = box->text();
            box->done(QMessageBox::No);
        });
        ask();
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(*format, Qt::PlainText);
        EXPECT_EQ(boxText, asShown);
    }
    prompter.report(text);
    auto* reports = window->findChild<ReportWindow*>();
    ASSERT_NE(reports, nullptr);
    auto* view = reports->findChild<QPlainTextEdit*>();
    ASSERT_NE(view, nullptr);
    // The report window ends its last entry with two spaces and then the text, converted from CR
    // to LF.
    EXPECT_TRUE(view->toPlainText().endsWith(t("  ") + asShown)) << view->toPlainText().toStdString();
}

// Last: the translation stays installed for the rest of the program. Run under an English
// system locale (LANG=en_US.UTF-8), so that whatever is Chinese here is the program's choice.
TEST(DesktopSetup, BellIconChineseStandardDialogsAndAChineseCalendar)
{
    // Everything Chinese checked below must come from the installed translations, not from the
    // system locale.
    ASSERT_EQ(QLocale::system().language(), QLocale::English) << "run with LANG=en_US.UTF-8";
    const QIcon icon = applicationIcon();
    EXPECT_FALSE(icon.pixmap(64, 64).isNull()) << "the SVG icon plugin is missing";
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Question, t("确认"), t("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // The '&' mnemonic markers are removed, and only the leading characters are compared with the
    // expected Chinese words.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(1), t("是"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(1), t("否"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')).left(2), t("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')).left(2), t("取消"));

    // The holiday editor's date picker, opened as the operator opens it (a click on its arrow),
    // shows a Chinese month and Chinese day names.
    Simulation sim(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    HolidayEditor editor(*sim.model);
    editor.show();
    auto* date = editor.findChild<QDateEdit*>(QStringLiteral("deBeginDate"));
    ASSERT_NE(date, nullptr);
    // The click lands 4 px inside the right edge at mid height, where the drop-down arrow is.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto* calendar = popup->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    // The picker opens on the simulated clock's day.
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 13));
    // The month button and the day table are found by the object names QCalendarWidget gives its
    // inner widgets.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), t("十二月"));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // Row 0 holds the day names.
    QStringList dayNames;
    for (int column = 0; column < days->model()->columnCount(); ++column)
        dayNames << days->model()->index(0, column).data().toString();
    EXPECT_EQ(dayNames, t("周日 周一 周二 周三 周四 周五 周六").split(QLatin1Char(' ')));
    // Escape must close the popup, leaving no active popup.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
