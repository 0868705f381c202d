// The bells' onsets while the web console is attacked. The program runs as it is installed: its
// own process without a screen (`--headless --web 127.0.0.1:PORT`), a Daily bell every few
// seconds, real HTTP over loopback, its sound heard at the private sound server's sink monitor.
// A phase without a web client comes first, then one phase for each attack, each the same
// number of bells; the attack runs through its whole phase. Onset: from the start of a bell's
// begin second to its first sound at the sink.
//   scripts/with-sound-server build/bench/bench_webattacks [bells a phase] [--program PATH]
// The program knows nothing of the bench: it is only started, spoken to and listened to.
#include "loopbackclient.h"
#include "sinkmonitor.h"
#include "webattacks.h"

#include "settings/inifile.h"
#include "store/database.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace vocab;

namespace {

const QByteArray kKey = QByteArrayLiteral("bench12");
const QByteArray kPassword = QByteArrayLiteral("bench-Glocke-42");

// The program runs with the descriptor limit a service gets by default (systemd's soft limit),
// whatever the bench's shell allows, so that idle connections can use it all up.
constexpr rlim_t kProgramOpenFiles = 1024;
constexpr int kIdleConnections = 1100;

// Bells stand kSlotSeconds apart; each phase begins with kQuietSlots without a bell, in which the
// attack before has ended and the next one starts.
constexpr int kSlotSeconds = 4;
constexpr int kQuietSlots = 2;
// The attack starts this long before the phase's first bell, and ends this long after its last.
constexpr int kLeadMs = 4000;
constexpr int kTailMs = 3500;
// A 1 s tone peaking near 16000; the idle null sink gives zeros.
constexpr int kHeard = 2000;
// A bell's onset is looked for from this long before its second to the next bell's window.
constexpr qint64 kEarlyUs = 500000;
// The monitor's windows are at hand this long after they are heard.
constexpr qint64 kRecordedUs = 200000;
// Plans that never ring in the run, and log records, as a big installation has them.
constexpr int kFurtherPlans = 10000;
constexpr int kLogRecords = 100000;
// The uploaded file: a little under the console's 50 MB limit.
constexpr qint64 kUploadBytes = 46LL * 1000 * 1000;

void fail(const QString& why)
{
    std::fprintf(stderr, "bench_webattacks: %s\n", qPrintable(why));
    std::exit(1);
}

// A sound file made with sox and lame; false when either failed.
bool makeTone(const QString& mp3, double seconds, const QStringList& lameOptions)
{
    const QString wav = mp3 + QStringLiteral(".wav");
    const bool made = QProcess::execute(QStringLiteral("sox"),
                                        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                         QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
                                         QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"),
                                         QStringLiteral("vol"), QStringLiteral("0.5")})
                          == 0
                      && QProcess::execute(QStringLiteral("lame"), lameOptions + QStringList{wav, mp3}) == 0;
    QFile::remove(wav);
    return made;
}

// A big MP3 made of one short encoding repeated: frames without a tag follow one another as one
// stream, and encoding 20 minutes of sound would take longer than the run.
QByteArray bigMp3(const QString& dir)
{
    const QString piece = QDir(dir).filePath(QStringLiteral("piece.mp3"));
    if (!makeTone(piece, 10, {QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("-b"), QStringLiteral("320")}))
        return {};
    QFile file(piece);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray one = file.readAll();
    if (one.isEmpty())
        return {};
    QByteArray big;
    big.reserve(kUploadBytes + one.size());
    while (big.size() + one.size() <= kUploadBytes)
        big += one;
    return big;
}

quint16 freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// The bench's own descriptor limit raised to what it may have; the limit it had before.
rlimit raiseOpenFiles()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return before;
}

