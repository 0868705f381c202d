// The run without a screen, as its own process: it plays, a stop signal ends the playing bell as
// stopped by the operator and records it, and it never runs twice on one Data folder.
#include "console/commandline.h"
#include "console/servicenotifier.h"
#include "console/showrequests.h"
#include "console/streamprompter.h"
#include "core/clock.h"
#include "settings/shutdownscheduler.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/fakes.h"
#include "support/headlessprocess.h"
#include "support/rawfile.h"
#include "support/tempdata.h"
#include "support/webclient.h"
#include "settings/inifile.h"
#include "web/passwordhash.h"
#include "support/testtexts.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vocab;

namespace {

const QString kProgram = QStringLiteral(ZV_PROGRAM);

QStringList logged(Database& db)
{
    QStringList rows;
    for (ResultTable r = db.query(QStringLiteral("select * from tb_Log order by ID")); !r.eof();
         r.next())
        rows << r.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':') +
                    r.fieldText(QStringLiteral("Status"));
    return rows;
}

// How the program runs, and the signal that stops it.
struct StopCase {
    bool window;
    int signal;
};

class StopSignal : public ::testing::TestWithParam<StopCase> {};

// A stop signal ends the playing bell as stopped by the operator and records it, without a
// screen as under the window, where it is a close answered 是 with nobody asked.
TEST_P(StopSignal, EndsThePlayingBellAsStoppedByTheOperatorAndRecordsIt)
{
    if (qEnvironmentVariableIsEmpty("ZV_TEST_PULSE"))
        GTEST_SKIP() << "needs the test sound server (scripts/with-sound-server)";
    // Queued as the last run stopped, a moment ago: the run restores it and plays it at once,
    // within its grace.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-2);
    const QString today = headless::queuedTodayFrom(due);
    if (today.isEmpty() || due.date() != QDate::currentDate())
        GTEST_SKIP() << "the day is nearly over";
    const QString begin = due.toString(QStringLiteral("HH:mm:ss"));
    TempData data;
    const QString tone = QDir(data.dir()).filePath(QStringLiteral("tone.mp3"));
    const QString made = headless::makeTone(tone, 60);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    data.exec(statements::importPlan({QString(), kPlanTypeOnce, kStatusWaiting, t("上课铃"), today,
                                      begin, t("23:59:59"), tone, kUnlimited, kUnlimited}));
    // Queued behind it: a Once plan still waiting stays queued for the next start.
    const QString next = due.addSecs(1).toString(QStringLiteral("HH:mm:ss"));
    data.exec(statements::importPlan({QString(), kPlanTypeOnce, kStatusWaiting, t("下课铃"), today,
                                      next, t("23:59:59"), tone, kUnlimited, kUnlimited}));

    QProcess program;
    QStringList arguments{QStringLiteral("--data-dir"), data.dir()};
    QProcessEnvironment env = headless::screenlessEnvironment();
    if (GetParam().window)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        arguments.prepend(QStringLiteral("--headless"));
    program.setProcessEnvironment(env);
    program.start(kProgram, arguments);
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(headless::waitUntilPlaying(program))
        << program.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    if (!GetParam().window) {
        EXPECT_TRUE(err.contains(QStringLiteral("stopping on"))) << err.toStdString();
        // The journal shows that the bell rang, and how it ended.
        const QString bell = t("【一次性定时播放】上课铃 ") + begin;
        EXPECT_TRUE(err.contains(t("bell starts: ") + bell + QLatin1Char(' ') + tone)) << err.toStdString();
        EXPECT_TRUE(err.contains(t("bell ends: ") + bell + t(" 用户终止播放"))) << err.toStdString();
    }

    EXPECT_EQ(logged(data.db()), QStringList{t("上课铃:用户终止播放")});
    QStringList statuses;
    for (ResultTable r = data.db().query(QStringLiteral("select * from tb_Plan order by BeginTime"));
         !r.eof(); r.next())
        statuses << r.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':')
                        + r.fieldText(QStringLiteral("Status"));
    EXPECT_EQ(statuses, (QStringList{t("上课铃:用户终止播放"), t("下课铃:等待播放")}));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignal,
    ::testing::Values(StopCase{false, SIGTERM}, StopCase{false, SIGINT}, StopCase{false, SIGHUP},
                      StopCase{true, SIGTERM}, StopCase{true, SIGINT}, StopCase{true, SIGHUP}),
    [](const auto& info) {
        const int number = info.param.signal;
        const std::string name = number == SIGTERM ? "SIGTERM" : number == SIGINT ? "SIGINT" : "SIGHUP";
        return (info.param.window ? "Window" : "Headless") + name;
    });

