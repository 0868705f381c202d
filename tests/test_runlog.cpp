#include "core/clock.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "lists/loglistmodel.h"
#include "lists/shownlist.h"
#include "log/runlog.h"
#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "support/tempdata.h"
#include "support/testtexts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vocab;

namespace {


PlanRecord plan(const char* name)
{
    return {QStringLiteral("7"), kPlanTypeDaily, kStatusEnabled, QString::fromUtf8(name), kPlayDateDaily,
            QStringLiteral("08:00:00"), QStringLiteral("08:05:00"), QStringLiteral("/m/a.mp3"), kUnlimited, kUnlimited};
}

QList<QStringList> rowsOf(const QAbstractItemModel& list)
{
    QList<QStringList> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c <= logcol::kLimitEndDate; ++c)
            cells << list.index(row, c).data().toString();
        rows << cells;
    }
    return rows;
}

struct RunLogTest : ::testing::Test {
    TempData data;
    ManualClock clock{at("2016-02-10 08:00:00")};
    ListLoader loader{data.db()};
    LogListModel shown;
    RecordWriter writer{data.db(), [this](const QString& text) { reports << text; }};
    RunLog runLog{data.db(), loader, shown, clock, writer};
    QStringList reports;

    // What a whole reload of today's log shows.
    QList<QStringList> reloaded()
    {
        LogListModel fresh;
        loader.loadLogList(fresh, clock.now().date());
        return rowsOf(fresh);
    }
    void end(const char* stamp, const char* name)
    {
        clock.set(at(stamp));
        runLog.writeRunLog(storedtexts::planFrom(plan(name)), PlanStatus::Completed);
    }
};

} // namespace

// A record shown in place must leave the list exactly as a reload would: rows, order, serials.
TEST_F(RunLogTest, ANewRecordShowsAsAReloadWouldShowIt)
{
    end("2016-02-09 23:59:59", "yesterday");
    runLog.loadRunLog(RunLog::View::Today);
    end("2016-02-10 08:00:00", "a");
    end("2016-02-10 08:00:05", "b");
    end("2016-02-10 08:00:05", "same second");
    end("2016-02-10 08:00:09", "c");
    EXPECT_EQ(shown.rowCount(), 4);
    EXPECT_EQ(rowsOf(shown), reloaded());

    // The operator sorts: the list's own rows stay in the store's order, and the record shows in
    // place in both.
    ShownList sorted(shown, true);
    sorted.sorted().headerClicked(logcol::kPlanName);
    QSignalSpy reloads(&shown, &QAbstractItemModel::modelReset);
    end("2016-02-10 08:00:10", "d");
    EXPECT_EQ(rowsOf(shown), reloaded());
    EXPECT_EQ(reloads.size(), 0);
    EXPECT_EQ(Simulation::column(sorted.sorted(), logcol::kPlanName),
              (QStringList{QStringLiteral("same second"), QStringLiteral("d"), QStringLiteral("c"),
                           QStringLiteral("b"), QStringLiteral("a")}));

    runLog.loadRunLog(RunLog::View::All); // all records shown: a record switches back to today's
    EXPECT_EQ(runLog.view(), RunLog::View::All);
    EXPECT_EQ(runLog.logTip(), t("↓ 全部运行日志 (筛选: 请在列表框中点击鼠标右键)"));
    end("2016-02-10 08:00:11", "e");
    EXPECT_EQ(runLog.view(), RunLog::View::Today);
    EXPECT_EQ(runLog.logTip(), t("↓ 今天运行日志 (筛选: 请在列表框中点击鼠标右键)"));
    EXPECT_EQ(rowsOf(shown), reloaded());

    end("2016-02-10 07:00:00", "clock set back");
    EXPECT_EQ(rowsOf(shown), reloaded());
    end("2016-02-11 00:00:01", "next day");
    EXPECT_EQ(rowsOf(shown), reloaded());
    EXPECT_EQ(shown.rowCount(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

// A crash (or any failure) between the log row and a Once plan's status must not leave the one
// without the other: a logged plan that is still queued would ring again at the next start.
TEST_F(RunLogTest, AOncePlansRecordAndStatusLandTogetherOrNotAtAll)
{
    data.exec(statements::insertPlan({QString(), kPlanTypeOnce, kStatusWaiting, QStringLiteral("once"),
                                      QStringLiteral("2016-02-10"), QStringLiteral("08:00:00"),
                                      QStringLiteral("08:05:00"), QStringLiteral("/m/a.mp3"), kUnlimited, kUnlimited}));
    PlanRecord once = plan("once");
    once.planType = kPlanTypeOnce;
    once.id = data.db().query(QStringLiteral("select max(ID) as ID from tb_Plan")).fieldText(QStringLiteral("ID"));
    data.exec(statements::updatePlanStatus(kStatusWaiting, once.id));
    const auto logRows = [this] { return data.db().query(statements::selectLog(std::nullopt)).rowCount(); };
    const auto status = [&] {
        return data.db().query(QStringLiteral("select Status from tb_Plan where ID = ") + once.id).fieldText(QStringLiteral("Status"));
    };

    // The status update fails half-way through the record.
    data.exec(QStringLiteral("create trigger refuse before update on tb_Plan begin select raise(abort, 'refused'); end"));
    runLog.writeRunLog(storedtexts::planFrom(once), PlanStatus::Completed);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(status(), kStatusWaiting);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("refused")));

    data.exec(QStringLiteral("drop trigger refuse"));
    runLog.writeRunLog(storedtexts::planFrom(once), PlanStatus::Completed);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(status(), kStatusCompleted);
}
