/*
 * Writes the store's plans, holidays and make-up working days as one CSV text, and reads such a
 * text back. exportCsv writes the kColumns header, then one row per plan of each type, each
 * holiday and, when the store has the table, each workday. importCsv parses the bytes and maps
 * header names to positions. It checks every row: length limits, importchecks, the plan service's
 * checks, and duplicates against the store and earlier rows. Only when no row failed does it sort
 * the warnings by line and pass every accepted entry to storeAll at once.
 */
#include "console/planexchange.h"

#include "console/csv.h"
#include "console/importchecks.h"
#include "core/datetext.h"
#include "domain/planbook.h"
#include "schedule/planrules.h"
#include "service/planservice.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/planstore.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace planexchange {

namespace {
// Logical columns, in the same order as kColumns, which is indexed by these values. importCsv's
// at[] maps each one to its position in the file, and kColumnCount sizes that array. The enum and
// kColumns must keep the same order and count.
enum Column {
    kKind,
    kPlanType,
    kStatus,
    kName,
    kPlayDate,
    kBeginTime,
    kEndTime,
    kMusicUrl,
    kLimitBeginDate,
    kLimitEndDate,
    kBeginDate,
    kEndDate,
    kColumnCount
};
// Why a plan's music file will not play now; empty when it looks playable.
QString musicFileWarning(const QString& path)
{
    switch (PlanService::checkMusicFile(path)) {
    case PlanService::MusicFile::Missing:
        return QCoreApplication::translate("Import", "music file '%1' does not exist").arg(path);
    case PlanService::MusicFile::Unreadable:
        return QCoreApplication::translate("Import", "music file '%1' cannot be read").arg(path);
    case PlanService::MusicFile::NotMp3:
        return QCoreApplication::translate("Import", "music file '%1' is not an MP3 file")
            .arg(path);
    case PlanService::MusicFile::Playable:
        break;
    }
    return {};
}

// A plan read from a file, with the line it begins on.
struct PlanRow {
    // Kept so that the overlap warnings found after all rows are read still point at the plan's
    // own line.
    int line = 0;
    Plan plan;
};

// The plans of the file that share time with another enabled plan on a day both ring, stored or
// earlier in the file, as the scheduler will see the days with the stored holidays and make-up
// days and those of the file: "LINE: reason" for each meeting, by line.
QList<std::pair<int, QString>> overlapWarnings(Database& db, const QList<PlanRow>& rows,
                                               const QList<Holiday>& holidays,
                                               const QList<Workday>& workdays)
{
    // A separate PlanBook holds the stored holidays and make-up days plus those read from the
    // file. The days the rules compute therefore already include what the import adds. The rules'
    // message callback does nothing.
    PlanBook book;
    book.setHolidays(planstore::holidays(db) + holidays);
    book.setWorkdays(planstore::workdays(db) + workdays);
    PlanRules rules(book, [](const QString&) {});
    // Starts with every stored plan of every type. Each row of the file is appended after it has
    // been compared.
    QList<Plan> others;
    for (const PlanType type : kPlanTypeOrder)
        others << planstore::plans(db, type);
    QList<std::pair<int, QString>> warnings;
    for (const PlanRow& row : rows) {
        for (const Plan& other : PlanService::overlaps(row.plan, others, rules))
            warnings.append({row.line,
                             QCoreApplication::translate(
                                 "Import", "overlaps the %1 plan '%2' (%3 to %4) on a day both ring")
                                 .arg(storedtexts::planTypeText(other.type), other.name,
                                      datetext::timeToText(other.begin),
                                      datetext::timeToText(other.end))});
        others << row.plan;
    }
    return warnings;
}

// Why the plan service refuses a readable row, in the words of the import's other reasons.
QString reasonOf(PlanService::Problem problem)
{
    using Problem = PlanService::Problem;
    // Problem::None and any value not listed fall to the default and give an empty text, which the
    // callers read as no problem.
    switch (problem) {
    case Problem::NoName:
        return QCoreApplication::translate("Import", "plan name is empty");
    case Problem::NoDays:
        return QCoreApplication::translate("Import", "play date names no day");
    case Problem::NoMusic:
        return QCoreApplication::translate("Import", "music file is empty");
    case Problem::EndNotAfterBegin:
        return QCoreApplication::translate("Import", "end time must be after begin time");
    case Problem::LimitOrder:
        return QCoreApplication::translate("Import",
                                           "limit end date must not be before limit begin date");
    case Problem::NoHolidayName:
        return QCoreApplication::translate("Import", "holiday name is empty");
    case Problem::HolidayDateOrder:
        return QCoreApplication::translate("Import", "end date must not be before begin date");
    case Problem::NoWorkdayName:
        return QCoreApplication::translate("Import", "make-up working day's name is empty");
    default:
        return {};
    }
}

// The longest text each column may hold; the editors' limits for names and music files.
int maxLength(Column column)
{
    // Every column other than Name and MusicUrl shares one limit.
    switch (column) {
    case kName:
        return vocab::kMaxNameLength;
    case kMusicUrl:
        return vocab::kMaxMusicUrlLength;
    default:
        return vocab::kMaxOtherFieldLength;
    }
}

// Why a make-up working day's row cannot be stored; empty when it is added to `workdays`.
QString workdayProblem(const QString& name, const QString& status,
                       const QString& followsText, const QString& beginDate,
                       const QString& endDate, PlanService& service, QSet<QString>& names,
                       QSet<QDate>& dates, QList<Workday>& workdays)
{
    // The steps run in order: text shapes, a single date, a known weekday, the service's check, a
    // free name, then a free date. The sets and `workdays` change only after all of them pass, so
    // a refused row leaves no trace in them.
    if (QString why = importchecks::checkHoliday({name, status, beginDate, endDate}); !why.isEmpty())
        return why;
    // The two texts are compared, not parsed dates, so both must be written identically.
    if (beginDate != endDate)
        return QCoreApplication::translate(
            "Import", "a make-up working day's BeginDate and EndDate must be one date");
    // Built as a stored record with an empty id. PlayDate carries the weekday followed, and
    // beginDate is the working date.
    const Workday typed = PlanService::normalized(
        storedtexts::workdayFrom({QString(), status, name, beginDate, followsText}));
    // An unrecognised weekday text leaves `follows` unset, and the row is refused.
    if (!typed.follows)
        return QCoreApplication::translate("Import",
                                           "PlayDate '%1' is not one weekday from 周一 to 周日")
            .arg(followsText);
    if (const PlanService::Problem refused = PlanService::checkWorkday(typed).problem;
        refused != PlanService::Problem::None)
        return reasonOf(refused);
    // `names` is the same set the holiday rows fill, so a make-up day cannot reuse the name of a
    // holiday in the file, and the reverse also holds.
    if (names.contains(typed.name) || service.workdayNameTaken(typed.name))
        return QCoreApplication::translate("Import", "a holiday named '%1' exists already")
            .arg(typed.name);
    // Two make-up days on one date are refused, whether the other is stored or earlier in the
    // file.
    if (dates.contains(typed.date) || service.workdayDateTaken(typed.date))
        return QCoreApplication::translate("Import", "a make-up working day on %1 exists already")
            .arg(beginDate);
    names.insert(typed.name);
    dates.insert(typed.date);
    workdays << typed;
    return {};
}

} // namespace