// The program's standard error as a pipe of the test's own: the test knows its inode, reads it
// without Qt in between, and can close it under the running program.
class ErrorPipe {
public:
    ErrorPipe() { m_ok = ::pipe2(m_fds, O_CLOEXEC) == 0; }
    ~ErrorPipe()
    {
        closeReadEnd();
        closeWriteEnd();
    }
    ErrorPipe(const ErrorPipe&) = delete;
    ErrorPipe& operator=(const ErrorPipe&) = delete;

    bool ok() const { return m_ok; }
    // As JOURNAL_STREAM names a stream: "device:inode".
    QString streamId() const
    {
        struct stat status = {};
        ::fstat(m_fds[1], &status);
        return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
    }
    int writeEnd() const { return m_fds[1]; }
    // The program started next writes its standard error here.
    void attach(QProcess& process) const
    {
        const int writeEnd = m_fds[1];
        process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
    }
    // Reads until a line holding `text` has come; all read so far goes to `seen`.
    bool waitForLine(const QString& text, QString& seen)
    {
        QByteArray bytes = seen.toUtf8();
        const QDeadlineTimer deadline(headless::kDeadlineMs);
        while (!bytes.contains(text.toUtf8()) && !deadline.hasExpired()) {
            pollfd readable{m_fds[0], POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                break;
            char buffer[4096];
            const ssize_t got = ::read(m_fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, got);
        }
        seen = QString::fromUtf8(bytes);
        return seen.contains(text);
    }
    void closeReadEnd() { closeEnd(0); }
    // Once the program has started, so that only the program holds it.
    void closeWriteEnd() { closeEnd(1); }

private:
    void closeEnd(int end)
    {
        if (m_fds[end] >= 0)
            ::close(m_fds[end]);
        m_fds[end] = -1;
    }
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

// Whoever reads the journal's lines may go away (a pipe into head, a journal restarted): the
// scheduler runs on, holds its Data folder, and still stops cleanly, writing into nothing.
TEST(Headless, RunsOnWhenItsStandardErrorIsClosed)
{
    TempData data;
    ErrorPipe pipe;
    ASSERT_TRUE(pipe.ok());
    QProcess program;
    program.setProcessEnvironment(headless::screenlessEnvironment());
    pipe.attach(program);
    const QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()};
    program.start(kProgram, arguments);
    ASSERT_TRUE(program.waitForStarted());
    pipe.closeWriteEnd();
    QString seen;
    ASSERT_TRUE(pipe.waitForLine(QStringLiteral("running without a screen"), seen)) << seen.toStdString();
    pipe.closeReadEnd();

    // Still there: a second scheduler finds the folder taken.
    QString output;
    EXPECT_EQ(headless::run(kProgram, arguments, &output, headless::screenlessEnvironment()),
              kExitAlreadyRunning)
        << output.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    // Stopping writes its lines into the closed pipe.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A Unix datagram socket standing in for the service manager's notify socket.
class NotifySocket {
public:
    NotifySocket()
    {
        m_path = m_dir.filePath(QStringLiteral("notify"));
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_path);
        if (m_fd < 0 || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return;
        std::copy(path.begin(), path.end(), address.sun_path);
        m_ok = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifySocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_path; }
    // The next notice, or empty when none comes within `ms`.
    QByteArray next(int ms)
    {
        pollfd readable{m_fd, POLLIN, 0};
        if (::poll(&readable, 1, ms) <= 0)
            return {};
        char buffer[512];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        return got > 0 ? QByteArray(buffer, got) : QByteArray();
    }
    // Waits for a notice holding `line`; false when it has not come within `ms`.
    bool waitFor(const QByteArray& line, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (next(static_cast<int>(deadline.remainingTime())).split('\n').contains(line))
                return true;
        }
        return false;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_fd = -1;
    bool m_ok = false;
};

// As a notify service: ready once it runs, the watchdog fed from the plan check at most every
// half interval, stopping told; its lines go to the journal with their priorities.
TEST(Headless, TellsTheServiceManagerItIsReadyAliveAndStopping)
{
    TempData data;
    NotifySocket notify;
    ASSERT_TRUE(notify.ok());
    ErrorPipe pipe;
    ASSERT_TRUE(pipe.ok());
    QProcessEnvironment env = headless::screenlessEnvironment();
    env.insert(QStringLiteral("NOTIFY_SOCKET"), notify.path());
    env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("2000000"));
    env.remove(QStringLiteral("WATCHDOG_PID"));
    env.insert(QStringLiteral("JOURNAL_STREAM"), pipe.streamId());
    QProcess program;
    program.setProcessEnvironment(env);
    pipe.attach(program);
    program.start(kProgram, {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()});
    ASSERT_TRUE(program.waitForStarted());
    pipe.closeWriteEnd();

    EXPECT_TRUE(notify.waitFor("READY=1", headless::kDeadlineMs));
    // A tick three times a second, a ping once a second: over three seconds, two to four pings.
    int pings = 0;
    const QDeadlineTimer window(3000);
    while (!window.hasExpired()) {
        const QByteArray notice = notify.next(static_cast<int>(window.remainingTime()));
        pings += notice == "WATCHDOG=1" ? 1 : 0;
    }
    EXPECT_GE(pings, 2);
    EXPECT_LE(pings, 4);

    program.terminate();
    EXPECT_TRUE(notify.waitFor("STOPPING=1", headless::kDeadlineMs));
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(program.exitCode(), 0);
    QString seen;
    pipe.waitForLine(QStringLiteral(" stopped"), seen);
    const QStringList lines = seen.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Every line of its own (Qt's warnings are not) starts with a priority.
    const QRegularExpression stamped(QStringLiteral("^(<\\d>)?\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = stamped.match(line);
        if (!match.hasMatch())
            continue;
        EXPECT_TRUE(QStringList({QStringLiteral("<3>"), QStringLiteral("<4>"), QStringLiteral("<6>")})
                        .contains(match.captured(1)))
            << line.toStdString();
    }
    for (const char* ordinary : {"running without a screen", "stopping on", " stopped"}) {
        const QStringList found = lines.filter(QLatin1String(ordinary));
        ASSERT_EQ(found.size(), 1) << ordinary << "\n" << seen.toStdString();
        EXPECT_TRUE(found.first().startsWith(QStringLiteral("<6>"))) << found.first().toStdString();
    }
}

TEST(Headless, NeverTwoSchedulersOnOneDataFolder)
{
    TempData data;
    QProcess first;
    first.setProcessEnvironment(headless::screenlessEnvironment());
    first.start(kProgram, {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()});
    QString seen;
    ASSERT_TRUE(headless::waitForErrorLine(first, QStringLiteral("running without a screen"), seen))
        << seen.toStdString();
    // Each report is one line with its time.
    EXPECT_TRUE(QDateTime::fromString(seen.left(19), kStampFormat).isValid()) << seen.toStdString();

    QString output;
    EXPECT_EQ(
        headless::run(kProgram,
                      {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()},
                      &output, headless::screenlessEnvironment()),
        kExitAlreadyRunning);
    // Under an English locale, in English: one language per locale.
    EXPECT_TRUE(output.contains(t("zivevediza is running already and cannot start again.")))
        << output.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(logged(data.db()), QStringList());
}

// A second start of the window brings the running one to the front and ends at once, without a
// word; the first runs on.
TEST(SecondStart, BringsTheRunningWindowToTheFrontAndEnds)
{
    TempData data;
    QProcessEnvironment window = QProcessEnvironment::systemEnvironment();
    window.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(window);
    first.start(kProgram, {QStringLiteral("--data-dir"), data.dir()});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = ShowRequests::socketPath(data.dir());
    const QDeadlineTimer deadline(headless::kDeadlineMs);
    while (!QFileInfo(socket).exists() && !deadline.hasExpired() && first.state() == QProcess::Running)
        first.waitForFinished(20);
    ASSERT_TRUE(QFileInfo(socket).exists()) << first.readAllStandardError().toStdString();

    // A second start that did not find the window would wait on its message box until killed.
    QString output;
    EXPECT_EQ(headless::run(kProgram, {QStringLiteral("--data-dir"), data.dir()}, &output, window),
              0)
        << output.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST(Headless, UsageMistakesEndWithStatusTwoOnStandardError)
{
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("ring")},
          QStringList{QStringLiteral("--headless"), QStringLiteral("--days")},
          QStringList{QStringLiteral("next"), QStringLiteral("--days"), QStringLiteral("0")}}) {
        QProcess program;
        program.setProcessEnvironment(headless::screenlessEnvironment());
        program.start(kProgram, arguments);
        ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
        // The mistake and where the usage is, not the whole usage.
        const QByteArray error = program.readAllStandardError();
        EXPECT_TRUE(error.endsWith("Try 'zivevediza --help' for the usage.\n")) << error.toStdString();
        EXPECT_FALSE(error.contains("usage:")) << error.toStdString();
    }
    QString version;
    EXPECT_EQ(headless::run(kProgram, {QStringLiteral("--version")}, &version,
                            headless::screenlessEnvironment()),
              0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^zivevediza \\d+\\.\\d+\\.\\d+\n$")).match(version).hasMatch())
        << version.toStdString();
    QString help;
    EXPECT_EQ(headless::run(kProgram, {QStringLiteral("--help")}, &help,
                            headless::screenlessEnvironment()),
              0);
    for (const char* command :
         {"--headless", "next", "plans", "holidays", "log", "export", "--ical", "import"})
        EXPECT_TRUE(help.contains(QLatin1String(command))) << command;
}

// The command line speaks the user's language as gettext programs take it (LANGUAGE first, then
// LANG): Chinese under a Chinese locale, English, the source, under any other.
TEST(Headless, TheCommandLineSpeaksChineseUnderAChineseLocaleAndEnglishOtherwise)
{
    TempData data;
    const QString csv = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(csv, "Kind,PlanType,Status,Name,PlayDate,BeginTime,EndTime,MusicUrl,"
                                  "LimitBeginDate,LimitEndDate,BeginDate,EndDate\r\n"
                                  "plan,每年定时播放,已启用,早操,每天,07:00:00,07:10:00,/m.mp3,"
                                  "不限制,不限制,,\r\n"));
    const QStringList help{QStringLiteral("--help")};
    const QStringList badDays{QStringLiteral("next"), QStringLiteral("--days"),
                              QStringLiteral("0")};
    const QStringList import{QStringLiteral("import"), csv, QStringLiteral("--data-dir"),
                             data.dir()};
    struct Case {
        const char* lang;
        const char* language;
        QStringList arguments;
        int status;
        const char* starts;
    };
    const std::vector<Case> cases = {
        {"zh_CN.UTF-8", "", {QStringLiteral("ring")}, kExitUsage,
         "zivevediza: 未知的命令 'ring'\n用法见 'zivevediza --help'。\n"},
        {"en_US.UTF-8", "", help, 0,
         "usage:\n  zivevediza [--data-dir DIR]              the window\n"},
        {"C", "", help, 0, "usage:\n"},
        {"zh_CN.UTF-8", "", help, 0,
         "用法:\n  zivevediza [--data-dir DIR]              打开窗口\n"},
        {"zh_TW.UTF-8", "", help, 0, "用法:\n"},
        {"en_US.UTF-8", "zh_CN:en", help, 0, "用法:\n"},
        {"zh_CN.UTF-8", "en_US:zh_CN", help, 0, "usage:\n"},
        {"en_US.UTF-8", "", badDays, kExitUsage,
         "zivevediza: --days needs a number from 1 to 3660\nTry 'zivevediza --help' for the usage.\n"},
        {"zh_CN.UTF-8", "", badDays, kExitUsage,
         "zivevediza: --days 后面需要一个 1 到 3660 之间的数字\n用法见 'zivevediza --help'。\n"},
        {"en_US.UTF-8", "", import, kExitFailure,
         "%1:2: unknown plan type '每年定时播放'\nzivevediza: nothing imported\n"},
        {"zh_CN.UTF-8", "", import, kExitFailure,
         "%1:2: 未知的计划类型 '每年定时播放'\nzivevediza: 没有导入任何内容\n"},
    };
    for (const Case& c : cases) {
        QString output;
        EXPECT_EQ(headless::run(
                      kProgram, c.arguments, &output,
                      headless::speaking(headless::screenlessEnvironment(), c.lang, c.language)),
                  c.status)
            << c.lang << " " << c.arguments.join(QLatin1Char(' ')).toStdString();
        const QString expected = t(c.starts).replace(QStringLiteral("%1"), csv);
        EXPECT_TRUE(output.startsWith(expected)) << c.lang << " " << c.language << "\n"
                                                 << output.toStdString();
    }
}

// Without a screen, the journal's lines are in the user's language too.
TEST(Headless, ItsLinesAreChineseUnderAChineseLocale)
{
    TempData data;
    QProcess program;
    program.setProcessEnvironment(
        headless::speaking(headless::screenlessEnvironment(), "zh_CN.UTF-8"));
    program.start(kProgram,
                  {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()});
    QString seen;
    ASSERT_TRUE(
        headless::waitForErrorLine(program, t("不用屏幕运行, 数据文件夹 ") + data.dir(), seen))
        << seen.toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    seen += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(seen.contains(t(", 正在停止\n"))) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith(t(" 已停止\n"))) << seen.toStdString();
}

} // namespace

