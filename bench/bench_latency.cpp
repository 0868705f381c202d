// Through the real timers, scheduler, playback and MP3 player, as heard at the sound server's
// output (its default sink's monitor, recorded beside the program):
//   latency: from the start of a plan's begin second to its first sound at the sink;
//   back to back: two plans due in the same second with 1 s sounds, the time from the end of
//            the first sound to the start of the second at the sink.
// Run beside a private sound server:
//   scripts/with-sound-server build/bench/bench_latency [runs] [back-to-back runs]
#include "benchdevices.h"
#include "sinkmonitor.h"

#include "core/clock.h"
#include "core/prompter.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The louder tone peaks near 16000, the softer near 6500; the idle null sink gives zeros.
constexpr int kLoud = 12000;
constexpr int kHeard = 2000;

void runEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figures {
    std::vector<qint64> values;
    void print(const char* what) const
    {
        std::vector<qint64> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s: median %lld ms, worst %lld ms over %zu runs\n", what,
                    static_cast<long long>(sorted[sorted.size() / 2]),
                    static_cast<long long>(sorted.back()), sorted.size());
    }
};

class Bench {
public:
    explicit Bench(const QString& dir)
        : m_dir(dir), m_db(dir + QLatin1Char('/') + vocab::kDatabaseFile, [] { return kKey; }),
          m_config(dir + QLatin1Char('/') + vocab::kConfigFile),
          m_model({m_clock, m_db, m_prompter, m_player, m_volume, m_power, m_config})
    {
        m_model.loadAll();
        m_model.startTimers();
    }

    static inline const QByteArray kKey = QByteArrayLiteral("bench12");

    // Stores a Daily plan ringing at `begin`; returns it.
    QDateTime addPlan(const QString& name, const QString& mp3, const QDateTime& begin)
    {
        PlanRecord plan{QString(), vocab::kPlanTypeDaily, vocab::kStatusEnabled, name,
                        vocab::kPlayDateDaily, begin.time().toString(vocab::kTimeFormat),
                        begin.addSecs(30).time().toString(vocab::kTimeFormat), mp3,
                        vocab::kUnlimited, vocab::kUnlimited};
        m_db.exec(statements::insertPlan(plan));
        return begin;
    }
    static QDateTime secondsAhead(int seconds)
    {
        const QDateTime now = QDateTime::currentDateTime();
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))
            .addSecs(seconds);
    }
    void reload() { m_model.loadPlanList(PlanType::Daily); }
    void clearPlans() { m_db.exec(QStringLiteral("delete from tb_Plan")); reload(); }
    PlayingListModel& playing() { return m_model.playingList(); }
    void stopHead()
    {
        m_model.shownPlaying().choose(0);
        m_model.stopThisPlan();
    }

private:
    QString m_dir;
    Database m_db;
    SystemClock m_clock;
    PrintingPrompter m_prompter;
    PulseMp3Player m_player;
    NoVolume m_volume;
    NoPower m_power;
    const IniFile m_config;
    MainModel m_model;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20;
    const int pairRuns = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 10;

    QTemporaryDir dir;
    QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
    schema.open(QIODevice::ReadOnly);
    if (const QString error = makeDatabase(dir.filePath(vocab::kDatabaseFile), Bench::kKey,
                                           QString::fromUtf8(schema.readAll()));
        !error.isEmpty()) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(error));
        return 1;
    }
    const QString tone = dir.filePath(QStringLiteral("tone.mp3"));
    const QString first = dir.filePath(QStringLiteral("first.mp3"));
    const QString second = dir.filePath(QStringLiteral("second.mp3"));
    if (!makeTone(tone, 3, 0.5) || !makeTone(first, 1, 0.5) || !makeTone(second, 1, 0.2)) {
        std::fprintf(stderr, "cannot make the MP3s (sox and lame are needed)\n");
        return 1;
    }
    SinkMonitor monitor;
    if (!monitor.error().isEmpty()) {
        std::fprintf(stderr, "cannot record the sink's monitor: %s\n", qPrintable(monitor.error()));
        return 1;
    }
    Bench bench(dir.path());

    // The first stream on a sink nothing has played through yet is dated unreliably by the
    // server (the monitor's timing settles with it): one run not counted.
    Figures atSink;
    for (int run = -1; run < runs; ++run) {
        const QDateTime begin = bench.addPlan(QStringLiteral("run %1").arg(run), tone, Bench::secondsAhead(2));
        bench.reload();
        const qint64 beginUs = begin.toMSecsSinceEpoch() * 1000;
        runEventsUntil([&] { return monitor.firstAtLeast(beginUs - 500000, kHeard) >= 0; }, 5000);
        const qint64 heardUs = monitor.firstAtLeast(beginUs - 500000, kHeard);
        if (heardUs < 0) {
            std::fprintf(stderr, "run %d: no sound within 5 s\n", run);
            return 1;
        }
        const qint64 sinkMs = (heardUs - beginUs) / 1000;
        std::printf("run %2d: at the sink %lld ms\n", run, static_cast<long long>(sinkMs));
        if (run >= 0)
            atSink.values.push_back(sinkMs);
        bench.stopHead();
        bench.clearPlans();
        runEventsUntil([] { return false; }, 300);
    }

    Figures gaps;
    for (int run = 0; run < pairRuns; ++run) {
        const QDateTime begin = Bench::secondsAhead(2);
        bench.addPlan(QStringLiteral("first %1").arg(run), first, begin);
        bench.addPlan(QStringLiteral("second %1").arg(run), second, begin);
        bench.reload();
        const qint64 beginUs = begin.toMSecsSinceEpoch() * 1000;
        runEventsUntil([&] { return bench.playing().rowCount() == 0 && SinkMonitor::nowUs() > beginUs + 500000; }, 8000);
        runEventsUntil([] { return false; }, 300);
        // The softer second sound starts with the first 50 ms of soft windows; the louder first
        // one ended with the last loud window before them.
        const std::vector<SinkMonitor::Window> heard = monitor.windows();
        const auto soft = [](const SinkMonitor::Window& w) { return w.peak >= kHeard && w.peak < kLoud; };
        constexpr size_t kSoftRun = 50 / SinkMonitor::kWindowMs;
        qint64 firstEndUs = -1, secondStartUs = -1;
        for (size_t i = 0; i + kSoftRun <= heard.size() && secondStartUs < 0; ++i) {
            if (heard[i].startUs < beginUs - 500000)
                continue;
            if (heard[i].peak >= kLoud)
                firstEndUs = heard[i].startUs + SinkMonitor::kWindowMs * 1000;
            if (firstEndUs >= 0 && std::all_of(heard.begin() + qsizetype(i), heard.begin() + qsizetype(i + kSoftRun), soft))
                secondStartUs = heard[i].startUs;
        }
        if (firstEndUs < 0 || secondStartUs < 0) {
            std::fprintf(stderr, "pair %d: did not hear both sounds\n", run);
            return 1;
        }
        gaps.values.push_back((secondStartUs - firstEndUs) / 1000);
        std::printf("pair %2d: second sound %lld ms after the first ended\n", run,
                    static_cast<long long>(gaps.values.back()));
        bench.clearPlans();
    }

    if (!atSink.values.empty()) {
        atSink.print("begin second to first sound at the sink");
    }
    if (!gaps.values.empty())
        gaps.print("end of one sound to the start of the next at the sink");
    return 0;
}
