// What a volume slider step costs the user-interface thread: VolumeControl over the player's own
// volume while a tone is open and playing, against a server that answers and against one that
// accepts but does not answer (stopped with SIGSTOP). Run beside a private sound server:
//   scripts/with-sound-server build/bench/bench_volume [steps] [steps against the hung server]
#include "benchdevices.h"
#include "schedule/pulsemp3player.h"
#include "schedule/volumecontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <signal.h>
#include <vector>

namespace {

// A sound server of the bench's own, so that stopping it touches nothing else.
class OwnServer {
public:
    OwnServer()
    {
        const QString dir = m_dir.path();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR"})
            env.insert(QLatin1String(name), dir);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir + QStringLiteral("/state"));
        m_server.setProcessEnvironment(env);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix socket=%1/native auth-anonymous=1").arg(dir),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=zvbench rate=44100 channels=2")});
        address = QStringLiteral("unix:%1/native").arg(dir).toUtf8();
        for (int i = 0; i < 100; ++i) {
            QProcess info;
            QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
            client.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address));
            info.setProcessEnvironment(client);
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(2000) && info.exitCode() == 0)
                return;
            QThread::msleep(50);
        }
    }
    ~OwnServer()
    {
        ::kill(pid_t(m_server.processId()), SIGCONT);
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    void hang() { ::kill(pid_t(m_server.processId()), SIGSTOP); }
    void wake() { ::kill(pid_t(m_server.processId()), SIGCONT); }

    QByteArray address;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

// Moves the left slider `steps` times; each step's time in ns.
std::vector<qint64> slide(VolumeControl& control, int steps)
{
    std::vector<qint64> costs;
    QElapsedTimer timer;
    for (int step = 0; step < steps; ++step) {
        timer.start();
        control.leftChanged(100 + step % 50);
        costs.push_back(timer.nsecsElapsed());
    }
    return costs;
}

void print(const char* what, std::vector<qint64> costs)
{
    qint64 total = 0;
    for (const qint64 c : costs)
        total += c;
    std::sort(costs.begin(), costs.end());
    std::printf("%s: %zu steps in %.3f ms, median %.4f ms, worst %.4f ms a step\n", what, costs.size(),
                total / 1e6, costs[costs.size() / 2] / 1e6, costs.back() / 1e6);
}

// A player with the tone open and sounding; false when the server would not take it.
bool playTone(PulseMp3Player& player, const QString& tone)
{
    player.setFileName(tone);
    try {
        player.open();
    } catch (const MediaError& e) {
        std::fprintf(stderr, "cannot play the tone: %s\n", qPrintable(e.text()));
        return false;
    }
    player.play();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 50;
    const int hungSteps = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.mp3"));
    if (!makeTone(tone, 30, 0.1)) {
        std::fprintf(stderr, "sox or lame failed\n");
        return 1;
    }

    {
        PulseMp3Player player;
        if (!playTone(player, tone))
            return 1;
        VolumeControl control(player);
        print("answering server", slide(control, steps));
    }

    OwnServer server;
    qputenv("PULSE_SERVER", server.address);
    PulseMp3Player player;
    if (!playTone(player, tone))
        return 1;
    VolumeControl control(player);
    server.hang();
    print("hung server", slide(control, hungSteps));
    server.wake();
    return 0;
}