namespace {

TEST(HeadlessPrompter, ATimedShutdownGoesAheadAndEveryBoxIsOneStampedLine)
{
    const ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(22, 0)));
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    StreamPrompter prompter(clock, device);
    FakePowerCommands power;
    ShutdownScheduler shutdown(power, prompter);
    ShutdownScheduler::Settings settings;
    settings.shutdowns[0] = {true, QStringLiteral("22:00:00")};
    shutdown.setSettings(settings);

    shutdown.tick(clock.now());
    EXPECT_EQ(power.commands, QStringList{QStringLiteral("shutdown")});

    prompter.report(QStringLiteral("Error executing SQL.\r\"select\r\n *\": no such table"));
    const QString written = QString::fromUtf8(device.data());
    const QStringList lines = written.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << written.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(
        QStringLiteral("2025-09-01 22:00:00 您设置了【定时关机】功能 电脑将在【一分钟内关闭】 如须取消")))
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1),
              QStringLiteral(
                  "2025-09-01 22:00:00 Error executing SQL. \"select  *\": no such table"));

    // Missed bells: a line each, so the journal answers "did the 08:00 bell ring?" by a search.
    device.buffer().clear();
    device.seek(0);
    prompter.reportItems(QStringLiteral("以下铃声未能按时播放，已记为错过播放：\r"),
                         {QStringLiteral("【每天定时播放】早 (2025-09-01 08:00:00)：电脑休眠"),
                          QStringLiteral("【每天定时播放】课 (2025-09-01 08:45:00)：电脑休眠")});
    EXPECT_EQ(QString::fromUtf8(device.data()),
              QStringLiteral("2025-09-01 22:00:00 以下铃声未能按时播放，已记为错过播放：【每天定时播放】早 (2025-09-01 08:00:00)：电脑休眠\n"
                             "2025-09-01 22:00:00 以下铃声未能按时播放，已记为错过播放：【每天定时播放】课 (2025-09-01 08:45:00)：电脑休眠\n"));
}

