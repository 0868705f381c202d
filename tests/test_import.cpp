// CSV export and import through the commands, on a real keyed store.
#include "console/commandline.h"
#include "console/commands.h"
#include "console/csv.h"
#include "console/instancelock.h"
#include "console/planexchange.h"
#include "core/clock.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/vocabulary.h"
#include "support/rawfile.h"
#include "support/sourcetexts.h"
#include "support/tempdata.h"
#include "support/commandrun.h"
#include "support/testtexts.h"

#include <QBuffer>
#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// Registers a global environment with googletest before any test runs; googletest owns the object,
// and the pointer is kept only so that the call runs during static initialisation.
const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

using Outcome = CommandOutcome;

// Runs one command the way the command line would, on the store in dataDir and the given file, and
// returns its status and captured output.
Outcome command(Invocation::Mode mode, const QString& dataDir, const QString& file)
{
    Invocation invocation;
    invocation.mode = mode;
    invocation.file = file;
    // The clock is fixed at 2025-09-01 07:00, so that dates are judged the same way on every run.
    // The kGoodRows one-time plan at 08:00 that day is still ahead, while the bad row beginning at
    // 07:00 that day counts as passed, so a begin time equal to now cannot ring.
    return runCommandCapturing(invocation, dataDir, ManualClock(QDateTime(QDate(2025, 9, 1), QTime(7, 0))));
}

// Every stored plan and holiday as text, without IDs, sorted: what a schedule is.
QStringList contents(Database& db)
{
    // Each plan becomes its nine fields joined by '|', and each holiday its four. IDs are left
    // out, so that two stores holding the same schedule compare equal even though their IDs
    // differ.
    QStringList rows;
    for (ResultTable r = db.query(statements::selectAllPlans()); !r.eof(); r.next()) {
        QStringList fields;
        // Columns are read by name, so their order here only fixes the order of the joined text
        // and not any order in the query.
        for (const char* name : {"PlanType", "Status", "PlanName", "PlayDate", "BeginTime",
                                 "EndTime", "MusicUrl", "LimitBeginDate", "LimitEndDate"})
            fields << r.fieldText(QLatin1String(name));
        rows << fields.join(QLatin1Char('|'));
    }
    // Holidays follow the plans in the same list, so that one comparison covers both kinds of
    // rows.
    for (ResultTable r = db.query(statements::selectHolidays()); !r.eof(); r.next())
        rows << r.fieldText(QStringLiteral("HolidayName")) + QLatin1Char('|') +
                    r.fieldText(QStringLiteral("Status")) + QLatin1Char('|') +
                    r.fieldText(QStringLiteral("BeginDate")) + QLatin1Char('|') +
                    r.fieldText(QStringLiteral("EndDate"));
    // Sorting removes any dependence on the order in which each query returns rows, so equal lists
    // mean equal contents.
    rows.sort();
    return rows;
}

// Twelve columns, ending in CRLF. The "field count" bad row relies on this count, and its error
// message quotes 12.
const QByteArray kHeader = "Kind,PlanType,Status,Name,PlayDate,BeginTime,EndTime,MusicUrl,"
                           "LimitBeginDate,LimitEndDate,BeginDate,EndDate\r\n";
// Rows that import cleanly, one of each kind of plan and a holiday.
const QByteArray kGoodRows =
    "plan,一次性定时播放,已启用,开学典礼,2025-09-01,08:00:00,08:30:00,/m/a.mp3,不限制,不限制,,\r\n"
    "plan,每天定时播放,已禁用,早操,每天,07:00:00,07:10:00,/m/b.mp3,2025-10-01,2025-10-07,,\r\n"
    "plan,每周定时播放,已启用,升旗,周一,07:50:00,07:55:00,/m/c.mp3,不限制,不限制,,\r\n"
    "plan,每月定时播放,已启用,月会,每月 31 号,15:00:00,15:30:00,/m/d.mp3,不限制,不限制,,\r\n"
    "holiday,,已启用,国庆,,,,,,,2025-10-01,2025-10-07\r\n";

