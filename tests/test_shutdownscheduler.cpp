/*
 * Checks a scheduler that is fed the time through tick(now) and fires three shutdown and three
 * restart slots, each an on flag plus a time text. On a due slot it issues the power command
 * first, then asks the prompter, and issues "abort" only when the answer is No. The fixture's
 * onConfirm writes "ask shutdown" or "ask restart" into the power fake's command list, so one list
 * shows the order of commands and questions. run() imitates the main window's timer by ticking a
 * manual clock in fixed steps, and the scheduler remembers which firings it has already made.
 */
#include "settings/shutdownscheduler.h"

#include "core/clock.h"
#include "settings/inifile.h"
#include "support/fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two question texts; onConfirm tells them apart by comparing against these.
const QString kShutdownQuestion = QStringLiteral(
    "您设置了【定时关机】功能\r\r电脑将在【一分钟内关闭】\r\r如须取消这次关机操作，请选择【否】 ");
const QString kRestartQuestion = QStringLiteral(
    "您设置了【定时重启】功能\r\r电脑将在【一分钟内重启】\r\r如须取消这次重启操作，请选择【否】 ");

const QDate kDay(2024, 3, 4);

// Builds a QStringList from UTF-8 literals to spell expected command logs briefly.
QStringList names(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Builds a local time, on kDay unless another day is given; the clock-change test relies on these
// being local times.
QDateTime at(int h, int m, int s, int ms = 0, QDate day = kDay)
{
    return QDateTime(day, QTime(h, m, s, ms));
}

using Slot = ShutdownScheduler::Slot;
using Settings = ShutdownScheduler::Settings;

class ShutdownSchedulerTest : public ::testing::Test {
protected:
    // onConfirm runs at every question, and the last question asked decides which label is logged.
    ShutdownSchedulerTest()
    {
        // Questions show up in the command log, so order is checked in one list.
        m_prompter.onConfirm = [this] {
            m_power.commands << (m_prompter.questions.last() == kShutdownQuestion
                                     ? QStringLiteral("ask shutdown")
                                     : QStringLiteral("ask restart"));
        };
    }

    // Shorter brace lists fill the remaining slots with default Slots, so set({slot}) makes only
    // the first shutdown slot that slot.
    void set(std::array<Slot, 3> shutdowns, std::array<Slot, 3> restarts = {})
    {
        m_scheduler.setSettings(Settings{shutdowns, restarts});
    }
    // Ticks as the main window's timer does, from `from` up to `to`, every `stepMs`.
    void run(const QDateTime& from, const QDateTime& to, int stepMs = 1000)
    {
        m_clock.set(from);
        while (m_clock.now() <= to) {
            m_scheduler.tick(m_clock.now());
            m_clock.advanceMs(stepMs);
        }
    }

    ManualClock m_clock;
    FakePowerCommands m_power;
    FakePrompter m_prompter;
    ShutdownScheduler m_scheduler{m_power, m_prompter};
};

// Before anything is loaded the settings equal Settings{}, and nothing fires across midnight.
// Loading from a file that does not exist gives all six slots off at 00:00:00, and still nothing
// fires.
TEST_F(ShutdownSchedulerTest, NothingFiresBeforeLoadingOrWithoutASettingsFile)
{
    EXPECT_EQ(m_scheduler.settings(), Settings{});
    run(at(23, 59, 50, 500, kDay.addDays(-1)), at(0, 0, 10, 500));

    QTemporaryDir dir;
    m_scheduler.loadShutdownSettings(IniFile(dir.filePath(QStringLiteral("Config.ini"))));
    const Slot offAtMidnight{false, QStringLiteral("00:00:00")};
    EXPECT_EQ(m_scheduler.settings(), (Settings{{offAtMidnight, offAtMidnight, offAtMidnight},
                                                {offAtMidnight, offAtMidnight, offAtMidnight}}));
    // Loaded defaults are midnight, switched off.
    run(at(23, 59, 50, 500), at(0, 0, 10, 500, kDay.addDays(1)));
    EXPECT_TRUE(m_power.commands.isEmpty());
}

// Flags follow the dialog's rules: "-1" and "1" are on, "true" is off. A missing time becomes
// 00:00:00, while present times such as "9:00" or "junk" are kept as raw text and not checked at
// load.
TEST_F(ShutdownSchedulerTest, LoadReadsTheTwelveKeysWithTheirDefaults)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Config.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Database]\r\nKey=abc\r\n[Main]\r\nShutdown1=-1\r\nShutTime1=09:00:00\r\n"
               "Shutdown2=1\r\nShutdown3=true\r\nShutTime3=9:00\r\nRestart2=-1\r\n"
               "RestTime2=17:30:05\r\nRestTime3=junk\r\n");
    file.close();
    m_scheduler.loadShutdownSettings(IniFile(file.fileName()));
    const QString midnight = QStringLiteral("00:00:00");
    EXPECT_EQ(m_scheduler.settings(),
              (Settings{{Slot{true, QStringLiteral("09:00:00")}, Slot{true, midnight},
                         Slot{false, QStringLiteral("9:00")}},
                        {Slot{false, midnight}, Slot{true, QStringLiteral("17:30:05")},
                         Slot{false, QStringLiteral("junk")}}}));
}