// A Data folder with its keyed store and settings, a music folder beside, and the plans and log.
class BenchFolder {
public:
    BenchFolder()
    {
        if (!m_dir.isValid())
            fail(QStringLiteral("no temporary folder"));
        QDir().mkpath(dataDir());
        QDir().mkpath(musicDir());
        QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
        if (!schema.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read ") + schema.fileName());
        if (const QString error = makeDatabase(databasePath(), kKey, QString::fromUtf8(schema.readAll())); !error.isEmpty())
            fail(QStringLiteral("cannot make the store: ") + error);
        const IniFile config(QDir(dataDir()).filePath(kConfigFile));
        config.writeString(kSectionDatabase, kKeyDatabaseKey, QString::fromLatin1(kKey));
        config.writeString(QStringLiteral("Web"), QStringLiteral("MusicFolder"), musicDir());
        QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString dataDir() const { return m_dir.filePath(QStringLiteral("Data")); }
    QString musicDir() const { return m_dir.filePath(QStringLiteral("music")); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Daily plans ringing `mp3` at each of `begins`.
    void addBells(const std::vector<QDateTime>& begins, const QString& mp3)
    {
        StatementGroup batch;
        for (size_t i = 0; i < begins.size(); ++i)
            batch << statements::insertPlan({QString(), kPlanTypeDaily, kStatusEnabled, QStringLiteral("bell %1").arg(i),
                                             kPlayDateDaily, begins[i].time().toString(kTimeFormat),
                                             begins[i].time().addSecs(kSlotSeconds - 1).toString(kTimeFormat), mp3,
                                             kUnlimited, kUnlimited});
        store().execAll(batch);
    }

    // Plans of every type whose times lie one to thirteen hours ahead, so none rings in the run.
    void addFurtherPlans(int count)
    {
        const QDateTime start = QDateTime::currentDateTime().addSecs(3600);
        const QString types[] = {kPlanTypeOnce, kPlanTypeDaily, kPlanTypeWeekly, kPlanTypeMonthly};
        StatementGroup batch;
        for (int i = 0; i < count; ++i) {
            const int type = i % 4;
            const QDateTime begin = start.addSecs(qint64(i / 4) * 43200 / std::max(1, count / 4));
            const QString playDate = type == 0   ? begin.date().toString(kDateFormat)
                                     : type == 1 ? kPlayDateDaily
                                     : type == 2 ? QStringLiteral("周一、三、五")
                                                 : QStringLiteral("每月 10 号");
            batch << statements::insertPlan({QString(), types[type], kStatusEnabled, QStringLiteral("plan %1").arg(i),
                                             playDate, begin.time().toString(kTimeFormat),
                                             begin.time().addSecs(60).toString(kTimeFormat),
                                             QStringLiteral("/music/bell %1.mp3").arg(i), kUnlimited, kUnlimited});
            flushIfFull(batch);
        }
        store().execAll(batch);
    }

    // Log records of earlier days, half a second apart: the log of today stays small, as the
    // program loads it at the start.
    void addLogRecords(int count)
    {
        const QDateTime first(QDate::currentDate().addDays(-2), QTime(6, 0));
        StatementGroup batch;
        for (int i = 0; i < count; ++i) {
            const PlanRecord plan{QString::number(i % 500 + 1), kPlanTypeDaily, kStatusEnabled,
                                  QStringLiteral("plan %1").arg(i % 500), kPlayDateDaily, QStringLiteral("08:00:00"),
                                  QStringLiteral("08:05:00"), QStringLiteral("/music/bell %1.mp3").arg(i % 500),
                                  kUnlimited, kUnlimited};
            batch << statements::insertLog(first.addMSecs(i * 500LL).toString(kStampFormat), plan, kStatusCompleted);
            flushIfFull(batch);
        }
        store().execAll(batch);
    }

    // The console's password, set as its operator does.
    void setPassword(const QString& program)
    {
        QProcess setter;
        setter.start(program, {QStringLiteral("web-password"), QStringLiteral("--data-dir"), dataDir()});
        setter.write(kPassword + '\n');
        setter.closeWriteChannel();
        if (!setter.waitForFinished(60000) || setter.exitCode() != 0)
            fail(QStringLiteral("web-password failed: ") + QString::fromUtf8(setter.readAllStandardError()));
    }

    void closeStore() { m_store.reset(); }

private:
    QString databasePath() const { return QDir(dataDir()).filePath(kDatabaseFile); }
    Database& store()
    {
        if (!m_store)
            m_store = std::make_unique<Database>(databasePath(), [] { return kKey; });
        return *m_store;
    }
    void flushIfFull(StatementGroup& batch)
    {
        if (batch.size() >= 5000) {
            store().execAll(batch);
            batch.clear();
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_store;
};

// The scheduler without a screen, serving its console on 127.0.0.1:port; its messages go to a
// file, so a full pipe can never hold it up.
class Scheduler {
public:
    Scheduler(const QString& program, const QString& dataDir, const QString& messages, quint16 port)
        : m_messages(messages), m_port(port)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(messages);
        m_process.setChildProcessModifier([] {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = std::min(kProgramOpenFiles, limit.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        m_process.start(program, {QStringLiteral("--headless"), QStringLiteral("--data-dir"), dataDir,
                                  QStringLiteral("--web"), QStringLiteral("127.0.0.1:%1").arg(port)});
        if (!m_process.waitForStarted())
            fail(QStringLiteral("cannot start ") + program + QStringLiteral(": ") + m_process.errorString());
    }
    ~Scheduler() { stop(); }

    // Whether the console said it serves on the port within `ms`.
    bool waitForConsole(int ms)
    {
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
        for (int waited = 0; waited < ms && running(); waited += 50) {
            if (messages().contains(url))
                return true;
            QThread::msleep(50);
        }
        return messages().contains(url);
    }
    bool running()
    {
        m_process.waitForFinished(0);
        return m_process.state() == QProcess::Running;
    }
    QString messages() const
    {
        QFile file(m_messages);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // SIGTERM, as its operator stops it; killed when it does not end.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    QString m_messages;
    quint16 m_port;
};

// The onset of the bell due at `beginUs`: the first heard window, after a silent one, from a
// little before the second on, relative to the second; none when no sound began in its slot.
std::optional<qint64> onsetUs(const std::vector<SinkMonitor::Window>& windows, qint64 beginUs)
{
    const qint64 fromUs = beginUs - kEarlyUs;
    const qint64 toUs = beginUs + kSlotSeconds * 1000000LL - kEarlyUs;
    for (size_t i = 1; i < windows.size(); ++i) {
        const SinkMonitor::Window& w = windows[i];
        if (w.startUs < fromUs)
            continue;
        if (w.startUs >= toUs)
            break;
        if (w.peak >= kHeard && windows[i - 1].peak < kHeard)
            return w.startUs - beginUs;
    }
    return std::nullopt;
}

void sleepUntilUs(qint64 wallUs)
{
    for (qint64 left = wallUs - SinkMonitor::nowUs(); left > 0; left = wallUs - SinkMonitor::nowUs())
        QThread::usleep(static_cast<unsigned long>(std::min<qint64>(left, 50000)));
}

struct Phase {
    QString name;
    std::function<std::unique_ptr<Attack>()> attack; // none for the baseline
    std::vector<qint64> beginsUs;
    std::vector<qint64> onsetsMs;
    QString tally;
};

void printTable(const std::vector<Phase>& phases)
{
    const auto sorted = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    std::printf("\n%-36s %7s %10s %8s %18s\n", "phase", "bells", "median ms", "max ms", "max - baseline ms");
    std::optional<qint64> baselineMax;
    for (const Phase& phase : phases) {
        const std::vector<qint64> onsets = sorted(phase.onsetsMs);
        const QString heard = QStringLiteral("%1/%2").arg(onsets.size()).arg(phase.beginsUs.size());
        if (onsets.empty()) {
            std::printf("%-36s %7s %10s %8s %18s\n", qPrintable(phase.name), qPrintable(heard), "-", "-", "-");
            continue;
        }
        const qint64 max = onsets.back();
        const QString difference = !phase.attack ? QStringLiteral("-")
                                   : baselineMax  ? QStringLiteral("%1%2").arg(max >= *baselineMax ? QStringLiteral("+") : QString()).arg(max - *baselineMax)
                                                  : QStringLiteral("-");
        if (!phase.attack)
            baselineMax = max;
        std::printf("%-36s %7s %10lld %8lld %18s\n", qPrintable(phase.name), qPrintable(heard),
                    static_cast<long long>(onsets[onsets.size() / 2]), static_cast<long long>(max),
                    qPrintable(difference));
    }
    std::printf("\nwhat the server answered (HTTP status or event: count)\n");
    for (const Phase& phase : phases) {
        if (phase.attack)
            std::printf("  %s: %s\n", qPrintable(phase.name), qPrintable(phase.tally));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int bellsPerPhase = 8;
    QString program = QStringLiteral(ZV_PROGRAM);
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--program") && i + 1 < arguments.size())
            program = arguments[++i];
        else if (arguments[i].toInt() > 0)
            bellsPerPhase = arguments[i].toInt();
        else
            fail(QStringLiteral("usage: bench_webattacks [bells a phase] [--program PATH]"));
    }
    // The held connections are the bench's descriptors too.
    raiseOpenFiles();
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < rlim_t(kIdleConnections + 200))
        fail(QStringLiteral("the bench may open only %1 files").arg(own.rlim_cur));

    std::fprintf(stderr, "making the Data folder (%d further plans, %d log records) and the MP3s...\n",
                 kFurtherPlans, kLogRecords);
    BenchFolder folder;
    const QString tone = folder.filePath(QStringLiteral("tone.mp3"));
    if (!makeTone(tone, 1, {QStringLiteral("--quiet")}))
        fail(QStringLiteral("cannot make the MP3s (sox and lame are needed)"));
    const QByteArray upload = bigMp3(folder.filePath(QString()));
    if (upload.isEmpty())
        fail(QStringLiteral("cannot make the big MP3"));
    folder.addFurtherPlans(kFurtherPlans);
    folder.addLogRecords(kLogRecords);
    folder.setPassword(program);

    std::vector<Phase> phases;
    const Attack::Target target{freeLoopbackPort(), kPassword};
    if (target.port == 0)
        fail(QStringLiteral("no free port on 127.0.0.1"));
    phases.push_back({QStringLiteral("baseline (no web client)"), nullptr, {}, {}, {}});
    const auto add = [&](std::function<std::unique_ptr<Attack>()> make) {
        const QString name = make()->name();
        phases.push_back({name, std::move(make), {}, {}, {}});
    };
    add([&] { return std::make_unique<IdleConnections>(target, kIdleConnections); });
    add([&] { return std::make_unique<OversizedBodies>(target); });
    add([&] { return std::make_unique<PasswordGuesses>(target); });
    add([&] { return std::make_unique<StatePolling>(target); });
    add([&] { return std::make_unique<BigUploads>(target, upload); });
    add([&] { return std::make_unique<WholeLogReads>(target); });

    // Slot 0 is a bell not counted: the first stream on a fresh sink is dated unreliably.
    const int slots = 1 + int(phases.size()) * (kQuietSlots + bellsPerPhase);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime first = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())).addSecs(15);
    if (first.addSecs(qint64(slots) * kSlotSeconds + 60).date() != first.date())
        fail(QStringLiteral("the run would cross midnight; start it later"));
    std::vector<QDateTime> begins{first};
    for (size_t p = 0; p < phases.size(); ++p) {
        for (int b = 0; b < bellsPerPhase; ++b) {
            const int slot = 1 + int(p) * (kQuietSlots + bellsPerPhase) + kQuietSlots + b;
            begins.push_back(first.addSecs(qint64(slot) * kSlotSeconds));
            phases[p].beginsUs.push_back(begins.back().toMSecsSinceEpoch() * 1000);
        }
    }
    folder.addBells(begins, tone);
    folder.closeStore();

    SinkMonitor monitor;
    if (!monitor.error().isEmpty())
        fail(QStringLiteral("cannot record the sink's monitor: ") + monitor.error());
    Scheduler scheduler(program, folder.dataDir(), folder.filePath(QStringLiteral("messages.txt")), target.port);
    if (!scheduler.waitForConsole(12000))
        fail(QStringLiteral("the web console did not start:\n") + scheduler.messages());
    const qint64 warmUpUs = first.toMSecsSinceEpoch() * 1000;
    sleepUntilUs(warmUpUs + 2000000);
    if (!onsetUs(monitor.windows(), warmUpUs))
        fail(QStringLiteral("the first bell was not heard:\n") + scheduler.messages());
    std::printf("program: %s\nport %u, %d bells a phase, %d s apart; the program's descriptor limit %llu\n",
                qPrintable(program), target.port, bellsPerPhase, kSlotSeconds,
                static_cast<unsigned long long>(kProgramOpenFiles));

    for (Phase& phase : phases) {
        std::unique_ptr<Attack> attack;
        if (phase.attack) {
            sleepUntilUs(phase.beginsUs.front() - kLeadMs * 1000LL);
            attack = phase.attack();
            attack->start();
        }
        for (const qint64 beginUs : phase.beginsUs) {
            sleepUntilUs(beginUs + (kSlotSeconds * 1000000LL - kEarlyUs) + kRecordedUs);
            const std::optional<qint64> onset = onsetUs(monitor.windows(), beginUs);
            if (onset)
                phase.onsetsMs.push_back(*onset / 1000);
            std::printf("%-36s bell at %s: %s\n", qPrintable(phase.name),
                        qPrintable(QDateTime::fromMSecsSinceEpoch(beginUs / 1000).time().toString(kTimeFormat)),
                        onset ? qPrintable(QStringLiteral("%1 ms").arg(*onset / 1000)) : "not heard");
            std::fflush(stdout);
        }
        if (attack) {
            sleepUntilUs(phase.beginsUs.back() + kTailMs * 1000LL);
            attack->stop();
            phase.tally = attack->tally();
        }
        if (!scheduler.running())
            std::printf("the program has ended\n");
    }
    const bool ranThrough = scheduler.running();
    scheduler.stop();
    printTable(phases);
    if (!ranThrough)
        std::printf("\nthe program ended during the run; its last messages:\n%s\n",
                    qPrintable(scheduler.messages().right(4000)));
    return 0;
}
