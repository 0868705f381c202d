// Holes under load: a 20 s tone played by a Daily plan (the real timers, scheduler, playback and
// MP3 player) and the same file played by paplay, one after the other against the same sound
// server, while busy loops load every core. A hole is a silent 5 ms window at the sink's monitor
// between the first and the last sound of the tone.
// Run beside a private sound server:
//   scripts/with-sound-server build/bench/bench_holes [rounds] [busy loops]
#include "benchdevices.h"
#include "sinkmonitor.h"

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
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kHeard = 2000; // the tone peaks near 16000; the idle null sink gives zeros
constexpr double kToneSeconds = 20;

// Spins the Qt event loop in 5 ms slices until `done` returns true or `timeoutMs` has passed,
// without telling which one ended it. Passing a `done` that always returns false turns it into a
// plain wait that still lets the model's timers, the player and the monitor run.
void runEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts are in monitor windows of `SinkMonitor::kWindowMs` each; only `heardMs` is already in
// milliseconds.
struct Holes {
    int windows = 0;    // from the first to the last sounding window
    int silent = 0;     // silent windows among them
    int heardMs = 0;
};

// The sound recorded from `fromUs` on: its span and the silent windows inside it.
Holes holesSince(const SinkMonitor& monitor, qint64 fromUs)
{
    // Windows starting before `fromUs` are dropped, so sound from an earlier round or from the
    // other player is not counted; the rest keep their order as loud or quiet flags.
    const std::vector<SinkMonitor::Window> all = monitor.windows();
    std::vector<bool> loud;
    for (const SinkMonitor::Window& w : all) {
        if (w.startUs >= fromUs)
            loud.push_back(w.peak >= kHeard);
    }
    Holes holes;
    // `first` starts past the end and `last` at 0, so if no window is loud `first > last` and an
    // all-zero `Holes` comes back.
    size_t first = loud.size(), last = 0;
    for (size_t i = 0; i < loud.size(); ++i) {
        if (loud[i]) {
            first = std::min(first, i);
            last = i;
        }
    }
    // Silence before the first loud window and after the last is left out: a late start or early
    // end is not a hole. Example: flags [quiet, loud, quiet, loud, quiet] give first 1, last 3,
    // windows 3, silent 1.
    if (first > last)
        return holes;
    holes.windows = int(last - first + 1);
    for (size_t i = first; i <= last; ++i)
        holes.silent += loud[i] ? 0 : 1;
    // With 5 ms windows, 3 windows of which 1 is silent give 10 ms heard.
    holes.heardMs = (holes.windows - holes.silent) * SinkMonitor::kWindowMs;
    return holes;
}

void print(const char* who, int round, const Holes& h)
{
    std::printf("round %d, %-8s: sound over %d ms, %d ms heard, holes %d ms (%d windows)\n", round,
                who, h.windows * SinkMonitor::kWindowMs, h.heardMs,
                h.silent * SinkMonitor::kWindowMs, h.silent);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // `toInt` gives 0 for text that is not a number, which means no rounds or no busy loops.
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 2;
    const int loops = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 6;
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
    const QString tone = dir.filePath(QStringLiteral("tone.mp3"));
    if (!makeTone(tone, kToneSeconds, 0.5)) {
        std::fprintf(stderr, "cannot make the MP3 (sox and lame are needed)\n");
        return 1;
    }
    SinkMonitor monitor;
    if (!monitor.error().isEmpty()) {
        std::fprintf(stderr, "cannot record the sink's monitor: %s\n", qPrintable(monitor.error()));
        return 1;
    }

    Database db(dir.filePath(vocab::kDatabaseFile), [&] { return key; });
    SystemClock clock;
    PrintingPrompter prompter;
    PulseMp3Player player;
    NoVolume volume;
    NoPower power;
    const IniFile config(dir.filePath(vocab::kConfigFile));
    // The model gets the system clock and the PulseAudio MP3 player, so a plan plays the way it
    // does in the program. `loadAll` comes before `startTimers`, so the first tick already sees
    // the stored lists.
    MainModel model({clock, db, prompter, player, volume, power, config});
    model.loadAll();
    model.startTimers();

    // Each loop is a shell spinning forever. The `unique_ptr`s keep every `QProcess` alive until
    // the loops are killed after the last round.
    std::vector<std::unique_ptr<QProcess>> busy;
    for (int i = 0; i < loops; ++i) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    std::printf("%d busy loops\n", loops);
    // One second of events lets the loops start and load the cores before the first round.
    runEventsUntil([] { return false; }, 1000);

    int programTotal = 0, paplayTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        // The current time is cut to its whole second, then 3 s are added. For example,
        // 10:15:42.730 becomes 10:15:45. The plan's end, 60 s later, lies beyond the 20 s tone.
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime begin =
            QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
                .addSecs(3);
        db.exec(statements::insertPlan(PlanRecord{
            QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled, QStringLiteral("tone %1").arg(round),
            vocab::kPlayDateDaily, begin.time().toString(vocab::kTimeFormat),
            begin.addSecs(60).time().toString(vocab::kTimeFormat), tone, vocab::kUnlimited,
            vocab::kUnlimited}));
        model.loadPlanList(PlanType::Daily);
        // Counting starts half a second before the begin second, so early sound falls inside the
        // span.
        const qint64 fromUs = begin.toMSecsSinceEpoch() * 1000 - 500000;
        // Ends once the playing list is empty, but only after 1.5 s past `fromUs` (1 s past the
        // begin), so an empty list before the bell has started does not end the wait. The timeout
        // is 20 × 1000 + 15000 = 35000 ms.
        runEventsUntil([&] { return SinkMonitor::nowUs() > fromUs + 1500000 && model.playingList().rowCount() == 0; },
                       int(kToneSeconds * 1000) + 15000);
        // Half a second more lets the monitor record the tone's tail before the windows are read.
        runEventsUntil([] { return false; }, 500);
        const Holes program = holesSince(monitor, fromUs);
        print("program", round, program);
        programTotal += program.silent * SinkMonitor::kWindowMs;
        // Deleting and reloading keeps this plan from ringing again, so the next round's plan is
        // the only one.
        db.exec(QStringLiteral("delete from tb_Plan"));
        model.loadPlanList(PlanType::Daily);

        // paplay's span is counted from its start, after the program's plan was removed.
        const qint64 paplayFromUs = SinkMonitor::nowUs();
        QProcess paplay;
        paplay.start(QStringLiteral("paplay"), {tone});
        runEventsUntil([&] { return paplay.state() == QProcess::NotRunning; }, int(kToneSeconds * 1000) + 15000);
        runEventsUntil([] { return false; }, 500);
        const Holes reference = holesSince(monitor, paplayFromUs);
        print("paplay", round, reference);
        paplayTotal += reference.silent * SinkMonitor::kWindowMs;
    }
    // Each loop gets up to 3 s to die after the kill.
    for (auto& process : busy) {
        process->kill();
        process->waitForFinished(3000);
    }
    std::printf("holes over %d rounds: program %d ms, paplay %d ms\n", rounds, programTotal, paplayTotal);
    return 0;
}