// In the journal each line starts with its syslog priority; anywhere else it does not.
TEST(HeadlessPrompter, ALineToTheJournalStartsWithItsPriority)
{
    const ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(8, 0)));
    struct Case {
        std::function<void(StreamPrompter&)> say;
        const char* priority;
    };
    const std::vector<Case> cases = {
        {[](StreamPrompter& p) { p.error(QStringLiteral("x")); }, "<3>"},
        {[](StreamPrompter& p) { p.report(QStringLiteral("x")); }, "<4>"},
        {[](StreamPrompter& p) { p.confirm(QStringLiteral("x")); }, "<4>"},
        {[](StreamPrompter& p) { p.info(QStringLiteral("x")); }, "<6>"},
        {[](StreamPrompter& p) { p.write(QStringLiteral("x"), StreamPrompter::Priority::Info); }, "<6>"},
    };
    for (const Case& c : cases) {
        for (const bool journal : {false, true}) {
            QBuffer device;
            device.open(QIODevice::WriteOnly);
            StreamPrompter prompter(clock, device, journal);
            c.say(prompter);
            const QByteArray expected = (journal ? QByteArray(c.priority) : QByteArray())
                                        + "2025-09-01 08:00:00 x";
            EXPECT_TRUE(device.data().startsWith(expected)) << device.data().toStdString();
        }
    }
}