// A full round trip. Rows are stored directly, exported by one command and imported into a second,
// empty store by another, and the two stores must then list the same rows.
TEST(Import, ExportThenImportIntoAnEmptyStoreGivesTheSameSchedule)
{
    TempData from;
    // The texts are chosen to stress the CSV writer. They contain doubled quotes, CRLF and a lone
    // LF, commas, a tab, a backslash, an apostrophe, a full-width comma and non-ASCII paths,
    // across all four plan types, both statuses and both kinds of limit.
    const std::vector<PlanRecord> plans = {
        {QString(), kPlanTypeDaily, kStatusEnabled, t("He said \"ring\", twice"), kPlayDateDaily,
         t("08:00:00"), t("08:00:30"), t("/music/a, b.mp3"), kUnlimited, kUnlimited},
        {QString(), kPlanTypeWeekly, kStatusDisabled, t("两行\r\n名字"), t("周一、三、五"),
         t("09:00:00"), t("09:45:00"), t("/音乐/上课铃.mp3"), t("2025-07-01"), t("2025-08-31")},
        {QString(), kPlanTypeMonthly, kStatusEnabled, t("O'Neil\nline\ttab\\"), t("每月 31 号"),
         t("12:00:00"), t("12:01:00"), t("\"quoted\".mp3"), kUnlimited, kUnlimited},
        {QString(), kPlanTypeOnce, kStatusEnabled, t("，中文逗号,"), t("2025-09-01"), t("10:00:00"),
         t("10:00:10"), t("/m/x.mp3"), kUnlimited, kUnlimited},
    };
    // Rows are stored through the import statements and not through the commands, so that only the
    // export under test writes the file.
    for (const PlanRecord& plan : plans)
        from.exec(statements::importPlan(plan));
    // The holiday name packs quotes, a comma and a newline into one field, and the disabled
    // holiday makes sure the status survives the round trip as well.
    from.exec(statements::importHoliday(t("\"国庆\", 长假\n第二行"), kStatusEnabled,
                                        t("2025-10-01"), t("2025-10-07")));
    from.exec(
        statements::importHoliday(t("停用"), kStatusDisabled, t("2025-05-01"), t("2025-05-01")));

    // The file sits inside the source store's temporary folder, so it is removed with that folder.
    const QString file = QDir(from.dir()).filePath(QStringLiteral("schedule.csv"));
    const Outcome exported = command(Invocation::Mode::ExportCsv, from.dir(), file);
    // ASSERT stops the test at this point, since importing a file that was never written would
    // only produce confusing failures further on.
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();

    TempData to;
    // A new TempData holds an empty store, so everything found in it afterwards must have come
    // from the file.
    const Outcome imported = command(Invocation::Mode::Import, to.dir(), file);
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // Four plans and two holidays were stored above, so the summary must count exactly those.
    // Extra or lost rows would show here before the content comparison.
    EXPECT_EQ(imported.out, t("imported 4 plans and 2 holidays\n"));
    EXPECT_EQ(contents(to.db()), contents(from.db()));
    // The size check protects against a case where both stores were empty and the comparison above
    // passed trivially.
    EXPECT_EQ(contents(to.db()).size(), 6);
}

// A day text the scheduler rings on is taken as it is written, and an export of it reads back
// the same; a text that names no day is refused.
TEST(Import, DayTextsTheSchedulerReadsAreImportedAsWritten)
{
    // The four rows cover weekday lists, a prefixed weekday and monthly day texts, both with and
    // without spaces.
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "plan,每周定时播放,已启用,a,周五、一,08:00:00,08:01:00,/m.mp3,不限制,不限制,,\r\n"
                  "plan,每周定时播放,已启用,b,每周一,09:00:00,09:01:00,/m.mp3,不限制,不限制,,\r\n"
                  "plan,每月定时播放,已启用,c,每月 1、15 号,10:00:00,10:01:00,/m.mp3,不限制,不限制,,\r\n"
                  "plan,每月定时播放,已启用,d,每月1号,11:00:00,11:01:00,/m.mp3,不限制,不限制,,\r\n"));
    // All four are accepted. The day text is checked for meaning, not for one spelling, and is
    // stored without being rewritten.
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, t("imported 4 plans and 0 holidays\n"));
    QStringList playDates;
    for (ResultTable r = data.db().query(statements::selectAllPlans()); !r.eof(); r.next())
        playDates << r.fieldText(QStringLiteral("PlayDate"));
    // Sorting makes the comparison independent of the order in which selectAllPlans returns the
    // rows.
    playDates.sort();
    EXPECT_EQ(playDates, (QStringList{t("周五、一"), t("每周一"), t("每月 1、15 号"), t("每月1号")}));

    // A second round trip, through export and then into a fresh store, shows that these spellings
    // also survive the writer and the parser.
    const QString exported = QDir(data.dir()).filePath(QStringLiteral("out.csv"));
    ASSERT_EQ(command(Invocation::Mode::ExportCsv, data.dir(), exported).status, 0);
    TempData again;
    ASSERT_EQ(command(Invocation::Mode::Import, again.dir(), exported).status, 0);
    EXPECT_EQ(contents(again.db()), contents(data.db()));
}

// Byte-exact output for one holiday. The name holds a comma and quotes, so the field is wrapped in
// quotes and each inner quote is doubled. The six plan-only columns between Name and BeginDate,
// and the empty PlanType, are written as empty fields.
TEST(Import, TheExportIsUtf8CsvWithAHeaderAndQuotedFieldsWhereNeeded)
{
    TempData data;
    // The store holds only this one holiday, so the file must be exactly the header followed by
    // one row.
    data.exec(statements::importHoliday(t("元旦, \"新年\""), kStatusEnabled, t("2026-01-01"),
                                        t("2026-01-01")));
    const QString file = QDir(data.dir()).filePath(QStringLiteral("out.csv"));
    ASSERT_EQ(command(Invocation::Mode::ExportCsv, data.dir(), file).status, 0);
    EXPECT_EQ(
        readRawFile(file),
        kHeader +
            QStringLiteral("holiday,,已启用,\"元旦, \"\"新年\"\"\",,,,,,,2026-01-01,2026-01-01\r\n")
                .toUtf8());
}

