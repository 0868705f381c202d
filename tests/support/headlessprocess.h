#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <algorithm>

// The program run as its own process with no display at all, and the means to watch it play
// through the test sound server. Deadlines only bound a failing test; a passing one goes on as
// soon as the awaited thing has happened.
namespace headless {

constexpr int kDeadlineMs = 10000;

// The program's messages in the language `lang` names (a LANG value), whatever the tester's is.
inline QProcessEnvironment speaking(QProcessEnvironment env, const char* lang,
                                    const char* language = "")
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QString::fromUtf8(lang));
    if (*language)
        env.insert(QStringLiteral("LANGUAGE"), QString::fromUtf8(language));
    return env;
}

// No display, and English messages.
inline QProcessEnvironment screenlessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return speaking(env, "C.UTF-8");
}

// Runs a tool to its end; its exit code, or -1 when it did not end normally.
inline int run(const QString& program, const QStringList& arguments, QString* output = nullptr,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ended =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    if (output)
        *output =
            QString::fromUtf8(process.readAll()) + (ended ? QString() : process.errorString());
    return ended ? process.exitCode() : -1;
}

// A tone as a real MP3, made with sox and lame; empty on success, else why not.
inline QString makeTone(const QString& mp3, int seconds)
{
    const QString wav = mp3 + QStringLiteral(".wav");
    QString output;
    if (run(QStringLiteral("sox"),
            {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
             QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
             QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440"),
             QStringLiteral("vol"), QStringLiteral("0.3")},
            &output) != 0)
        return QStringLiteral("sox: ") + output;
    if (run(QStringLiteral("lame"),
            {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), wav, mp3},
            &output) != 0)
        return QStringLiteral("lame: ") + output;
    return {};
}

// Whether the process has a stream playing on the sound server.
inline bool isPlaying(qint64 pid)
{
    QString output;
    run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &output);
    return output.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid));
}

inline bool waitUntilPlaying(QProcess& process)
{
    QDeadlineTimer deadline(kDeadlineMs);
    process.waitForStarted(kDeadlineMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (isPlaying(process.processId()))
            return true;
        QThread::msleep(50); // between looks
    }
    return false;
}

// Reads standard error until a line holding `text` has come; all read so far goes to `seen`.
inline bool waitForErrorLine(QProcess& process, const QString& text, QString& seen)
{
    process.setReadChannel(QProcess::StandardError);
    QDeadlineTimer deadline(kDeadlineMs);
    while (!seen.contains(text) && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        seen += QString::fromUtf8(process.readAllStandardError());
    }
    return seen.contains(text);
}

// A Once plan that was queued before the last stop and can still ring today: the run restores
// it and plays it at once. Empty when the day is too nearly over for it.
inline QString queuedTodayFrom(const QDateTime& now)
{
    if (now.time() >= QTime(23, 59, 0))
        return {};
    return now.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace headless