// The order follows the Column enum, which importCsv uses to index this list.
const QStringList kColumns = {
    QStringLiteral("Kind"),         QStringLiteral("PlanType"),  QStringLiteral("Status"),
    QStringLiteral("Name"),         QStringLiteral("PlayDate"),  QStringLiteral("BeginTime"),
    QStringLiteral("EndTime"),      QStringLiteral("MusicUrl"),  QStringLiteral("LimitBeginDate"),
    QStringLiteral("LimitEndDate"), QStringLiteral("BeginDate"), QStringLiteral("EndDate")};

// Output order is each plan type in vocab::kPlanTypes order, then holidays, then workdays. The
// lambda `f` reads a field of the current result row by its stored column name.
QByteArray exportCsv(Database& db)
{
    QString text = csv::line(kColumns);
    for (const QString* type : vocab::kPlanTypes) {
        for (ResultTable rows = db.query(statements::selectPlans(*type)); !rows.eof();
             rows.next()) {
            const auto f = [&rows](const char* name) {
                return rows.fieldText(QLatin1String(name));
            };
            // Plan rows leave BeginDate and EndDate empty.
            text += csv::line({kKindPlan, f("PlanType"), f("Status"), f("PlanName"), f("PlayDate"),
                               f("BeginTime"), f("EndTime"), f("MusicUrl"), f("LimitBeginDate"),
                               f("LimitEndDate"), QString(), QString()});
        }
    }
    for (ResultTable rows = db.query(statements::selectHolidays()); !rows.eof(); rows.next()) {
        const auto f = [&rows](const char* name) { return rows.fieldText(QLatin1String(name)); };
        // Holiday rows leave every plan column empty.
        text +=
            csv::line({kKindHoliday, QString(), f("Status"), f("HolidayName"), QString(), QString(),
                       QString(), QString(), QString(), QString(), f("BeginDate"), f("EndDate")});
    }
    // Workday rows are written only when the store has a workday table; without one, the file has
    // none.
    if (db.exists(statements::workdayTableExists())) {
        for (ResultTable rows = db.query(statements::selectWorkdays()); !rows.eof(); rows.next()) {
            const auto f = [&rows](const char* name) { return rows.fieldText(QLatin1String(name)); };
            // WorkDate fills both BeginDate and EndDate, which is the shape workdayProblem
            // requires on import.
            text += csv::line({kKindWorkday, QString(), f("Status"), f("WorkdayName"),
                               f("FollowWeekday"), QString(), QString(), QString(), QString(),
                               QString(), f("WorkDate"), f("WorkDate")});
        }
    }
    // Written as UTF-8, the encoding the importer reads without a GB18030 note.
    return text.toUtf8();
}