struct AnswerCase {
    const char* name;
    bool restart;
    // Answers queued for the prompter, one taken per question.
    std::deque<bool> answers;
    QStringList commands;
};

TEST_F(ShutdownSchedulerTest, CommandFirstThenQuestionAndOnlyYesKeepsIt)
{
    // For each kind, the command comes before its question, and only a No adds "abort".
    const AnswerCase cases[] = {
        {"shutdown, No", false, {false}, names({"shutdown", "ask shutdown", "abort"})},
        {"shutdown, Yes", false, {true}, names({"shutdown", "ask shutdown"})},
        {"restart, No", true, {false}, names({"restart", "ask restart", "abort"})},
        {"restart, Yes", true, {true}, names({"restart", "ask restart"})},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_power.commands.clear();
        const Slot slot{true, QStringLiteral("09:00:00")};
        c.restart ? set({}, {slot}) : set({slot});
        m_prompter.answers = c.answers;
        // A day apart, so each case is a fresh firing.
        const QDate day = kDay.addDays(&c - cases);
        run(at(8, 59, 58, 400, day), at(9, 0, 3, 400, day));
        EXPECT_EQ(m_power.commands, c.commands);
    }
}

// When both fall due in the same second, the shutdown is asked first. Yes keeps it, and the
// restart that follows is answered No and aborted.
TEST_F(ShutdownSchedulerTest, ShutdownAndRestartInTheSameSecondAskInThatOrder)
{
    set({Slot{true, QStringLiteral("12:00:00")}}, {Slot{true, QStringLiteral("12:00:00")}});
    m_prompter.answers = {true, false};
    run(at(11, 59, 59, 500), at(12, 0, 1, 500));
    EXPECT_EQ(m_prompter.questions, (QStringList{kShutdownQuestion, kRestartQuestion}));
    EXPECT_EQ(m_power.commands,
              names({"shutdown", "ask shutdown", "restart", "ask restart", "abort"}));
}

// The first slot is off, and several on slots share 09:00:00; each kind still gives just one
// command. No answers are queued, and both questions end in "abort", so each gets No here.
TEST_F(ShutdownSchedulerTest, TheFirstSwitchedOnMatchGivesOneCommand)
{
    const Slot nine{true, QStringLiteral("09:00:00")};
    const Slot nineOff{false, QStringLiteral("09:00:00")};
    set({nineOff, nine, nine}, {nine, nine, nine});
    run(at(8, 59, 59, 100), at(9, 0, 2, 100), 250);
    EXPECT_EQ(m_power.commands,
              names({"shutdown", "ask shutdown", "abort", "restart", "ask restart", "abort"}));
}

// Only exact HH:mm:ss texts of a real time fire. Off, no leading zero, no seconds, 24:00:00, a
// leading space and empty all stay silent, checked around 09:00 and around midnight.
TEST_F(ShutdownSchedulerTest, TimesSwitchedOffOrNotInTheExactFormNeverFire)
{
    set({Slot{false, QStringLiteral("09:00:00")}, Slot{true, QStringLiteral("9:00:00")},
         Slot{true, QStringLiteral("09:00")}},
        {Slot{true, QStringLiteral("24:00:00")}, Slot{true, QStringLiteral(" 09:00:00")},
         Slot{true, QString()}});
    run(at(8, 59, 50, 250), at(9, 0, 10, 250));
    run(at(23, 59, 50, 250), at(0, 0, 10, 250, kDay.addDays(1)));
    EXPECT_TRUE(m_power.commands.isEmpty());
}

// With ticks every 333 ms, several ticks fall in the due second at midnight, yet it fires once.
TEST_F(ShutdownSchedulerTest, FiresOnceEvenWithSeveralTicksInItsSecond)
{
    set({Slot{true, QStringLiteral("00:00:00")}});
    run(at(23, 59, 58, 0, kDay.addDays(-1)), at(0, 0, 2, 0), 333);
    EXPECT_EQ(m_power.commands, names({"shutdown", "ask shutdown", "abort"}));
}

struct GapCase {
    const char* name;
    QDateTime before, after;
    bool fires;
};

// The due time is 09:00:00; one tick before it and the next one after a gap.
TEST_F(ShutdownSchedulerTest, ASkippedSecondIsCaughtUpButALongGapIsNotReplayed)
{
    // After a gap, the seconds after the previous tick's second are checked as far as nine seconds
    // before the new tick. A tick at 09:00:09.999 still reaches 09:00:00; one at 09:00:10 does
    // not. A slot due in the previous tick's own second fired on that tick and is not fired again.
    const GapCase cases[] = {
        {"tick skips the second", at(8, 59, 59, 900), at(9, 0, 1, 100), true},
        {"due second nine seconds back", at(8, 59, 55), at(9, 0, 9, 999), true},
        {"due second ten seconds back", at(8, 59, 55), at(9, 0, 10), false},
        {"twenty second gap", at(8, 59, 50), at(9, 0, 10), false},
        {"due at the previous tick's own second", at(9, 0, 0, 0), at(9, 0, 1), true},
        {"gap ends before the due second", at(8, 59, 40), at(8, 59, 59, 999), false},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_power.commands.clear();
        // A fresh scheduler per case, so no earlier firing is remembered.
        ShutdownScheduler scheduler(m_power, m_prompter);
        scheduler.setSettings(Settings{{Slot{true, QStringLiteral("09:00:00")}}, {}});
        scheduler.tick(c.before);
        scheduler.tick(c.after);
        EXPECT_EQ(m_power.commands.count(QStringLiteral("shutdown")), c.fires ? 1 : 0);
    }
}

