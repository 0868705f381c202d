// Holidays from iCalendar files through the import command, on a real keyed store.
#include "console/calendarreader.h"
#include "console/commandline.h"
#include "console/commands.h"
#include "core/clock.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/rawfile.h"
#include "support/sourcetexts.h"
#include "support/tempdata.h"
#include "support/commandrun.h"
#include "support/testtexts.h"

#include <QDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace vocab;

namespace {

// Kept in a variable so that the global environment is registered during static initialisation,
// before any test runs.
const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);

struct Outcome : CommandOutcome {
    // Empty parts are skipped, so the trailing newline of the last message adds no empty entry.
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

Outcome import(const QString& dataDir, const QString& file)
{
    Invocation invocation;
    // Only the mode and the file are set; the command picks the calendar or the CSV reader by the
    // file's name, as the last test shows.
    invocation.mode = Invocation::Mode::Import;
    invocation.file = file;
    // The clock is fixed at one moment, so every run gets the same time.
    return {runCommandCapturing(invocation, dataDir, ManualClock(QDateTime(QDate(2025, 9, 1), QTime(7, 0))))};
}

// The stored holidays, by begin date: "name|status|begin|end".
QStringList holidays(Database& db)
{
    QStringList rows;
    // Every row of the holiday query becomes one string, so two lists compare in both content and
    // order.
    for (ResultTable r = db.query(statements::selectHolidays()); !r.eof(); r.next()) {
        QStringList fields;
        for (const char* name : {"HolidayName", "Status", "BeginDate", "EndDate"})
            fields << r.fieldText(QLatin1String(name));
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// A calendar around the events: its head is three lines, so the first event begins on line 4.
QByteArray calendar(const QByteArray& events)
{
    // CRLF line ends throughout; the closing END:VCALENDAR line is the 15 bytes that the "cut
    // short" case chops off.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//school//term//EN\r\n" + events +
           "END:VCALENDAR\r\n";
}

// An event of the lines given, each without its CRLF.
QByteArray event(std::initializer_list<const char*> lines)
{
    // An event of n lines takes n + 2 file lines with its BEGIN and END; the expected line numbers
    // in the tests below rest on this.
    QByteArray text = "BEGIN:VEVENT\r\n";
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text + "END:VEVENT\r\n";
}

// One well-formed calendar, its label for SCOPED_TRACE, and the holiday rows it must leave, in the
// order holidays() returns them.
struct GoodFile {
    const char* what;
    QByteArray file;
    QStringList stored;
};

TEST(CalendarImport, EachAllDayEventBecomesAnEnabledHolidayFromItsStartToTheDayBeforeItsEnd)
{
    const std::vector<GoodFile> cases = {
        {"DTEND is the day after the last",
         calendar(event({"UID:1", "SUMMARY:国庆", "DTSTART;VALUE=DATE:20251001",
                         "DTEND;VALUE=DATE:20251008"})),
         {t("国庆|已启用|2025-10-01|2025-10-07")}},
        {"no end and no duration is one day",
         calendar(event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101"})),
         {t("元旦|已启用|2026-01-01|2026-01-01")}},
        {"DTEND on DTSTART is one day",
         calendar(
             event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101", "DTEND;VALUE=DATE:20260101"})),
         {t("元旦|已启用|2026-01-01|2026-01-01")}},
        {"DURATION in days, in weeks, of no day",
         calendar(event({"SUMMARY:清明", "DTSTART;VALUE=DATE:20260404", "DURATION:P3D"}) +
                  event({"SUMMARY:春节", "DTSTART;VALUE=DATE:20260216", "DURATION:P1W"}) +
                  event({"SUMMARY:校庆", "DTSTART;VALUE=DATE:20260520", "DURATION:P0D"})),
         {t("春节|已启用|2026-02-16|2026-02-22"), t("清明|已启用|2026-04-04|2026-04-06"),
          t("校庆|已启用|2026-05-20|2026-05-20")}},
        {"folded lines, one fold inside a character",
         calendar("BEGIN:VEVENT\r\nSUMMARY:春\xe8\r\n \x8a\x82\r\n\tlong\r\nDTSTART;VALUE=DA\r\n"
                  " TE:20260216\r\nEND:VEVENT\r\n"),
         {t("春节long|已启用|2026-02-16|2026-02-16")}},
        {"escaped texts",
         calendar(event(
             {"SUMMARY:国庆\\, 长假\\; 调休\\\\ 一\\n二\\N三", "DTSTART;VALUE=DATE:20251001"})),
         {t("国庆, 长假; 调休\\ 一\n二\n三|已启用|2025-10-01|2025-10-01")}},
        {"UTF-8 names beyond Chinese, a language parameter",
         calendar(event({"SUMMARY;LANGUAGE=fr:Fête nationale 🇫🇷", "DTSTART;VALUE=DATE:20260714"})),
         {t("Fête nationale 🇫🇷|已启用|2026-07-14|2026-07-14")}},
        {"LF line ends and a byte-order mark",
         "\xEF\xBB\xBF" + calendar(event({"SUMMARY:劳动节", "DTSTART;VALUE=DATE:20260501",
                                          "DTEND;VALUE=DATE:20260506"}))
                              .replace("\r\n", "\n"),
         {t("劳动节|已启用|2026-05-01|2026-05-05")}},
        {"a date without VALUE=DATE, names in small letters",
         calendar("begin:vevent\r\nsummary:端午\r\ndtstart:20260619\r\nend:vevent\r\n"),
         {t("端午|已启用|2026-06-19|2026-06-19")}},
        {"two calendars; a zone, a to-do and an alarm are no holidays",
         calendar("BEGIN:VTIMEZONE\r\nTZID:Asia/Shanghai\r\nBEGIN:STANDARD\r\n"
                  "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\n"
                  "END:STANDARD\r\nEND:VTIMEZONE\r\n"
                  "BEGIN:VTODO\r\nSUMMARY:作业\r\nDTSTART;VALUE=DATE:20260301\r\nEND:VTODO\r\n" +
                  event({"SUMMARY:中秋", "DTSTART;VALUE=DATE:20250925", "BEGIN:VALARM",
                         "ACTION:DISPLAY", "TRIGGER:-PT15M", "END:VALARM"})) +
             calendar(event({"SUMMARY:重阳", "DTSTART;VALUE=DATE:20251029"})),
         {t("中秋|已启用|2025-09-25|2025-09-25"), t("重阳|已启用|2025-10-29|2025-10-29")}},
        {"a calendar without events", calendar(""), {}},
    };
    for (const GoodFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own data folder, so holidays from one case never reach the next.
        TempData data;
        const QString file = QDir(data.dir()).filePath(QStringLiteral("term.ics"));
        ASSERT_TRUE(writeRawFile(file, c.file));
        const Outcome run = import(data.dir(), file);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        // One holiday takes the singular; any other count, zero included, takes the plural.
        EXPECT_EQ(run.out, c.stored.size() == 1 ? t("imported 1 holiday\n")
                                                : t("imported %1 holidays\n").arg(c.stored.size()));
        EXPECT_EQ(holidays(data.db()), c.stored);
    }
}

// An event that must be refused, its label and the exact reason expected after "path:line: ".
struct BadEvent {
    const char* what;
    QByteArray event;
    const char* reason;
};

// A name already stored with other dates is refused, while the same name with the same dates is
// skipped in a later test. The leading and trailing blanks of " 元旦 " are dropped before it is
// compared with the first event of the file. "\n " unescapes to a newline and a space, so that
// name is blank. 256 characters is one past the limit. 9999-12-30 plus five days runs past
// 9999-12-31.
const std::vector<BadEvent> kBadEvents = {
    {"no date", event({"SUMMARY:运动会"}), "the event has no date (DTSTART)"},
    {"a timed event", event({"SUMMARY:运动会", "DTSTART:20260301T080000", "DTEND:20260301T170000"}),
     "DTSTART has a time of day: only all-day events (VALUE=DATE) are holidays"},
    {"a timed event in UTC", event({"SUMMARY:运动会", "DTSTART:20260301T000000Z"}),
     "DTSTART has a time of day: only all-day events (VALUE=DATE) are holidays"},
    {"a timed end",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DTEND:20260302T080000"}),
     "DTEND has a time of day: only all-day events (VALUE=DATE) are holidays"},
    {"an end before its start",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DTEND;VALUE=DATE:20260228"}),
     "the event ends before it starts"},
    {"a negative duration",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DURATION:-P2D"}),
     "the event ends before it starts"},
    {"a duration of hours",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DURATION:PT36H"}),
     "DURATION PT36H is not whole days"},
    {"both an end and a duration",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DTEND;VALUE=DATE:20260302",
            "DURATION:P1D"}),
     "the event has both DTEND and DURATION"},
    {"a start that is no date", event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:2026XX01"}),
     "DTSTART cannot be read"},
    {"an end that is no date",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "DTEND;VALUE=DATE:soon"}),
     "DTEND cannot be read"},
    {"a day no month has", event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260230"}),
     "DTSTART 20260230 is no date"},
    {"no name", event({"DTSTART;VALUE=DATE:20260301"}), "the event has no name (SUMMARY)"},
    {"an empty name", event({"SUMMARY:", "DTSTART;VALUE=DATE:20260301"}),
     "the event has no name (SUMMARY)"},
    {"a name of blanks", event({"SUMMARY:\\n ", "DTSTART;VALUE=DATE:20260301"}),
     "the event has no name (SUMMARY)"},
    {"a name longer than the editor takes",
     event({QByteArray("SUMMARY:" + QString(256, QChar(0x94c3)).toUtf8()).constData(),
            "DTSTART;VALUE=DATE:20260301"}),
     "SUMMARY is longer than 255 characters"},
    {"a repeating event",
     event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:20260301", "RRULE:FREQ=YEARLY"}),
     "a repeating event (RRULE) is not one holiday"},
    // A name the holiday list holds, whatever its kind, in the holiday editor's words (their
    // source English, as the command line says them under LANG=C).
    {"a stored name with other dates", event({"SUMMARY:寒假", "DTSTART;VALUE=DATE:20260121"}),
     "This holiday name exists already: 寒假"},
    {"the name of an earlier event with other dates",
     event({"SUMMARY: 元旦 ", "DTSTART;VALUE=DATE:20270101"}),
     "This holiday name exists already: 元旦"},
    {"a stored make-up working day's name",
     event({"SUMMARY:春节调休", "DTSTART;VALUE=DATE:20260214"}),
     "This holiday name exists already: 春节调休"},
    {"past the year 9999", event({"SUMMARY:运动会", "DTSTART;VALUE=DATE:99991230", "DURATION:P5D"}),
     "the event ends after the year 9999"},
};

// Parameterised, so each entry of kBadEvents runs as its own test.
class CalendarRefusal : public ::testing::TestWithParam<BadEvent> {};

// Good events on lines 4 and 17, the bad one from line 8.
TEST_P(CalendarRefusal, ABadEventIsNamedByTheLineItBeginsOnAndNothingIsStored)
{
    const BadEvent& bad = GetParam();
    TempData data;
    // A stored holiday and a make-up working day give the name checks something to collide with;
    // before records them to show that a refused import changes nothing.
    data.exec(
        statements::importHoliday(t("寒假"), kStatusEnabled, t("2026-01-20"), t("2026-02-20")));
    data.exec(statements::insertWorkday(storedtexts::WorkdayRecord{
        QString(), kStatusEnabled, t("春节调休"), t("2026-02-14"), t("周一")}));
    const QStringList before = holidays(data.db());
    const QByteArray file =
        calendar(event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101"}) + bad.event +
                 event({"SUMMARY:清明", "DTSTART;VALUE=DATE:20260404", "DURATION:P3D"}));
    ASSERT_EQ(file.left(file.indexOf(bad.event)).count('\n'), 7);

    const QString path = QDir(data.dir()).filePath(QStringLiteral("term.ics"));
    ASSERT_TRUE(writeRawFile(path, file));
    const Outcome run = import(data.dir(), path);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.errLines(),
              (QStringList{path + t(":8: ") + t(bad.reason), t("zivevediza: nothing imported")}));
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(holidays(data.db()), before);
}

