// Music that stops sounding on its own while a plan plays (the sound server died or hung).
#include "lists/listlayouts.h"
#include "schedule/playback.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/testtexts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vocab;

namespace {



const QString kBreakdown = t("声音服务器中断, 播放停止: /m/a.mp3 (Connection terminated)");

struct PlaybackFailureTest : ::testing::Test {
    Simulation sim{at("2016-02-10 07:59:50.000")};
    Playback& playback() { return sim.model->playback(); }
    QStringList playing(int column) { return sim.column(sim.model->playingList(), column); }
};

TEST_F(PlaybackFailureTest, TheRowEndsFailedWithAReportAndTheNextPlanPlays)
{
    sim.player.defaultLengthMs = 5 * 60 * 1000;
    const QString onceId = sim.addPlan(kPlanTypeOnce, t("assembly"), t("2016-02-10"), t("08:00:00"),
                                       t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("08:00:25"), t("08:30:00"),
                t("/m/b.mp3"));
    sim.model->loadAll();

    sim.runUntil(at("2016-02-10 08:00:30.000"));
    ASSERT_EQ(playing(plancol::kStatus), (QStringList{kStatusPlaying, kStatusWaiting}));

    sim.player.breakdown = kBreakdown;
    sim.runFor(1000);
    EXPECT_EQ(sim.prompter.reports, QStringList{kBreakdown});
    EXPECT_EQ(sim.logRecords(), QStringList{t("assembly:播放失败")});
    EXPECT_EQ(sim.storedStatus(onceId), kStatusPlayFailed);
    EXPECT_EQ(playing(plancol::kPlanName), QStringList{t("bell")});

    sim.runFor(333);
    EXPECT_EQ(playing(plancol::kStatus), QStringList{kStatusPlaying});
    EXPECT_EQ(sim.player.openFile, t("/m/b.mp3"));
    EXPECT_EQ(playback().display().planEnd, QTime(8, 30));
    sim.runFor(5000);
    EXPECT_EQ(sim.prompter.reports.size(), 1) << "the next plan plays on, unreported";
    EXPECT_EQ(sim.logRecords().size(), 1);
}

TEST_F(PlaybackFailureTest, ATestListenThatStopsIsReportedAndTouchesNoList)
{
    sim.addPlan(kPlanTypeDaily, t("bell"), kPlayDateDaily, t("09:00:00"), t("09:30:00"),
                t("/m/a.mp3"));
    sim.model->loadAll();
    sim.model->shownPlans(PlanType::Daily).choose(0);
    sim.model->testPlay(PlanType::Daily);
    sim.runFor(2000);
    ASSERT_TRUE(sim.player.playing);

    sim.player.breakdown = kBreakdown;
    sim.runFor(1000);
    EXPECT_EQ(sim.prompter.reports, QStringList{kBreakdown});
    EXPECT_TRUE(sim.player.openFile.isEmpty());
    EXPECT_FALSE(sim.model->timer(MainModel::Timer::MusicCountdown).isActive());
    EXPECT_TRUE(sim.logRecords().isEmpty());
    EXPECT_EQ(sim.model->dayList().rowCount(), 1);
}

} // namespace

// A short bell whose server stops answering: the countdown reaches zero before the player's
// stall watchdog speaks. The row waits for the player's word: a stall fails it, music that
// sounded out completes it, and word that never comes leaves it to the countdown after all.
TEST_F(PlaybackFailureTest, AShortBellIsJudgedByWhetherItSoundedNotByItsCountdown)
{
    sim.player.tellsEnd = true;
    sim.player.defaultLengthMs = 1000;
    sim.addPlan(kPlanTypeDaily, t("stalled"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeDaily, t("sounded"), kPlayDateDaily, t("08:00:10"), t("08:10:00"), t("/m/b.mp3"));
    sim.addPlan(kPlanTypeDaily, t("silent"), kPlayDateDaily, t("08:00:20"), t("08:10:00"), t("/m/c.mp3"));
    sim.model->loadAll();

    sim.runUntil(at("2016-02-10 08:00:02.500"));
    EXPECT_EQ(playing(plancol::kPlanName), QStringList{t("stalled")}) << "the countdown's zero decides nothing";
    sim.player.breakDown(kBreakdown);
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), QStringList{t("stalled:播放失败")});

    sim.runUntil(at("2016-02-10 08:00:12.500"));
    EXPECT_EQ(playing(plancol::kPlanName), QStringList{t("sounded")});
    sim.player.drain();
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), (QStringList{t("stalled:播放失败"), t("sounded:成功完成")}));

    sim.runUntil(at("2016-02-10 08:00:26.000"));
    EXPECT_EQ(sim.logRecords(), (QStringList{t("stalled:播放失败"), t("sounded:成功完成"), t("silent:成功完成")}));
}

// The sound server goes away while a bell is paused: the row fails then, rather than waiting
// for its end time to be logged as stopped by the operator.
TEST_F(PlaybackFailureTest, AFailureWhilePausedEndsTheRowFailed)
{
    sim.player.defaultLengthMs = 5 * 60 * 1000;
    sim.addPlan(kPlanTypeDaily, t("assembly"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/a.mp3"));
    sim.model->loadAll();
    sim.runUntil(at("2016-02-10 08:00:05.000"));
    playback().buttonClicked(Playback::kPause);
    ASSERT_TRUE(sim.player.paused);
    sim.player.breakDown(kBreakdown);
    QCoreApplication::sendPostedEvents(); // the player's news
    sim.runFor(1000);
    EXPECT_EQ(sim.logRecords(), QStringList{t("assembly:播放失败")});
    EXPECT_EQ(sim.prompter.reports, QStringList{kBreakdown});
    EXPECT_TRUE(playing(plancol::kPlanName).isEmpty());
}
