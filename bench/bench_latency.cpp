// From the start of a plan's begin second to the first decoded audio handed to the sound server,
// through the real timers, scheduler, playback and player. Run beside a sound server, e.g.
//   scripts/with-sound-server build/bench/bench_latency
#include "core/clock.h"
#include "core/datetext.h"
#include "core/prompter.h"
#include "lists/listlayouts.h"
#include "model/mainmodel.h"
#include "schedule/pulsemp3player.h"
#include "schedule/volumedevice.h"
#include "settings/inifile.h"
#include "settings/powercommands.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

class PrintingPrompter : public Prompter {
public:
    bool confirm(const QString&) override { return false; }
    void info(const QString&) override {}
    void error(const QString& text) override { report(text); }
    void report(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

class NoVolume : public VolumeDevice {
public:
    quint32 volume() override { return 0; }
    void setVolume(quint32) override {}
};

class NoPower : public PowerCommands {
public:
    void shutdown() override {}
    void restart() override {}
    void abort() override {}
};

void runEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20;

    QTemporaryDir dir;
    const QByteArray key = QByteArrayLiteral("bench12");
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    schema.open(QIODevice::ReadOnly);
    const QString dbPath = dir.filePath(vocab::kDatabaseFile);
    if (const QString error = makeDatabase(dbPath, key, QString::fromUtf8(schema.readAll())); !error.isEmpty()) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(error));
        return 1;
    }
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    if (QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                  QStringLiteral("-c"), QStringLiteral("2"), wav,
                                                  QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")}) != 0
        || QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav, mp3}) != 0) {
        std::fprintf(stderr, "cannot make the MP3 (sox and lame are needed)\n");
        return 1;
    }

    Database db(dbPath, [&key] { return key; });
    SystemClock clock;
    PrintingPrompter prompter;
    db.setFailureReporter([&prompter](const QString& text) { prompter.report(text); });
    PulseMp3Player player;
    std::atomic<qint64> firstAudioMs{-1};
    player.setFirstAudioCallback([&firstAudioMs] { firstAudioMs = QDateTime::currentMSecsSinceEpoch(); });
    NoVolume volume;
    NoPower power;
    const IniFile config(dir.filePath(vocab::kConfigFile));
    MainModel model({clock, db, prompter, player, volume, power, config});
    model.formShow();
    model.startTimers();

    std::vector<qint64> latencies;
    for (int run = 0; run < runs; ++run) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime begin = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
                                    .addSecs(2);
        PlanRecord plan{QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled, QStringLiteral("run %1").arg(run),
                        vocab::kPlayDateDaily, begin.time().toString(vocab::kTimeFormat),
                        begin.addSecs(30).time().toString(vocab::kTimeFormat), mp3, vocab::kUnlimited, vocab::kUnlimited};
        db.insertSql(statements::insertPlan(plan));
        model.loadPlanList(vocab::kPlanTypeDaily);
        firstAudioMs = -1;
        runEventsUntil([&] { return firstAudioMs >= 0; }, 5000);
        if (firstAudioMs < 0) {
            std::fprintf(stderr, "run %d: no sound within 5 s\n", run);
            return 1;
        }
        latencies.push_back(firstAudioMs - begin.toMSecsSinceEpoch());
        std::printf("run %2d: %lld ms\n", run, static_cast<long long>(latencies.back()));
        model.playingList().setFocusedRow(0);
        model.playback().stopThisPlan();
        runEventsUntil([] { return false; }, 200);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("median %lld ms, worst %lld ms over %zu runs\n",
                static_cast<long long>(latencies[latencies.size() / 2]),
                static_cast<long long>(latencies.back()), latencies.size());
    return 0;
}
