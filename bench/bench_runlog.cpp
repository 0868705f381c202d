// A plan's end with a big log: 100,000 records dated today. Times the start-up load of today's
// log (and the memory it takes) and each plan end (record written, log list brought up to date).
//   build/bench/bench_runlog [records]
#include "core/clock.h"
#include "lists/listloader.h"
#include "lists/loglistmodel.h"
#include "log/runlog.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/recordwriter.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Resident and peak resident memory of this process, in MiB.
std::pair<double, double> memoryMiB()
{
    // This reads the process status file; when it cannot be opened, both values stay 0. The VmRSS
    // and VmHWM lines are in kB, so dividing by 1024 gives MiB: "VmRSS: 204800 kB" gives 200.
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // mid(6) drops the six-character tag. The first space-separated field left after
            // trimming is the number.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return {rss, peak};
}

// Builds plan i, with its id, name and sound file numbered by i. The same builder feeds the seeded
// log records and the measured plan ends.
PlanRecord plan(int i)
{
    return {QString::number(i), vocab::kPlanTypeDaily, vocab::kStatusEnabled,
            QStringLiteral("plan %1").arg(i), vocab::kPlayDateDaily, QStringLiteral("08:00:00"),
            QStringLiteral("08:05:00"), QStringLiteral("/music/bell %1.mp3").arg(i),
            vocab::kUnlimited, vocab::kUnlimited};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument the log is seeded with 100,000 records.
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Data.dll"));
    const QByteArray key = QByteArrayLiteral("bench12");
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    schema.open(QIODevice::ReadOnly);
    const QString error = makeDatabase(path, key, QString::fromUtf8(schema.readAll()));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The clock is fixed at 06:00 so every seeded stamp falls on that day. Stamps advance 500 ms
    // per record, so 100,000 records span about 13.9 hours and end near 19:53, before the 23:00
    // set later.
    ManualClock clock(QDateTime(QDate(2016, 2, 10), QTime(6, 0)));
    {
        // This block closes the seeding Database before the measured one is opened.
        Database db(path, [&] { return key; });
        StatementGroup batch;
        for (int i = 0; i < records; ++i) {
            const QString stamp = clock.now().addMSecs(i * 500LL).toString(vocab::kStampFormat);
            batch << statements::insertLog(stamp, plan(i), vocab::kStatusCompleted);
            // Inserts are sent in groups of 5000 per execAll. Any remainder of fewer than 5000 is
            // sent after the loop.
            if (batch.size() == 5000) {
                db.execAll(batch);
                batch.clear();
            }
        }
        if (!batch.isEmpty())
            db.execAll(batch);
    }
    // Moving the clock later on the same day keeps every seeded record inside the Today view. It
    // also dates the measured ends after them.
    clock.set(QDateTime(QDate(2016, 2, 10), QTime(23, 0)));
    ::sync(); // the fresh file on disk, so the first commits do not wait for its write-back

    // Memory is sampled before the measured objects are built, so the difference after the load
    // covers them and the load itself.
    const auto before = memoryMiB();
    Database db(path, [&] { return key; });
    ListLoader loader(db);
    LogListModel logList;
    RecordWriter writer(db, [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    RunLog runLog(db, loader, logList, clock, writer);

    QElapsedTimer timer;
    timer.start();
    // Only the start-up load of today's log into logList is timed here.
    runLog.loadRunLog(RunLog::View::Today);
    const double loadMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const auto after = memoryMiB();
    std::printf("start-up load of %d records: %.1f ms, resident +%.0f MiB (peak %.0f MiB, before %.0f MiB)\n",
                logList.rowCount(), loadMs, after.first - before.first, after.second, before.first);

    std::vector<double> endMs;
    for (int i = 0; i < 20; ++i) {
        // Each plan end is one second after the previous one, so their stamps differ.
        clock.set(clock.now().addSecs(1));
        timer.restart();
        // The whole of writeRunLog is timed: the record is written and the log list is brought up
        // to date. The rowCount printed afterwards shows the rows it holds.
        runLog.writeRunLog(storedtexts::planFrom(plan(i)), PlanStatus::Completed);
        endMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // After sorting, the middle element is the median and the last is the worst. With 20 samples
    // the median is index 10.
    std::sort(endMs.begin(), endMs.end());
    std::printf("plan end (record written, log shown): median %.2f ms, worst %.2f ms over %zu ends; %d rows shown\n",
                endMs[endMs.size() / 2], endMs.back(), endMs.size(), logList.rowCount());
    std::vector<double> insertMs;
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        // The same insert goes through execAll alone, without the log list, so the store's share
        // of a plan end can be told apart.
        db.execAll({statements::insertLog(clock.now().toString(vocab::kStampFormat), plan(i), vocab::kStatusCompleted)});
        insertMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(insertMs.begin(), insertMs.end());
    std::printf("the store's insert and commit alone: median %.2f ms, worst %.2f ms\n",
                insertMs[insertMs.size() / 2], insertMs.back());
    return 0;
}