// The index serves as the test name because the labels contain spaces, which gtest does not accept
// in parameter names.
INSTANTIATE_TEST_SUITE_P(EveryReason, CalendarRefusal, ::testing::ValuesIn(kBadEvents),
                         [](const auto& info) { return std::to_string(info.index); });

// Lines are counted as the file has them, also past long and folded ones.
TEST(CalendarImport, EveryBadEventIsReportedNotOnlyTheFirst)
{
    TempData data;
    const QString path = QDir(data.dir()).filePath(QStringLiteral("term.ics"));
    const QByteArray longLine = "DESCRIPTION:" + QByteArray(300, 'd');
    const QByteArray longFolded = "COMMENT:" + QByteArray(79, 'c') + "\r\n " + QByteArray(200, 'c');
    ASSERT_TRUE(writeRawFile(
        path,
        calendar(event({"SUMMARY:一", longLine.constData(), "DTSTART:20260301T080000"}) +
                 event({"SUMMARY:二", longFolded.constData(), "DTSTART;VALUE=DATE:20260302"}) +
                 event({"DTSTART;VALUE=DATE:20260303"}))));
    const Outcome run = import(data.dir(), path);
    EXPECT_EQ(run.status, kExitFailure);
    // Both bad events are reported in file order before the summary, and the good second event is
    // not stored either.
    EXPECT_EQ(
        run.errLines(),
        (QStringList{path + t(":4: DTSTART has a time of day: only all-day events (VALUE=DATE) are "
                              "holidays"),
                     path + t(":15: the event has no name (SUMMARY)"),
                     t("zivevediza: nothing imported")}));
    EXPECT_EQ(holidays(data.db()), QStringList());
}

