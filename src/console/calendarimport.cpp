/*
 * Turns the events read from an iCalendar file into holidays and stores them all together, or
 * reports why none can be stored. Each event is normalized and then checked in file order. It is
 * checked against the holiday rules and against a map of known names, seeded from the store and
 * grown with each accepted event. An exact repeat is skipped with a note, and a clash becomes a
 * problem. Only when no event has produced a problem are the accepted holidays passed to storeAll
 * in a single call.
 */
#include "console/calendarimport.h"

#include "console/calendarreader.h"
#include "core/datetext.h"
#include "service/planservice.h"
#include "store/planstore.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QHash>

namespace calendarimport {

namespace {

// For a known name, its days and where it came from, so a skip note can say whether it repeats the
// store or an earlier line.
struct Known {
    DateRange days;
    int line = 0; // where the file named it first; 0 for a stored holiday
};

} // namespace

planexchange::ImportResult importCalendar(PlanService& service, Database& db,
                                          const QByteArray& bytes, const QString& fileName)
{
    planexchange::ImportResult result;
    const auto at = [&fileName](int line) {
        return QStringLiteral("%1:%2: ").arg(fileName, QString::number(line));
    };
    const calendarreader::Read read = calendarreader::read(bytes);
    // A problem with the whole file stops the import before any event is examined, and the result
    // holds only that one line.
    if (!read.problem.isEmpty()) {
        result.problems << at(read.problemLine) + read.problem;
        return result;
    }

    // The holidays by name: the stored ones, then those of the file so far.
    QHash<QString, Known> known;
    for (const Holiday& stored : planstore::holidays(db))
        known.insert(stored.name, {stored.days, 0});

    QList<Holiday> holidays;
    for (const calendarreader::Event& event : read.events) {
        Holiday holiday;
        holiday.name = event.name;
        holiday.days = event.days;
        holiday = PlanService::normalized(holiday);
        QString why = event.problem;
        // The checks run in order and the first reason found wins: the reader's problem, a missing
        // name, a name that is too long, then the holiday check.
        if (why.isEmpty() && holiday.name.isEmpty())
            why = QCoreApplication::translate("Import", "the event has no name (SUMMARY)");
        if (why.isEmpty() && holiday.name.size() > vocab::kMaxNameLength)
            why = QCoreApplication::translate("Import", "%1 is longer than %2 characters")
                      .arg(QStringLiteral("SUMMARY"))
                      .arg(vocab::kMaxNameLength);
        if (why.isEmpty())
            why = PlanService::checkHoliday(holiday).text;
        // A name is used once in the holiday list, whatever its kind: a make-up working day's
        // name is refused as a holiday's is.
        const auto same = known.constFind(holiday.name);
        // The same name with the same days counts as already present, not as a clash. Only an
        // event with no other problem can be skipped this way.
        if (why.isEmpty() && same != known.cend() && same->days == holiday.days) {
            const QString from = datetext::dateToText(holiday.days.begin);
            const QString to = datetext::dateToText(holiday.days.end);
            result.skipped
                << at(event.line) +
                       (same->line == 0
                            ? QCoreApplication::translate(
                                  "Import", "note: holiday '%1' from %2 to %3 exists already; skipped")
                                  .arg(holiday.name, from, to)
                            : QCoreApplication::translate(
                                  "Import", "note: holiday '%1' from %2 to %3 repeats line %4; skipped")
                                  .arg(holiday.name, from, to, QString::number(same->line)));
            continue;
        }
        // The same name with other days, or a name holidayNameTaken reports, is refused.
        if (why.isEmpty()
            && (same != known.cend() || service.holidayNameTaken(holiday.name)))
            why = PlanService::holidayNameInUse(holiday.name).text;
        if (!why.isEmpty()) {
            result.problems << at(event.line) + why;
            continue;
        }
        // An accepted event joins the map, so a later line with its name is judged against this
        // line.
        known.insert(holiday.name, {holiday.days, event.line});
        holidays << holiday;
    }
    // A single problem anywhere means nothing is stored; the skip notes come back with the
    // problems.
    if (!result.problems.isEmpty())
        return result;
    // The empty first list means this import adds holidays only.
    service.storeAll({}, holidays);
    result.holidays = int(holidays.size());
    return result;
}

} // namespace calendarimport
