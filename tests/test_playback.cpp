/*
 * Drives the main model's playback through a Simulation whose clock and player the tests move by
 * hand, then checks the playing list, the log table, the stored plan statuses, the player's
 * recorded calls and the reports shown to the operator. Each fixture test adds plans, calls
 * loadAll, then advances time with runUntil or runFor so the model's timers tick. News from the
 * player is handled only when deliverPlayerNews flushes the posted events, so a test can place
 * that news between two ticks. Free-standing tests cover the ten-second grace for late bells, the
 * duration text and the phase of the check timer. MissedBellsTest queues four bells and then
 * sleeps, jumps or restarts the clock to see which bells are logged as missed and which still
 * ring.
 */
#include "core/datetext.h"
#include "lists/listlayouts.h"
#include "log/runlog.h"
#include "model/mainmodel.h"
#include "model/missedbells.h"
#include "schedule/playback.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vocab;

namespace {


// The play date of every Once plan here, and the fixture's starting day, so such a plan is due on
// the day the simulation begins.
const QString kDay = QStringLiteral("2016-02-10");

// Each test gets a fresh Simulation, so plans, log rows and player calls never carry over from
// another test.
struct PlaybackTest : ::testing::Test {
    // The start lies ten seconds before the 08:00:00 bells most tests add, leaving room to watch
    // the file being prepared at about 07:59:57 and the first ticks before the bell.
    Simulation sim{at("2016-02-10 07:59:50.000")};
    Playback& playback() { return sim.model->playback(); }
    const Playback::Display& display() { return playback().display(); }
    // Three label texts: plan end, music length, remaining. With no valid plan end, as after a row
    // ends or during a test listen, the first is kZeroTime. Example: 3400 ms of music shows as
    // 00:00:03, because durationText drops the part second.
    QStringList labels()
    {
        // All three labels are read from one reference, so they come from the same display state.
        const Playback::Display& d = display();
        return {d.planEnd.isValid() ? datetext::timeToText(d.planEnd) : kZeroTime,
                datetext::durationText(d.musicLengthMs), datetext::durationText(d.remainingMs)};
    }
    // Names in the playing list's row order. The head, the row that sounds, is first; the queued
    // rows follow it.
    QStringList playingNames() { return sim.column(sim.model->playingList(), plancol::kPlanName); }
    // Statuses in the same order as playingNames, so index 0 is the head's status, normally
    // Playing, and the rest are Waiting.
    QStringList playingStatuses() { return sim.column(sim.model->playingList(), plancol::kStatus); }
    // The player's news arrives through the event loop, as from its own thread.
    void deliverPlayerNews() { QCoreApplication::sendPostedEvents(); }
    // "name:status@time" of every log record, oldest first.
    QStringList logTimes()
    {
        // Unlike sim.logRecords, these records carry CreateTime, so a test can check the second at
        // which a row was ended.
        QStringList records;
        // Ordering by ID returns the records in the order they were written.
        ResultTable rows = sim.data.db().query(QStringLiteral("select * from tb_Log order by ID"));
        // eof ends the loop, and next advances to the following row.
        for (; !rows.eof(); rows.next())
            records << rows.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':')
                           + rows.fieldText(QStringLiteral("Status")) + QLatin1Char('@')
                           + rows.fieldText(QStringLiteral("CreateTime"));
        return records;
    }
};

} // namespace