FileBytes readImportFile(QIODevice& file, const QString& fileName)
{
    const QString tooBig =
        QCoreApplication::translate("Import", "%1:1: the file is larger than %2 MB")
            .arg(fileName, QString::number(kMaxFileBytes / (1024 * 1024)));
    // A regular file says its size; a device or a pipe only ends, if at all, when read.
    const auto* onDisk = qobject_cast<QFileDevice*>(&file);
    // Only a QFileDevice whose name is a regular file is judged by its size, before anything is
    // read.
    if (onDisk && QFileInfo(onDisk->fileName()).isFile() && onDisk->size() > kMaxFileBytes)
        return {{}, tooBig};
    FileBytes read;
    // Each read asks only for the room left up to kMaxFileBytes + 1. For example, once 64 MiB are
    // held, it asks for a single byte, and getting that byte makes the file too big. An empty
    // chunk ends the loop.
    while (read.bytes.size() <= kMaxFileBytes) {
        const QByteArray chunk = file.read(kMaxFileBytes + 1 - read.bytes.size());
        if (chunk.isEmpty())
            break;
        read.bytes += chunk;
    }
    // Holding one byte beyond the limit is the proof that the stream is too large.
    if (read.bytes.size() > kMaxFileBytes)
        return {{}, tooBig};
    return read;
}