// A field a spreadsheet would run as a formula is written with a leading ' and read back without.
TEST(Import, FieldsThatASpreadsheetWouldRunAreWrittenAsTextAndReadBackExactly)
{
    // field is the value as stored, and written is how csv::line must render it.
    struct Case {
        QString field, written;
    };
    // A leading =, +, -, @, tab or CR gets one ' in front. A field that also holds quotes or a CR
    // is quoted as well. A field already guarded by ' gets one more, so that reading strips
    // exactly one again. A ' followed by plain text, an embedded '=', an empty field and Chinese
    // text all stay unchanged.
    const std::vector<Case> cases = {
        {t("=1+1"), t("'=1+1")},
        {t("=HYPERLINK(\"http://x\",\"y\")"), t("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"")},
        {t("+31 6"), t("'+31 6")},
        {t("-2"), t("'-2")},
        {t("@SUM(A1)"), t("'@SUM(A1)")},
        {t("\t=1"), t("'\t=1")},
        {t("\r=1"), t("\"'\r=1\"")},
        // Already a guard before a formula: one more, so that reading takes exactly one off.
        {t("'=1"), t("''=1")},
        {t("''-1"), t("'''-1")},
        // Nothing to guard.
        {t("'plain"), t("'plain")},
        {t("a=b"), t("a=b")},
        {t("'"), t("'")},
        {QString(), QString()},
        {t("早操"), t("早操")},
    };
    for (const Case& c : cases) {
        // The field is written twice on one line, so the separator and the CRLF terminator are
        // checked along with the guard. For "=1+1" the expected line is '=1+1,'=1+1 followed by
        // CRLF.
        const QString written = csv::line({c.field, c.field});
        EXPECT_EQ(written, c.written + QLatin1Char(',') + c.written + QStringLiteral("\r\n"))
            << c.field.toStdString();
        // Parsing the written line must give one record whose two fields are the original value,
        // so the guard disappears on reading and is never stored.
        const csv::Parsed read = csv::parse(written.toUtf8());
        // With ASSERT, a wrong record count stops the test before front() is called on a possibly
        // empty list.
        ASSERT_EQ(read.records.size(), 1u) << c.field.toStdString();
        EXPECT_EQ(read.records.front().fields, (QStringList{c.field, c.field}))
            << c.field.toStdString();
    }

    // Through the commands: a schedule of such names exports guarded and imports as it was.
    TempData from;
    // Both the name and the music path start with characters that need the guard. The play date
    // and the times do not, so only those two fields should gain a '.
    from.exec(statements::importPlan({QString(), kPlanTypeDaily, kStatusEnabled,
                                      t("=cmd|' /C calc'!A0"), kPlayDateDaily, t("08:00:00"),
                                      t("08:00:30"), t("-m.mp3"), kUnlimited, kUnlimited}));
    from.exec(
        statements::importHoliday(t("@假期"), kStatusEnabled, t("2025-10-01"), t("2025-10-07")));
    // This name already starts with ', and + follows it, so the export must write two apostrophes,
    // and the import must restore exactly one.
    from.exec(
        statements::importHoliday(t("'+1"), kStatusEnabled, t("2025-11-01"), t("2025-11-01")));
    const QString file = QDir(from.dir()).filePath(QStringLiteral("schedule.csv"));
    ASSERT_EQ(command(Invocation::Mode::ExportCsv, from.dir(), file).status, 0);
    // The raw file is searched as text because the expected pieces sit in the middle of rows.
    // Their neighbouring fields show that the guard goes only where it is needed.
    const QString raw = QString::fromUtf8(readRawFile(file));
    EXPECT_TRUE(raw.contains(t(",'=cmd|' /C calc'!A0,每天,08:00:00,08:00:30,'-m.mp3,")))
        << raw.toStdString();
    EXPECT_TRUE(raw.contains(t(",'@假期,"))) << raw.toStdString();
    EXPECT_TRUE(raw.contains(t(",''+1,"))) << raw.toStdString();

    TempData to;
    const Outcome imported = command(Invocation::Mode::Import, to.dir(), file);
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The guarded names and path must come back exactly as they were stored, with no ' added or
    // lost.
    EXPECT_EQ(contents(to.db()), contents(from.db()));
}

// check labels a row for reading only. row is the bad line without its CRLF. reason is the start
// of the message expected after "file:7: ", compared by prefix, so a partial message such as
// "status '正在播放' is neither" is enough.
struct BadRow {
    const char* check;
    QByteArray row;
    const char* reason;
};

// One row per check the editors make; each file also holds good rows, which must not land either.
const std::vector<BadRow> kBadRows = {
    {"kind", "note,,已启用,x,,,,,,,2025-01-01,2025-01-01",
     "kind 'note' is none of plan, holiday and workday"},
    {"plan type", "plan,每年定时播放,已启用,x,每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "unknown plan type '每年定时播放'"},
    {"control bytes in the reason",
     "plan,\x1b]0;title\x07,已启用,x,每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "unknown plan type '\\x1b]0;title\\x07'"},
    {"plan status", "plan,每天定时播放,正在播放,x,每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "status '正在播放' is neither"},
    {"plan name", "plan,每天定时播放,已启用, ,每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "plan name is empty"},
    {"once date",
     "plan,一次性定时播放,已启用,x,2025/09/01,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "play date '2025/09/01' is not a yyyy-MM-dd date"},
    {"no such date",
     "plan,一次性定时播放,已启用,x,2025-02-29,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "play date '2025-02-29'"},
    {"daily text", "plan,每天定时播放,已启用,x,每日,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "play date of a daily plan must be '每天'"},
    {"weekday text", "plan,每周定时播放,已启用,x,周八,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "weekday text '周八'"},
    {"no weekday", "plan,每周定时播放,已启用,x,周,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "weekday text '周'"},
    {"monthly day 0",
     "plan,每月定时播放,已启用,x,每月 0 号,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "monthly day '每月 0 号'"},
    {"monthly day 32",
     "plan,每月定时播放,已启用,x,每月 32 号,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "monthly day '每月 32 号'"},
    {"begin time", "plan,每天定时播放,已启用,x,每天,8:00,08:01:00,/m.mp3,不限制,不限制,,",
     "time '8:00' is not an HH:mm:ss time"},
    {"end time", "plan,每天定时播放,已启用,x,每天,08:00:00,24:00:00,/m.mp3,不限制,不限制,,",
     "time '24:00:00'"},
    {"end after begin", "plan,每天定时播放,已启用,x,每天,08:00:00,08:00:00,/m.mp3,不限制,不限制,,",
     "end time must be after begin time"},
    {"music file", "plan,每天定时播放,已启用,x,每天,08:00:00,08:01:00,,不限制,不限制,,",
     "music file is empty"},
    {"limit date", "plan,每天定时播放,已启用,x,每天,08:00:00,08:01:00,/m.mp3,2025-10-01,不限制,,",
     "limit date '不限制' is neither"},
    {"limit order",
     "plan,每天定时播放,已启用,x,每天,08:00:00,08:01:00,/m.mp3,2025-10-07,2025-10-01,,",
     "limit end date must not be before limit begin date"},
    {"once with a limit",
     "plan,一次性定时播放,已启用,x,2025-09-01,08:00:00,08:01:00,/m.mp3,2025-10-01,2025-10-02,,",
     "a one-time plan has no limit range"},
    {"name taken in the file",
     "plan,每天定时播放,已启用,早操,每天,09:00:00,09:01:00,/m.mp3,不限制,不限制,,",
     "a 每天定时播放 plan named '早操' exists already"},
    {"name taken in the store",
     "plan,每天定时播放,已启用,课间操,每天,09:00:00,09:01:00,/m.mp3,不限制,不限制,,",
     "a 每天定时播放 plan named '课间操' exists already"},
    {"name taken in the store, with blanks around",
     "plan,每天定时播放,已启用, 课间操 ,每天,09:00:00,09:01:00,/m.mp3,不限制,不限制,,",
     "a 每天定时播放 plan named '课间操' exists already"},
    {"holiday taken in the store, with blanks around",
     "holiday,,已启用,寒假 ,,,,,,,2025-01-02,2025-01-03", "a holiday named '寒假' exists already"},
    {"one-time plan in the past",
     "plan,一次性定时播放,已启用,x,2025-09-01,07:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "a one-time plan whose date and begin time have passed can never ring"},
    {"holiday status", "holiday,,假,x,,,,,,,2025-01-01,2025-01-01", "status '假' is neither"},
    {"holiday name", "holiday,,已启用,,,,,,,,2025-01-01,2025-01-01", "holiday name is empty"},
    {"holiday date", "holiday,,已启用,x,,,,,,,2025-1-1,2025-01-02",
     "date '2025-1-1' is not a yyyy-MM-dd date"},
    {"holiday order", "holiday,,已启用,x,,,,,,,2025-01-02,2025-01-01",
     "end date must not be before begin date"},
    {"holiday taken in the store", "holiday,,已启用,寒假,,,,,,,2025-01-02,2025-01-03",
     "a holiday named '寒假' exists already"},
    {"field count", "holiday,,已启用,x,2025-01-02,2025-01-03", "6 fields where the header has 12"},
    {"unclosed quote", "plan,每天定时播放,已启用,\"x,每天", "a quoted field is not closed"},
    // Longer than the editors take (vocab::kMaxNameLength and kin).
    {"long plan name",
     "plan,每天定时播放,已启用," + QByteArray(256, 'n') + ",每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "Name is longer than 255 characters"},
    {"long plan name in Chinese",
     "plan,每天定时播放,已启用," + QStringLiteral("铃").repeated(256).toUtf8()
         + ",每天,08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "Name is longer than 255 characters"},
    {"long music file",
     "plan,每天定时播放,已启用,x,每天,08:00:00,08:01:00,/" + QByteArray(4096, 'm')
         + ",不限制,不限制,,",
     "MusicUrl is longer than 4096 characters"},
    {"long holiday name", "holiday,,已启用," + QByteArray(256, 'h') + ",,,,,,,2025-01-01,2025-01-01",
     "Name is longer than 255 characters"},
    {"long other field",
     "plan,每天定时播放,已启用,x,每天" + QByteArray(300, ' ') + ",08:00:00,08:01:00,/m.mp3,不限制,不限制,,",
     "PlayDate is longer than 255 characters"},
    // Bytes that are no text: refused where they are, never turned into U+FFFD or stored.
    {"not UTF-8", "holiday,,已启用,\xff,,,,,,,2025-01-01,2025-01-01", "not valid UTF-8"},
    {"lone continuation byte", "holiday,,已启用,x\x80y,,,,,,,2025-01-01,2025-01-01",
     "not valid UTF-8"},
    {"cut short", "holiday,,已启用,\xe9\x93,,,,,,,2025-01-01,2025-01-01", "not valid UTF-8"},
    {"overlong slash", "holiday,,已启用,\xc0\xaf,,,,,,,2025-01-01,2025-01-01", "not valid UTF-8"},
    {"surrogate", "holiday,,已启用,\xed\xa0\x80,,,,,,,2025-01-01,2025-01-01", "not valid UTF-8"},
    {"beyond U+10FFFF", "holiday,,已启用,\xf4\x90\x80\x80,,,,,,,2025-01-01,2025-01-01",
     "not valid UTF-8"},
    {"NUL byte", QByteArray("holiday,,已启用,a") + '\0' + "b,,,,,,,2025-01-01,2025-01-01", "a NUL byte"},
};

// Fixture for the value-parameterised test. Each BadRow becomes one test.
class ImportCheck : public ::testing::TestWithParam<BadRow> {};

// Every refusal must point at the file and line and must leave the store as it was. This includes
// the good rows before the bad one, so an import is all or nothing.
TEST_P(ImportCheck, ABadRowIsNamedByFileAndLineAndNothingIsImported)
{
    const BadRow& bad = GetParam();
    TempData data;
    // The stored plan 课间操 and the holiday 寒假 are what the "taken in the store" rows collide with.
    // The "taken in the file" row instead collides with 早操 from kGoodRows.
    data.exec(statements::importPlan({QString(), kPlanTypeDaily, kStatusEnabled, t("课间操"),
                                      kPlayDateDaily, t("10:00:00"), t("10:20:00"), t("/m.mp3"),
                                      kUnlimited, kUnlimited}));
    data.exec(
        statements::importHoliday(t("寒假"), kStatusEnabled, t("2026-01-20"), t("2026-02-20")));
    // This snapshot is taken before the import, so the final check shows that neither the good
    // rows nor the bad one were written.
    const QStringList before = contents(data.db());

    // Good rows on lines 2 to 6, the bad one on line 7.
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(file, kHeader + kGoodRows + bad.row + "\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);

    EXPECT_EQ(run.status, kExitFailure);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    // The reason is checked by prefix. Control bytes in a field come out escaped, so the row
    // holding ESC and BEL must produce the text \x1b and \x07 and not the raw bytes.
    EXPECT_TRUE(lines.at(0).startsWith(file + QStringLiteral(":7: ") + t(bad.reason)))
        << lines.at(0).toStdString();
    // The summary line carries the program name zivevediza, as written in the expected text.
    EXPECT_EQ(lines.at(1), t("zivevediza: nothing imported"));
    // A refused import prints nothing on stdout, not even a zero count.
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(contents(data.db()), before);
}

// Tests are named by their index because the check labels hold spaces and hyphens, which
// googletest does not accept in parameter names.
INSTANTIATE_TEST_SUITE_P(EveryCheck, ImportCheck, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::to_string(info.index); });

// What an import stores is what the editors store: names and music paths without the blanks
// around them, so " 早操" and "早操" cannot both exist.
TEST(Import, StoresNamesAndPathsAsTheEditorsDo)
{
    // Leading and trailing blanks, including a tab, are trimmed from names and from the music
    // path, but not from inside them.
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "plan,每天定时播放,已启用, 早操 ,每天,07:00:00,07:10:00, /m/b.mp3 ,不限制,不限制,,\r\n"
                  "holiday,,已启用,\t国庆 ,,,,,,,2025-10-01,2025-10-07\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The expected list is in sorted order: the holiday row starting with 国 sorts before the plan
    // row starting with 每, because QString sorts by UTF-16 code unit.
    EXPECT_EQ(contents(data.db()),
              (QStringList{t("国庆|已启用|2025-10-01|2025-10-07"),
                           t("每天定时播放|已启用|早操|每天|07:00:00|07:10:00|/m/b.mp3|不限制|不限制")}));
}

// A music file that is not there now is no reason to refuse a row (it may be copied later), but
// the operator hears of it, row by row; and one plan is one plan.
TEST(Import, MusicFilesThatWouldNotPlayAreWarnedOfAndImported)
{
    // Missing or unreadable music does not refuse a row. Each such row is warned of on its own
    // line, and the import still succeeds.
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    const QString notes = QDir(data.dir()).filePath(QStringLiteral("notes.mp3"));
    // notes.mp3 exists but holds plain text, so it produces the second kind of warning: the file
    // is there, but it is not MP3 data.
    ASSERT_TRUE(writeRawFile(notes, "plain text"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "plan,每天定时播放,已启用,早操,每天,07:00:00,07:10:00,/no/such.mp3,不限制,不限制,,\r\n"
                  + "plan,每天定时播放,已启用,午操,每天,12:00:00,12:10:00," + notes.toUtf8()
                  + ",不限制,不限制,,\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, file + t(":2: warning: music file '/no/such.mp3' does not exist\n") + file
                           + t(":3: warning: music file '") + notes + t("' is not an MP3 file\n"));
    EXPECT_EQ(run.out, t("imported 2 plans and 0 holidays\n"));

    // The same file is overwritten with a single holiday and imported into the same store. The
    // summary must then say "1 holiday" in the singular, and count only what this run added, not
    // the two plans already stored.
    ASSERT_TRUE(writeRawFile(file, kHeader + "holiday,,已启用,国庆,,,,,,,2025-10-01,2025-10-07\r\n"));
    EXPECT_EQ(command(Invocation::Mode::Import, data.dir(), file).out, t("imported 0 plans and 1 holiday\n"));
}

// A plan that shares time with another on a day both ring is warned of as the editors warn, and
// imported: the stored plans and the file's earlier ones count, and so do the holidays and make-up
// working days of the store and of the file.
TEST(Import, OverlapsOnADayBothRingAreWarnedOfAndImported)
{
    TempData data;
    const QString music = QDir(data.dir()).filePath(QStringLiteral("bell.mp3"));
    // The bell file starts with an ID3 tag, and no music warning appears in the expected stderr,
    // so only overlap warnings remain to be checked.
    ASSERT_TRUE(writeRawFile(music, QByteArray("ID3") + QByteArray(100, '\0')));
    data.exec(statements::importPlan({QString(), kPlanTypeDaily, kStatusEnabled, t("课间操"),
                                      kPlayDateDaily, t("10:00:00"), t("10:20:00"), music,
                                      kUnlimited, kUnlimited}));
    const QByteArray m = music.toUtf8();
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    // Line numbers in the file: 2 眼保健操, 3 周一课, 4 补课, 5 值班, 6 the workday, 7 the holiday, 8 停用.
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "plan,每天定时播放,已启用,眼保健操,每天,10:10:00,10:30:00," + m + ",不限制,不限制,,\r\n"
                  "plan,每周定时播放,已启用,周一课,周一,08:00:00,08:10:00," + m + ",不限制,不限制,,\r\n"
                  // Saturday 2025-09-06 is worked as a Monday (line 6).
                  "plan,一次性定时播放,已启用,补课,2025-09-06,08:05:00,08:30:00," + m + ",不限制,不限制,,\r\n"
                  // Monday 2025-10-06 is a day off (line 7): no weekly plan rings.
                  "plan,一次性定时播放,已启用,值班,2025-10-06,08:05:00,08:30:00," + m + ",不限制,不限制,,\r\n"
                  "workday,,已启用,调休,周一,,,,,,2025-09-06,2025-09-06\r\n"
                  "holiday,,已启用,国庆,,,,,,,2025-10-01,2025-10-07\r\n"
                  "plan,每天定时播放,已禁用,停用,每天,10:00:00,10:30:00," + m + ",不限制,不限制,,\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err,
              file + t(":2: warning: overlaps the 每天定时播放 plan '课间操' (10:00:00 to 10:20:00) on a day both ring\n")
                  + file + t(":4: warning: overlaps the 每周定时播放 plan '周一课' (08:00:00 to 08:10:00) on a day both ring\n")
                  + file + t(":8: warning: overlaps the 每天定时播放 plan '课间操' (10:00:00 to 10:20:00) on a day both ring\n")
                  + file + t(":8: warning: overlaps the 每天定时播放 plan '眼保健操' (10:10:00 to 10:30:00) on a day both ring\n"));
    // The stored plan, five plans from the file and the holiday make seven, so the workday row
    // adds nothing to what contents lists.
    EXPECT_EQ(contents(data.db()).size(), 7);
}

TEST(Import, EveryBadRowIsReportedNotOnlyTheFirst)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader +
                  "plan,每天定时播放,已启用,a,每天,08:00:00,07:00:00,/m.mp3,不限制,不限制,,\r\n" +
                  kGoodRows + "holiday,,已启用,,,,,,,,2025-01-01,2025-01-01\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_EQ(run.status, kExitFailure);
    // Only the start of stderr is fixed, so the summary line that follows is not compared here.
    EXPECT_TRUE(run.err.startsWith(file +
                                   QStringLiteral(":2: end time must be after begin time\n") +
                                   file + QStringLiteral(":8: holiday name is empty\n")))
        << run.err.toStdString();
    EXPECT_EQ(contents(data.db()), QStringList());
}

// The path holds %1 and %2, which QString::arg would replace if a message were built by formatting
// the path. Each message must show the name unchanged.
TEST(Import, AFileNameWithPercentSignsIsNamedAsItIs)
{
    TempData data;
    // A bad row, a row whose music file is missing, and a GB18030 name: each line names the file.
    const QString file = QDir(data.dir()).filePath(QStringLiteral("50%2 %1.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "plan,每天定时播放,已启用,a,每天,08:00:00,07:00:00,/m.mp3,不限制,不限制,,\r\n"));
    const Outcome bad = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_TRUE(bad.err.startsWith(file + QStringLiteral(":2: end time must be after begin time\n")))
        << bad.err.toStdString();
    QStringEncoder toGb18030("GB18030");
    const QByteArray gb18030 = toGb18030(QString::fromUtf8(
        kHeader + "holiday,,已启用,春节,,,,,,,2025-01-01,2025-01-01\r\n"
                  "plan,每天定时播放,已启用,b,每天,08:00:00,09:00:00,/none.mp3,不限制,不限制,,\r\n"));
    ASSERT_TRUE(writeRawFile(file, gb18030));
    const Outcome good = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_EQ(good.status, 0) << good.err.toStdString();
    EXPECT_TRUE(good.err.startsWith(file + QStringLiteral(":2: note: ")) &&
                good.err.contains(QLatin1Char('\n') + file + QStringLiteral(":3: warning: ")))
        << good.err.toStdString();
}

TEST(Import, ARecordSpanningLinesIsNamedByItsFirstLineAndLaterLinesCountOn)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "holiday,,已启用,\"two\r\nlines\",,,,,,,2025-01-01,2025-01-02\r\n" +
                  "holiday,,已启用,bad,,,,,,,2025-01-03,2025-01-02\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_TRUE(
        run.err.startsWith(file + QStringLiteral(":4: end date must not be before begin date")))
        << run.err.toStdString();
}

TEST(Import, IsRefusedWhileASchedulerRunsOnTheFolder)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(file, kHeader + kGoodRows));
    // The test itself holds the folder's instance lock. Importing must then be refused before
    // anything is written.
    InstanceLock scheduler(data.dir());
    ASSERT_EQ(scheduler.tryLock(), InstanceLock::Result::Acquired);

    const Outcome refused = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("a scheduler is running on")))
        << refused.err.toStdString();
    EXPECT_EQ(contents(data.db()), QStringList());

    // Reading goes on beside it.
    EXPECT_EQ(command(Invocation::Mode::ExportCsv, data.dir(),
                      QDir(data.dir()).filePath(QStringLiteral("o.csv")))
                  .status,
              0);
}

TEST(Import, AHeaderWithoutAColumnIsRefused)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(file, "Kind,PlanType,Status,Name\r\nholiday,,已启用,x\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_TRUE(run.err.startsWith(file + QStringLiteral(":1: the header has no column PlayDate")))
        << run.err.toStdString();
}

// A bad byte inside a quoted field that spans lines is named by its own line.
TEST(Import, ABadByteIsNamedByItsOwnLineAlsoInsideAQuotedField)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(
        file, kHeader + "holiday,,已启用,\"two\r\nlines\nand\rthe \xfe\",,,,,,,2025-01-01,2025-01-02\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_TRUE(run.err.startsWith(file + QStringLiteral(":5: not valid UTF-8\n")))
        << run.err.toStdString();
}

// A spreadsheet on Chinese Windows saves CSV as GB18030 (GBK), with or without its byte-order
// mark: read as such, and said so, with the first line that is not UTF-8.
TEST(Import, AGb18030FileIsReadAsSuchAndSaysSo)
{
    // The extra holiday's name ends in a character outside the Basic Multilingual Plane, so the
    // four-byte form of GB18030 is also decoded.
    const QByteArray rows = kGoodRows + "holiday,,已启用,元旦🔔,,,,,,,2026-01-01,2026-01-01\r\n";
    const QByteArray gbRows = QStringEncoder("GB18030").encode(QString::fromUtf8(rows));
    // 已启用 as GBK has it, and the bell in four bytes.
    ASSERT_TRUE(gbRows.contains("\xd2\xd1\xc6\xf4\xd3\xc3"));
    ASSERT_TRUE(gbRows.contains("\x94\x39\xe5\x30"));

    // Importing the same rows as UTF-8 gives the output, warnings and contents that each GB18030
    // run must reproduce.
    TempData asUtf8;
    const QString utf8File = QDir(asUtf8.dir()).filePath(QStringLiteral("in.csv"));
    ASSERT_TRUE(writeRawFile(utf8File, kHeader + rows));
    const Outcome expected = command(Invocation::Mode::Import, asUtf8.dir(), utf8File);
    ASSERT_EQ(expected.status, 0) << expected.err.toStdString();

    // firstNotUtf8 is the line that the encoding note must name.
    struct Case {
        QByteArray bytes;
        int firstNotUtf8;
    };
    for (const Case& c :
         {Case{kHeader + gbRows, 2}, Case{"\x84\x31\x95\x33" + kHeader + gbRows, 1}}) {
        TempData data;
        const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
        ASSERT_TRUE(writeRawFile(file, c.bytes));
        const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected.out);
        // stderr is exactly the note followed by the warnings of the UTF-8 run, with that run's
        // path swapped for this one. QString(...) makes a copy because replace() changes its
        // string in place and expected is const.
        EXPECT_EQ(run.err, QStringLiteral("%1:%2: note: not UTF-8 text; read as GB18030\n")
                                   .arg(file)
                                   .arg(c.firstNotUtf8) +
                               QString(expected.err).replace(utf8File, file));
        EXPECT_EQ(contents(data.db()), contents(asUtf8.db()));
    }
}

// Other text is refused where it stops being text, and a UTF-8 file with one line in another
// encoding is not turned into nonsense: nothing is imported.
TEST(Import, TextThatIsNeitherUtf8NorGb18030IsRefusedWithItsLine)
{
    // A holiday row in GB18030 bytes. The last case shows that it is not valid UTF-8.
    const QByteArray gbHoliday =
        "holiday,,\xd2\xd1\xc6\xf4\xd3\xc3,\xb9\xfa\xc7\xec,,,,,,,2025-10-01,2025-10-07\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a byte no encoding has",
         kHeader + gbHoliday + gbHoliday + "holiday,,x,\xff,,,,,,,2025-10-01,2025-10-07\r\n",
         ":4: neither UTF-8 nor GB18030 text"},
        {"a two-byte character cut short",
         kHeader + gbHoliday + "holiday,,x,\xb9,,,,,,,2025-10-01,2025-10-07\r\n",
         ":3: neither UTF-8 nor GB18030 text"},
        {"a four-byte character cut short",
         kHeader + "holiday,,x,\x94\x39\xe5,,,,,,,2025-10-01,2025-10-07\r\n" + gbHoliday,
         ":2: neither UTF-8 nor GB18030 text"},
        {"one GB18030 line in a UTF-8 file", kHeader + kGoodRows + gbHoliday,
         ":7: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        TempData data;
        const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
        ASSERT_TRUE(writeRawFile(file, c.bytes));
        const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
        EXPECT_EQ(run.status, kExitFailure) << c.what;
        // The whole of stderr is compared, so there is exactly one error line before the summary.
        EXPECT_EQ(run.err, file + t(c.error) + t("\nzivevediza: nothing imported\n")) << c.what;
        EXPECT_EQ(contents(data.db()), QStringList()) << c.what;
    }
}

// At the limits exactly, a row is taken.
TEST(Import, FieldsAsLongAsTheEditorsTakeAreImported)
{
    TempData data;
    const QString file = QDir(data.dir()).filePath(QStringLiteral("in.csv"));
    // Length is counted in characters, not bytes. Each 铃 takes three bytes in UTF-8, yet a name of
    // kMaxNameLength of them must be accepted.
    const QString name = QStringLiteral("铃").repeated(kMaxNameLength);
    // The slash plus kMaxMusicUrlLength - 1 letters makes a path exactly kMaxMusicUrlLength
    // characters long.
    const QString music = QLatin1Char('/') + QString(kMaxMusicUrlLength - 1, QLatin1Char('m'));
    ASSERT_TRUE(writeRawFile(file, kHeader + "plan,每天定时播放,已启用," + name.toUtf8()
                                       + ",每天,08:00:00,08:01:00," + music.toUtf8()
                                       + ",不限制,不限制,,\r\n"));
    const Outcome run = command(Invocation::Mode::Import, data.dir(), file);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The single stored row must hold both long values unchanged, with nothing cut off.
    EXPECT_EQ(contents(data.db()),
              QStringList(t("每天定时播放|已启用|") + name + t("|每天|08:00:00|08:01:00|") + music
                          + t("|不限制|不限制")));
}

// A file too big to hold is refused before it is read: a regular file by its size (this one is
// sparse, so it takes no room), anything else after one byte more than the limit.
TEST(Import, AFileOverTheLimitIsRefusedBeforeItIsRead)
{
    TempData data;
    const QString sparse = QDir(data.dir()).filePath(QStringLiteral("big.csv"));
    {
        // The inner block closes the QFile, so the data is on disk before the command opens the
        // path.
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(kHeader));
        // resize past the written header leaves the file one byte over the limit without writing
        // the bytes.
        ASSERT_TRUE(file.resize(planexchange::kMaxFileBytes + 1));
    }
    // /dev/zero never ends and reports no usable size, so refusing it shows that reading stops
    // once the limit is passed.
    for (const QString& path : {sparse, QStringLiteral("/dev/zero")}) {
        const Outcome run = command(Invocation::Mode::Import, data.dir(), path);
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_EQ(run.err, path + QStringLiteral(":1: the file is larger than 64 MB\n"
                                                 "zivevediza: nothing imported\n"));
        EXPECT_EQ(contents(data.db()), QStringList());
    }
}

// Zero bytes, as many as asked for, from a device that has no size.
class ZeroStream : public QIODevice {
public:
    // The device opens itself for reading, so it can be passed straight to readImportFile. m_left
    // counts down to 0, and after that readData returns 0, which marks the end of the data.
    explicit ZeroStream(qint64 length) : m_left(length) { open(QIODevice::ReadOnly); }
    // A sequential device, so the reader has no size to check up front and must count the bytes as
    // they arrive.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, m_left);
        std::fill_n(data, n, '\0');
        m_left -= n;
        return n;
    }
    // Writing is an error: the stream exists only to be read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Bytes still to be handed out. It is never negative, because each read takes at most what is
    // left.
    qint64 m_left;
};

// One size case, read through readImportFile directly instead of through a command.
struct FileSize {
    const char* what;
    bool regular; // a sparse file on disk, else a stream without a size
    qint64 bytes;
    // Whether the read must be refused; otherwise every byte must come back.
    bool refused;
};

class ImportFileSize : public ::testing::TestWithParam<FileSize> {};

// The limit is inclusive: exactly kMaxFileBytes is read whole, and one byte more is refused with
// no bytes returned.
TEST_P(ImportFileSize, UpToTheLimitIsReadWholeAndOneByteMoreIsRefused)
{
    const FileSize& size = GetParam();
    // The temporary folder and the file in it are removed when the test returns.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("f.csv"));
    planexchange::FileBytes read;
    if (size.regular) {
        // The file is opened read-write so that it can be resized, and it is passed still open.
        // Its contents are all zero bytes.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(size.bytes));
        read = planexchange::readImportFile(file, path);
    } else {
        ZeroStream stream(size.bytes);
        read = planexchange::readImportFile(stream, path);
    }
    if (size.refused) {
        EXPECT_EQ(read.problem, path + QStringLiteral(":1: the file is larger than 64 MB"));
        EXPECT_EQ(read.bytes.size(), 0);
    } else {
        EXPECT_EQ(read.problem, QString());
        EXPECT_EQ(read.bytes.size(), size.bytes);
    }
}

// For both kinds of input, the cases are empty or small, exactly at the limit, and one byte over.
// A stream four times the limit is also refused. Test names come from each case's what field.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImportFileSize,
    ::testing::Values(FileSize{"file_empty", true, 0, false},
                      FileSize{"file_at_limit", true, planexchange::kMaxFileBytes, false},
                      FileSize{"file_over", true, planexchange::kMaxFileBytes + 1, true},
                      FileSize{"stream_small", false, 1000, false},
                      FileSize{"stream_at_limit", false, planexchange::kMaxFileBytes, false},
                      FileSize{"stream_over", false, planexchange::kMaxFileBytes + 1, true},
                      FileSize{"stream_far_over", false, 4 * planexchange::kMaxFileBytes, true}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
