// One plan check over 10,000 plans (2,500 of each type) and 100 holidays.
#include "core/datetext.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "schedule/dueplanchecker.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace vocab;

namespace {

struct Lists {
    GridTable once{GridTable::Palette::Plans}, day{GridTable::Palette::Plans},
        week{GridTable::Palette::Plans}, month{GridTable::Palette::Plans},
        holidays{GridTable::Palette::Plans}, playing{GridTable::Palette::Playing};
    DuePlanChecker checker{PlanRules::Lists{once, day, week, month, holidays}, playing,
                           [](const PlanRecord&) {}, [](const QString&) {}};

    Lists()
    {
        int id = 1;
        const QString types[] = {kPlanTypeOnce, kPlanTypeDaily, kPlanTypeWeekly, kPlanTypeMonthly};
        GridTable* lists[] = {&once, &day, &week, &month};
        for (int t = 0; t < 4; ++t) {
            GridTable& list = *lists[t];
            list.addRows(2500);
            for (int row = 0; row < 2500; ++row) {
                const QTime begin = QTime(6, 0).addSecs(row * 17 + t);
                const QString playDate = t == 0   ? QStringLiteral("2016-02-10")
                                         : t == 1 ? kPlayDateDaily
                                         : t == 2 ? QStringLiteral("周一、三、五")
                                                  : QStringLiteral("每月 10 号");
                const QString limitBegin = row % 3 ? kUnlimited : QStringLiteral("2016-03-01");
                const QString limitEnd = row % 3 ? kUnlimited : QStringLiteral("2016-03-31");
                const QStringList cells{QString::number(row + 1), QString::number(id++), types[t],
                                        row % 5 ? kStatusEnabled : kStatusDisabled,
                                        QStringLiteral("plan %1").arg(row), playDate,
                                        begin.toString(kTimeFormat), begin.addSecs(60).toString(kTimeFormat),
                                        QStringLiteral("/music/bell.mp3"), limitBegin, limitEnd};
                for (int c = 0; c < cells.size(); ++c)
                    list.setCell(c, row, cells.at(c));
            }
        }
        holidays.addRows(100);
        for (int row = 0; row < 100; ++row) {
            const QDate begin = QDate(2017, 1, 1).addDays(row * 3);
            const QStringList cells{QString::number(row + 1), QString::number(id++), kStatusEnabled,
                                    QStringLiteral("holiday %1").arg(row), begin.toString(kDateFormat),
                                    begin.addDays(1).toString(kDateFormat)};
            for (int c = 0; c < cells.size(); ++c)
                holidays.setCell(c, row, cells.at(c));
        }
    }
};

void BM_PlanCheck(benchmark::State& state)
{
    Lists lists;
    QDateTime now(QDate(2016, 2, 10), QTime(7, 0));
    for (auto _ : state) {
        now = now.addSecs(1); // every check covers one new second, as in a running day
        lists.checker.check(now);
        state.PauseTiming();
        while (lists.playing.rowCount() > 0)
            lists.playing.deleteRow(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlanCheck)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