// A first tick at 09:00:01.200 does not look back to 09:00:00, so only the restart due at 09:00:01
// fires.
TEST_F(ShutdownSchedulerTest, TheFirstTickCoversOnlyItsOwnSecond)
{
    set({Slot{true, QStringLiteral("09:00:00")}}, {Slot{true, QStringLiteral("09:00:01")}});
    m_scheduler.tick(at(9, 0, 1, 200));
    EXPECT_EQ(m_power.commands, names({"restart", "ask restart", "abort"}));
}

// Running the same second of the same day again, after the clock is set back, does not refire; the
// same time on the next day does.
TEST_F(ShutdownSchedulerTest, FiresAgainTheNextDayButNotWhenTheClockIsSetBack)
{
    set({}, {Slot{true, QStringLiteral("09:00:00")}});
    run(at(8, 59, 59, 500), at(9, 0, 5, 500));
    // Someone sets the clock back over the same second of the same day.
    run(at(8, 59, 50, 500), at(9, 0, 5, 500));
    EXPECT_EQ(m_power.commands.count(QStringLiteral("restart")), 1);
    run(at(8, 59, 59, 500, kDay.addDays(1)), at(9, 0, 5, 500, kDay.addDays(1)));
    EXPECT_EQ(m_power.commands.count(QStringLiteral("restart")), 2);
}

// Settings replaced between ticks are used from the very next tick.
TEST_F(ShutdownSchedulerTest, NewSettingsTakeEffectAtOnce)
{
    run(at(8, 59, 50, 100), at(8, 59, 58, 100));
    // Saved from the dialog at 08:59:58 with 09:00:00.
    set({Slot{true, QStringLiteral("09:00:00")}});
    run(at(8, 59, 59, 100), at(9, 0, 3, 100));
    EXPECT_EQ(m_power.commands, names({"shutdown", "ask shutdown", "abort"}));
}

// While the first question is open, the nested ticks do not refire the shutdown at 09:00:00.700.
// The restart fires once, even though two nested ticks fall in 09:00:02, and the final tick at
// 09:00:03.300 adds nothing.
TEST_F(ShutdownSchedulerTest, ATickWhileTheQuestionIsOpenFiresOnlyOtherDueTimes)
{
    set({Slot{true, QStringLiteral("09:00:00")}}, {Slot{true, QStringLiteral("09:00:02")}});
    int depth = 0;
    m_prompter.onConfirm = [&] {
        m_power.commands << QStringLiteral("ask ") + QString::number(++depth);
        if (depth == 1) {
            // The question's event loop keeps the timer running.
            m_scheduler.tick(at(9, 0, 0, 700));
            m_scheduler.tick(at(9, 0, 1, 700));
            m_scheduler.tick(at(9, 0, 2, 700));
            m_scheduler.tick(at(9, 0, 2, 900));
        }
    };
    m_prompter.answers = {false, true};
    m_scheduler.tick(at(9, 0, 0, 300));
    m_scheduler.tick(at(9, 0, 3, 300));
    EXPECT_EQ(m_power.commands, names({"shutdown", "ask 1", "restart", "ask 2", "abort"}));
    EXPECT_EQ(m_prompter.questions, (QStringList{kShutdownQuestion, kRestartQuestion}));
}

} // namespace

TEST_F(ShutdownSchedulerTest, ARepeatedHourFiresOnceAndASkippedHourIsNotReplayed)
{
    // Runs under TZ=Europe/Berlin: clocks go back at 03:00 on 2016-10-30 and forward at 02:00
    // on 2016-03-27.
    const QDate back(2016, 10, 30);
    // Two clock hours apart reading as three hours of elapsed time shows the extra hour when
    // clocks go back. Without it the test stops here.
    ASSERT_EQ(at(1, 59, 0, 0, back).secsTo(at(3, 59, 0, 0, back)), 3 * 3600) << "needs TZ=Europe/Berlin";
    set({}, {Slot{true, QStringLiteral("02:30:00")}});
    // The restart at 02:30:00 lies inside the hour that is passed twice, yet it fires once.
    run(at(1, 59, 0, 0, back), at(3, 59, 0, 0, back));
    EXPECT_EQ(m_power.commands.count(QStringLiteral("restart")), 1);

    const QDate forward(2016, 3, 27);
    // On the day clocks go forward, 02:30 never shows on the clock, so the count stays at one.
    run(at(1, 59, 0, 0, forward), at(3, 59, 0, 0, forward));
    EXPECT_EQ(m_power.commands.count(QStringLiteral("restart")), 1);
}