// Music shorter than its plan window ends the row by its own countdown. The row is logged as
// completed, the display resets and the operator is told nothing.
TEST_F(PlaybackTest, ShortMusicCountsDownAndEndsCompleted)
{
    // lengthOf gives this path's music length in milliseconds.
    sim.player.lengthOf.insert(t("/m/short.mp3"), 3400);
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    // Nothing rings until loadAll reads the stored plans into the model's lists.
    sim.model->loadAll();

    // 100 ms past the begin second leaves time for the check timer, whose tick comes at most 2 ms
    // after each second, to start the bell.
    sim.runUntil(at("2016-02-10 08:00:00.100"));
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/short.mp3"));
    EXPECT_TRUE(sim.player.playing);
    EXPECT_EQ(labels(), (QStringList{t("08:10:00"), t("00:00:03"), t("00:00:03")}));
    // While music plays, only Pause and Stop are offered.
    EXPECT_FALSE(display().playEnabled);
    EXPECT_TRUE(display().pauseEnabled && display().stopEnabled);

    // Collects the remaining-time text after each one-second step.
    QStringList countdown;
    // The loop is capped at five steps, so a row that never ends cannot hang the test. It stops as
    // soon as the playing list is empty.
    for (int second = 0; second < 5 && !playingNames().isEmpty(); ++second) {
        sim.runFor(1000);
        countdown << datetext::durationText(display().remainingMs);
    }
    // The fourth step finds the row ended and the display reset, so its text is 00:00:00 from the
    // cleared display rather than from the countdown.
    EXPECT_EQ(countdown, (QStringList{t("00:00:02"), t("00:00:01"), t("00:00:00"), t("00:00:00")}));
    EXPECT_TRUE(playingNames().isEmpty());
    // logRecords gives "name:status" without the time.
    EXPECT_EQ(sim.logRecords(), QStringList{t("bell:成功完成")});
    EXPECT_EQ(labels(), (QStringList{kZeroTime, kZeroTime, kZeroTime}));
    // The player's file is closed once the row has ended.
    EXPECT_TRUE(sim.player.openFile.isEmpty());
    EXPECT_FALSE(display().pauseEnabled || display().stopEnabled || display().playEnabled);
    // The shown log list gains the same single record.
    EXPECT_EQ(sim.model->logList().rowCount(), 1);
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

// "first" holds the player until its end time cuts it at 08:05. "second", due at 08:01, must wait;
// its own end, 08:02, has passed by then, so it is missed without its file ever being opened.
TEST_F(PlaybackTest, EndTimeCutsLongMusicAndTheNextPlanWaitsItsTurn)
{
    // Ten minutes of music, twice as long as the first plan's five-minute window, so the end time
    // and not the music ends it.
    sim.player.defaultLengthMs = 10 * 60 * 1000;
    sim.addPlan(kPlanTypeDaily, t("first"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("second"), kPlayDateDaily, t("08:01:00"), t("08:02:00"), t("/m/b.mp3"));
    sim.model->loadAll();

    // Half a second after 08:01:00, "second" stands queued behind the playing head.
    sim.runUntil(at("2016-02-10 08:01:00.500"));
    EXPECT_EQ(playingNames(), (QStringList{t("first"), t("second")}));
    EXPECT_EQ(playingStatuses(), (QStringList{kStatusPlaying, kStatusWaiting}));

    // At exactly the end second both rows are still listed. The cut comes at a later tick.
    sim.runUntil(at("2016-02-10 08:05:00.000"));
    EXPECT_EQ(playingNames().size(), 2);
    sim.runUntil(at("2016-02-10 08:05:01.500"));
    // The first was cut at its end time; the second's time had passed by then: it never
    // sounds, and is missed.
    sim.runUntil(at("2016-02-10 08:05:03.000"));
    EXPECT_TRUE(playingNames().isEmpty());
    // The order of the log is the order in which the rows were ended.
    EXPECT_EQ(sim.logRecords(), (QStringList{t("first:成功完成"), t("second:错过播放")}));
    // opened records every file the player has opened, so this shows that "second" never sounded.
    EXPECT_FALSE(sim.player.opened.contains(t("/m/b.mp3")));
}

// News that the music has played out ends its row at once and starts the next, without waiting for
// the countdown to reach zero.
TEST_F(PlaybackTest, MusicThatHasSoundedEndsItsRowThenAndTheNextStartsAtOnce)
{
    sim.player.lengthOf.insert(t("/m/a.mp3"), 1000);
    sim.addPlan(kPlanTypeDaily, t("first"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("second"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:00.100"));
    ASSERT_EQ(playingStatuses(), (QStringList{kStatusPlaying, kStatusWaiting}));

    // The music ends between two timer ticks; the countdown alone would wait for 00:00:00.
    sim.clock.set(at("2016-02-10 08:00:01.140"));
    // drain lets the open music sound out and posts the player's news. The clock was moved without
    // running any timer, so no tick comes between the two.
    sim.player.drain();
    // Delivering the news at 08:00:01.140 logs the row at 08:00:01, because CreateTime holds whole
    // seconds.
    deliverPlayerNews();
    EXPECT_EQ(logTimes(), QStringList{t("first:成功完成@2016-02-10 08:00:01")});
    EXPECT_EQ(playingNames(), QStringList{t("second")});
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/b.mp3"));
    EXPECT_TRUE(sim.player.playing);
    // "second" ends at 08:10:00, and its file, absent from lengthOf, shows three minutes of music.
    EXPECT_EQ(labels(), (QStringList{t("08:10:00"), t("00:03:00"), t("00:03:00")}));

    // Run by the timers alone, a drained player ends its row at the next countdown tick.
    sim.player.drain();
    // Here the news is never delivered, yet one second of ticks still ends the drained row.
    sim.runFor(1000);
    EXPECT_TRUE(playingNames().isEmpty());
    EXPECT_EQ(sim.logRecords(), (QStringList{t("first:成功完成"), t("second:成功完成")}));
    // Ending by news or by countdown reports nothing to the operator.
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

// A bell's file is prepared a few seconds ahead, and so is the file of the row queued behind a
// playing head. A bell due while another plays is not prepared at its second.
TEST_F(PlaybackTest, TheComingBellsFileIsPreparedSecondsBeforeItsSecondAndTheOneBehindTheHeadWhileItPlays)
{
    sim.addPlan(kPlanTypeDaily, t("first"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("second"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeDaily, t("later"), kPlayDateDaily, t("08:00:05"), t("08:10:00"), t("/m/c.mp3"));
    sim.model->loadAll();

    // Read in the background, a long file has a few seconds to be ready.
    sim.runUntil(at("2016-02-10 07:59:56.500"));
    // At 07:59:56.500 it is still too early to prepare the 08:00:00 bell.
    EXPECT_TRUE(sim.player.prepared.isEmpty()) << "too early";
    sim.runUntil(at("2016-02-10 07:59:57.990"));
    // Preparation may be repeated on more than one tick, so duplicates are dropped before
    // comparing.
    QStringList prepared = sim.player.prepared;
    prepared.removeDuplicates();
    EXPECT_EQ(prepared, QStringList{t("/m/a.mp3")});
    // Preparing reads the file ahead but leaves the player with nothing open.
    EXPECT_TRUE(sim.player.openFile.isEmpty()) << "prepared, not opened";

    sim.runUntil(at("2016-02-10 08:00:00.500"));
    ASSERT_EQ(playingStatuses(), (QStringList{kStatusPlaying, kStatusWaiting}));
    // Once "first" plays, the next preparation is for the waiting row's file.
    EXPECT_EQ(sim.player.prepared.last(), t("/m/b.mp3"));
    // A bell that will queue behind a playing one is not prepared at its second.
    sim.runUntil(at("2016-02-10 08:00:06.000"));
    // By 08:00:06 "later" is due behind a playing head, so its file is not prepared at its second.
    EXPECT_FALSE(sim.player.prepared.contains(t("/m/c.mp3")));
}

// An error reported by the player fails the head row as soon as the news is delivered, and the
// next bell rings at the following check tick.
TEST_F(PlaybackTest, AFailureThePlayerTellsOfEndsItsRowAtOnceAndTheNextBellRings)
{
    sim.addPlan(kPlanTypeDaily, t("first"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("second"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:00.100"));
    ASSERT_EQ(playingStatuses(), (QStringList{kStatusPlaying, kStatusWaiting}));

    // Between two countdown ticks: the news, not the next tick, ends the row.
    sim.player.breakDown(t("server gone"));
    // Delivery logs "first" as failed and passes the player's message to the operator.
    deliverPlayerNews();
    EXPECT_EQ(sim.logRecords(), QStringList{t("first:播放失败")});
    EXPECT_EQ(sim.prompter.reports, QStringList{t("server gone")});
    // 333 ms is the check interval within a second, so one tick has run and it has started
    // "second".
    sim.runFor(333);
    EXPECT_EQ(playingNames(), QStringList{t("second")});
    EXPECT_EQ(sim.player.openFile, t("/m/b.mp3"));

    // News of a file closed since is stale.
    sim.player.breakDown(t("late"));
    // Stop closes the file before the news arrives, so the error no longer belongs to anything
    // open.
    playback().buttonClicked(Playback::kStop);
    deliverPlayerNews();
    // Only the first message was reported; the late one was dropped.
    EXPECT_EQ(sim.prompter.reports, QStringList{t("server gone")});
}

// News that music has played out, when it arrives after its row has already ended, must not end
// the row that has since started.
TEST_F(PlaybackTest, LateNewsOfAnEndedMusicEndsNothing)
{
    sim.addPlan(kPlanTypeDaily, t("first"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("second"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:00.100"));

    // The first's music sounds out just as the operator stops it; the second starts before
    // the news arrives.
    sim.player.drain();
    // choose focuses a row of the shown playing list, and stopThisPlan acts on the focused row.
    // Row 0 is the head.
    ShownList& playing = sim.model->shownPlaying();
    playing.choose(0);
    sim.model->stopThisPlan();
    // One tick starts "second" before the stale news is delivered.
    sim.runFor(333);
    ASSERT_EQ(sim.player.openFile, t("/m/b.mp3"));
    deliverPlayerNews();
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    // The row ends as stopped by the operator, not as completed, because the stop came before the
    // news.
    EXPECT_EQ(sim.logRecords(), QStringList{t("first:用户终止播放")});

    // Paused music has not sounded out: news of it is stale too.
    sim.player.drain();
    // The pause comes after drain but before delivery, so the news is dropped and "second" stays.
    playback().buttonClicked(Playback::kPause);
    deliverPlayerNews();
    EXPECT_EQ(playingNames(), QStringList{t("second")});
}

// A test listen plays a plan's file outside the playing list. When it sounds out with no bell
// around it, nothing is logged and no row appears.
TEST_F(PlaybackTest, ATestListenThatSoundsOutWithNothingPlayingLeavesListAndLogAlone)
{
    sim.addPlan(kPlanTypeWeekly, t("bell"), t("周一"), t("09:00:00"), t("09:30:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    // The weekly list's single row is chosen for testPlay.
    ShownList& week = sim.model->shownPlans(PlanType::Weekly);
    week.choose(0);
    sim.model->testPlay(PlanType::Weekly);
    sim.player.drain();
    deliverPlayerNews();
    sim.runFor(2000);
    EXPECT_TRUE(sim.logRecords().isEmpty());
    EXPECT_TRUE(playingNames().isEmpty());
}

// Pausing freezes the remaining time and swaps the buttons. Play resumes the same music instead of
// reopening it, and the countdown moves again only after resuming.
TEST_F(PlaybackTest, PauseKeepsTheCountdownAndPlayResumes)
{
    sim.player.defaultLengthMs = 5 * 60 * 1000;
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:03:00.200"));
    // Three minutes into five-minute music.
    const qint64 before = display().remainingMs;

    playback().buttonClicked(Playback::kPause);
    EXPECT_TRUE(sim.player.paused);
    EXPECT_TRUE(display().playEnabled);
    EXPECT_FALSE(display().pauseEnabled || display().stopEnabled);
    // A minute of paused ticks leaves the remaining time untouched.
    sim.runFor(60 * 1000);
    EXPECT_EQ(display().remainingMs, before);

    playback().buttonClicked(Playback::kPlay);
    EXPECT_FALSE(sim.player.paused);
    // calls records each player call in order. The last two are pause and resume, with no fresh
    // open in between.
    EXPECT_EQ(sim.player.calls.mid(sim.player.calls.size() - 2), (QStringList{t("pause"), t("resume")}));
    EXPECT_EQ(display().remainingMs, before);
    sim.runFor(1000);
    // One second after resuming, the countdown has moved on.
    EXPECT_NE(display().remainingMs, before);
}

// A test listen taken during a bell ends that bell at once as stopped by the operator. The
// listened file's own countdown and its later sounding out never touch the log.
TEST_F(PlaybackTest, ATestListenDuringABellEndsTheBellAsStoppedAndNeverEndsARowByItsOwnCountdown)
{
    sim.player.lengthOf.insert(t("/m/listen.mp3"), 2000);
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("tune"), t("周一"), t("09:00:00"), t("09:30:00"), t("/m/listen.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:05.000"));
    ASSERT_EQ(playingStatuses(), QStringList{kStatusPlaying});

    // The operator's test listen takes the player: the bell it silenced is ended by the operator
    // then, not later by the tested file's countdown as if it had been played out.
    ShownList& week = sim.model->shownPlans(PlanType::Weekly);
    // Choosing the weekly row and calling testPlay takes the player from the daily bell.
    week.choose(0);
    sim.model->testPlay(PlanType::Weekly);
    EXPECT_EQ(sim.logRecords(), QStringList{t("bell:用户终止播放")});
    EXPECT_TRUE(playingNames().isEmpty());
    EXPECT_EQ(sim.player.openFile, t("/m/listen.mp3"));
    EXPECT_TRUE(sim.player.playing);
    // With no plan row behind it, the plan-end label is kZeroTime. The 2000 ms file shows 00:00:02
    // for both length and remaining.
    EXPECT_EQ(labels(), (QStringList{kZeroTime, t("00:00:02"), t("00:00:02")}));

    // Five seconds of ticks run past the 2-second file, and then its news is delivered. The log
    // must still hold only the bell.
    sim.runFor(5000);
    sim.player.drain();
    deliverPlayerNews();
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), QStringList{t("bell:用户终止播放")});
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

// A bell that was paused is not resumed by testPlay. The player opens and plays the tested file,
// and the paused bell is logged as stopped by the operator.
TEST_F(PlaybackTest, ATestListenWhileABellIsPausedPlaysTheTestedFileNotTheBell)
{
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("tune"), t("周一"), t("09:00:00"), t("09:30:00"), t("/m/listen.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:05.000"));
    playback().buttonClicked(Playback::kPause);

    ShownList& week = sim.model->shownPlans(PlanType::Weekly);
    week.choose(0);
    sim.model->testPlay(PlanType::Weekly);
    EXPECT_EQ(sim.player.openFile, t("/m/listen.mp3"));
    EXPECT_TRUE(sim.player.playing);
    EXPECT_EQ(sim.logRecords(), QStringList{t("bell:用户终止播放")});
}

// Stop during a test listen closes the file and clears the display, yet it logs nothing and
// cancels no plan.
TEST_F(PlaybackTest, TheStopButtonDuringATestListenOnlySilencesThePlayer)
{
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    ShownList& day = sim.model->shownPlans(PlanType::Daily);
    day.choose(0);
    sim.model->testPlay(PlanType::Daily);
    ASSERT_TRUE(sim.player.playing);

    playback().buttonClicked(Playback::kStop);
    EXPECT_TRUE(sim.player.openFile.isEmpty());
    // timer exposes the model's timers. The music countdown is stopped along with the music.
    EXPECT_FALSE(sim.model->timer(MainModel::Timer::MusicCountdown).isActive());
    EXPECT_EQ(labels(), (QStringList{kZeroTime, kZeroTime, kZeroTime}));
    EXPECT_FALSE(display().playEnabled || display().pauseEnabled || display().stopEnabled);
    EXPECT_TRUE(sim.logRecords().isEmpty());

    // The plan still rings at its time.
    sim.runUntil(at("2016-02-10 08:00:00.500"));
    // The daily bell still starts at 08:00 as if the listen had never happened.
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/a.mp3"));
}

// A paused row still ends at its end time, as stopped by the operator. The row queued behind it
// then starts in the same step, as long as its grace has not run out.
TEST_F(PlaybackTest, APausedRowEndsAtItsEndTimeAsStoppedByTheOperatorAndTheNextStarts)
{
    sim.player.defaultLengthMs = 10 * 60 * 1000;
    // addPlan returns the stored id, which storedStatus reads back from the store.
    const QString onceId = sim.addPlan(kPlanTypeOnce, t("paused"), kDay, t("08:00:00"), t("08:01:00"), t("/m/a.mp3"));
    // Due shortly before the paused row's end: it starts then, within its grace.
    sim.addPlan(kPlanTypeDaily, t("next"), kPlayDateDaily, t("08:00:55"), t("08:30:00"), t("/m/b.mp3"));
    // "next" is due at 08:00:55. At 08:01:00.400 it is 5.4 s late, within the ten-second grace
    // shown in OverduePolicy.
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:40.000"));
    ASSERT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    playback().buttonClicked(Playback::kPause);
    // The remaining time when paused, compared after the wait.
    const qint64 countdown = display().remainingMs;

    // Just before the end second both rows remain, and nothing is logged yet.
    sim.runUntil(at("2016-02-10 08:00:59.900"));
    EXPECT_EQ(playingNames(), (QStringList{t("paused"), t("next")}));
    EXPECT_EQ(display().remainingMs, countdown) << "a paused countdown stands still";
    EXPECT_TRUE(sim.logRecords().isEmpty());

    sim.runUntil(at("2016-02-10 08:01:00.400"));
    // The stored status of the Once plan records the same ending as the log.
    EXPECT_EQ(sim.logRecords(), QStringList{t("paused:用户终止播放")});
    EXPECT_EQ(sim.storedStatus(onceId), kStatusStoppedByUser);
    EXPECT_EQ(playingNames(), QStringList{t("next")});
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/b.mp3"));
    // The new row plays; the pause did not carry over to it.
    EXPECT_FALSE(sim.player.paused);
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}

// When the head ends, each queued row that can no longer ring in its time is missed without a
// sound. The first row still within its grace starts in the same step, and one report lists all
// the missed rows with their causes.
TEST_F(PlaybackTest, ARowThatCanNoLongerRingInItsTimeIsMissedWithoutSoundingAndTheNextStarts)
{
    sim.player.defaultLengthMs = 10 * 60 * 1000;
    sim.addPlan(kPlanTypeDaily, t("long"), kPlayDateDaily, t("08:00:00"), t("08:05:00"), t("/m/a.mp3"));
    const QString onceId = sim.addPlan(kPlanTypeOnce, t("short"), kDay, t("08:01:00"), t("08:02:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("brief"), t("周三"), t("08:02:00"), t("08:05:00"), t("/m/c.mp3"));
    sim.addPlan(kPlanTypeDaily, t("later"), kPlayDateDaily, t("08:03:00"), t("08:30:00"), t("/m/d.mp3"));
    sim.addPlan(kPlanTypeDaily, t("next"), kPlayDateDaily, t("08:04:55"), t("08:30:00"), t("/m/e.mp3"));
    sim.model->loadAll();
    // By 08:04:56 all five are queued behind "long", which plays until 08:05.
    sim.runUntil(at("2016-02-10 08:04:56.000"));
    ASSERT_EQ(playingNames(), (QStringList{t("long"), t("short"), t("brief"), t("later"), t("next")}));

    // "long" ends at its end time; "short" and "brief" are past their end times, "later" minutes
    // past its begin: none sounds, late or for a moment. "next" is within its grace and starts
    // in the same step.
    sim.runUntil(at("2016-02-10 08:05:01.500"));
    // Step by step: "short" ended at 08:02 and "brief" at 08:05, so both ends have passed; "later"
    // is about two minutes past 08:03:00; "next" is about six seconds past 08:04:55, within the
    // ten seconds.
    EXPECT_EQ(sim.logRecords(), (QStringList{t("long:成功完成"), t("short:错过播放"), t("brief:错过播放"), t("later:错过播放")}));
    EXPECT_EQ(sim.storedStatus(onceId), kStatusMissed);
    // Only the head's file and the file of "next" were ever opened.
    EXPECT_EQ(sim.player.opened, (QStringList{t("/m/a.mp3"), t("/m/e.mp3")}));
    EXPECT_EQ(playingNames(), QStringList{t("next")});
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    // The plan-end label now shows the end of "next".
    EXPECT_EQ(display().planEnd, QTime(8, 30));
    EXPECT_EQ(sim.prompter.reports,
              QStringList{t("以下计划未能按时播放，已记为错过播放：\r"
                            "【一次性定时播放】short (2016-02-10 08:01:00)：结束时间已过\r"
                            "【每周定时播放】brief (周三 08:02:00)：结束时间已过\r"
                            "【每天定时播放】later (每天 08:03:00)：开始时间已过 10 秒以上")});
}

// stopForExit ends the playing row and logs the queued repeating rows as stopped by the operator.
// A queued Once plan stays Waiting in the store, so the next start can restore it.
TEST_F(PlaybackTest, StopForExitEndsThePlayingRowLogsQueuedRepeatingRowsAndKeepsQueuedOncePlans)
{
    const QString playingId = sim.addPlan(kPlanTypeOnce, t("assembly"), kDay, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:01"), t("08:30:00"), t("/m/b.mp3"));
    const QString waitingId = sim.addPlan(kPlanTypeOnce, t("notice"), kDay, t("08:00:02"), t("08:30:00"), t("/m/c.mp3"));
    // Monthly on the tenth, the day of kDay, so it too is queued by 08:00:04.
    sim.addPlan(kPlanTypeMonthly, t("pay"), t("每月 10 号"), t("08:00:03"), t("08:30:00"), t("/m/d.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:04.000"));
    ASSERT_EQ(playingNames(), (QStringList{t("assembly"), t("bell"), t("notice"), t("pay")}));

    // What the run without a screen does on SIGTERM and SIGINT.
    sim.model->stopForExit();
    // "notice" is absent: it is kept, not logged.
    EXPECT_EQ(sim.logRecords(), (QStringList{t("assembly:用户终止播放"), t("bell:用户终止播放"), t("pay:用户终止播放")}));
    EXPECT_EQ(sim.storedStatus(playingId), kStatusStoppedByUser);
    EXPECT_EQ(sim.storedStatus(waitingId), kStatusWaiting);
    // The player is left with nothing open.
    EXPECT_TRUE(sim.player.openFile.isEmpty());

    // The next start restores the queued Once plan and rings it; the ended one never again.
    sim.restart();
    sim.model->loadAll();
    // "notice", begun at 08:00:02, is only about two seconds late, so loadAll queues it again. The
    // once plan that was stopped is not restored.
    EXPECT_EQ(playingNames(), QStringList{t("notice")});
    sim.runFor(1000);
    EXPECT_EQ(sim.player.openFile, t("/m/c.mp3"));
    // Ringing the restored plan adds no record yet, so the three records from the stop are all.
    EXPECT_EQ(sim.logRecords().size(), 3);
}

// Table of bellgrace::lateness: a bell may ring on its own day up to ten seconds after its begin
// second, and before its end time; otherwise the result names the cause.
TEST(OverduePolicy, ABellRingsWithinItsGraceOnItsOwnDayOrNotAtAll)
{
    const struct {
        const char* type;
        const char* date; // the plan's play date text
        const char* begin;
        const char* end;
        const char* day; // the day the row was due on
        const char* now;
        // The cause is compared with MissedBells::latenessText of the result. An empty text means
        // the bell may still ring.
        const char* why; // empty: it may still ring
    } cases[] = {
        {"一次性定时播放", "2016-02-10", "23:57:55", "23:59:00", "2016-02-10", "2016-02-10 23:58:00.000", ""},
        // Ten seconds after its begin second, and no more.
        {"每日定时播放", "每天", "12:00:00", "12:30:00", "2016-02-10", "2016-02-10 12:00:10.999", ""},
        {"每日定时播放", "每天", "12:00:00", "12:30:00", "2016-02-10", "2016-02-10 12:00:11.000", "开始时间已过 10 秒以上"},
        {"一次性定时播放", "2016-02-10", "23:50:00", "23:55:00", "2016-02-10", "2016-02-10 23:58:00.000", "结束时间已过"},
        {"每日定时播放", "每天", "11:59:58", "11:59:59", "2016-02-10", "2016-02-10 12:00:04.000", "结束时间已过"},
        // The same lateness across midnight: judged on the row's own day, as at noon.
        {"每日定时播放", "每天", "23:59:58", "23:59:59", "2016-02-10", "2016-02-11 00:00:04.000", "播放日期已过"},
        {"一次性定时播放", "2016-02-10", "23:59:58", "23:59:59", "2016-02-10", "2016-02-11 00:00:04.000", "播放日期已过"},
        {"一次性定时播放", "2016-02-11", "23:50:00", "23:59:00", "2016-02-11", "2016-02-10 23:58:00.000", "播放日期未到"},
        {"一次性定时播放", "someday", "23:50:00", "23:59:00", "", "2016-02-10 23:58:00.000", "播放日期无法识别"},
    };
    // Rows 2 and 3 fix the edge: 12:00:10.999 is still in grace, while 12:00:11.000 is not. The
    // midnight rows are six seconds late, like the noon one, yet give the passed-date cause
    // because the day has changed.
    for (const auto& c : cases) {
        // Fields in stored column order: id, type, status, name, play date, begin, end, music,
        // then two kUnlimited values.
        const Plan plan = storedtexts::planFrom(
            {t("1"), t(c.type), kStatusWaiting, t("p"), t(c.date), t(c.begin), t(c.end), t("/m/a.mp3"), kUnlimited, kUnlimited});
        // An empty day text yields an invalid QDate, which is used in the row with the date that
        // cannot be read.
        const auto lateness = bellgrace::lateness(plan, QDate::fromString(t(c.day), Qt::ISODate), at(c.now));
        EXPECT_EQ(MissedBells::latenessText(lateness), t(c.why))
            << c.type << " " << c.begin << " at " << c.now;
    }
}

// stopThisPlan does nothing without a focused row. On a waiting row it logs and removes just that
// row while the music goes on. On the head it resets the player, and the next row starts at the
// next tick.
TEST_F(PlaybackTest, StopSelectedPlanPlayingOrWaiting)
{
    // Added first but due one second after "bell", so it is queued second: the list is ordered by
    // due time, not by the order plans were added.
    const QString onceId = sim.addPlan(kPlanTypeOnce, t("once"), kDay, t("08:00:01"), t("08:30:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("third"), kPlayDateDaily, t("08:00:02"), t("08:30:00"), t("/m/c.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:03.000"));
    ShownList& playing = sim.model->shownPlaying();
    ASSERT_EQ(playingNames(), (QStringList{t("bell"), t("once"), t("third")}));
    EXPECT_EQ(sim.storedStatus(onceId), kStatusWaiting);
    // A queued Once plan leaves the once list while it sits in the playing list.
    EXPECT_EQ(sim.model->onceList().rowCount(), 0);

    // No focused row: nothing happens.
    sim.model->stopThisPlan();
    EXPECT_EQ(playingNames().size(), 3);

    // A Waiting row: logged and removed, the music goes on.
    playing.choose(1);
    // Row 1 is the waiting Once plan. Its stored status changes too, so a restart will not restore
    // it.
    sim.model->stopThisPlan();
    EXPECT_EQ(playingNames(), (QStringList{t("bell"), t("third")}));
    EXPECT_EQ(sim.player.openFile, t("/m/a.mp3"));
    EXPECT_EQ(sim.storedStatus(onceId), kStatusStoppedByUser);

    // The Playing head: the player is reset and the next row starts at the next tick.
    playing.choose(0);
    // Stopping the head clears the display at once. The following row waits for the check tick
    // instead of starting inside stopThisPlan.
    sim.model->stopThisPlan();
    EXPECT_TRUE(sim.player.openFile.isEmpty());
    EXPECT_EQ(labels(), (QStringList{kZeroTime, kZeroTime, kZeroTime}));
    sim.runFor(333);
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/c.mp3"));
    EXPECT_EQ(sim.logRecords(), (QStringList{t("once:用户终止播放"), t("bell:用户终止播放")}));
}

// A file the player cannot open fails its row, stores that failure on the Once plan and reports
// the player's message. The next row starts at the following tick instead of in the same step.
TEST_F(PlaybackTest, UnplayableFileFailsItsRowAndTheNextStarts)
{
    // unplayable makes the player refuse to open the listed paths.
    sim.player.unplayable.insert(t("/m/missing.mp3"));
    const QString onceId = sim.addPlan(kPlanTypeOnce, t("gone"), kDay, t("08:00:00"), t("08:30:00"), t("/m/missing.mp3"));
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:00"), t("08:30:00"), t("/m/a.mp3"));
    sim.model->loadAll();

    sim.runUntil(at("2016-02-10 08:00:00.100"));
    EXPECT_EQ(sim.prompter.reports, QStringList{t("cannot open /m/missing.mp3")});
    EXPECT_EQ(sim.logRecords(), QStringList{t("gone:播放失败")});
    EXPECT_EQ(sim.storedStatus(onceId), kStatusPlayFailed);
    // "bell" is still Waiting right after the failure.
    EXPECT_EQ(playingStatuses(), QStringList{kStatusWaiting});
    sim.runFor(333);
    EXPECT_EQ(playingStatuses(), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/a.mp3"));
}

// testPlay with no chosen row calls nothing on the player. With a row chosen, it shows the file's
// length and a remaining time that does not count down, and it adds no row and no log record.
TEST_F(PlaybackTest, TestListenPlaysWithoutTouchingListOrLog)
{
    sim.player.lengthOf.insert(t("/m/a.mp3"), 225000);
    sim.addPlan(kPlanTypeWeekly, t("bell"), t("周一"), t("09:00:00"), t("09:30:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    ShownList& week = sim.model->shownPlans(PlanType::Weekly);
    sim.model->testPlay(PlanType::Weekly); // nothing chosen
    EXPECT_TRUE(sim.player.calls.isEmpty());

    week.choose(0);
    sim.model->testPlay(PlanType::Weekly);
    // 225000 ms is 3 minutes 45 seconds, so both the length and remaining labels read 00:03:45.
    EXPECT_EQ(labels(), (QStringList{kZeroTime, t("00:03:45"), t("00:03:45")}));
    sim.runFor(3000);
    EXPECT_EQ(display().remainingMs, 225000); // the end label reads 00:00:00: stands still
    EXPECT_TRUE(sim.logRecords().isEmpty());
    EXPECT_TRUE(playingNames().isEmpty());
}

// At start, each stored Once plan that was left Waiting or Playing is judged by the grace rule. A
// plan still to come returns to its list as Enabled, one within its grace is queued and rings, and
// the late ones are stored and logged as missed and named in one report.
TEST_F(PlaybackTest, QueuedOncePlansAreRestoredWithinTheirGraceMissedAfterItAndRequeuedBeforeIt)
{
    // The start is 2016-02-10 07:59:50.
    const QString ahead = sim.addPlan(kPlanTypeOnce, t("ahead"), kDay, t("09:00:00"), t("09:30:00"), t("/m/a.mp3"), kStatusWaiting);
    // Begun at 07:00:00, almost an hour before the 07:59:50 start, so it is well past its grace
    // though its end is still ahead.
    const QString early = sim.addPlan(kPlanTypeOnce, t("early"), kDay, t("07:00:00"), t("08:30:00"), t("/m/b.mp3"), kStatusPlaying);
    // A Completed plan is neither restored nor logged.
    sim.addPlan(kPlanTypeOnce, t("done"), kDay, t("06:00:00"), t("06:30:00"), t("/m/c.mp3"), kStatusCompleted);
    // A day earlier. In the log and the report it still comes after "early" and "over", because
    // its begin time, 08:00:00, is later than their 07:00:00.
    const QString yesterday = sim.addPlan(kPlanTypeOnce, t("yesterday"), t("2016-02-09"), t("08:00:00"), t("08:10:00"), t("/m/d.mp3"), kStatusWaiting);
    const QString over = sim.addPlan(kPlanTypeOnce, t("over"), kDay, t("07:00:00"), t("07:30:00"), t("/m/e.mp3"), kStatusPlaying);
    // Cut off by a power failure as it began: still within its grace, so it rings now.
    const QString cut = sim.addPlan(kPlanTypeOnce, t("cut"), kDay, t("07:59:45"), t("08:20:00"), t("/m/f.mp3"), kStatusPlaying);
    // "cut" begins at 07:59:45, five seconds before the start, within the ten-second grace.
    sim.model->loadAll();
    EXPECT_EQ(playingNames(), QStringList{t("cut")});
    EXPECT_EQ(playingStatuses(), QStringList{kStatusWaiting});

    // The late ones never ring: they are logged and stored as missed, and named in one report.
    for (const QString& id : {early, yesterday, over})
        EXPECT_EQ(sim.storedStatus(id), kStatusMissed);
    // Recorded in the order they were queued, by begin time.
    EXPECT_EQ(sim.logRecords(), (QStringList{t("early:错过播放"), t("over:错过播放"), t("yesterday:错过播放")}));
    // All the late ones are named in a single report, not one report each.
    ASSERT_EQ(sim.prompter.reports.size(), 1);
    EXPECT_EQ(sim.prompter.reports.first(),
              t("以下一次性计划未能按时播放，已记为错过播放：\r"
                "【一次性定时播放】early (2016-02-10 07:00:00)：开始时间已过 10 秒以上\r"
                "【一次性定时播放】over (2016-02-10 07:00:00)：结束时间已过\r"
                "【一次性定时播放】yesterday (2016-02-09 08:00:00)：播放日期已过"));

    // One whose moment is still to come goes back to its list and rings at its second.
    sim.runFor(1000);
    // One second of ticks makes "cut" sound.
    EXPECT_EQ(sim.player.openFile, t("/m/f.mp3"));
    // "ahead" is Enabled again in the store, not Waiting.
    EXPECT_EQ(sim.storedStatus(ahead), kStatusEnabled);
    sim.player.defaultLengthMs = 1000;
    // At its second the restored plan rings like any other.
    sim.runUntil(at("2016-02-10 09:00:00.500"));
    EXPECT_EQ(playingNames(), QStringList{t("ahead")});
    EXPECT_EQ(sim.player.openFile, t("/m/a.mp3"));
}

// A Once plan due while a plan of the same name is already in the playing list is turned away. It
// is stored as missed, logged and reported with the reason, so it never stays Waiting.
TEST_F(PlaybackTest, AOncePlanTurnedAwayIsReportedAndLoggedMissed)
{
    // A Once plan of the same name is still queued from before, and rings; its name is free
    // again in the editor.
    sim.player.defaultLengthMs = 10 * 60 * 1000;
    // Within its grace at the 07:59:50 start, so loadAll queues it, and its ten-minute music keeps
    // it playing past 08:00.
    sim.addPlan(kPlanTypeOnce, t("bell"), kDay, t("07:59:45"), t("09:30:00"), t("/m/a.mp3"), kStatusWaiting);
    const QString second = sim.addPlan(kPlanTypeOnce, t("bell"), kDay, t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:01.000"));

    EXPECT_EQ(playingNames(), QStringList{t("bell")});
    EXPECT_EQ(sim.storedStatus(second), kStatusMissed); // never stranded as Waiting
    EXPECT_EQ(sim.logRecords(), QStringList{t("bell:错过播放")});
    EXPECT_EQ(sim.prompter.reports,
              QStringList{t("【一次性定时播放】bell (2016-02-10 08:00:00) 未能播放：播放列表中已有同名计划。")});
}

// durationText gives whole hours, minutes and seconds, dropping the part second: 999 ms gives
// 00:00:00. Hours do not wrap at 24, so 100 hours gives 100:00:00. 3723000 ms is 1 h, 2 min and 3
// s.
TEST(Playback, MusicLengthText)
{
    EXPECT_EQ(datetext::durationText(225000), QStringLiteral("00:03:45"));
    EXPECT_EQ(datetext::durationText(3723000), QStringLiteral("01:02:03"));
    EXPECT_EQ(datetext::durationText(999), QStringLiteral("00:00:00"));
    EXPECT_EQ(datetext::durationText(100 * 3600000LL), QStringLiteral("100:00:00"));
}

// msToNextCheck aims each check just after a whole second, kCheckPhaseMs past it. From 1 ms before
// the second the wait is 1 plus the phase; from 700 ms into it, 300 plus the phase. After a tick
// just past the second, the next one follows in 333 ms.
TEST(CheckTimer, IsPreciseAndItsFirstTickOfASecondStandsJustAfterTheSecondBegins)
{
    constexpr qint64 kSecond = 1455091200000; // a whole second
    EXPECT_EQ(MainModel::msToNextCheck(kSecond - 1), 1 + MainModel::kCheckPhaseMs);
    EXPECT_EQ(MainModel::msToNextCheck(kSecond + 700), 300 + MainModel::kCheckPhaseMs);
    // A phase of at most 2 ms keeps each tick close to the start of its second.
    EXPECT_LE(MainModel::kCheckPhaseMs, 2);

    // The simulation starts 700 ms into the second, so the first interval must be 300 plus the
    // phase.
    Simulation sim{QDateTime::fromMSecsSinceEpoch(kSecond + 700)};
    // A const reference to the model's check timer, so its interval can be read after each tick.
    const QTimer& timer = sim.model->timer(MainModel::Timer::PlanCheck);
    sim.model->startTimers();
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer.interval(), 300 + MainModel::kCheckPhaseMs);
    // Each tick places the next one; the timer stays precise.
    sim.clock.set(QDateTime::fromMSecsSinceEpoch(kSecond + 1000 + MainModel::kCheckPhaseMs));
    // The test calls checkPlans directly, as the timer would, with the clock set just after the
    // next second.
    sim.model->checkPlans();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    // From just past a second the next tick is 333 ms away, matching the runFor(333) steps that
    // the tests above treat as one tick.
    EXPECT_EQ(timer.interval(), 333);
}

// Bells the program could not ring in their time are logged as missed, with the cause, and
// told; the rest ring as ever.
struct MissedBellsTest : PlaybackTest {
    // Four bells one minute apart, each playing for one second. The run stops at 07:59:58, so the
    // model has already ticked just before the first bell is due.
    void SetUp() override
    {
        // One second of music, so each bell that rings is logged completed long before the next is
        // due.
        sim.player.defaultLengthMs = 1000;
        sim.addPlan(kPlanTypeDaily, t("早"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
        onceId = sim.addPlan(kPlanTypeOnce, t("会"), kDay, t("08:01:00"), t("08:10:00"), t("/m/b.mp3"));
        sim.addPlan(kPlanTypeDaily, t("课"), kPlayDateDaily, t("08:02:00"), t("08:10:00"), t("/m/c.mp3"));
        sim.addPlan(kPlanTypeDaily, t("晚"), kPlayDateDaily, t("08:03:00"), t("08:10:00"), t("/m/d.mp3"));
        sim.model->loadAll();
        sim.runUntil(at("2016-02-10 07:59:58.000"));
    }
    // Expected report naming the first three bells with one cause. "晚", due at 08:03:00, is left
    // out because at 08:03:02 it is two seconds late and still rings.
    QString missedReport(const char* cause)
    {
        return t("以下铃声未能按时播放，已记为错过播放：\r"
                 "【每天定时播放】早 (2016-02-10 08:00:00)：%1\r"
                 "【一次性定时播放】会 (2016-02-10 08:01:00)：%1\r"
                 "【每天定时播放】课 (2016-02-10 08:02:00)：%1")
            .arg(t(cause));
    }
    // Id of the Once plan "会", used to read its stored status.
    QString onceId;
};

TEST_F(MissedBellsTest, AsleepTheBellsOfThePauseAreMissedThoseOfItsLastSecondsStillRing)
{
    // Nothing runs for three minutes (the lid closed, the process stopped); time goes on.
    sim.clock.advanceMs(3 * 60 * 1000 + 4000); // 08:03:02
    // advanceMs moved the clock from 07:59:58 to 08:03:02 with no tick in between. This single
    // second of ticks must then sort the skipped bells, logging them missed with the sleep cause.
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), (QStringList{t("早:错过播放"), t("会:错过播放"), t("课:错过播放")}));
    EXPECT_EQ(sim.storedStatus(onceId), kStatusMissed);
    EXPECT_EQ(sim.prompter.reports, QStringList{missedReport("电脑休眠")});
    // Within the grace of the catch-up: rings, a little late, never skipped.
    EXPECT_EQ(sim.player.opened, QStringList{t("/m/d.mp3")});
}

TEST_F(MissedBellsTest, AClockSetForwardMissesWhatItJumpedOverAndOneSetBackRingsNothingTwice)
{
    // A jump by set, rather than by advanceMs, gives the clock-adjustment cause in the report.
    sim.clock.set(at("2016-02-10 08:03:02.000"));
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), (QStringList{t("早:错过播放"), t("会:错过播放"), t("课:错过播放")}));
    EXPECT_EQ(sim.prompter.reports, QStringList{missedReport("时钟调整")});
    EXPECT_EQ(sim.player.opened, QStringList{t("/m/d.mp3")});

    // Setting the clock back to 07:59:58 and running to 08:03:30 passes all four due seconds
    // again. The log stays at four records and no file is opened twice.
    sim.clock.set(at("2016-02-10 07:59:58.000"));
    sim.runUntil(at("2016-02-10 08:03:30.000"));
    EXPECT_EQ(sim.logRecords().size(), 4);
    EXPECT_EQ(sim.player.opened, QStringList{t("/m/d.mp3")});
}

TEST_F(MissedBellsTest, OffTheNextStartLogsWhatCameDueMeanwhileAndNothingThatRang)
{
    // The first bell rings; then the power goes, with no stop at all.
    sim.runUntil(at("2016-02-10 08:00:30.000"));
    // "早" sounded and was logged completed before the power went.
    ASSERT_EQ(sim.logRecords(), QStringList{t("早:成功完成")});
    sim.restart();
    // From 08:00:30, 152 seconds later is 08:03:02.
    sim.clock.advanceMs(2 * 60 * 1000 + 32000); // 08:03:02
    sim.model->loadAll();
    sim.runFor(1000);
    // "早" rang before the cut and is not logged again. "会" and "课" came due while the program was
    // off. "晚" is two seconds late and rings, so it is not in the report.
    EXPECT_EQ(sim.logRecords(), (QStringList{t("早:成功完成"), t("会:错过播放"), t("课:错过播放")}));
    EXPECT_EQ(sim.storedStatus(onceId), kStatusMissed);
    EXPECT_EQ(sim.prompter.reports,
              QStringList{t("以下铃声未能按时播放，已记为错过播放：\r"
                            "【一次性定时播放】会 (2016-02-10 08:01:00)：程序未运行\r"
                            "【每天定时播放】课 (2016-02-10 08:02:00)：程序未运行")});

    // A clean stop and a start on the next day: a day's bells, each once.
    sim.runUntil(at("2016-02-10 08:04:00.000"));
    // By 08:04:00 "晚" has been logged too, making four records, and then the program stops
    // cleanly.
    sim.model->stopForExit();
    sim.restart();
    sim.prompter.reports.clear();
    // The next day at 07:00 nothing is due yet. After the clean stop, the earlier day's bells are
    // neither reported nor logged again.
    sim.clock.set(at("2016-02-11 07:00:00.000"));
    sim.model->loadAll();
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords().size(), 4);
    EXPECT_TRUE(sim.prompter.reports.isEmpty());
}