// The journal's stream is the one JOURNAL_STREAM names by device and inode, and only that one.
TEST(HeadlessPrompter, AStreamIsTheJournalOnlyWhenJournalStreamNamesIt)
{
    const std::optional<QByteArray> saved = qEnvironmentVariableIsSet("JOURNAL_STREAM")
                                                ? std::optional(qgetenv("JOURNAL_STREAM"))
                                                : std::nullopt;
    ErrorPipe pipe;
    ErrorPipe other;
    ASSERT_TRUE(pipe.ok() && other.ok());
    struct Case {
        QString value;
        int fd;
        bool journal;
    };
    const std::vector<Case> cases = {
        {pipe.streamId(), pipe.writeEnd(), true},
        {pipe.streamId(), other.writeEnd(), false},
        {QStringLiteral("journal"), pipe.writeEnd(), false},
        {pipe.streamId() + QStringLiteral(":1"), pipe.writeEnd(), false},
        {QString(), pipe.writeEnd(), false},
    };
    for (const Case& c : cases) {
        qputenv("JOURNAL_STREAM", c.value.toUtf8());
        EXPECT_EQ(isJournalStream(c.fd), c.journal) << c.value.toStdString();
    }
    if (saved)
        qputenv("JOURNAL_STREAM", *saved);
    else
        qunsetenv("JOURNAL_STREAM");
}

} // namespace