ImportResult importCsv(Database& db, const QByteArray& bytes, const QString& fileName,
                       const QDateTime& now)
{
    ImportResult result;
    // One pass over the pattern: a '%2' in the file's name stays as it is.
    const auto problem = [&](int line, const QString& why) {
        result.problems << QStringLiteral("%1:%2: %3").arg(fileName, QString::number(line), why);
    };
    const csv::Parsed parsed = csv::parse(bytes);
    // A parse error ends the import; no row is checked.
    if (!parsed.error.isEmpty()) {
        problem(parsed.errorLine, parsed.error);
        return result;
    }
    // The note names the line at which parse reports the GB18030 fallback.
    if (parsed.gb18030Line > 0)
        result.notes << QCoreApplication::translate("Import",
                                                    "%1:%2: note: not UTF-8 text; read as GB18030")
                            .arg(fileName, QString::number(parsed.gb18030Line));
    if (parsed.records.empty()) {
        problem(1, QCoreApplication::translate("Import", "no header row"));
        return result;
    }

    // Where each column is, by the header's names.
    const csv::Record& header = parsed.records.front();
    // indexOf takes the first header field with each name, and extra header columns are ignored.
    // Every missing column is reported before the import stops.
    int at[kColumnCount];
    for (int c = 0; c < kColumnCount; ++c) {
        at[c] = static_cast<int>(header.fields.indexOf(kColumns.at(c)));
        if (at[c] < 0)
            problem(header.line,
                    QCoreApplication::translate("Import", "the header has no column %1")
                        .arg(kColumns.at(c)));
    }
    if (!result.problems.isEmpty())
        return result;

    // The editors' own checks, and what they store: names and paths without surrounding blanks.
    PlanService service(db, [](const QString&) {}, [](std::optional<PlanType>) {});
    QList<PlanRow> planRows;
    // What each row is warned of, by line: its music file as it is read, the overlaps at the end.
    QList<std::pair<int, QString>> warnings;
    QList<Holiday> holidays;
    QList<Workday> workdays;
    // Type and name are joined by a newline, so one name may be used once in each plan type.
    QSet<QString> planNames; // type + name of the plans read so far
    // Names of the holiday list's rows read so far: a name is used once, whatever the row's kind.
    QSet<QString> holidayNames;
    QSet<QDate> workdayDates;
    // Record 0 is the header.
    for (size_t r = 1; r < parsed.records.size(); ++r) {
        const csv::Record& record = parsed.records[r];
        // A row whose field count differs from the header's is reported and skipped, and the loop
        // goes on.
        if (record.fields.size() != header.fields.size()) {
            problem(record.line,
                    QCoreApplication::translate("Import", "%1 fields where the header has %2")
                        .arg(record.fields.size())
                        .arg(header.fields.size()));
            continue;
        }
        const auto f = [&](Column c) { return record.fields.at(at[c]); };
        bool tooLong = false;
        // The scan stops at the first column that is too long, so a row gets at most one length
        // reason.
        for (int c = 0; c < kColumnCount && !tooLong; ++c) {
            const int most = maxLength(static_cast<Column>(c));
            if (f(static_cast<Column>(c)).size() > most) {
                problem(record.line,
                        QCoreApplication::translate("Import", "%1 is longer than %2 characters")
                            .arg(kColumns.at(c))
                            .arg(most));
                tooLong = true;
            }
        }
        if (tooLong)
            continue;
        if (f(kKind) == kKindPlan) {
            // The raw texts go into a record with an empty id. importchecks judges these texts
            // before the typed plan is judged.
            const PlanRecord plan{QString(),          f(kPlanType),    f(kStatus),  f(kName),
                                  f(kPlayDate),       f(kBeginTime),   f(kEndTime), f(kMusicUrl),
                                  f(kLimitBeginDate), f(kLimitEndDate)};
            QString why = importchecks::checkPlan(plan);
            // Computed for every row, but used only when the text checks passed. The checks then
            // run in order: the service's check, stillToCome, and finally the duplicate name.
            const Plan typed = PlanService::normalized(storedtexts::planFrom(plan));
            if (why.isEmpty())
                why = reasonOf(PlanService::checkPlan(typed).problem);
            if (why.isEmpty() && !PlanService::stillToCome(typed, now))
                why = QCoreApplication::translate(
                    "Import",
                    "a one-time plan whose date and begin time have passed can never ring");
            // The raw PlanType text joins the normalized name, so names that differ only in
            // surrounding blanks are one key.
            const QString key = plan.planType + QLatin1Char('\n') + typed.name;
            if (why.isEmpty()
                && (planNames.contains(key) || service.planNameTaken(typed.type, typed.name)))
                why = QCoreApplication::translate("Import", "a %1 plan named '%2' exists already")
                          .arg(plan.planType, typed.name);
            // A refused row is reported and skipped. The loop continues so the file's every
            // problem is listed at once.
            if (!why.isEmpty()) {
                problem(record.line, why);
                continue;
            }
            // The plan is counted before the music check, since a music warning never refuses a
            // row.
            planNames.insert(key);
            planRows << PlanRow{record.line, typed};
            ++result.plans;
            // Imported all the same: the file may be copied there later.
            if (const QString why = musicFileWarning(typed.musicUrl); !why.isEmpty())
                warnings.append({record.line, why});
        } else if (f(kKind) == kKindHoliday) {
            const importchecks::Holiday holiday{f(kName), f(kStatus), f(kBeginDate), f(kEndDate)};
            QString why = importchecks::checkHoliday(holiday);
            // The holiday's texts are normalized the same way as a plan's before the service
            // checks them.
            const Holiday typed = PlanService::normalized(storedtexts::holidayFrom(
                {QString(), holiday.status, holiday.name, holiday.beginDate, holiday.endDate}));
            if (why.isEmpty())
                why = reasonOf(PlanService::checkHoliday(typed).problem);
            // `holidayNames` also holds the make-up days' names read so far.
            if (why.isEmpty()
                && (holidayNames.contains(typed.name) || service.holidayNameTaken(typed.name)))
                why = QCoreApplication::translate("Import", "a holiday named '%1' exists already")
                          .arg(typed.name);
            if (!why.isEmpty()) {
                problem(record.line, why);
                continue;
            }
            holidayNames.insert(typed.name);
            holidays << typed;
            ++result.holidays;
        } else if (f(kKind) == kKindWorkday) {
            // workdayProblem appends the accepted make-up day to `workdays` itself and records its
            // name and date.
            const QString why = workdayProblem(f(kName), f(kStatus), f(kPlayDate),
                                               f(kBeginDate), f(kEndDate), service, holidayNames,
                                               workdayDates, workdays);
            if (!why.isEmpty()) {
                problem(record.line, why);
                continue;
            }
            ++result.workdays;
        } else {
            // Kind is compared exactly, so case or blanks make a row unknown.
            problem(record.line,
                    QCoreApplication::translate("Import", "kind '%1' is none of %2, %3 and %4")
                        .arg(f(kKind), kKindPlan, kKindHoliday, kKindWorkday));
        }
    }
    // Any problem refuses the whole file: the counts are zeroed, no warnings are made and nothing
    // is stored.
    if (!result.problems.isEmpty()) {
        result.plans = result.holidays = result.workdays = 0;
        return result;
    }
    // A plan may wait behind another on purpose, as in the editors: warned of, imported.
    warnings << overlapWarnings(db, planRows, holidays, workdays);
    // stable_sort keeps, on each line, the music warning appended during the loop ahead of the
    // overlap warnings added after it.
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, why] : warnings)
        result.warnings << QCoreApplication::translate("Import", "%1:%2: warning: %3")
                               .arg(fileName, QString::number(line), why);
    QList<Plan> plans;
    for (const PlanRow& row : planRows)
        plans << row.plan;
    // All accepted plans, holidays and make-up days go to the store in this one call.
    service.storeAll(plans, holidays, workdays);
    return result;
}

} // namespace planexchange
