// One plan check over 10,000 plans (2,500 of each type) and 100 holidays.
#include "core/datetext.h"
#include "domain/playqueue.h"
#include "schedule/dueplanchecker.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace vocab;

namespace {

// The checker is bound to this book and play queue, with callbacks that do nothing, so only its
// own work is timed.
struct Lists {
    PlanBook book;
    PlayQueue playing;
    DuePlanChecker checker{book, playing, [](const Plan&) {}, [](const QString&) {}};

    Lists()
    {
        int id = 1;
        const QString types[] = {kPlanTypeOnce, kPlanTypeDaily, kPlanTypeWeekly, kPlanTypeMonthly};
        for (int t = 0; t < 4; ++t) {
            QList<Plan> plans;
            for (int row = 0; row < 2500; ++row) {
                // Begins are spread 17 s apart from 06:00, with the type number added. Row 2499 of
                // type 0 begins at 06:00 + 42483 s = 17:48:03.
                const QTime begin = QTime(6, 0).addSecs(row * 17 + t);
                const QString playDate = t == 0   ? QStringLiteral("2016-02-10")
                                         : t == 1 ? kPlayDateDaily
                                         : t == 2 ? QStringLiteral("周一、三、五")
                                                  : QStringLiteral("每月 10 号");
                // Rows divisible by 3 get a March 2016 limit range and rows divisible by 5 are
                // disabled; the others are unlimited and enabled.
                const QString limitBegin = row % 3 ? kUnlimited : QStringLiteral("2016-03-01");
                const QString limitEnd = row % 3 ? kUnlimited : QStringLiteral("2016-03-31");
                plans << storedtexts::planFrom(
                    {QString::number(id++), types[t], row % 5 ? kStatusEnabled : kStatusDisabled,
                     QStringLiteral("plan %1").arg(row), playDate, begin.toString(kTimeFormat),
                     begin.addSecs(60).toString(kTimeFormat), QStringLiteral("/music/bell.mp3"),
                     limitBegin, limitEnd});
            }
            book.setPlans(kPlanTypeOrder[static_cast<size_t>(t)], plans);
        }
        QList<Holiday> holidays;
        for (int row = 0; row < 100; ++row) {
            // Holidays start every third day from 2017-01-01, each ending the day after it begins.
            const QDate begin = QDate(2017, 1, 1).addDays(row * 3);
            holidays << storedtexts::holidayFrom({QString::number(id++), kStatusEnabled,
                                                  QStringLiteral("holiday %1").arg(row),
                                                  begin.toString(kDateFormat),
                                                  begin.addDays(1).toString(kDateFormat)});
        }
        book.setHolidays(holidays);
    }
};

void BM_PlanCheck(benchmark::State& state)
{
    Lists lists;
    // Starts on 2016-02-10, the Once plans' date, so the first check covers 07:00:01.
    QDateTime now(QDate(2016, 2, 10), QTime(7, 0));
    for (auto _ : state) {
        now = now.addSecs(1); // every check covers one new second, as in a running day
        lists.checker.check(now);
        // Emptying the queue is kept out of the timing. Without it, what one check queues would
        // still be there for the next.
        state.PauseTiming();
        lists.playing.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlanCheck)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The library takes its own flags out of `argc`/`argv` before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