TEST(Headless, RunsTheWebConsoleOnlyOnceAPasswordIsSetAndRunsOnWithoutIt)
{
    TempData data;
    const IniFile config(data.configPath());
    ASSERT_TRUE(config.writeString(QStringLiteral("Web"), QStringLiteral("Listen"), QStringLiteral("127.0.0.1:0")));
    const QStringList arguments{QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()};

    // No password: said so, and the scheduler runs on until it is stopped.
    QProcess bare;
    bare.setProcessEnvironment(headless::screenlessEnvironment());
    bare.start(kProgram, arguments);
    QString seen;
    ASSERT_TRUE(headless::waitForErrorLine(bare, QStringLiteral("web-password"), seen)) << seen.toStdString();
    EXPECT_EQ(bare.state(), QProcess::Running);
    bare.terminate();
    ASSERT_TRUE(bare.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(bare.exitCode(), 0);

    // The password from a pipe: asked once, stored as a hash only.
    QProcess setter;
    setter.start(kProgram, {QStringLiteral("web-password"), QStringLiteral("--data-dir"), data.dir()});
    setter.write("Glocke\n");
    setter.closeWriteChannel();
    ASSERT_TRUE(setter.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(setter.exitCode(), 0) << setter.readAllStandardError().toStdString();
    EXPECT_FALSE(config.readString(QStringLiteral("Web"), QStringLiteral("PasswordHash")).contains(QStringLiteral("Glocke")));

    QProcess served;
    served.setProcessEnvironment(headless::screenlessEnvironment());
    served.start(kProgram, arguments);
    seen.clear();
    const QString where = QStringLiteral("http://127.0.0.1:");
    ASSERT_TRUE(headless::waitForErrorLine(served, where, seen)) << seen.toStdString();
    const QString url = seen.mid(seen.indexOf(where)).section(QLatin1Char('/'), 0, 2);
    WebClient client(url);
    EXPECT_EQ(client.login(QStringLiteral("Glock")).status, 401);
    EXPECT_EQ(client.login(QStringLiteral("Glocke")).status, 200);
    EXPECT_EQ(client.get(QStringLiteral("/api/state")).status, 200);
    served.terminate();
    ASSERT_TRUE(served.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(served.exitCode(), 0);
}

// The web console runs in a process of its own: stopped (hung) or killed, the bells ring on time
// all the same, and a killed console is started again.
TEST(Headless, AHungOrKilledWebConsoleLeavesTheBellsOnTime)
{
    if (qEnvironmentVariableIsEmpty("ZV_TEST_PULSE"))
        GTEST_SKIP() << "needs the test sound server (scripts/with-sound-server)";
    const QDateTime start = QDateTime::currentDateTime();
    if (start.time() >= QTime(23, 59, 0))
        GTEST_SKIP() << "the day is nearly over";
    TempData data;
    const QString tone = QDir(data.dir()).filePath(QStringLiteral("tone.mp3"));
    ASSERT_EQ(headless::makeTone(tone, 1), QString());
    const IniFile config(data.configPath());
    ASSERT_TRUE(config.writeString(QStringLiteral("Web"), QStringLiteral("Listen"), QStringLiteral("127.0.0.1:0")));
    ASSERT_TRUE(config.writeString(QStringLiteral("Web"), QStringLiteral("PasswordHash"), passwordhash::hash("Glocke")));
    const QTime first = start.time().addSecs(5), second = start.time().addSecs(9);
    const QString timeFormat = QStringLiteral("HH:mm:ss");
    for (const auto& [name, begin] : {std::pair{t("铃一"), first}, std::pair{t("铃二"), second}})
        data.exec(statements::importPlan({QString(), kPlanTypeDaily, kStatusEnabled, name, kPlayDateDaily,
                                          begin.toString(timeFormat), begin.addSecs(30).toString(timeFormat), tone,
                                          kUnlimited, kUnlimited}));

    QProcess program;
    program.setProcessEnvironment(headless::screenlessEnvironment());
    program.start(kProgram, {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()});
    QString seen;
    ASSERT_TRUE(headless::waitForErrorLine(program, QStringLiteral("http://127.0.0.1:"), seen)) << seen.toStdString();
    const auto consolePid = [&] {
        QString children;
        headless::run(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(program.processId())}, &children);
        return children.trimmed().toInt();
    };
    const pid_t web = consolePid();
    ASSERT_GT(web, 0);
    // The bell line's time is the second the bell began in.
    const auto startedAt = [&](const QString& name) {
        const QString text = t("bell starts: 【") + kPlanTypeDaily + t("】") + name;
        if (!headless::waitForErrorLine(program, text, seen))
            return QString();
        const qsizetype at = seen.indexOf(text);
        return seen.mid(seen.lastIndexOf(QLatin1Char('\n'), at) + 1, 19).mid(11);
    };

    ::kill(web, SIGSTOP);
    EXPECT_EQ(startedAt(t("铃一")), first.toString(timeFormat)) << seen.toStdString();
    ::kill(web, SIGKILL);
    EXPECT_EQ(startedAt(t("铃二")), second.toString(timeFormat)) << seen.toStdString();
    // Started again after its end.
    const QDeadlineTimer deadline(headless::kDeadlineMs);
    while (seen.count(QStringLiteral("http://127.0.0.1:")) < 2 && program.waitForReadyRead(int(deadline.remainingTime())))
        seen += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(seen.count(QStringLiteral("http://127.0.0.1:")), 2) << seen.toStdString();
    EXPECT_NE(consolePid(), web);

    // Both bells played out, and the journal says so.
    ASSERT_TRUE(headless::waitForErrorLine(program, t("bell ends: 【") + kPlanTypeDaily + t("】铃二"), seen))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains(t("bell ends: 【") + kPlanTypeDaily + t("】铃一 ") + first.toString(timeFormat) + t(" 成功完成")))
        << seen.toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(logged(data.db()), (QStringList{t("铃一:成功完成"), t("铃二:成功完成")}));
}
