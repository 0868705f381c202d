/*
 * Runs the command-line modes that work on the store without a window. runCommand opens the Data
 * folder's store and hands the invocation to run, which picks a branch by mode. The listing modes
 * print tab-separated lines to `out`. The exports write their file whole or not at all. Import
 * takes the instance lock, reads the file, and reports counts to `out` and notes to `err`. Modes
 * that are not commands end in the usage text and kExitUsage, and a StoreError thrown from any
 * branch becomes kExitFailure.
 */
#include "console/commands.h"

#include "console/calendarimport.h"
#include "console/comingbells.h"
#include "console/datafolder.h"
#include "console/icalendar.h"
#include "console/instancelock.h"
#include "console/planexchange.h"
#include "console/tabtext.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "core/texthelpers.h"
#include "service/planservice.h"
#include "store/database.h"
#include "store/planrecord.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QTimeZone>

namespace {

using Mode = Invocation::Mode;

// Every row of a query as tab lines under a header of its column names.
void printRows(Database& db, const Statement& statement, const QStringList& columns,
               QTextStream& out)
{
    // Fields are looked up by column name, so the printed order is that of `columns`, not of the
    // query; the header is printed even when no row comes back.
    ResultTable rows = db.query(statement);
    out << tabtext::line(columns) << '\n';
    for (; !rows.eof(); rows.next()) {
        QStringList fields;
        for (const QString& column : columns)
            fields << rows.fieldText(column);
        out << tabtext::line(fields) << '\n';
    }
}

// A log row prints CreateTime first and then the same columns as a plan row.
const QStringList& kPlanColumns = kPlanColumnNames;
const QStringList kHolidayColumns = {QStringLiteral("ID"), QStringLiteral("HolidayName"),
                                     QStringLiteral("Status"), QStringLiteral("BeginDate"),
                                     QStringLiteral("EndDate")};
const QStringList kLogColumns = QStringList{QStringLiteral("CreateTime")} + kPlanColumns;

// QSaveFile writes to a temporary file and replaces `path` only on commit, so a short write or a
// failed commit leaves any earlier file at `path` untouched.
bool writeFile(const QString& path, const QByteArray& bytes, QTextStream& err)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    err << QCoreApplication::translate("Commands", "zivevediza: cannot write %1: %2\n")
               .arg(path, file.errorString());
    return false;
}

// A calendar by its name, as the file dialogs of calendar programs save one; anything else is
// CSV.
bool isCalendarFile(const QString& path)
{
    // "Bells.ICS" counts as a calendar; "bells.csv", or a name with no extension, goes to the CSV
    // reader.
    return path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive);
}

int importFile(Database& db, const QString& dataDir, const QString& path, const QDateTime& now,
               QTextStream& out, QTextStream& err)
{
    // Held to the end, so that no scheduler starts on half an import either.
    InstanceLock lock(dataDir);
    // Only Busy refuses; any other lock result goes on to read the file.
    if (lock.tryLock() == InstanceLock::Result::Busy) {
        err << QCoreApplication::translate(
                   "Commands", "zivevediza: a scheduler is running on %1; stop it before importing "
                               "(nothing imported)\n")
                   .arg(dataDir);
        return kExitFailure;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QCoreApplication::translate("Commands", "zivevediza: cannot read %1: %2\n")
                   .arg(path, file.errorString());
        return kExitFailure;
    }
    // A non-empty read.problem means the bytes could not be taken. It becomes the single problem
    // of an empty result, so it takes the same "nothing imported" path as a bad file.
    const planexchange::FileBytes read = planexchange::readImportFile(file, path);
    const bool calendar = isCalendarFile(path);
    // The callbacks do nothing, because no window is listening for changes here.
    PlanService service(db, [](const QString&) {}, [](std::optional<PlanType>) {});
    const planexchange::ImportResult result =
        !read.problem.isEmpty()
            ? planexchange::ImportResult{{read.problem}, {}, 0, 0, 0, {}, {}}
        : calendar ? calendarimport::importCalendar(service, db, read.bytes, path)
                   : planexchange::importCsv(db, read.bytes, path, now);
    // Notes and skipped entries are written to `err` before the outcome is known, so they appear
    // even when the import is then refused.
    for (const QString& note : result.notes + result.skipped)
        err << tabtext::escapeField(note) << '\n';
    // Any problem means nothing is counted and the exit status is kExitFailure. Warnings are
    // printed only on this success path.
    if (!result.problems.isEmpty()) {
        for (const QString& problem : result.problems)
            err << tabtext::escapeField(problem) << '\n';
        err << QCoreApplication::translate("Commands", "zivevediza: nothing imported\n");
        return kExitFailure;
    }
    for (const QString& warning : result.warnings)
        err << tabtext::escapeField(warning) << '\n';
    // Chosen here, not by a plural rule: English, the source and the fallback, needs no .qm.
    const QString plans =
        result.plans == 1 ? QCoreApplication::translate("Commands", "%1 plan").arg(result.plans)
                          : QCoreApplication::translate("Commands", "%1 plans").arg(result.plans);
    const QString holidays =
        result.holidays == 1
            ? QCoreApplication::translate("Commands", "%1 holiday").arg(result.holidays)
            : QCoreApplication::translate("Commands", "%1 holidays").arg(result.holidays);
    // A calendar import brings only holidays. For example, 5 new and 3 present gives "imported 5
    // holidays, skipped 3 already there".
    if (calendar) {
        if (result.skipped.isEmpty())
            out << QCoreApplication::translate("Commands", "imported %1\n").arg(holidays);
        else
            out << QCoreApplication::translate("Commands", "imported %1, skipped %2 already there\n")
                       .arg(holidays, QString::number(result.skipped.size()));
        return 0;
    }
    // With no make-up working days, the third part of the message is left out: "imported 2 plans
    // and 1 holiday".
    if (result.workdays == 0) {
        out << QCoreApplication::translate("Commands", "imported %1 and %2\n").arg(plans, holidays);
        return 0;
    }
    const QString workdays =
        result.workdays == 1
            ? QCoreApplication::translate("Commands", "%1 make-up working day").arg(result.workdays)
            : QCoreApplication::translate("Commands", "%1 make-up working days").arg(result.workdays);
    out << QCoreApplication::translate("Commands", "imported %1, %2 and %3\n")
               .arg(plans, holidays, workdays);
    return 0;
}