// Bytes that are no readable calendar, with the line and reason the reader must report.
struct BadFile {
    const char* what;
    QByteArray bytes;
    int line;
    const char* reason;
};

TEST(CalendarImport, AFileThatIsNoCalendarIsRefusedWithItsLine)
{
    const QByteArray good = event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101"});
    const std::vector<BadFile> cases = {
        {"a NUL byte",
         calendar(good + "BEGIN:VEVENT\r\nSUMMARY:a" + QByteArray(1, '\0') + "b\r\n" +
                  "DTSTART;VALUE=DATE:20260102\r\nEND:VEVENT\r\n"),
         9, "a NUL byte"},
        {"not UTF-8", calendar(good + event({"SUMMARY:\xb4\xba\xbd\xda", "DTSTART:20260102"})), 9,
         "not valid UTF-8"},
        {"CSV", "Kind,PlanType\r\nholiday,\r\n", 1, "no calendar (BEGIN:VCALENDAR) in the file"},
        {"nothing at all", "", 1, "no calendar (BEGIN:VCALENDAR) in the file"},
        {"cut short", calendar(good).chopped(15), 8,
         "the file ends inside a calendar (no END:VCALENDAR)"},
        {"an event outside a calendar", good + calendar(""), 1,
         "the event is outside BEGIN:VCALENDAR and END:VCALENDAR"},
        {"a line too long",
         calendar(good + "X-NOTE:" + QByteArray(calendarreader::kMaxLineBytes, 'x') + "\r\n"), 8,
         "a line longer than 1048576 bytes"},
        {"components nested too deep",
         calendar(QByteArray("BEGIN:X-PART\r\n").repeated(17) +
                  QByteArray("END:X-PART\r\n").repeated(17)),
         19, "components nested deeper than 16"},
        {"too many components",
         calendar(QByteArray("BEGIN:X-PART\r\nEND:X-PART\r\n").repeated(100000)), 200002,
         "more than 100000 events and components"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        TempData data;
        const QString path = QDir(data.dir()).filePath(QStringLiteral("term.ics"));
        ASSERT_TRUE(writeRawFile(path, c.bytes));
        const Outcome run = import(data.dir(), path);
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_EQ(run.errLines(), (QStringList{path + t(":%1: ").arg(c.line) + t(c.reason),
                                               t("zivevediza: nothing imported")}));
        // Nothing is stored, even where a good event comes before the fault.
        EXPECT_EQ(holidays(data.db()), QStringList());
    }
}

// A calendar imported twice, or one that repeats an event, adds each holiday once.
TEST(CalendarImport, AnEventStoredAlreadyOrRepeatedIsSkippedAndSaidSo)
{
    TempData data;
    // 寒假 is stored from 2026-01-20 to 2026-02-20. The file's DTEND 20260221 gives the same last
    // day, so that event counts as already there.
    data.exec(
        statements::importHoliday(t("寒假"), kStatusEnabled, t("2026-01-20"), t("2026-02-20")));
    const QString path = QDir(data.dir()).filePath(QStringLiteral("term.ics"));
    ASSERT_TRUE(writeRawFile(
        path, calendar(event({"SUMMARY:寒假", "DTSTART;VALUE=DATE:20260120",
                              "DTEND;VALUE=DATE:20260221"}) +
                       event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101"}) +
                       event({"SUMMARY:元旦 ", "DTSTART;VALUE=DATE:20260101", "DURATION:P1D"}))));
    const Outcome run = import(data.dir(), path);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Skips are no failure: the status stays 0, a note on stderr names each skipped line, and the
    // summary counts them.
    EXPECT_EQ(run.out, t("imported 1 holiday, skipped 2 already there\n"));
    EXPECT_EQ(run.errLines(),
              (QStringList{
                  path + t(":4: note: holiday '寒假' from 2026-01-20 to 2026-02-20 exists "
                           "already; skipped"),
                  path + t(":13: note: holiday '元旦' from 2026-01-01 to 2026-01-01 repeats line "
                           "9; skipped")}));
    EXPECT_EQ(holidays(data.db()), (QStringList{t("元旦|已启用|2026-01-01|2026-01-01"),
                                                t("寒假|已启用|2026-01-20|2026-02-20")}));

    // The same file again adds nothing.
    const Outcome again = import(data.dir(), path);
    EXPECT_EQ(again.status, 0);
    // On the second run the holidays stored by the first run count as already there, together with
    // the repeat, so all three events are skipped.
    EXPECT_EQ(again.out, t("imported 0 holidays, skipped 3 already there\n"));
    EXPECT_EQ(holidays(data.db()).size(), 2);
}

TEST(CalendarImport, AFileIsACalendarByItsNameEndingInIcsInAnyCase)
{
    const QByteArray file = calendar(event({"SUMMARY:元旦", "DTSTART;VALUE=DATE:20260101"}));
    // Upper, lower and mixed case endings all select the calendar reader.
    for (const char* name : {"a.ics", "b.ICS", "c.Ics"}) {
        SCOPED_TRACE(name);
        TempData data;
        const QString path = QDir(data.dir()).filePath(t(name));
        ASSERT_TRUE(writeRawFile(path, file));
        EXPECT_EQ(import(data.dir(), path).out, t("imported 1 holiday\n"));
    }
    // Any other name is read as CSV, and this is no CSV.
    TempData data;
    const QString path = QDir(data.dir()).filePath(QStringLiteral("term.ics.txt"));
    ASSERT_TRUE(writeRawFile(path, file));
    const Outcome run = import(data.dir(), path);
    EXPECT_EQ(run.status, kExitFailure);
    // The CSV reader's complaint about the header shows which reader ran.
    EXPECT_TRUE(run.err.contains(QStringLiteral("the header has no column")))
        << run.err.toStdString();
    EXPECT_EQ(holidays(data.db()), QStringList());
}

} // namespace
