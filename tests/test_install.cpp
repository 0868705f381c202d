// The installed program: `cmake --install` into a staging folder, then the staged program run
// from there on a fresh XDG data folder, with no display, playing a plan.
#include "console/commandline.h"
#include "console/datafolder.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/headlessprocess.h"
#include "support/rawfile.h"
#include "support/testtexts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// Runs cmake --install once for the whole suite with prefix /usr, with DESTDIR redirecting every
// installed file under stage(). The result and output are kept in statics, so SetUp fails each
// test with the install log instead of installing again.
class StagedInstall : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Allocated on the heap and deleted in TearDownTestSuite, so the folder outlives each test
        // and is removed once at the end.
        s_root = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put in front of every installed path, so /usr/bin/... lands at
        // stage()/usr/bin/....
        env.insert(QStringLiteral("DESTDIR"), stage());
        QString output;
        // Only exit status 0 counts as installed; ZV_CMAKE and ZV_BUILD_DIR must be string
        // literals for QStringLiteral.
        s_installed = headless::run(QStringLiteral(ZV_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR),
                                     QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                    &output, env) == 0;
        s_installOutput = new QString(output);
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        delete s_installOutput;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installOutput->toStdString(); }

    static QString stage() { return QDir(s_root->path()).filePath(QStringLiteral("stage")); }
    // The paths passed in begin with /, so plain concatenation gives stage()/usr/...; without the
    // slash the path would run into the folder name.
    static QString staged(const char* path) { return stage() + QLatin1String(path); }

    static inline QTemporaryDir* s_root = nullptr;
    static inline bool s_installed = false;
    static inline QString* s_installOutput = nullptr;
};

TEST_F(StagedInstall, PutsEveryFileInItsPlace)
{
    for (const char* path :
         {"/usr/bin/zivevediza", "/usr/share/applications/zivevediza.desktop",
          "/usr/share/icons/hicolor/scalable/apps/zivevediza.svg",
          "/usr/share/zivevediza/Data/Data.dll", "/usr/share/zivevediza/Data/Config.ini",
          "/usr/lib/systemd/user/zivevediza.service", "/usr/lib/systemd/user/zivevediza-web.service",
          "/usr/share/man/man1/zivevediza.1.gz", "/usr/share/bash-completion/completions/zivevediza"})
        EXPECT_TRUE(QFile::exists(staged(path))) << path;
    // The staged program must keep its executable bit.
    EXPECT_TRUE(QFileInfo(staged("/usr/bin/zivevediza")).isExecutable());
    const QString unit =
        QString::fromUtf8(readRawFile(staged("/usr/lib/systemd/user/zivevediza.service")));
    // A notify service whose watchdog restarts a scheduler that hangs.
    for (const char* line : {"\nExecStart=/usr/bin/zivevediza --headless\n", "\nType=notify\n",
                             "\nWatchdogSec=", "\nRestart=on-failure\n",
                             // Sandboxed as far as a user service goes without user namespaces.
                             "\nDocumentation=man:zivevediza(1)\n", "\nNoNewPrivileges=yes\n",
                             "\nSystemCallFilter=@system-service\n", "\nRestrictNamespaces=yes\n",
                             "\nMemoryDenyWriteExecute=yes\n", "\nUMask=0077\n"})
        EXPECT_TRUE(unit.contains(t(line))) << line << unit.toStdString();
    // The web console's own unit: bounded, whatever its clients do.
    const QString web = QString::fromUtf8(readRawFile(staged("/usr/lib/systemd/user/zivevediza-web.service")));
    // MemoryMax= and LimitNOFILE= are only checked for being set; RestartPreventExitStatus=4 keeps
    // systemd from restarting the web unit after it exits with status 4.
    for (const char* line : {"\nExecStart=/usr/bin/zivevediza web\n", "\nMemoryMax=", "\nLimitNOFILE=", "\nRestartPreventExitStatus=4\n"})
        EXPECT_TRUE(web.contains(t(line))) << line << web.toStdString();
}

// The manual page renders without a warning, and the completion completes the commands.
TEST_F(StagedInstall, TheManualPageAndTheCompletionWork)
{
    QString manual;
    // The first pipeline renders with -ww and discards the page, so only groff's warnings reach
    // the output. The second renders again, with -P-cbou for plain text the section checks can
    // match. $1 is the page path, and sh fills $0.
    ASSERT_EQ(headless::run(QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("gzip -dc \"$1\" | groff -man -ww -Tutf8 2>&1 >/dev/null; "
                                            "gzip -dc \"$1\" | groff -man -Tutf8 -P-cbou"),
                             QStringLiteral("sh"), staged("/usr/share/man/man1/zivevediza.1.gz")},
                            &manual),
              0);
    for (const char* section : {"NAME", "SYNOPSIS", "COMMANDS", "FILES", "EXIT STATUS", "--version", "import FILE.csv"})
        EXPECT_TRUE(manual.contains(QLatin1String(section))) << section;
    // Any warning printed by the first pass fails the test.
    EXPECT_FALSE(manual.contains(QLatin1String("warning"))) << manual.toStdString();

    const QString bashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");
    if (!QFile::exists(bashCompletion))
        GTEST_SKIP() << "bash-completion is not installed";
    struct Case {
        const char* line; // the words typed, the last one being completed
        const char* offered;
    } cases[] = {
        {"zivevediza ne", "next"},
        {"zivevediza --data-dir /tmp ex", "export"},
        {"zivevediza log --", "--all --data-dir"},
        {"zivevediza export --i", "--ical"},
        {"zivevediza --v", "--version"},
    };
    for (const Case& c : cases) {
        // Sources bash-completion and then the staged script, and splits the typed line into
        // COMP_WORDS. An empty last word is added when the line ends in a blank. COMP_CWORD points
        // at the last word, and the completion function's COMPREPLY is echoed joined by blanks.
        // E.g. a line whose last word is "ne" gives COMP_CWORD 1 and must offer just next.
        const QString script = QStringLiteral(
            "source %1; source %2; read -ra COMP_WORDS <<< \"$1\"; "
            "[[ $1 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            "COMP_LINE=$1; COMP_POINT=${#1}; _zivevediza; echo \"${COMPREPLY[*]}\"")
                                   .arg(bashCompletion, staged("/usr/share/bash-completion/completions/zivevediza"));
        QString offered;
        EXPECT_EQ(headless::run(QStringLiteral("bash"),
                                {QStringLiteral("-c"), script, QStringLiteral("bash"), t(c.line)}, &offered),
                  0);
        // trimmed drops the newline that echo adds.
        EXPECT_EQ(offered.trimmed(), t(c.offered)) << c.line;
    }
}

TEST_F(StagedInstall, TheDesktopEntryIsValid)
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping it.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: run scripts/deps";
    QString output;
    EXPECT_EQ(
        headless::run(validator, {staged("/usr/share/applications/zivevediza.desktop")}, &output),
        0)
        << output.toStdString();
    // Exit status alone is not enough: the output must be empty, so warnings and hints fail too.
    EXPECT_EQ(output, QString()) << "warnings or hints";
    const QString entry =
        QString::fromUtf8(readRawFile(staged("/usr/share/applications/zivevediza.desktop")));
    // Icon and Exec name the program without a path.
    EXPECT_TRUE(entry.contains(t("\nIcon=zivevediza\n")));
    EXPECT_TRUE(entry.contains(t("\nExec=zivevediza\n")));
}

TEST_F(StagedInstall, TheStagedProgramMakesItsDataFolderAndPlaysWithoutADisplay)
{
    if (qEnvironmentVariableIsEmpty("ZV_TEST_PULSE"))
        GTEST_SKIP() << "needs the test sound server (scripts/with-sound-server)";
    // An empty result means the day is nearly over, as the skip message says.
    const QString today = headless::queuedTodayFrom(QDateTime::currentDateTime());
    if (today.isEmpty())
        GTEST_SKIP() << "the day is nearly over";

    QTemporaryDir user;
    const QString tone = QDir(user.path()).filePath(QStringLiteral("bell.mp3"));
    const QString made = headless::makeTone(tone, 60);
    // makeTone answers an empty string on success and a message otherwise.
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    QProcessEnvironment env = headless::screenlessEnvironment();
    // HOME and XDG_DATA_HOME both point into the temporary folder, so the program's data lands
    // under xdg/ and not in the real user's folders.
    env.insert(QStringLiteral("HOME"), QDir(user.path()).filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(user.path()).filePath(QStringLiteral("xdg")));
    const QString program = staged("/usr/bin/zivevediza");

    // The first command makes the user's Data folder from the installed template.
    const QString csv = QDir(user.path()).filePath(QStringLiteral("plan.csv"));
    // A header and one plan row ending in CR LF; %1 is today's date from queuedTodayFrom and %2
    // the tone file.
    const QString rows =
        t("Kind,PlanType,Status,Name,PlayDate,BeginTime,EndTime,MusicUrl,"
          "LimitBeginDate,LimitEndDate,BeginDate,EndDate\r\n"
          "plan,一次性定时播放,已启用,安装后第一声,%1,23:59:58,23:59:59,%2,不限制,不限制,,\r\n")
            .arg(today, tone);
    ASSERT_TRUE(writeRawFile(csv, rows.toUtf8()));
    QString output;
    ASSERT_EQ(headless::run(program, {QStringLiteral("import"), csv}, &output, env), 0)
        << output.toStdString();
    const QString dataDir = QDir(user.path()).filePath(QStringLiteral("xdg/zivevediza/Data"));
    // The import alone created the database inside the XDG data folder.
    ASSERT_TRUE(QFile::exists(QDir(dataDir).filePath(kDatabaseFile)));

    // Queued just before a stop, it rings as soon as the scheduler is back, within its grace.
    const std::unique_ptr<Database> db = openStore(dataDir);
    // Plan 1 is set waiting and its begin time moved to now, so the scheduler started below finds
    // it due at once instead of at 23:59:58.
    ASSERT_EQ(db->exec(statements::updatePlanStatus(kStatusWaiting, QStringLiteral("1"))), 1);
    ASSERT_EQ(db->exec(Statement(QStringLiteral("update tb_Plan set BeginTime = ? where ID = 1"),
                                 {QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))})),
              1);

    QProcess run;
    run.setProcessEnvironment(env);
    run.start(program, {QStringLiteral("--headless")});
    // On failure the scheduler's standard error is shown.
    ASSERT_TRUE(headless::waitUntilPlaying(run)) << run.readAllStandardError().toStdString();
    // terminate sends SIGTERM. The exit code must be 0, and the log row read back must say the
    // plan was stopped by the user.
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(headless::kDeadlineMs));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(db->query(statements::selectLog(std::nullopt)).fieldText(QStringLiteral("Status")),
              kStatusStoppedByUser);
}

// The section names of an ELF file, as readelf lists them.
QString sectionsOf(const QString& program)
{
    QString output;
    // The exit status is ignored; a failed run gives text without section names, which the checks
    // then report.
    headless::run(QStringLiteral("readelf"),
                  {QStringLiteral("-S"), QStringLiteral("--wide"), program}, &output);
    return output;
}

// The .deb holds a stripped Release build: cpack refuses any other build type, and stripping (what
// CPACK_STRIP_FILES asks of the install it packs) leaves the program without debug information.
TEST(Package, ComesOnlyFromAReleaseBuildAndItsProgramIsStripped)
{
    // Only a non-Release build can show cpack refusing. There the build's own program must still
    // hold .debug_info, or the strip check below would prove nothing.
    if (QStringLiteral(ZV_BUILD_TYPE) != QStringLiteral("Release")) {
        QString output;
        EXPECT_NE(
            headless::run(QStringLiteral(ZV_CPACK),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           QStringLiteral(ZV_BUILD_DIR "/CPackConfig.cmake")},
                          &output),
            0);
        EXPECT_TRUE(output.contains(QStringLiteral("the package is made from a Release build")))
            << output.toStdString();
        // This build has debug information, so the check below can tell.
        EXPECT_TRUE(sectionsOf(QStringLiteral(ZV_BUILD_DIR "/zivevediza"))
                        .contains(QStringLiteral(" .debug_info ")));
    }

    QTemporaryDir stage;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), stage.path());
    QString output;
    // --strip does here what CPACK_STRIP_FILES asks of the packed install.
    ASSERT_EQ(headless::run(QStringLiteral(ZV_CMAKE),
                            {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR),
                             QStringLiteral("--prefix"), QStringLiteral("/usr"),
                             QStringLiteral("--strip")},
                            &output, env),
              0)
        << output.toStdString();
    const QString sections = sectionsOf(stage.path() + QStringLiteral("/usr/bin/zivevediza"));
    // A listed .text proves readelf read the program, so a missing .debug_ or .symtab means
    // stripped and not a failed listing.
    ASSERT_TRUE(sections.contains(QStringLiteral(" .text "))) << sections.toStdString();
    EXPECT_FALSE(sections.contains(QStringLiteral(" .debug_"))) << sections.toStdString();
    EXPECT_FALSE(sections.contains(QStringLiteral(" .symtab "))) << sections.toStdString();
}

// Any prefix: the unit names the program as systemd reads an ExecStart= word, and a start that
// finds a scheduler running already is not restarted.
TEST(InstallPrefix, TheUnitNamesTheProgramAsSystemdReadsItAndDoesNotRestartASecondScheduler)
{
    struct Case {
        const char* prefix;
        const char* execStart;
    };
    // A prefix with blanks is put in double quotes; % is doubled to %% and $ to $$; a quote inside
    // a quoted word is escaped with a backslash. E.g. /opt/100%$HOME has no blank, so it stays
    // unquoted as /opt/100%%$$HOME/bin/....
    const std::vector<Case> cases = {
        {"/opt/bell ringer", "\"/opt/bell ringer/bin/zivevediza\" --headless"},
        {"/opt/100%$HOME", "/opt/100%%$$HOME/bin/zivevediza --headless"},
        {"/opt/a \"b\"", "\"/opt/a \\\"b\\\"/bin/zivevediza\" --headless"},
        // Last, so that the unit left in the build folder is the usual one.
        {"/usr", "/usr/bin/zivevediza --headless"},
    };
    for (const Case& c : cases) {
        // A fresh stage per case, so one prefix's files cannot satisfy another's checks.
        QTemporaryDir stage;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), stage.path());
        QString output;
        ASSERT_EQ(headless::run(QStringLiteral(ZV_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR),
                                 QStringLiteral("--prefix"), t(c.prefix)},
                                &output, env),
                  0)
            << output.toStdString();
        // The unit lands at DESTDIR, then the prefix, then lib/systemd/user.
        const QString unitFile =
            stage.path() + t(c.prefix) + QStringLiteral("/lib/systemd/user/zivevediza.service");
        // Split into lines, so contains below matches a whole line exactly.
        const QStringList unit = QString::fromUtf8(readRawFile(unitFile)).split(QLatin1Char('\n'));
        EXPECT_TRUE(unit.contains(QStringLiteral("ExecStart=") + t(c.execStart)))
            << c.prefix << "\n"
            << unit.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(unit.contains(QStringLiteral("Restart=on-failure")));
        // With this exit status excluded, a start that quits because a scheduler is already
        // running is not restarted despite Restart=on-failure.
        EXPECT_TRUE(
            unit.contains(QStringLiteral("RestartPreventExitStatus=%1").arg(kExitAlreadyRunning)))
            << unit.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
