// The command line: what the arguments ask for, where the data lives, how failures end, and the
// calendar file.
#include "console/commandline.h"
#include "console/commands.h"
#include "console/datafolder.h"
#include "console/icalendar.h"
#include "core/clock.h"
#include "settings/inifile.h"
#include "store/databasemaker.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"
#include "support/fifo.h"
#include "support/heapwatch.h"
#include "support/writelimit.h"
#include "support/rawfile.h"
#include "support/sourcetexts.h"
#include "support/tempdata.h"
#include "support/commandrun.h"
#include "support/testtexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace vocab;
using Mode = Invocation::Mode;

namespace {

// Registering with AddGlobalTestEnvironment makes googletest own the environment and call its
// SetUp before any test in the program runs. The pointer is kept only so the registration happens
// during static initialisation.
const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

// Splits the text on single spaces and drops empty parts, so "" gives an empty list. An argument
// with a blank inside cannot be written this way, so the --from tests build their lists by hand.
QStringList args(const char* line)
{
    return t(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One accepted command line and the Invocation fields it must yield. Empty strings stand for
// fields that stay empty, and days is 7 wherever no --days is given.
struct Good {
    const char* line;
    Mode mode;
    const char* dataDir;
    const char* from;
    int days;
    bool all;
    const char* file;
};

TEST(CommandLine, ReadsEveryCommandWithItsOptions)
{
    // The first row shows the defaults of a bare start: Window mode, 7 days, no log flag and no
    // file. The --headless rows show that options may come before or after one another.
    const std::vector<Good> cases = {
        {"", Mode::Window, "", "", 7, false, ""},
        {"--data-dir /d", Mode::Window, "/d", "", 7, false, ""},
        {"--headless", Mode::Headless, "", "", 7, false, ""},
        {"--headless --data-dir /d", Mode::Headless, "/d", "", 7, false, ""},
        {"--data-dir /d --headless", Mode::Headless, "/d", "", 7, false, ""},
        {"--help", Mode::Help, "", "", 7, false, ""},
        {"--version", Mode::Version, "", "", 7, false, ""},
        {"-V", Mode::Version, "", "", 7, false, ""},
        {"next", Mode::Next, "", "", 7, false, ""},
        {"next --days 30 --data-dir /d", Mode::Next, "/d", "", 30, false, ""},
        {"plans", Mode::Plans, "", "", 7, false, ""},
        {"holidays --data-dir /d", Mode::Holidays, "/d", "", 7, false, ""},
        {"log", Mode::Log, "", "", 7, false, ""},
        {"log --all", Mode::Log, "", "", 7, true, ""},
        {"export out.csv", Mode::ExportCsv, "", "", 7, false, "out.csv"},
        {"export --ical out.ics", Mode::ExportIcal, "", "", 7, false, "out.ics"},
        {"export --ical out.ics --days 14", Mode::ExportIcal, "", "", 14, false, "out.ics"},
        {"import in.csv --data-dir /d", Mode::Import, "/d", "", 7, false, "in.csv"},
        {"web-password --data-dir /d", Mode::WebPassword, "/d", "", 7, false, ""},
        {"web --data-dir /d", Mode::Web, "/d", "", 7, false, ""},
    };
    // ASSERT stops the whole test at the first refused line and prints the parser's error text.
    // The EXPECTs go on through every field so one run reports all mismatches.
    for (const Good& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine(args(c.line));
        ASSERT_TRUE(parsed.invocation) << c.line << ": " << parsed.error.toStdString();
        const Invocation& inv = *parsed.invocation;
        EXPECT_EQ(inv.mode, c.mode) << c.line;
        EXPECT_EQ(inv.dataDir, t(c.dataDir)) << c.line;
        EXPECT_EQ(inv.days, c.days) << c.line;
        EXPECT_EQ(inv.allLog, c.all) << c.line;
        EXPECT_EQ(inv.file, t(c.file)) << c.line;
        // No row gives --from, so from must stay an invalid QDateTime, and no row gives --web, so
        // webListen stays empty.
        EXPECT_FALSE(inv.from.isValid()) << c.line;
        EXPECT_TRUE(inv.webListen.isEmpty()) << c.line;
    }
    // The web console's address goes with the runs of the scheduler.
    for (const char* line : {"--web 127.0.0.1:8080", "--headless --web 127.0.0.1:8080",
                             "--web 127.0.0.1:8080 --headless --data-dir /d", "web --web 127.0.0.1:8080"}) {
        // --web is taken alone, with --headless in either order, and after the web command.
        const ParsedCommandLine parsed = parseCommandLine(args(line));
        ASSERT_TRUE(parsed.invocation) << line;
        EXPECT_EQ(parsed.invocation->webListen, t("127.0.0.1:8080")) << line;
    }
    // The time is one argument with a blank inside.
    const ParsedCommandLine from =
        parseCommandLine({t("next"), t("--from"), t("2025-09-01 07:30:00")});
    // The value "2025-09-01 07:30:00" arrives as a single argument and is read as local date and
    // time.
    ASSERT_TRUE(from.invocation);
    EXPECT_EQ(from.invocation->from, QDateTime(QDate(2025, 9, 1), QTime(7, 30)));
    // Seconds may be left out.
    const ParsedCommandLine minute = parseCommandLine({t("next"), t("--from"), t("2025-09-01 07:30")});
    ASSERT_TRUE(minute.invocation);
    EXPECT_EQ(minute.invocation->from, QDateTime(QDate(2025, 9, 1), QTime(7, 30)));
}

TEST(CommandLine, RefusesWhatItDoesNotKnow)
{
    // Each row is refused for its own reason. Unknown words or options are refused, and so are
    // trailing or repeated options and a missing value. --days 0 and --days 3661 are out of range,
    // and so is a date-only or impossible --from. An option that does not belong to the command is
    // refused too, such as --days on a CSV export or on holidays. So is --web on next or
    // web-password.
    const std::vector<QStringList> cases = {
        args("ring"),
        args("--headles"),
        args("--headless now"),
        args("--help plans"),
        args("plans --all"),
        args("log --all --all"),
        args("next --days"),
        args("next --days 0"),
        args("next --days 3661"),
        args("next --days x"),
        args("next --from"),
        {t("next"), t("--from"), t("2025-09-01")},
        {t("next"), t("--from"), t("2025-02-30 07:00:00")},
        args("export"),
        args("export a.csv b.csv"),
        args("export a.csv --days 3"),
        args("export --ical"),
        args("export a.csv --ical b.ics"),
        args("import"),
        args("import --all"),
        args("--data-dir"),
        args("--data-dir /a --data-dir /b"),
        args("holidays --days 3"),
        args("web-password x"),
        args("--web"),
        args("--web :1 --web :2"),
        args("next --web 127.0.0.1:80"),
        args("web-password --web 127.0.0.1:80"),
    };
    // A refusal must give both no invocation and a non-empty error, so the caller always has a
    // text to show.
    for (const QStringList& line : cases) {
        const ParsedCommandLine parsed = parseCommandLine(line);
        EXPECT_FALSE(parsed.invocation) << line.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << line.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CommandLine, AStoreErrorEndsWithStatusOneAndTheStoresOwnText)
{
    // The test data folder comes with a store and a settings file; removing the store makes every
    // opening of it fail.
    TempData data;
    ASSERT_TRUE(QFile::remove(data.databasePath()));
    // Each read-only command meets the same missing store and must fail the same way.
    for (const Mode mode : {Mode::Next, Mode::Plans, Mode::Holidays, Mode::Log}) {
        Invocation invocation;
        invocation.mode = mode;
        ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
        // runCommandCapturing runs the command against the folder with the manual clock and
        // returns its exit status and the text it wrote to stdout and stderr.
        const CommandOutcome run = runCommandCapturing(invocation, data.dir(), clock);
        const QString& outText = run.out;
        const QString& errText = run.err;
        EXPECT_EQ(run.status, kExitFailure);
        // The message begins with the store's own wording and the full database path, so the
        // operator sees which file failed.
        EXPECT_TRUE(errText.startsWith(
            QStringLiteral("Failed to open database \"%1\"").arg(data.databasePath())))
            << errText.toStdString();
        // Nothing goes to stdout on failure, so a pipeline reading the output gets no partial
        // table.
        EXPECT_EQ(outText, QString());
        // Never silently made anew.
        EXPECT_FALSE(QFile::exists(data.databasePath()));
    }
}

TEST(CommandLine, PlansHolidaysAndLogAreTabLinesUnderAHeader)
{
    TempData data;
    // The plan name holds a tab and the music path a backslash. Both must be escaped in the output
    // so a field's own tab never splits the line.
    data.exec(statements::importPlan({QString(), kPlanTypeDaily, kStatusEnabled, t("a\tb"),
                                      kPlayDateDaily, t("08:00:00"), t("08:01:00"), t("C:\\m.mp3"),
                                      kUnlimited, kUnlimited}));
    // The holiday name holds a newline, which must come out as the two characters \n on one line.
    data.exec(
        statements::importHoliday(t("假\n期"), kStatusEnabled, t("2025-10-01"), t("2025-10-07")));
    const PlanRecord logged{QString(),      kPlanTypeDaily, kStatusEnabled, t("铃"),
                            kPlayDateDaily, t("08:00:00"),  t("08:01:00"),  t("/m.mp3"),
                            kUnlimited,     kUnlimited};
    // Three log entries: one on the day before the clock's date and two on it, an hour apart.
    data.exec(statements::insertLog(t("2025-08-31 08:01:00"), logged, kStatusCompleted));
    data.exec(statements::insertLog(t("2025-09-01 08:01:00"), logged, kStatusStoppedByUser));
    data.exec(statements::insertLog(t("2025-09-01 09:01:00"), logged, kStatusCompleted));

    // Runs one command at 10:00 on 2025-09-01 and returns its stdout as lines, with empty ones
    // dropped.
    const auto run = [&](Mode mode, bool all = false) {
        Invocation invocation;
        invocation.mode = mode;
        invocation.allLog = all;
        ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(10, 0)));
        const CommandOutcome run = runCommandCapturing(invocation, data.dir(), clock);
        const QString& outText = run.out;
        const QString& errText = run.err;
        EXPECT_EQ(run.status, 0) << errText.toStdString();
        return outText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // The first line is the header of column names. Plan type, status, dates and the kUnlimited
    // limits are shown as their vocabulary texts. The name's tab comes out as \t and the path's
    // backslash as \\.
    EXPECT_EQ(run(Mode::Plans), (QStringList{t("ID\tPlanType\tStatus\tPlanName\tPlayDate\tBeginTime"
                                               "\tEndTime\tMusicUrl\tLimitBeginDate\tLimitEndDate"),
                                             t("1\t每天定时播放\t已启用\ta\\tb\t每天\t08:00:00\t08:"
                                               "01:00\tC:\\\\m.mp3\t不限制\t不限制")}));
    EXPECT_EQ(run(Mode::Holidays), (QStringList{t("ID\tHolidayName\tStatus\tBeginDate\tEndDate"),
                                                t("1\t假\\n期\t已启用\t2025-10-01\t2025-10-07")}));
    // Keeps, for every line after the header, the first and fourth tab fields joined by a space:
    // the time stamp and the status.
    const auto stamps = [](const QStringList& lines) {
        QStringList first;
        for (const QString& line : lines.mid(1))
            first << line.section(QLatin1Char('\t'), 0, 0) + QLatin1Char(' ') +
                         line.section(QLatin1Char('\t'), 3, 3);
        return first;
    };
    // Without --all, the entry from 2025-08-31 is left out and the rest come newest first.
    EXPECT_EQ(stamps(run(Mode::Log)), (QStringList{t("2025-09-01 09:01:00 成功完成"),
                                                   t("2025-09-01 08:01:00 用户终止播放")}));
    // With --all, all three entries appear and the oldest comes last.
    EXPECT_EQ(stamps(run(Mode::Log, true)).size(), 3);
    EXPECT_EQ(stamps(run(Mode::Log, true)).last(), t("2025-08-31 08:01:00 成功完成"));
}

// The places a Data folder can come from.
class DataFolderChoice : public ::testing::Test {
protected:
    // Every place the tests use lives under this temporary root, so nothing outside it is touched
    // and it is removed when the test ends.
    QTemporaryDir root;
    QString path(const char* relative) const
    {
        return QDir(root.path()).filePath(QLatin1String(relative));
    }
    // Builds the four places in the order resolve takes them: the requested folder, the
    // executable's folder, the XDG data home and the home folder. An empty request becomes a null
    // QString, meaning nothing was asked for.
    DataFolder::Places places(const char* requested = "", const char* xdg = "xdg") const
    {
        return {t(requested).isEmpty() ? QString() : path(requested), path("prefix/bin"),
                path(xdg), path("home")};
    }
    // The template's key, which kTemplateConfig also holds; tests compare a made folder's key with
    // it.
    static inline const QByteArray kTemplateKey = QByteArrayLiteral("abcdefg");
    static inline const QByteArray kTemplateConfig =
        QByteArrayLiteral("[Database]\nKey=abcdefg\n[Main]\nAutorun=0\n");
    // Installs a template store and settings file under prefix/share/zivevediza/Data, beside
    // prefix/bin. Both are then made read-only for everyone, as installed files would be.
    void SetUp() override
    {
        QDir().mkpath(path("prefix/bin"));
        QDir().mkpath(path("prefix/share/zivevediza/Data"));
        QFile schema(QStringLiteral(ZV_SCHEMA_PATH));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        // makeDatabase gives an empty string on success and error text otherwise.
        ASSERT_EQ(makeDatabase(path("prefix/share/zivevediza/Data/Data.dll"), kTemplateKey,
                               QString::fromUtf8(schema.readAll())),
                  QString());
        ASSERT_TRUE(writeRawFile(path("prefix/share/zivevediza/Data/Config.ini"), kTemplateConfig));
        QFile::setPermissions(path("prefix/share/zivevediza/Data/Data.dll"),
                              QFile::ReadOwner | QFile::ReadOther);
        QFile::setPermissions(path("prefix/share/zivevediza/Data/Config.ini"),
                              QFile::ReadOwner | QFile::ReadOther);
    }
    // Reads the database key from the settings file of the given folder.
    static QString keyOf(const QString& dataDir)
    {
        return IniFile(QDir(dataDir).filePath(kConfigFile)).readString(kSectionDatabase,
                                                                       kKeyDatabaseKey);
    }
    // Whether the folder's store opens with the key its settings hold: reads a table.
    static bool opens(const QString& dataDir)
    {
        // Reports from openStore are dropped. Any StoreError is recorded as a non-fatal failure
        // with the store's text, so the caller still gets false.
        try {
            openStore(dataDir, [](const QString&) {})->query(statements::selectHolidays());
            return true;
        } catch (const StoreError& error) {
            ADD_FAILURE() << error.text().toStdString();
            return false;
        }
    }
};

TEST_F(DataFolderChoice, TheFirstStartMakesTheUsersFolderFromTheInstalledTemplate)
{
    // No folder was requested and none sits beside the executable, so the first start copies the
    // template into the XDG data home.
    const DataFolder made = DataFolder::resolve(places());
    EXPECT_EQ(made.error, QString());
    EXPECT_EQ(made.path, path("xdg/zivevediza/Data"));
    // The copy must be writable by its owner even though the template files are read-only.
    EXPECT_TRUE(QFile::permissions(path("xdg/zivevediza/Data/Data.dll")) & QFile::WriteOwner);
    // Only Data is left under xdg/zivevediza, so no temporary or leftover file survives the copy.
    EXPECT_EQ(QDir(path("xdg/zivevediza"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{t("Data")});
    EXPECT_TRUE(opens(made.path));

    // Later starts keep what the user has, even a folder that lost its database.
    ASSERT_TRUE(writeRawFile(path("xdg/zivevediza/Data/Data.dll"), "the user's plans"));
    EXPECT_EQ(DataFolder::resolve(places()).path, path("xdg/zivevediza/Data"));
    EXPECT_EQ(readRawFile(path("xdg/zivevediza/Data/Data.dll")), QByteArray("the user's plans"));
    // Even with no store left, the existing folder is kept without error and no store is made in
    // it.
    QFile::remove(path("xdg/zivevediza/Data/Data.dll"));
    EXPECT_EQ(DataFolder::resolve(places()).error, QString());
    EXPECT_FALSE(QFile::exists(path("xdg/zivevediza/Data/Data.dll")));
}

// The installed template's key is the same on every machine: a made folder has its own, and
// its settings file is its owner's alone.
TEST_F(DataFolderChoice, AMadeFolderHasARandomKeyOfItsOwnInAPrivateSettingsFile)
{
    // Two separate XDG roots give two independently made folders.
    const DataFolder one = DataFolder::resolve(places("", "xdg1"));
    const DataFolder two = DataFolder::resolve(places("", "xdg2"));
    ASSERT_EQ(one.error, QString());
    ASSERT_EQ(two.error, QString());
    // A made key has the template key's shape: seven ASCII letters or digits.
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{7}$"));
    for (const DataFolder* folder : {&one, &two}) {
        const QString key = keyOf(folder->path);
        EXPECT_TRUE(shape.match(key).hasMatch()) << "key of the wrong shape";
        EXPECT_NE(key.toUtf8(), kTemplateKey);
        EXPECT_TRUE(opens(folder->path));
        const QString config = QDir(folder->path).filePath(kConfigFile);
        // The copied settings file is readable and writable by its owner only. The User flags
        // appear because, in Qt, they describe the running process's user, who owns the file.
        EXPECT_EQ(QFile::permissions(config), QFile::ReadOwner | QFile::WriteOwner
                                                  | QFile::ReadUser | QFile::WriteUser);
        // The other settings come along as the template has them.
        EXPECT_EQ(IniFile(config).readString(kSectionMain, kKeyAutorun), t("0"));
        // The template's key opens it no more.
        Database withTemplateKey(QDir(folder->path).filePath(kDatabaseFile),
                                 [] { return kTemplateKey; });
        EXPECT_THROW(withTemplateKey.query(statements::selectHolidays()), StoreError);
    }
    // Each made folder gets its own key.
    EXPECT_NE(keyOf(one.path), keyOf(two.path));
    // The template itself is as installed.
    EXPECT_EQ(readRawFile(path("prefix/share/zivevediza/Data/Config.ini")), kTemplateConfig);
    Database installed(path("prefix/share/zivevediza/Data/Data.dll"), [] { return kTemplateKey; });
    EXPECT_NO_THROW(installed.query(statements::selectHolidays()));
}

TEST_F(DataFolderChoice, AnExistingFoldersKeyNeverChangesByItself)
{
    // The first resolve makes the folder; its key and raw store bytes are kept for the comparisons
    // below.
    const QString made = DataFolder::resolve(places()).path;
    const QString key = keyOf(made);
    const QByteArray store = readRawFile(QDir(made).filePath(kDatabaseFile));
    // Three more starts must each find the same folder, leave the key as it was and still open the
    // store.
    for (int start = 0; start < 3; ++start) {
        const DataFolder again = DataFolder::resolve(places());
        ASSERT_EQ(again.path, made);
        EXPECT_TRUE(opens(again.path));
        EXPECT_EQ(keyOf(again.path), key);
    }
    // The store file is byte for byte the same, so later starts never re-key or rewrite it.
    EXPECT_EQ(readRawFile(QDir(made).filePath(kDatabaseFile)), store);
}

// A first start that cannot finish (here the template's key does not open its store) leaves no
// folder behind, so a store never sits beside a settings file without its key; the next start
// tries afresh.
TEST_F(DataFolderChoice, AFirstStartThatFailsHalfWayLeavesNothing)
{
    const QString config = path("prefix/share/zivevediza/Data/Config.ini");
    // The installed settings are read-only; the owner's write bit is restored so the test can put
    // a wrong key in.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(writeRawFile(config, "[Database]\nKey=wrong00\n"));
    const DataFolder failed = DataFolder::resolve(places());
    EXPECT_NE(failed.error, QString());
    // The failure text must not echo the key it tried.
    EXPECT_FALSE(failed.error.contains(t("wrong00"))) << "the error shows a key";
    EXPECT_FALSE(QFile::exists(path("xdg/zivevediza/Data")));
    // xdg/zivevediza holds nothing afterwards, so no partial copy or temporary file is left.
    EXPECT_EQ(QDir(path("xdg/zivevediza"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // With the template repaired, the next start succeeds as a first start.
    ASSERT_TRUE(writeRawFile(config, kTemplateConfig));
    const DataFolder made = DataFolder::resolve(places());
    EXPECT_EQ(made.error, QString());
    EXPECT_TRUE(opens(made.path));
}

// A first start that cannot read the template or write its copy says what failed and the
// system's reason, never blames the key, and leaves no half-made folder; the next start, the
// fault gone, makes the folder.
TEST_F(DataFolderChoice, AFirstStartThatCannotReadOrWriteSaysWhatAndWhy)
{
    const QString templateDb = path("prefix/share/zivevediza/Data/Data.dll");
    const QString templateConfig = path("prefix/share/zivevediza/Data/Config.ini");
    // The template store must be larger than 4096 bytes so that the 4096-byte write limit below
    // stops its copy part way.
    ASSERT_GT(QFileInfo(templateDb).size(), 4096);
    // The expected text is the system's message for EFBIG, the error a write past the process's
    // file size limit fails with.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    struct Fault {
        const char* name;
        std::optional<rlim_t> writeLimit; // else the template's settings are a FIFO
        QString says;
    } faults[] = {
        {"the disk fills while the store is copied", rlim_t(4096),
         t("/Data.dll: ") + tooLarge},
        {"the template's settings are a FIFO", std::nullopt,
         t("cannot read %1: it is not a regular file").arg(templateConfig)},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        DataFolder failed;
        {
            std::unique_ptr<WriteLimit> limit;
            std::unique_ptr<Fifo> fifo;
            const QString asideConfig = templateConfig + t(".aside");
            if (fault.writeLimit) {
                limit = std::make_unique<WriteLimit>(*fault.writeLimit);
            } else {
                // The real settings file is moved aside and a FIFO takes its name, so the
                // template's settings are no longer a regular file.
                ASSERT_TRUE(QFile::rename(templateConfig, asideConfig));
                fifo = std::make_unique<Fifo>(templateConfig);
                ASSERT_TRUE(fifo->made());
            }
            failed = DataFolder::resolve(places());
            if (fifo) {
                // Opening a FIFO to read blocks until a writer comes, so resolve must check the
                // file type without ever opening it.
                EXPECT_FALSE(fifo->opened()) << "the FIFO was opened to be read";
                fifo.reset();
                ASSERT_TRUE(QFile::rename(asideConfig, templateConfig));
            }
        }
        // The message must hold the system's reason or the named file and its fault.
        EXPECT_TRUE(failed.error.contains(fault.says)) << failed.error.toStdString();
        // Neither fault has anything to do with the key, so the text must not speak of it.
        EXPECT_FALSE(failed.error.contains(t("Database key"))) << failed.error.toStdString();
        EXPECT_EQ(QDir(path("xdg/zivevediza"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
    // With both faults gone, the next start makes a folder whose store opens.
    const DataFolder made = DataFolder::resolve(places());
    EXPECT_EQ(made.error, QString());
    EXPECT_TRUE(opens(made.path));
}

// A settings file that is not this user's own regular file is never changed, even as the
// superuser: not the file a link points to, not another user's. The start says once why it left
// it as it is, and only when others may read it.
TEST(ConfigNarrowingRefused, ALinkOrAnotherUsersFileIsLeftAsItIsAndSaysWhy)
{
    // Owner read-write, group and others read only.
    constexpr QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                         | QFile::ReadOther; // 0644
    constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;
    struct Case {
        const char* name;
        bool link; // else a file of another user's
        QFile::Permissions mode;
        const char* says; // empty: nothing to say
    } cases[] = {
        {"a link to a file others can read", true, kOpen, "it is a symbolic link"},
        {"a link to a private file", true, kPrivate, ""},
        {"another user's file others can read", false, kOpen, "it belongs to another user"},
    };
    // Each case starts from a fresh data folder, so the changes of one cannot reach another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempData data;
        const QString target = QDir(data.dir()).filePath(t("elsewhere.ini"));
        // The settings file is moved to a second name and given the case's mode.
        ASSERT_TRUE(QFile::rename(data.configPath(), target));
        ASSERT_TRUE(QFile::setPermissions(target, c.mode));
        if (c.link) {
            // The folder's settings path becomes a symbolic link to the moved file.
            ASSERT_TRUE(QFile::link(target, data.configPath()));
        } else {
            ASSERT_TRUE(QFile::rename(target, data.configPath()));
            // The file goes back under its own name and is given to another user and group id.
            // Without the right to do that, the case is skipped rather than failed.
            if (::chown(QFile::encodeName(data.configPath()).constData(), 65534, 65534) != 0)
                GTEST_SKIP() << "cannot give a file to another user here";
        }
        // The mode that must stay unchanged is that of the file actually holding the settings: the
        // link's target, or the other user's file.
        const QString file = c.link ? target : data.configPath();
        QStringList reports;
        const std::unique_ptr<Database> store =
            openStore(data.dir(), [&](const QString& text) { reports << text; });
        // Qt's User flags describe the running process's user, not the file's owner, so they are
        // masked off. Only the owner, group and other bits are compared with the mode set before.
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  c.mode);
        // A file others can read gets exactly one report, naming the settings path and why it was
        // left.
        if (*c.says) {
            ASSERT_EQ(reports.size(), 1);
            EXPECT_TRUE(reports.first().contains(data.configPath())) << reports.first().toStdString();
            EXPECT_TRUE(reports.first().contains(t(c.says))) << reports.first().toStdString();
        } else {
            // A private file needs no warning, so nothing is reported.
            EXPECT_EQ(reports, QStringList());
        }
        // Its key still opens the store.
        EXPECT_NO_THROW(store->query(statements::selectHolidays()));
    }
}

// One starting mode for the settings file, and whether the first start must narrow it to owner
// read-write.
struct ConfigMode {
    QFile::Permissions mode;
    bool narrowed;
};

class ConfigNarrowing : public ::testing::TestWithParam<ConfigMode> {};

// A settings file that others can read gives its key away: the first start makes it its
// owner's, says so once, and never shows the key.
TEST_P(ConfigNarrowing, ASettingsFileOthersCanReadIsMadePrivateWithOneReport)
{
    // Each parameter starts from a fresh data folder whose settings file has the parameter's mode.
    TempData data;
    constexpr QFile::Permissions kOwner = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(data.configPath(), GetParam().mode));
    // Two starts: only the first of a narrowed file may report, and the second finds the file
    // already private.
    for (int start = 0; start < 2; ++start) {
        Invocation invocation;
        invocation.mode = Mode::Holidays;
        ManualClock clock(QDateTime(QDate(2025, 9, 1), QTime(7, 0)));
        const CommandOutcome run = runCommandCapturing(invocation, data.dir(), clock);
        const QString& errText = run.err;
        EXPECT_EQ(run.status, 0) << errText.toStdString();
        const bool reported = start == 0 && GetParam().narrowed;
        // The report is exactly one line on stderr; otherwise stderr is empty.
        EXPECT_EQ(errText.count(QLatin1Char('\n')), reported ? 1 : 0) << errText.toStdString();
        if (reported) {
            EXPECT_TRUE(errText.contains(data.configPath())) << errText.toStdString();
        }
        // TempData::kKey is the folder's key, and it must never appear in what is written to
        // stderr.
        EXPECT_FALSE(errText.contains(QString::fromLatin1(TempData::kKey)));
    }
    // As above, the process's User flags are masked off before the comparison.
    const QFile::Permissions owner = QFile::permissions(data.configPath())
                                     & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(owner, GetParam().narrowed ? kOwner : GetParam().mode);
}

// Any group or other bit, read or write, leads to narrowing. 0600 is left alone, and 0400 stays
// read-only rather than gaining an owner write bit.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConfigNarrowing,
    ::testing::Values(
        ConfigMode{QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther,
                   true}, // 0644
        ConfigMode{QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, true}, // 0640
        ConfigMode{QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther, true}, // 0604
        ConfigMode{QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup, true}, // 0620
        ConfigMode{QFile::ReadOwner | QFile::WriteOwner, false},                    // 0600
        ConfigMode{QFile::ReadOwner, false}));                                      // 0400

TEST_F(DataFolderChoice, AFolderBesideTheExecutableWinsAndDataDirWinsOverAll)
{
    // An empty Data folder beside the executable is enough to be chosen over the XDG data home.
    QDir().mkpath(path("prefix/bin/Data"));
    EXPECT_EQ(DataFolder::resolve(places()).path, path("prefix/bin/Data"));
    // --data-dir names a folder that holds a store.
    QDir().mkpath(path("elsewhere"));
    // The requested folder is given a copy of the template store, as a requested folder must hold
    // a store.
    ASSERT_TRUE(QFile::copy(path("prefix/share/zivevediza/Data/Data.dll"), path("elsewhere/Data.dll")));
    EXPECT_EQ(DataFolder::resolve(places("elsewhere")).path, path("elsewhere"));
    // With a folder chosen elsewhere, no folder is ever made under the XDG data home.
    EXPECT_FALSE(QFile::exists(path("xdg/zivevediza")));
}

TEST_F(DataFolderChoice, WithoutXdgDataHomeTheFolderIsUnderHome)
{
    DataFolder::Places noXdg = places();
    // Both an empty and a relative XDG data home are unusable, and each falls back to .local/share
    // under the home folder.
    for (const QString& unusable : {QString(), t("relative/path")}) {
        noXdg.xdgDataHome = unusable;
        EXPECT_EQ(DataFolder::resolve(noXdg).path, path("home/.local/share/zivevediza/Data"));
    }
}

TEST_F(DataFolderChoice, WithoutATemplateTheFirstStartSaysWhy)
{
    // Removing prefix/share removes the whole template.
    QDir(path("prefix/share")).removeRecursively();
    const DataFolder none = DataFolder::resolve(places());
    // The error names the template folder it looked for.
    EXPECT_TRUE(none.error.contains(path("prefix/share/zivevediza/Data")))
        << none.error.toStdString();
    // No user folder is made when there is nothing to copy.
    EXPECT_FALSE(QFile::exists(path("xdg/zivevediza/Data")));
}

// The content lines of a calendar file, unfolded; each physical line is checked first: at most
// 75 octets, never broken inside a UTF-8 sequence, ended by CRLF.
QStringList contentLines(const QByteArray& file)
{
    EXPECT_TRUE(file.endsWith("\r\n"));
    // Splitting on '\n' leaves a last empty element after the final CRLF; the isEmpty test lets
    // that element through.
    for (const QByteArray& line : file.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.toStdString();
        // Each physical line must be valid UTF-8 on its own, so a fold never falls inside a
        // multi-byte character.
        EXPECT_TRUE(QByteArrayView(line).isValidUtf8()) << line.toStdString();
    }
    QString unfolded = QString::fromUtf8(file);
    // A CRLF followed by a space is a fold; removing all three characters joins a content line
    // again.
    unfolded.replace(QStringLiteral("\r\n "), QString());
    // The list ends with an empty element, because the file ends with CRLF.
    return unfolded.split(QStringLiteral("\r\n"));
}

Plan dailyPlan(const QString& name, const QString& musicUrl = t("/m.mp3"))
{
    // The plan's ID is 7, which appears in every event UID, and its bell runs from 08:00 to 08:10
    // daily without limits.
    return storedtexts::planFrom({t("7"), kPlanTypeDaily, kStatusEnabled, name, kPlayDateDaily,
                                  t("08:00:00"), t("08:10:00"), musicUrl, kUnlimited, kUnlimited});
}

// The DTSTAMP every calendar here is written with: midnight UTC on 2025-03-01.
const QDateTime kStamp(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);

TEST(Calendar, OneEventPerBellInLocalTimeWithItsZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // The test needs time zone data that knows Europe/Berlin, and it stops if that data is
    // missing.
    ASSERT_TRUE(berlin.isValid());
    // The name holds a comma, a quote, a semicolon and a newline, which exercises text escaping in
    // SUMMARY.
    const Plan plan = dailyPlan(t("早操, \"bell\"; one\ntwo"));
    // Both sides of the change to summer time.
    const QList<ComingBells::Bell> bells = {
        {QDateTime(QDate(2025, 3, 29), QTime(8, 0), berlin).toLocalTime(), plan},
        {QDateTime(QDate(2025, 3, 30), QTime(8, 0), berlin).toLocalTime(), plan}};
    // The bells are converted to the system's local time, and the calendar writes them back in the
    // Berlin zone given as its second argument.
    const QStringList lines = contentLines(icalendar::calendar(bells, berlin, kStamp));
    EXPECT_EQ(lines.count(t("BEGIN:VEVENT")), 2);
    // The zone's name needs no quotes: no ':' ';' or ',' in it.
    EXPECT_TRUE(lines.contains(t("DTSTART;TZID=Europe/Berlin:20250329T080000")));
    // The second bell's end is 08:10 on 30 March in Berlin.
    EXPECT_TRUE(lines.contains(t("DTEND;TZID=Europe/Berlin:20250330T081000")));
    // Comma, semicolon and newline are escaped with a backslash, and the quote is kept as it is.
    EXPECT_TRUE(lines.contains(t("SUMMARY:早操\\, \"bell\"\\; one\\ntwo")));
    // The UID is built from the plan ID and the start in UTC. 08:00 in Berlin on 29 March, at
    // +01:00, is 07:00 UTC.
    EXPECT_TRUE(lines.contains(t("UID:7-20250329T070000@zivevediza")));
    EXPECT_TRUE(lines.contains(t("TZID:Europe/Berlin")));
    // The zone's summer rule starts at 02:00 local on 30 March, when the offset goes from +0100 to
    // +0200.
    EXPECT_TRUE(lines.contains(t("DTSTART:20250330T020000")));
    EXPECT_TRUE(lines.contains(t("TZOFFSETFROM:+0100")));
    EXPECT_TRUE(lines.contains(t("TZOFFSETTO:+0200")));
    EXPECT_TRUE(lines.contains(t("DTSTAMP:20250301T000000Z")));
    // The file opens with BEGIN:VCALENDAR. END:VCALENDAR is the last content line, followed only
    // by the empty element the final CRLF leaves.
    EXPECT_TRUE(lines.first() == t("BEGIN:VCALENDAR") &&
                lines.at(lines.size() - 2) == t("END:VCALENDAR") && lines.last().isEmpty());
}

TEST(Calendar, TextValuesLeaveOutControlCharactersAndTheZoneParameterIsQuoted)
{
    struct Case {
        QString text, summary;
    };
    // Escape and bell control characters are dropped, but the text between them stays, with its
    // semicolon escaped. NUL, the other C0 controls and DEL are dropped too, while a tab is kept.
    // CRLF, a lone CR and a lone LF each become one escaped newline.
    const std::vector<Case> cases = {
        {t("a\x1b]0;t\x07z"), t("SUMMARY:a]0\\;tz")},
        {QString(QChar(0)) + t("\x01\x08\x0b\x0c\x1f\x7f铃"), t("SUMMARY:铃")},
        {t("tab\tkept"), t("SUMMARY:tab\tkept")},
        {t("one\r\ntwo\rthree\nfour"), t("SUMMARY:one\\ntwo\\nthree\\nfour")},
        {t("back\\slash, comma"), t("SUMMARY:back\\\\slash\\, comma")},
    };
    // A zone whose name holds a ':' (and would end the parameter there unquoted).
    const QTimeZone fixed = QTimeZone(5 * 3600 + 30 * 60);
    ASSERT_EQ(fixed.id(), QByteArray("UTC+05:30"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QList<ComingBells::Bell> bells = {
            {QDateTime(QDate(2025, 3, 29), QTime(8, 0), fixed).toLocalTime(),
             dailyPlan(c.text, t("/m\x01.mp3"))}};
        const QStringList lines = contentLines(icalendar::calendar(bells, fixed, kStamp));
        EXPECT_TRUE(lines.contains(c.summary)) << lines.join(QLatin1Char('|')).toStdString();
        // As a parameter, the zone name holding ':' is quoted; as the TZID property value below,
        // it is not.
        EXPECT_TRUE(lines.contains(t("DTSTART;TZID=\"UTC+05:30\":20250329T080000")));
        EXPECT_TRUE(lines.contains(t("TZID:UTC+05:30")));
        // DESCRIPTION holds the plan type's text and the music path, with the path's control
        // character removed.
        EXPECT_TRUE(lines.contains(t("DESCRIPTION:每天定时播放\\n/m.mp3")));
    }
    // plainText turns CRLF and a lone CR into LF and drops control characters; it applies no
    // escaping.
    EXPECT_EQ(icalendar::plainText(t("a\r\nb\rc\x1b")), t("a\nb\nc"));
}

TEST(Calendar, LongLinesFoldWithoutSplittingACharacter)
{
    // 121 to 126 octets of name, so the folds fall at every place within a character.
    for (int ascii = 0; ascii < 6; ++ascii) {
        // Each added leading 'a' moves every later three-octet character by one octet, so across
        // the six names the fold boundary lands at each position within a character.
        const QString name = QString(ascii, QLatin1Char('a')) + QStringLiteral("铃").repeated(40);
        const QByteArray file = icalendar::calendar(
            {{QDateTime(QDate(2025, 3, 29), QTime(8, 0)), dailyPlan(name)}}, QTimeZone(), kStamp);
        // A SUMMARY line this long cannot fit in 75 octets twice, so it must be folded at least
        // twice.
        EXPECT_GE(file.count("\r\n "), 2);
        // Unfolding must give back the name exactly, with no character lost or split.
        EXPECT_TRUE(contentLines(file).contains(t("SUMMARY:") + name));
    }
}

// A hundred days of daily plans on both sides of a clock change, in the system's zone.
void storeDailyPlans(TempData& data, int count)
{
    StatementGroup plans;
    // Plan i starts at 02:00 plus i × 10 minutes and ends five minutes later. With six plans, all
    // start within 02:00 to 02:50.
    for (int i = 0; i < count; ++i)
        plans << statements::importPlan(
            {QString(), kPlanTypeDaily, kStatusEnabled, QStringLiteral("铃 %1").arg(i),
             kPlayDateDaily, QTime(2, 0).addSecs(i * 600).toString(QStringLiteral("HH:mm:ss")),
             QTime(2, 5).addSecs(i * 600).toString(QStringLiteral("HH:mm:ss")),
             QStringLiteral("/m/%1.mp3").arg(i), kUnlimited, kUnlimited});
    // All plans are written in one group of statements.
    data.db().execAll(plans);
}

// `export --ical` writes what the calendar of the coming bells holds, found day by day.
TEST(Calendar, TheExportIsTheCalendarOfTheComingBells)
{
    TempData data;
    storeDailyPlans(data, 6);
    Invocation invocation;
    invocation.mode = Mode::ExportIcal;
    invocation.days = 100;
    invocation.file = QDir(data.dir()).filePath(QStringLiteral("bells.ics"));
    // Half a second past 02:30 on 1 March, so the 02:30 bell of that day has already passed.
    const QDateTime now(QDate(2025, 3, 1), QTime(2, 30, 0, 500));
    ManualClock clock(now);
    const CommandOutcome run = runCommandCapturing(invocation, data.dir(), clock);
    const QString& errText = run.err;
    ASSERT_EQ(run.status, 0) << errText.toStdString();

    // Reports are dropped here; the test only compares what is found.
    ComingBells coming(data.db(), [](const QString&) {});
    // For six plans: 2 bells on the first day, 98 × 6 = 588 on the days between, and 4 on the
    // last, 594 in all.
    const QList<ComingBells::Bell> bells = coming.between(now, now.addDays(100));
    // Two on the first day (from 02:30:01), four on the last (up to 02:30:00.5), six on each day
    // between but for 30 March, when 02:00 to 02:59 never comes.
    EXPECT_EQ(bells.size(), 2 + 98 * 6 + 4);
    // The exported file must equal, byte for byte, the calendar built in memory from the same
    // bells, in the system zone and with now as its stamp.
    EXPECT_EQ(readRawFile(invocation.file),
              icalendar::calendar(bells, QTimeZone::systemTimeZone(), now));

    // None at all: the head and the end only.
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    ASSERT_TRUE(icalendar::writeCalendar(none, coming, now, now, QTimeZone::systemTimeZone(), now));
    EXPECT_EQ(none.data(), icalendar::calendar({}, QTimeZone::systemTimeZone(), now));
}


TEST(Calendar, TenYearsOfBellsAreWrittenAsTheyAreFound)
{
    constexpr int kPlans = 20;
    // 3660 days are ten years, the first 2025-01-01 at midnight.
    constexpr int kDays = 3660;
    TempData data;
    // Twenty plans start from 02:00 to 05:10, ten minutes apart.
    storeDailyPlans(data, kPlans);
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0));
    ComingBells coming(data.db(), [](const QString&) {});
    // The sink counts each occurrence of the given marker, so count is the number of events
    // written.
    HeapWatchingSink sink("BEGIN:VEVENT");
    const size_t before = heapInUse();
    ASSERT_TRUE(icalendar::writeCalendar(sink, coming, from, from.addDays(kDays),
                                         QTimeZone::systemTimeZone(), from));
    // Every plan every day, but for the hour the clock skips each spring.
    EXPECT_GT(sink.count, qint64(kPlans - 6) * kDays);
    // The whole text would be some thirty megabytes.
    EXPECT_LT(heapGrowth(sink, before), size_t(8) << 20)
        << "peak heap growth " << ((heapGrowth(sink, before)) >> 20) << " MB";
}

} // namespace

// A Data folder named on the command line that is not there, or holds no store, is said in the
// operator's language and nothing starts: never an empty scheduler on a mistyped path.
TEST(DataFolderRequested, AMissingOrEmptyFolderStopsTheStartWithAClearReason)
{
    QTemporaryDir root;
    const QString empty = QDir(root.path()).filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString missing = QDir(root.path()).filePath(QStringLiteral("nowhere"));
    struct Case {
        QString folder;
        QString says;
    } cases[] = {
        {missing, QStringLiteral("The Data folder \"%1\" does not exist.").arg(missing)},
        {empty, QStringLiteral("The Data folder \"%1\" holds no database file Data.dll.").arg(empty)},
    };
    for (const Case& c : cases) {
        // The other three places all point at the root, so only the requested folder can decide
        // the result.
        const DataFolder folder = DataFolder::resolve({c.folder, root.path(), root.path(), root.path()});
        // A refused request gives no path, so nothing can start on it.
        EXPECT_TRUE(folder.path.isEmpty());
        EXPECT_TRUE(folder.error.startsWith(c.says)) << folder.error.toStdString();
        // Neither folder is given a store as a side effect of being refused.
        EXPECT_FALSE(QFileInfo::exists(QDir(c.folder).filePath(QStringLiteral("Data.dll"))));
    }
    TempData data;
    // A folder that holds a store, as TempData's does, is accepted without error.
    EXPECT_EQ(DataFolder::resolve({data.dir(), root.path(), root.path(), root.path()}).error, QString());
}
