// How long the plan-check ticks hold the user-interface thread around a bell whose music is a
// one-hour 320 kbps MP3: the tick that opens it ahead of its second and the tick that starts it.
// The real model, scheduler, playback and MP3 player; the ticks are called by the bench at their
// places in the second and timed one by one.
// Run beside a private sound server:
//   scripts/with-sound-server build/bench/bench_prepare [runs]
#include "benchdevices.h"

#include "core/clock.h"
#include "model/mainmodel.h"
#include "schedule/pulsemp3player.h"
#include "settings/inifile.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// One minute of tone encoded without a length tag, sixty times over: an hour the decoder can only
// learn the length of by reading every frame.
bool makeHour(const QString& mp3)
{
    // The WAV and the one-minute MP3 are side files named after the output.
    const QString wav = mp3 + QStringLiteral(".wav");
    const QString minute = mp3 + QStringLiteral(".minute.mp3");
    // sox makes 60 s of a 440 Hz stereo sine at 44.1 kHz and half volume; lame encodes it at a
    // constant 320 kbps. Either tool exiting with anything but 0 makes this return false.
    if (QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                           QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
                           QStringLiteral("60"), QStringLiteral("sine"), QStringLiteral("440"),
                           QStringLiteral("vol"), QStringLiteral("0.5")}) != 0
        || QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-t"),
                                                      QStringLiteral("-b"), QStringLiteral("320"),
                                                      QStringLiteral("--cbr"), wav, minute}) != 0)
        return false;
    QFile in(minute), out(mp3);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // The file is just the minute's bytes sixty times in a row. At 320 kbps an hour is about 144
    // MB.
    for (int i = 0; i < 60; ++i)
        out.write(bytes);
    return true;
}

// Takes a copy, sorts it and picks index p × size, cut down and capped at the last element. With 5
// values, p 0.5 picks index 2 (the middle) and p 1.0 picks index 4.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;
    const QByteArray key = QByteArrayLiteral("bench12");

    QTemporaryDir dir;
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    schema.open(QIODevice::ReadOnly);
    if (const QString error = makeDatabase(dir.filePath(vocab::kDatabaseFile), key,
                                           QString::fromUtf8(schema.readAll()));
        !error.isEmpty()) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(error));
        return 1;
    }
    const QString hour = dir.filePath(QStringLiteral("hour.mp3"));
    if (!makeHour(hour)) {
        std::fprintf(stderr, "cannot make the MP3 (sox and lame are needed)\n");
        return 1;
    }
    // Shifting the byte size right by 20 gives whole MiB.
    std::printf("music: %s, %lld MB\n", qPrintable(hour), QFile(hour).size() >> 20);

    Database db(dir.filePath(vocab::kDatabaseFile), [&] { return key; });
    SystemClock clock;
    PrintingPrompter prompter;
    PulseMp3Player player;
    NoVolume volume;
    NoPower power;
    const IniFile config(dir.filePath(vocab::kConfigFile));
    MainModel model({clock, db, prompter, player, volume, power, config});
    // The model's timers are never started here: every check is called by the bench below, so no
    // tick runs untimed.
    model.loadAll();

    std::vector<double> before, atSecond, all;
    for (int run = 0; run < runs; ++run) {
        const QDateTime now = QDateTime::currentDateTime();
        // Whole second plus 5 s leaves several ticks before the bell, among them the one that
        // opens the file ahead of its second.
        const QDateTime begin =
            QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
                .addSecs(5);
        PlanRecord plan{QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled,
                        QStringLiteral("hour %1").arg(run), vocab::kPlayDateDaily,
                        begin.time().toString(vocab::kTimeFormat),
                        begin.addSecs(60).time().toString(vocab::kTimeFormat), hour,
                        vocab::kUnlimited, vocab::kUnlimited};
        db.exec(statements::insertPlan(plan));
        model.loadPlanList(PlanType::Daily);

        // Every tick from now until a second after the bell, each timed.
        double longestBefore = 0, startTick = 0;
        const qint64 beginMs = begin.toMSecsSinceEpoch();
        while (QDateTime::currentMSecsSinceEpoch() < beginMs + 1000) {
            // Sleeps until the check time `msToNextCheck` gives, so each call lands where the
            // model's own timer would place it.
            QThread::usleep(ulong(MainModel::msToNextCheck(QDateTime::currentMSecsSinceEpoch())) * 1000);
            const qint64 tickMs = QDateTime::currentMSecsSinceEpoch();
            QElapsedTimer timer;
            timer.start();
            model.checkPlans();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            all.push_back(ms);
            // Ticks before the begin feed the longest-before figure. The first tick at or after
            // the begin that leaves a row in the playing list is the start tick, and only that one
            // is kept, since `startTick` is then nonzero.
            if (tickMs < beginMs)
                longestBefore = std::max(longestBefore, ms);
            else if (startTick == 0 && model.playingList().rowCount() > 0)
                startTick = ms;
            // Queued player and model work runs here, between ticks and outside any timed call.
            QCoreApplication::processEvents();
        }
        if (model.playingList().rowCount() == 0) {
            std::fprintf(stderr, "run %d: the bell did not start\n", run);
            return 1;
        }
        std::printf("run %d: longest tick before the second %.2f ms, the tick that starts it %.2f ms\n",
                    run, longestBefore, startTick);
        before.push_back(longestBefore);
        atSecond.push_back(startTick);
        // Stops the bell by choosing the list's first row, then deletes the plan and reloads, so
        // the next run's plan rings alone.
        model.shownPlaying().choose(0);
        model.stopThisPlan();
        db.exec(QStringLiteral("delete from tb_Plan"));
        model.loadPlanList(PlanType::Daily);
    }
    std::printf("longest tick before the second: median %.2f ms, worst %.2f ms over %d runs\n",
                percentile(before, 0.5), *std::max_element(before.begin(), before.end()), runs);
    std::printf("tick that starts the bell: median %.2f ms, worst %.2f ms\n",
                percentile(atSecond, 0.5), *std::max_element(atSecond.begin(), atSecond.end()));
    std::printf("all %zu ticks: median %.3f ms, worst %.2f ms\n", all.size(), percentile(all, 0.5),
                *std::max_element(all.begin(), all.end()));
    return 0;
}
