#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/standinfile.h"
#include "support/simulation.h"
#include "support/sourcetexts.h"
#include "support/storeholder.h"
#include "support/testtexts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>

using namespace vocab;

namespace {


int countOf(const QStringList& texts, const QString& prefix)
{
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const QString& text) { return text.startsWith(prefix); }));
}

// The first line of the "records are waiting" report.
QString waitingLine() { return RecordWriter::recordsWaiting().section(QLatin1Char('\r'), 0, 0); }

} // namespace

// Another program holds the database while a Once plan comes due and two plans end.
class BusyStoreTest : public ::testing::TestWithParam<bool> {};

TEST_P(BusyStoreTest, RecordsWrittenWhileTheStoreIsHeldLandInOrderOnceItIsFree)
{
    const bool exclusive = GetParam();
    Simulation sim(at("2016-02-10 07:59:50.000"));
    sim.player.lengthOf.insert(t("/m/short.mp3"), 1000);
    sim.addPlan(kPlanTypeDaily, t("daily"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    const QString once = sim.addPlan(kPlanTypeOnce, t("once"), t("2016-02-10"), t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    sim.model->loadAll();

    StoreHolder other(sim.data.databasePath(), TempData::kKey);
    ASSERT_TRUE(exclusive ? other.holdExclusive() : other.holdRead());
    sim.runUntil(at("2016-02-10 08:00:08.000"));
    // Both bells rang and left the list; their records wait.
    EXPECT_EQ(sim.model->playingList().rowCount(), 0);
    EXPECT_EQ(sim.player.calls.count(QStringLiteral("open")), 2);
    EXPECT_GT(sim.model->recordWriter().waitingCount(), 0);
    EXPECT_EQ(countOf(sim.prompter.reports, waitingLine()), 1);

    other.release();
    sim.runUntil(at("2016-02-10 08:00:10.000"));
    EXPECT_EQ(sim.model->recordWriter().waitingCount(), 0);
    EXPECT_EQ(sim.logRecords(), (QStringList{t("once:成功完成"), t("daily:成功完成")}));
    // Waiting landed first, then the end: the plan does not ring again at the next start.
    EXPECT_EQ(sim.storedStatus(once), kStatusCompleted);
    EXPECT_EQ(countOf(sim.prompter.reports, waitingLine()), 1) << sim.prompter.reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sim.prompter.reports.count(RecordWriter::recordsLanded()), 1);
    EXPECT_EQ(sim.model->logList().rowCount(), 2);
    EXPECT_EQ(sim.prompter.reports.size(), 2) << sim.prompter.reports.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WriteOrReadHeld, BusyStoreTest, ::testing::Values(true, false));

TEST(BusyStore, ListsThatFailToLoadAtTheStartAreRetriedAndNoBellOfTheWaitIsLost)
{
    Simulation sim(at("2016-02-10 07:59:50.000"));
    sim.addPlan(kPlanTypeDaily, t("during"), kPlayDateDaily, t("07:59:55"), t("08:10:00"), t("/m/a.mp3"));
    sim.addPlan(kPlanTypeWeekly, t("after"), t("周三"), t("08:00:00"), t("08:10:00"), t("/m/b.mp3"));
    StoreHolder other(sim.data.databasePath(), TempData::kKey);
    ASSERT_TRUE(other.holdExclusive());

    sim.model->loadAll();
    EXPECT_EQ(sim.prompter.reports.size(), 1); // one report, not one a list
    EXPECT_FALSE(sim.model->listsReady());
    sim.runUntil(at("2016-02-10 07:59:57.000"));
    EXPECT_EQ(sim.model->playingList().rowCount(), 0);
    EXPECT_EQ(sim.prompter.reports.size(), 1);

    other.release();
    sim.runUntil(at("2016-02-10 08:00:00.500"));
    EXPECT_TRUE(sim.model->listsReady());
    EXPECT_EQ(sim.model->dayList().rowCount(), 1);
    EXPECT_EQ(sim.column(sim.model->playingList(), 4), (QStringList{t("during"), t("after")}));
}

TEST(RecordWriter, ARecordTheStoreRefusesForGoodIsReportedAndDoesNotHoldUpTheRest)
{
    TempData data;
    QStringList reports;
    RecordWriter writer(data.db(), [&](const QString& text) { reports << text; });
    int landed = 0;
    writer.write({QStringLiteral("insert into tb_Nothing values (1)")}, [&] { ++landed; });
    writer.write({statements::insertHoliday(t("a"), t("2016-01-01"), t("2016-01-02"))}, [&] { ++landed; });
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(writer.waitingCount(), 0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("no such table: tb_Nothing")));
    EXPECT_EQ(data.db().query(statements::selectHolidays()).rowCount(), 1);
}

TEST(BusyStore, ClosingWithRecordsStillWaitingAsksBeforeTheyAreLost)
{
    Simulation sim(at("2016-02-10 07:59:50.000"));
    sim.player.lengthOf.insert(t("/m/short.mp3"), 1000);
    sim.addPlan(kPlanTypeDaily, t("daily"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    sim.model->loadAll();
    StoreHolder other(sim.data.databasePath(), TempData::kKey);
    ASSERT_TRUE(other.holdExclusive());
    sim.runUntil(at("2016-02-10 08:00:04.000"));
    ASSERT_EQ(sim.model->recordWriter().waitingCount(), 1);

    sim.prompter.answers = {true, false}; // close: yes; lose the record: no
    EXPECT_FALSE(sim.model->confirmClose());
    ASSERT_EQ(sim.prompter.questions.size(), 2);
    EXPECT_TRUE(sim.prompter.questions.last().startsWith(t("有 1 条运行记录尚未写入数据库")));

    other.release();
    sim.prompter.answers = {true};
    EXPECT_TRUE(sim.model->confirmClose()); // the last try lands it: no second question
    EXPECT_EQ(sim.prompter.questions.size(), 3);
    EXPECT_EQ(sim.logRecords(), QStringList{t("daily:成功完成")});
}

namespace {

// What stands in place of the settings file while it cannot be read, and what the report says.
struct UnreadableSettings {
    const char* name;
    const char* says;
};

void PrintTo(const UnreadableSettings& settings, std::ostream* os) { *os << settings.name; }

// Replaces a file by a copy of itself, as a backup tool would: the store sees another file and
// opens it afresh, reading its key again.
bool replaceByACopy(const QString& path)
{
    const QString copy = path + QStringLiteral(".copy");
    return QFile::copy(path, copy) && std::rename(QFile::encodeName(copy).constData(),
                                                  QFile::encodeName(path).constData()) == 0;
}

} // namespace

// The Data folder cannot be read for a while (its permissions taken away, the settings file
// being replaced) while a Once plan and a daily plan ring: the store cannot be keyed, so their
// records wait, the report names the settings file and why, and all of them land, the Once plan's
// end included, once the file is back.
class UnreadableKeyTest : public ::testing::TestWithParam<UnreadableSettings> {};

TEST_P(UnreadableKeyTest, RecordsWaitForTheKeyAndLandOnceItCanBeReadAgain)
{
    const SourceTexts english; // the store's own words for the cause, in the source's English
    Simulation sim(at("2016-02-10 07:59:50.000"));
    sim.player.lengthOf.insert(t("/m/short.mp3"), 1000);
    sim.addPlan(kPlanTypeDaily, t("daily"), kPlayDateDaily, t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    const QString once = sim.addPlan(kPlanTypeOnce, t("once"), t("2016-02-10"), t("08:00:00"), t("08:10:00"), t("/m/short.mp3"));
    sim.model->loadAll();

    const QString config = sim.data.configPath();
    StandInFile standIn(config, GetParam().name);
    ASSERT_TRUE(standIn.made());
    ASSERT_TRUE(replaceByACopy(sim.data.databasePath()));

    sim.runUntil(at("2016-02-10 08:00:08.000"));
    EXPECT_EQ(sim.model->playingList().rowCount(), 0);
    EXPECT_EQ(sim.player.calls.count(QStringLiteral("open")), 2);
    EXPECT_GT(sim.model->recordWriter().waitingCount(), 0);
    const QString reports = sim.prompter.reports.join(QLatin1Char('\n'));
    ASSERT_EQ(countOf(sim.prompter.reports, waitingLine()), 1) << reports.toStdString();
    // The real cause, with the system's reason.
    EXPECT_TRUE(sim.prompter.reports.contains(RecordWriter::recordsWaiting().arg(
        QStringLiteral("The database key cannot be read for now: cannot read %1: %2")
            .arg(config, t(GetParam().says)))))
        << reports.toStdString();
    EXPECT_FALSE(reports.contains(QStringLiteral("Database key missing"))) << reports.toStdString();
    if (standIn.fifo()) {
        EXPECT_FALSE(standIn.fifo()->opened()) << "the FIFO was opened to be read";
    }

    ASSERT_TRUE(standIn.restore());
    sim.runUntil(at("2016-02-10 08:00:10.000"));
    EXPECT_EQ(sim.model->recordWriter().waitingCount(), 0);
    EXPECT_EQ(sim.logRecords(), (QStringList{t("once:成功完成"), t("daily:成功完成")}));
    EXPECT_EQ(sim.storedStatus(once), kStatusCompleted);
    EXPECT_EQ(countOf(sim.prompter.reports, waitingLine()), 1);
    EXPECT_EQ(sim.prompter.reports.count(RecordWriter::recordsLanded()), 1);
    EXPECT_FALSE(sim.prompter.reports.join(QLatin1Char('\n')).contains(QStringLiteral("Database key missing")));
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, UnreadableKeyTest,
    ::testing::Values(UnreadableSettings{"FIFO", "it is not a regular file"},
                      UnreadableSettings{"folder", "it is not a regular file"},
                      UnreadableSettings{"LinkToNothing", "No such file or directory"},
                      UnreadableSettings{"Missing", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });
