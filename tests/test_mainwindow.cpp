/*
 * Drives the main window and its model through a simulated clock, store, player, prompter, volume
 * device and power control, with no real time passing. Each fixture test adds plans or log rows to
 * the store before `open()` builds and shows the window. It then advances the clock with `runFor`
 * or a manual tick and checks what the window, model, player and store show afterwards. Closing
 * tests answer the prompter's questions in order through its `answers` list and read back what it
 * was asked. The playing-list tests share a queue of three daily bells, one second apart.
 */
#include "app/editorhub.h"
#include "app/mainwindow.h"
#include "app/messageboxprompter.h"
#include "core/texthelpers.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "lists/shownlist.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/listclicks.h"
#include "support/simulation.h"
#include "support/storeholder.h"
#include "widgets/glyphlabel.h"
#include "support/testtexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vocab;

namespace {


struct MainWindowTest : ::testing::Test {
    // The clock starts one second before 08:30:06, so a plan set to begin then starts within the
    // first simulated second of `runFor`.
    Simulation sim{at("2016-02-10 08:30:05")};
    std::unique_ptr<MainWindow> window;

    // Plans must be added before this call, because the window is built on the model as it stands.
    void open()
    {
        window = std::make_unique<MainWindow>(*sim.model);
        // Moving to tab 3 before showing lets the tests check that the shown window comes up on
        // tab 0 again.
        window->planTabs()->setCurrentIndex(3);
        window->show();
    }
    // Returns null when no child has that object name, and the tests dereference the result at
    // once, so each name passed must exist in the window.
    template <class T> T* find(const char* name) { return window->findChild<T*>(QLatin1String(name)); }
    // Skips hidden columns, so the comparisons cover only the headers a user actually sees.
    QStringList shownHeaders(GridView* view)
    {
        QStringList headers;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                headers << view->model()->headerData(c, Qt::Horizontal).toString();
        return headers;
    }
};

} // namespace

