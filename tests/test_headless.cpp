// The run without a screen, as its own process: it plays, a stop signal ends the playing bell as
// stopped by the operator and records it, and it never runs twice on one Data folder.
#include "console/commandline.h"
#include "console/showrequests.h"
#include "console/streamprompter.h"
#include "core/clock.h"
#include "model/texts.h"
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

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

const QString kProgram = QStringLiteral(ZV_PROGRAM);

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList logged(Database& db)
{
    QStringList rows;
    for (ResultTable r = db.query(QStringLiteral("select * from tb_Log order by ID")); !r.eof();
         r.next())
        rows << r.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':') +
                    r.fieldText(QStringLiteral("Status"));
    return rows;
}

class HeadlessStop : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessStop, EndsThePlayingBellAsStoppedByTheOperatorAndRecordsIt)
{
    if (qEnvironmentVariableIsEmpty("ZV_TEST_PULSE"))
        GTEST_SKIP() << "needs the test sound server (scripts/with-sound-server)";
    const QString today = headless::queuedTodayFrom(QDateTime::currentDateTime());
    if (today.isEmpty())
        GTEST_SKIP() << "the day is nearly over";
    TempData data;
    const QString tone = QDir(data.dir()).filePath(QStringLiteral("tone.mp3"));
    const QString made = headless::makeTone(tone, 60);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    data.exec(statements::importPlan({QString(), kPlanTypeOnce, kStatusWaiting, s("上课铃"), today,
                                      s("00:00:00"), s("23:59:59"), tone, kUnlimited, kUnlimited}));
    // Queued behind it: a Once plan still waiting stays queued for the next start.
    data.exec(statements::importPlan({QString(), kPlanTypeOnce, kStatusWaiting, s("下课铃"), today,
                                      s("00:00:01"), s("23:59:59"), tone, kUnlimited, kUnlimited}));

    QProcess program;
    program.setProcessEnvironment(headless::screenlessEnvironment());
    program.start(kProgram,
                  {QStringLiteral("--headless"), QStringLiteral("--data-dir"), data.dir()});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(headless::waitUntilPlaying(program))
        << program.readAllStandardError().toStdString();

    ::kill(static_cast<pid_t>(program.processId()), GetParam());
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("stopping on"))) << err.toStdString();
    // The journal shows that the bell rang, and how it ended.
    EXPECT_TRUE(err.contains(s("bell starts: 【一次性定时播放】上课铃 00:00:00 ") + tone)) << err.toStdString();
    EXPECT_TRUE(err.contains(s("bell ends: 【一次性定时播放】上课铃 00:00:00 用户终止播放"))) << err.toStdString();

    EXPECT_EQ(logged(data.db()), QStringList{s("上课铃:用户终止播放")});
    QStringList statuses;
    for (ResultTable r = data.db().query(QStringLiteral("select * from tb_Plan order by BeginTime"));
         !r.eof(); r.next())
        statuses << r.fieldText(QStringLiteral("PlanName")) + QLatin1Char(':')
                        + r.fieldText(QStringLiteral("Status"));
    EXPECT_EQ(statuses, (QStringList{s("上课铃:用户终止播放"), s("下课铃:等待播放")}));
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return info.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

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
    EXPECT_TRUE(output.contains(texts::kAlreadyRunning)) << output.toStdString();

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
        EXPECT_TRUE(program.readAllStandardError().contains("usage:"));
    }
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
        {"en_US.UTF-8", "", help, 0,
         "usage:\n  zivevediza [--data-dir DIR]              the window\n"},
        {"C", "", help, 0, "usage:\n"},
        {"zh_CN.UTF-8", "", help, 0,
         "用法:\n  zivevediza [--data-dir DIR]              打开窗口\n"},
        {"zh_TW.UTF-8", "", help, 0, "用法:\n"},
        {"en_US.UTF-8", "zh_CN:en", help, 0, "用法:\n"},
        {"zh_CN.UTF-8", "en_US:zh_CN", help, 0, "usage:\n"},
        {"en_US.UTF-8", "", badDays, kExitUsage,
         "zivevediza: --days needs a number from 1 to 3660\n\nusage:\n"},
        {"zh_CN.UTF-8", "", badDays, kExitUsage,
         "zivevediza: --days 后面需要一个 1 到 3660 之间的数字\n\n用法:\n"},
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
        const QString expected = s(c.starts).replace(QStringLiteral("%1"), csv);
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
        headless::waitForErrorLine(program, s("不用屏幕运行, 数据文件夹 ") + data.dir(), seen))
        << seen.toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    seen += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(seen.contains(s(", 正在停止\n"))) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith(s(" 已停止\n"))) << seen.toStdString();
}

} // namespace

namespace {

TEST(HeadlessPrompter, ATimedShutdownGoesAheadAndEveryBoxIsOneStampedLine)
{
    const ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(22, 0)));
    QString written;
    QTextStream stream(&written);
    StreamPrompter prompter(clock, stream);
    FakePowerCommands power;
    ShutdownScheduler shutdown(power, prompter);
    ShutdownScheduler::Settings settings;
    settings.shutdowns[0] = {true, QStringLiteral("22:00:00")};
    shutdown.setSettings(settings);

    shutdown.tick(clock.now());
    EXPECT_EQ(power.commands, QStringList{QStringLiteral("shutdown")});

    prompter.report(QStringLiteral("Error executing SQL.\r\"select\r\n *\": no such table"));
    const QStringList lines = written.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << written.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(
        QStringLiteral("2025-09-01 22:00:00 您设置了【定时关机】功能\\n\\n")))
        << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1),
              QStringLiteral(
                  "2025-09-01 22:00:00 Error executing SQL.\\n\"select\\n *\": no such table"));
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
    for (const auto& [name, begin] : {std::pair{s("铃一"), first}, std::pair{s("铃二"), second}})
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
        const QString text = s("bell starts: 【") + kPlanTypeDaily + s("】") + name;
        if (!headless::waitForErrorLine(program, text, seen))
            return QString();
        const qsizetype at = seen.indexOf(text);
        return seen.mid(seen.lastIndexOf(QLatin1Char('\n'), at) + 1, 19).mid(11);
    };

    ::kill(web, SIGSTOP);
    EXPECT_EQ(startedAt(s("铃一")), first.toString(timeFormat)) << seen.toStdString();
    ::kill(web, SIGKILL);
    EXPECT_EQ(startedAt(s("铃二")), second.toString(timeFormat)) << seen.toStdString();
    // Started again after its end.
    const QDeadlineTimer deadline(headless::kDeadlineMs);
    while (seen.count(QStringLiteral("http://127.0.0.1:")) < 2 && program.waitForReadyRead(int(deadline.remainingTime())))
        seen += QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(seen.count(QStringLiteral("http://127.0.0.1:")), 2) << seen.toStdString();
    EXPECT_NE(consolePid(), web);

    // Both bells played out: a second for the tone, a moment for the record.
    while (logged(data.db()).size() < 2 && !deadline.hasExpired())
        program.waitForReadyRead(100);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(logged(data.db()), (QStringList{s("铃一:成功完成"), s("铃二:成功完成")}));
}