int run(const Invocation& invocation, Database& db, const QString& dataDir, const Clock& clock,
        QTextStream& out, QTextStream& err)
{
    // Texts from the store are escaped, so that a name holding a tab or line break cannot split or
    // add a line of output.
    const auto unreadable = [&err](const QString& text) {
        err << tabtext::escapeField(text) << '\n';
    };
    switch (invocation.mode) {
    case Mode::Next: {
        // An invalid --from means now. With days 7 and from Monday 08:00, the window ends the next
        // Monday at 08:00.
        const QDateTime from = invocation.from.isValid() ? invocation.from : clock.now();
        ComingBells coming(db, unreadable);
        // Written as each day is found: years of bells over a big store would not fit in memory.
        coming.visit(from, from.addDays(invocation.days), [&out](const ComingBells::Bell& bell) {
            out << tabtext::line({bell.at.toString(datetext::kStampFormat),
                                  storedtexts::planTypeText(bell.plan.type),
                                  QString::number(bell.plan.id), bell.plan.name, bell.plan.musicUrl})
                << '\n';
            // Nobody reads on (a closed pipe): no need to look further.
            return out.status() == QTextStream::Ok;
        });
        return 0;
    }
    case Mode::Plans:
        printRows(db, statements::selectAllPlans(), kPlanColumns, out);
        return 0;
    case Mode::Holidays:
        printRows(db, statements::selectHolidays(), kHolidayColumns, out);
        return 0;
    case Mode::Log:
        // Without allLog, only rows for today's date, as the clock gives it, are listed.
        printRows(db,
                  statements::selectLog(
                      invocation.allLog ? std::nullopt
                                        : std::optional(datetext::dateToText(clock.now().date()))),
                  kLogColumns, out);
        return 0;
    case Mode::ExportCsv:
        return writeFile(invocation.file, planexchange::exportCsv(db), err) ? 0 : kExitFailure;
    case Mode::ExportIcal: {
        // A single reading of the clock serves as both the start of the range and the last
        // argument, so the two agree. The range is now to now plus days, in the system time zone.
        const QDateTime now = clock.now();
        ComingBells coming(db, unreadable);
        QSaveFile file(invocation.file);
        if (file.open(QIODevice::WriteOnly)
            && icalendar::writeCalendar(file, coming, now, now.addDays(invocation.days),
                                        QTimeZone::systemTimeZone(), now)
            && file.commit())
            return 0;
        err << QCoreApplication::translate("Commands", "zivevediza: cannot write %1: %2\n")
                   .arg(invocation.file, file.errorString());
        return kExitFailure;
    }
    case Mode::Import:
        return importFile(db, dataDir, invocation.file, clock.now(), out, err);
    // These modes are not store commands; they fall out of the switch to the usage text with
    // kExitUsage.
    case Mode::Window:
    case Mode::Headless:
    case Mode::Help:
    case Mode::Version:
    case Mode::WebPassword:
    case Mode::Web:
        break;
    }
    err << usageText();
    return kExitUsage;
}

} // namespace

// Opens the store for `dataDir` and runs one command on it. Both streams are flushed before the
// status is returned, on failure too.
int runCommand(const Invocation& invocation, const QString& dataDir, const Clock& clock,
               QTextStream& out, QTextStream& err)
{
    // Notes from opening the store, such as Config.ini being narrowed to its owner, go to `err`
    // with the program's prefix instead of to stderr directly.
    const std::unique_ptr<Database> db = openStore(dataDir, [&err](const QString& text) {
        err << QStringLiteral("zivevediza: ") << text << '\n';
    });
    try {
        const int status = run(invocation, *db, dataDir, clock, out, err);
        out.flush();
        err.flush();
        return status;
    } catch (const StoreError& error) {
        // `out` is flushed before the error is written, so lines already produced come before the
        // error message.
        out.flush();
        err << texthelpers::displayText(error.text()) << '\n';
        err.flush();
        return kExitFailure;
    }
}