TEST_F(MainWindowTest, StartsWithCaptionOnceTabColumnsAndIdleControls)
{
    // Plan "b" is added before "a" but begins later, so the begin-time order checked below differs
    // from insertion order.
    sim.addPlan(kPlanTypeDaily, QStringLiteral("b"), kPlayDateDaily, QStringLiteral("09:00:00"),
                QStringLiteral("09:10:00"), QStringLiteral("/m/b.mp3"));
    sim.addPlan(kPlanTypeDaily, QStringLiteral("a"), kPlayDateDaily, QStringLiteral("08:00:00"),
                QStringLiteral("08:10:00"), QStringLiteral("/m/a.mp3"));
    // The holiday spans the simulated date; the test checks only that it is listed.
    sim.data.exec(statements::insertHoliday(QStringLiteral("春节"), QStringLiteral("2016-02-07"), QStringLiteral("2016-02-13")));
    open();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("zivevediza V16.02.10"));
    // The index is 0 even though `open()` chose tab 3 before showing.
    EXPECT_EQ(window->planTabs()->currentIndex(), 0);
    EXPECT_EQ(window->planTabs()->tabText(0), QStringLiteral("★一次性定时播放（不排除节假日）"));
    EXPECT_EQ(window->planTabs()->tabText(4), QStringLiteral("☆排除节假日"));

    const QStringList planHeaders{QStringLiteral("序号"), QStringLiteral("计划状态"), QStringLiteral("计划名称"),
                                  QStringLiteral("播放日期"), QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                                  QStringLiteral("播放内容"), QStringLiteral("开始限制日期"), QStringLiteral("结束限制日期 ")};
    for (GridView* view : {window->onceView(), window->dayView(), window->weekView(), window->monthView(),
                           window->playingView()})
        EXPECT_EQ(shownHeaders(view), planHeaders) << view->objectName().toStdString();
    EXPECT_EQ(shownHeaders(window->holidayView()),
              (QStringList{QStringLiteral("序号"), QStringLiteral("状态"), QStringLiteral("节假日名称"),
                           QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("类型")}));
    EXPECT_EQ(shownHeaders(window->logView()).value(1), QStringLiteral("消息生成时间"));
    // Only the music column of the daily view is checked for its fixed width of 270.
    EXPECT_EQ(window->dayView()->columnWidth(plancol::kMusicUrl), 270);

    // The stored rows, in begin-time order with serial numbers.
    EXPECT_EQ(sim.column(sim.model->dayList(), plancol::kPlanName), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(sim.column(sim.model->dayList(), plancol::kSerial), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(sim.column(sim.model->holidayList(), holidaycol::kHolidayName), QStringList{QStringLiteral("春节")});

    // With nothing playing yet, all three player buttons start disabled and the three time labels
    // read zero.
    for (const char* name : {"btnPlay", "btnPause", "btnStop"})
        EXPECT_FALSE(find<QToolButton>(name)->isEnabled()) << name;
    for (const char* name : {"lblRemainingPlan", "lblAllTime", "lblRemainingTime"})
        EXPECT_EQ(find<QLabel>(name)->text(), QStringLiteral("00:00:00")) << name;
    EXPECT_EQ(find<QSlider>("trckbrLeft")->maximum(), 255);
    EXPECT_EQ(find<QSlider>("trckbrRight")->toolTip(), QStringLiteral("调整右声道"));
    EXPECT_EQ(find<QToolButton>("btnHomePage")->toolTip(), QStringLiteral("官方网站"));
    EXPECT_EQ(find<QToolButton>("btnDownload")->toolTip(), QStringLiteral("下载新版"));
    // No address is set: the links would open nothing and are not shown.
    EXPECT_FALSE(find<QToolButton>("btnHomePage")->isVisibleTo(window.get()));
    EXPECT_FALSE(find<QToolButton>("btnDownload")->isVisibleTo(window.get()));
    // The clock panel shows the simulated start instant, with the date and the time on separate
    // lines.
    EXPECT_EQ(find<GlyphLabel>("pnlTime")->text(), QStringLiteral("2016年02月10日\n08:30:05"));
    EXPECT_EQ(find<QLabel>("lblLogTip")->text(), QStringLiteral("↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)"));
}

// "北京时间" only where the local time is Beijing's; elsewhere the zone says what the clock shows.
TEST(ClockTitle, BeijingTimeOnlyAtUtcPlusEight)
{
    // The same UTC instant in December is viewed in three zones. Of these, only Shanghai is at
    // UTC+8; Berlin is at UTC+1 and Tokyo at UTC+9.
    const QDateTime instant(QDate(2026, 12, 12), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(MainModel::clockTitle(instant.toTimeZone(QTimeZone("Asia/Shanghai"))), QStringLiteral("北京时间"));
    EXPECT_EQ(MainModel::clockTitle(instant.toTimeZone(QTimeZone("Europe/Berlin"))), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(MainModel::clockTitle(instant.toTimeZone(QTimeZone("Asia/Tokyo"))), QStringLiteral("Asia/Tokyo"));
}

TEST_F(MainWindowTest, TimersExistWithTheirIntervals)
{
    open();
    using Timer = MainModel::Timer;
    // Both check timers poll three times a second. The other three tick once a second, and all
    // five use precise timing.
    const std::pair<Timer, int> timers[] = {{Timer::Clock, 1000},
                                            {Timer::PlanCheck, 333},
                                            {Timer::PlayingCheck, 333},
                                            {Timer::MusicCountdown, 1000},
                                            {Timer::Shutdown, 1000}};
    for (const auto& [which, interval] : timers) {
        EXPECT_EQ(sim.model->timer(which).interval(), interval);
        EXPECT_EQ(sim.model->timer(which).timerType(), Qt::PreciseTimer);
    }
    // The countdown stays idle while nothing is playing.
    EXPECT_FALSE(sim.model->timer(MainModel::Timer::MusicCountdown).isActive());
}

TEST_F(MainWindowTest, ClosingAsksAndNoKeepsEverythingRunning)
{
    sim.addPlan(kPlanTypeDaily, QStringLiteral("bell"), kPlayDateDaily, QStringLiteral("08:30:06"),
                QStringLiteral("08:40:00"), QStringLiteral("/m/a.mp3"));
    open();
    // 1500 ms from 08:30:05 passes the bell's 08:30:06 start, so it is playing before the close is
    // attempted.
    sim.runFor(1500);
    ASSERT_TRUE(sim.player.playing);

    // Answering no to the close question must leave the player, the countdown and the window as
    // they were.
    sim.prompter.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(sim.prompter.questions, QStringList{QStringLiteral("是否要关闭软件？\r\r选择【是】关闭软件，选择【否】取消操作")});
    EXPECT_TRUE(sim.player.playing);
    EXPECT_TRUE(sim.model->timer(MainModel::Timer::MusicCountdown).isActive());

    sim.prompter.answers = {true};
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, ClosingEndsThePlayingBellAndLogsItAndTheQueuedRepeatingBellsBeforeTheStoreCloses)
{
    const QString assembly = sim.addPlan(kPlanTypeOnce, QStringLiteral("assembly"), QStringLiteral("2016-02-10"),
                                         QStringLiteral("08:30:06"), QStringLiteral("08:40:00"), QStringLiteral("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, QStringLiteral("bell"), kPlayDateDaily, QStringLiteral("08:30:07"),
                QStringLiteral("08:40:00"), QStringLiteral("/m/b.mp3"));
    const QString notice = sim.addPlan(kPlanTypeOnce, QStringLiteral("notice"), QStringLiteral("2016-02-10"),
                                       QStringLiteral("08:30:08"), QStringLiteral("08:40:00"), QStringLiteral("/m/c.mp3"));
    open();
    // Four seconds pass all three begin times. "assembly" starts first, and the other two queue
    // behind it as waiting.
    sim.runFor(4000);
    ASSERT_EQ(sim.column(sim.model->playingList(), plancol::kStatus),
              (QStringList{kStatusPlaying, kStatusWaiting, kStatusWaiting}));

    sim.prompter.answers = {true};
    EXPECT_TRUE(window->close());
    // Only the close question is asked, because both stop records were written to the store.
    EXPECT_EQ(sim.prompter.questions.size(), 1) << "every record landed: nothing more to ask";
    EXPECT_EQ(sim.logRecords(), (QStringList{QStringLiteral("assembly:用户终止播放"), QStringLiteral("bell:用户终止播放")}));
    EXPECT_EQ(sim.storedStatus(assembly), kStatusStoppedByUser);
    // "notice" never started, so its stored status stays waiting. "assembly" is stored as stopped
    // by the user.
    EXPECT_EQ(sim.storedStatus(notice), kStatusWaiting);
    EXPECT_TRUE(sim.player.openFile.isEmpty());

    // The next start rings the Once plan still queued, and never the one that was playing.
    window.reset();
    sim.restart();
    sim.model->loadAll();
    EXPECT_EQ(sim.column(sim.model->playingList(), plancol::kPlanName), QStringList{QStringLiteral("notice")});
    sim.runFor(1000);
    EXPECT_EQ(sim.player.openFile, QStringLiteral("/m/c.mp3"));
    // "notice" has only just started, so no third record has been written yet.
    EXPECT_EQ(sim.logRecords().size(), 2);
}

TEST_F(MainWindowTest, ClosingAsksAboutRecordsTheStoreCannotTakeOnlyOnceTheBellsRecordsExist)
{
    sim.addPlan(kPlanTypeOnce, QStringLiteral("assembly"), QStringLiteral("2016-02-10"), QStringLiteral("08:30:06"),
                QStringLiteral("08:40:00"), QStringLiteral("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, QStringLiteral("bell"), kPlayDateDaily, QStringLiteral("08:30:07"),
                QStringLiteral("08:40:00"), QStringLiteral("/m/b.mp3"));
    open();
    // The rest of this test relies on the timers running.
    sim.model->startTimers();
    sim.runFor(3000);
    ASSERT_TRUE(sim.player.playing);
    // A second holder takes the store exclusively, so the stop records for "assembly" and "bell"
    // cannot be written.
    StoreHolder other(sim.data.databasePath(), TempData::kKey);
    ASSERT_TRUE(other.holdExclusive());

    sim.prompter.answers = {true, false}; // close: yes; lose the records: no
    EXPECT_FALSE(window->close());
    // Two questions are asked: the close itself, then whether to lose the two records that are
    // still waiting.
    ASSERT_EQ(sim.prompter.questions.size(), 2);
    EXPECT_TRUE(sim.prompter.questions.last().startsWith(QStringLiteral("有 2 条运行记录尚未写入数据库")))
        << sim.prompter.questions.last().toStdString();
    // Called off: the scheduler runs on, and the records keep waiting for the store.
    EXPECT_TRUE(sim.model->timer(MainModel::Timer::PlanCheck).isActive());
    EXPECT_EQ(sim.model->recordWriter().waitingCount(), 2);

    // Once the lock is released, the single yes answer closes the window and the waiting records
    // land, so only one more question is asked.
    other.release();
    sim.prompter.answers = {true};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(sim.prompter.questions.size(), 3);
    EXPECT_EQ(sim.logRecords(), (QStringList{QStringLiteral("assembly:用户终止播放"), QStringLiteral("bell:用户终止播放")}));
    EXPECT_FALSE(sim.model->timer(MainModel::Timer::PlanCheck).isActive());
}

TEST_F(MainWindowTest, HeaderClicksSortAndTheTabStripOpensTheShownListsMenu)
{
    for (const char* name : {"b", "c", "a"})
        sim.addPlan(kPlanTypeWeekly, QString::fromLatin1(name), QStringLiteral("周一"), QStringLiteral("09:00:00"),
                    QStringLiteral("09:10:00"), QStringLiteral("/m/x.mp3"));
    open();
    // The week view's first header click sorts names descending (c, b, a) and shows the indicator.
    // A second click on the same section turns the order to ascending.
    QHeaderView* header = window->weekView()->horizontalHeader();
    Q_EMIT header->sectionClicked(plancol::kPlanName);
    EXPECT_EQ(sim.column(*window->weekView()->model(), plancol::kPlanName),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    Q_EMIT header->sectionClicked(plancol::kPlanName);
    EXPECT_EQ(sim.column(*window->weekView()->model(), plancol::kPlanName),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    // The tab at index 2 is the one whose strip menu is the weekly list menu, as the check below
    // shows.
    window->planTabs()->setCurrentIndex(2);
    QTabBar* tabs = window->planTabs()->tabBar();
    Q_EMIT tabs->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(window->listMenu(PlanType::Weekly)->isVisible());
    EXPECT_FALSE(window->listMenu(PlanType::Monthly)->isVisible());
    // The popup is hidden again so that it stays closed after the test.
    window->listMenu(PlanType::Weekly)->hide();
}

TEST_F(MainWindowTest, LogMenuSwitchesViewsAndDeletes)
{
    // The apostrophe in the name checks that a quoted name survives being stored and then shown in
    // the log list.
    PlanRecord plan{QString(), kPlanTypeDaily, QString(), QStringLiteral("O'Neil"), kPlayDateDaily,
                    QStringLiteral("08:00:00"), QStringLiteral("08:10:00"), QStringLiteral("/m/a.mp3"), kUnlimited, kUnlimited};
    sim.data.exec(statements::insertLog(QStringLiteral("2016-02-09 23:59:59"), plan, kStatusCompleted));
    sim.data.exec(statements::insertLog(QStringLiteral("2016-02-10 08:10:00"), plan, kStatusStoppedByUser));
    sim.data.exec(statements::insertLog(QStringLiteral("2016-02-10 09:10:00"), plan, kStatusPlayFailed));
    open();
    QLabel* tip = find<QLabel>("lblLogTip");
    LogListModel& log = sim.model->logList();
    // Of the three rows, the one dated the day before the simulated date is left out of the
    // default "today" view. The remaining rows come newest first.
    EXPECT_EQ(sim.column(log, logcol::kCreateTime),
              (QStringList{QStringLiteral("2016-02-10 09:10:00"), QStringLiteral("2016-02-10 08:10:00")}));
    EXPECT_EQ(log.index(0, logcol::kPlanName).data().toString(), QStringLiteral("O'Neil"));

    // The menu's first three actions are used by position: index 1 shows all rows, index 0 goes
    // back to today, and index 2 deletes. After the delete, both the view and the store are empty.
    const QList<QAction*> items = window->logMenu()->actions();
    items.at(1)->trigger();
    EXPECT_EQ(log.rowCount(), 3);
    EXPECT_EQ(tip->text(), QStringLiteral("↓ 全部运行日志 (筛选: 请在列表框中点击鼠标右键)"));
    items.at(0)->trigger();
    EXPECT_EQ(log.rowCount(), 2);
    items.at(2)->trigger();
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_EQ(tip->text(), QStringLiteral("↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)"));
    EXPECT_EQ(sim.logRecords().size(), 0);
}

TEST_F(MainWindowTest, BrokenStoreIsReportedOnceAndTheWindowStillOpens)
{
    // The store file is replaced with 8192 bytes of 'z', which the store cannot open.
    QFile::remove(sim.data.databasePath());
    QFile garbage(sim.data.databasePath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'z'));
    garbage.close();
    open();
    // Exactly one report is shown, and the window still comes up on tab 0.
    ASSERT_EQ(sim.prompter.reports.size(), 1);
    EXPECT_TRUE(sim.prompter.reports.first().contains(QStringLiteral("Error [26]")));
    EXPECT_EQ(window->planTabs()->currentIndex(), 0);
}

TEST(TextHelpers, LineBreaksQuotesAndMarkers)
{
    // "\r\r" becomes two line breaks and "\r\n" becomes one.
    EXPECT_EQ(texthelpers::displayText(QStringLiteral("a\r\rb\r\nc")), QStringLiteral("a\n\nb\nc"));
    EXPECT_EQ(texthelpers::withoutQuotes(QStringLiteral("O'Neil's")), QStringLiteral("ONeils"));
}

TEST_F(MainWindowTest, VolumeSlidersShowTheDeviceAndTimedShutdownRunsFromTheSettings)
{
    // The low 16 bits hold the left volume (4660) and the high 16 bits hold the right (32768).
    // Each slider shows its word divided by 256: 4660/256 gives 18 and 32768/256 gives 128.
    sim.volume.word = 4660u | (32768u << 16);
    sim.config.writeString(QStringLiteral("Main"), QStringLiteral("Shutdown2"), QStringLiteral("-1"));
    sim.config.writeString(QStringLiteral("Main"), QStringLiteral("ShutTime2"), QStringLiteral("08:30:07"));
    open();
    EXPECT_EQ(find<QSlider>("trckbrLeft")->value(), 18);
    EXPECT_EQ(find<QSlider>("trckbrRight")->value(), 128);
    // The left slider's 18 is written back as 18×256 = 4608, which drops the remainder of 52. The
    // right word already equals 128×256.
    EXPECT_EQ(sim.volume.word, 4608u | (32768u << 16)); // the start-up change writes the left word back

    find<QSlider>("trckbrRight")->setValue(255);
    // Setting the right slider to 255 writes 255×256 = 65280 into the high word and leaves the
    // left word unchanged.
    EXPECT_EQ(sim.volume.word >> 16, 65280u);
    EXPECT_EQ(sim.volume.word & 0xFFFFu, 4608u);

    sim.prompter.answers = {false};
    // Four manual ticks move the clock past the 08:30:07 shutdown time read from the settings. The
    // prompter's no answer then brings an abort after the shutdown command.
    for (int tick = 0; tick < 4; ++tick) {
        sim.clock.advanceMs(1000);
        sim.model->checkShutdown();
    }
    EXPECT_EQ(sim.power.commands, (QStringList{QStringLiteral("shutdown"), QStringLiteral("abort")}));
}

namespace {

// Three daily bells a second apart: after four seconds "a" plays and "b", "c" wait behind it.
struct PlayingListTest : MainWindowTest {
    FakeFileChooser files;
    // Must outlive the tests, because the menu commands chosen below go through it.
    std::unique_ptr<EditorHub> hub; // binds the list menus' commands
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c"}) {
            // The names give begin seconds 6, 7 and 8; for example, "c" gives 6+2 = 8, so
            // "08:30:08". The single "0" before the argument only works for one-digit seconds.
            const QString begin = QStringLiteral("08:30:0%1").arg(6 + (name[0] - 'a'));
            sim.addPlan(kPlanTypeDaily, QLatin1String(name), kPlayDateDaily, begin, QStringLiteral("08:40:00"),
                        QStringLiteral("/m/%1.mp3").arg(QLatin1String(name)));
        }
        open();
        hub = std::make_unique<EditorHub>(*window, *sim.model, files);
        window->resize(1200, 900); // room below the playing rows
        // The window must be on screen before the tests can click on its rows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        sim.runFor(4000);
        ASSERT_EQ(queue(), (QStringList{QStringLiteral("a:正在播放"), QStringLiteral("b:等待播放"),
                                        QStringLiteral("c:等待播放")}));
    }
    // "name:status" of the playing rows, head first.
    QStringList queue()
    {
        QStringList rows;
        const PlayingListModel& playing = sim.model->playingList();
        for (int row = 0; row < playing.rowCount(); ++row)
            rows << playing.index(row, plancol::kPlanName).data().toString() + QLatin1Char(':')
                        + playing.index(row, plancol::kStatus).data().toString();
        return rows;
    }
};

} // namespace

TEST_F(PlayingListTest, StoppingARowLeavesNoRowChosenForTheNextStop)
{
    GridView* view = window->playingView();
    // Stopping row 0 ends "a", so after a second "b" plays. No row is left chosen afterwards.
    rightClickAndChoose(view, rowPoint(view, 0), window->playingMenu(), "mniStopThisPlan");
    sim.runFor(1000);
    EXPECT_EQ(queue(), (QStringList{QStringLiteral("b:正在播放"), QStringLiteral("c:等待播放")}));
    EXPECT_EQ(sim.model->shownPlaying().chosenRow(), -1);

    // A right click below the rows chooses nothing, so stopping from there leaves "b" playing and
    // adds no second log record.
    rightClickAndChoose(view, belowRows(view), window->playingMenu(), "mniStopThisPlan");
    sim.runFor(1000);
    EXPECT_EQ(queue(), (QStringList{QStringLiteral("b:正在播放"), QStringLiteral("c:等待播放")}));
    EXPECT_EQ(sim.player.openFile, QStringLiteral("/m/b.mp3"));
    EXPECT_EQ(sim.logRecords(), QStringList{QStringLiteral("a:用户终止播放")});
}

TEST_F(PlayingListTest, AHeaderClickNeverReordersThePlayingList)
{
    QHeaderView* header = window->playingView()->horizontalHeader();
    for (int click = 0; click < 2; ++click) {
        // The click lands 5 pixels inside the serial column's header section, centred vertically.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(plancol::kSerial) + 5, header->height() / 2));
        sim.runFor(1000);
        EXPECT_EQ(queue(), (QStringList{QStringLiteral("a:正在播放"), QStringLiteral("b:等待播放"),
                                        QStringLiteral("c:等待播放")}));
        EXPECT_EQ(sim.player.openFile, QStringLiteral("/m/a.mp3"));
    }
    // No stop or reorder happened, so nothing was logged.
    EXPECT_TRUE(sim.logRecords().isEmpty());

    // The plan lists still sort on a click.
    window->planTabs()->setCurrentIndex(1);
    QHeaderView* dayHeader = window->dayView()->horizontalHeader();
    // The daily view's first click sorts names descending, unlike the playing view above.
    QTest::mouseClick(dayHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(dayHeader->sectionViewportPosition(plancol::kPlanName) + 5, dayHeader->height() / 2));
    EXPECT_EQ(sim.column(*window->dayView()->model(), plancol::kPlanName),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(PlayingListTest, TheStopButtonEndsThePlayingBellAsStopSelectedPlanDoesAndTheNextStarts)
{
    QToolButton* stop = find<QToolButton>("btnStop");
    ASSERT_TRUE(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    // The stop takes effect at once: the record is written, the file is closed, the button is
    // disabled and the label resets, all without advancing the clock.
    EXPECT_EQ(sim.logRecords(), QStringList{QStringLiteral("a:用户终止播放")});
    EXPECT_TRUE(sim.player.openFile.isEmpty());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(find<QLabel>("lblRemainingPlan")->text(), QStringLiteral("00:00:00"));

    sim.runFor(1000);
    EXPECT_EQ(queue(), (QStringList{QStringLiteral("b:正在播放"), QStringLiteral("c:等待播放")}));
    EXPECT_EQ(sim.player.openFile, QStringLiteral("/m/b.mp3"));
    EXPECT_TRUE(stop->isEnabled());
    // With "b" started, the button is enabled again and the label shows "08:40:00", the end time
    // every bell here was given.
    EXPECT_EQ(find<QLabel>("lblRemainingPlan")->text(), QStringLiteral("08:40:00"));
}

TEST_F(MainWindowTest, TheStopButtonEndsAPlayingOncePlanWithItsStoredStatus)
{
    // A 20-second length keeps "x" playing at 08:30:08, so the stop ends it while it is still
    // playing rather than after it has finished.
    sim.player.defaultLengthMs = 20000;
    const QString x = sim.addPlan(kPlanTypeOnce, QStringLiteral("x"), QStringLiteral("2016-02-10"), QStringLiteral("08:30:06"),
                                  QStringLiteral("08:40:00"), QStringLiteral("/m/x.mp3"));
    sim.addPlan(kPlanTypeDaily, QStringLiteral("y"), kPlayDateDaily, QStringLiteral("08:30:07"),
                QStringLiteral("08:40:00"), QStringLiteral("/m/y.mp3"));
    open();
    sim.runFor(3000);
    ASSERT_EQ(sim.player.openFile, QStringLiteral("/m/x.mp3"));

    QTest::mouseClick(find<QToolButton>("btnStop"), Qt::LeftButton);
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), QStringList{QStringLiteral("x:用户终止播放")});
    // The "once" plan keeps the stopped-by-user status in the store. Only "y" remains queued, and
    // it starts a second later.
    EXPECT_EQ(sim.storedStatus(x), kStatusStoppedByUser);
    EXPECT_EQ(sim.column(sim.model->playingList(), plancol::kPlanName), QStringList{QStringLiteral("y")});
    EXPECT_EQ(sim.player.openFile, QStringLiteral("/m/y.mp3"));
    EXPECT_TRUE(sim.player.playing);
}
