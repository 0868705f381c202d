/*
 * Adds, edits, deletes and turns on or off holidays and make-up working days in the store. An add
 * or edit trims the draft, checks its fields, refuses a name already used by either kind (and, for
 * a make-up day, a date already taken), passes the confirm step, then runs the statement and
 * announces the change through m_changed. Deletes and status changes go through changeHolidayList,
 * whose only choice is whether a failed run is still announced. The two warnings methods each list
 * the rows of the other kind that share a date with the given one.
 */
#include "service/planservice.h"

#include "core/datetext.h"
#include "core/texthelpers.h"
#include "service/planmessages.h"
#include "service/serviceoutcomes.h"
#include "store/database.h"
#include "store/resulttable.h"
#include "store/statements.h"
#include "store/storedtexts.h"

// The changes of the holiday list: holidays and make-up working days, and what each kind warns of
// about the other.

using namespace planmessages;

using serviceoutcomes::idText;
using serviceoutcomes::refused;

QStringList PlanService::warnings(const Holiday& holiday)
{
    QStringList warnings;
    // Without the make-up day table there is nothing for a holiday to hold, so the list stays
    // empty.
    if (!m_db.exists(statements::workdayTableExists()))
        return warnings;
    // The dates go in as text made by dateToText; each row the statement finds gives one warning
    // with that make-up day's name and date.
    ResultTable rows = m_db.query(statements::enabledWorkdaysWithin(
        datetext::dateToText(holiday.days.begin), datetext::dateToText(holiday.days.end)));
    for (; !rows.eof(); rows.next())
        warnings << holidayOverWorkdayQuestion().arg(rows.fieldText(QStringLiteral("WorkdayName")),
                                                    rows.fieldText(QStringLiteral("WorkDate")));
    return warnings;
}

QStringList PlanService::warnings(const Workday& workday)
{
    QStringList warnings;
    // No table test is made here: one warning per row the statement returns for the make-up day's
    // date, naming the holiday.
    ResultTable rows =
        m_db.query(statements::enabledHolidaysCovering(datetext::dateToText(workday.date)));
    for (; !rows.eof(); rows.next())
        warnings << workdayInHolidayQuestion().arg(rows.fieldText(QStringLiteral("HolidayName")));
    return warnings;
}

PlanService::Outcome PlanService::addHoliday(const Holiday& draft, const Confirm& confirm)
{
    // Trimmed before any check, so a name of only spaces is refused and surrounding spaces never
    // reach the name test or the store.
    const Holiday holiday = normalized(draft);
    if (Outcome check = checkHoliday(holiday); !check.ok())
        return check;
    // Tested against holiday and make-up day names alike.
    if (holidayNameTaken(holiday.name))
        return holidayNameInUse(holiday.name);
    // A declined confirmation is refused with an empty message: nothing was wrong with the holiday
    // itself.
    if (!confirmed(holiday, confirm))
        return refused(Problem::Declined, {});
    const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
    // run gives no value when the statement fails; for an insert its row count is not looked at.
    if (!run([&] { return statements::insertHoliday(record.name, record.beginDate, record.endDate); }))
        return refused(Problem::StoreFailed, holidayAddFailed());
    // Announced only after the store took the row.
    m_changed(std::nullopt);
    return {Problem::None, holidayAdded()};
}

PlanService::Outcome PlanService::updateHoliday(const Holiday& draft, const Confirm& confirm)
{
    const Holiday holiday = normalized(draft);
    if (Outcome check = checkHoliday(holiday); !check.ok())
        return check;
    // A rename to another holiday's name would leave two of one name, which no export of the
    // store could bring back: refused as an add is.
    if (holidayNameTaken(holiday.name, holiday.id))
        return holidayNameInUse(holiday.name);
    if (!confirmed(holiday, confirm))
        return refused(Problem::Declined, {});
    const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
    // A holiday deleted since it was loaded changes no row: nothing was saved.
    const std::optional<int> changed = run([&] {
        return statements::updateHoliday(record.id, record.name, record.beginDate, record.endDate);
    });
    if (!changed)
        return refused(Problem::StoreFailed, editFailed());
    // Only exactly one changed row counts as saved; NotSaved keeps this apart from a store
    // failure.
    if (*changed != 1)
        return refused(Problem::NotSaved, editFailed());
    m_changed(std::nullopt);
    return {Problem::None, edited()};
}

template <class Make>
PlanService::Outcome PlanService::changeHolidayList(const Make& make, bool announceFailure)
{
    // done only says the statement ran; a delete or status change that matches no row still counts
    // as done.
    const bool done = run(make).has_value();
    // Deletes pass true and announce even a failed run; status changes pass false and announce
    // only success.
    if (done || announceFailure)
        m_changed(std::nullopt);
    // A failure carries no message of its own.
    return done ? Outcome{} : refused(Problem::StoreFailed, {});
}

PlanService::Outcome PlanService::deleteHolidays(std::optional<qint64> id)
{
    return changeHolidayList([&] { return statements::deleteHolidays(idText(id)); }, true);
}

PlanService::Outcome PlanService::setHolidayStatus(std::optional<qint64> id, PlanStatus status)
{
    return changeHolidayList(
        [&] { return statements::updateHolidayStatus(storedtexts::statusText(status), idText(id)); },
        false);
}

PlanService::Outcome PlanService::workdayRefusal(const Workday& workday, const Confirm& confirm)
{
    // Shared by add and edit: field checks, then name clash, then date clash, then confirmation,
    // so the operator is asked only about a day that passed every other test.
    if (Outcome check = checkWorkday(workday); !check.ok())
        return check;
    // An edit (a row with its ID) may keep its own name and date.
    if (workdayNameTaken(workday.name, workday.id))
        return refused(Problem::HolidayNameTaken,
                       planmessages::workdayNameTaken() + texthelpers::withoutQuotes(workday.name));
    // The date must be free among make-up days; a holiday on the same date is left to the warnings
    // instead.
    if (workdayDateTaken(workday.date, workday.id))
        return refused(Problem::WorkdayDateTaken,
                       planmessages::workdayDateTaken() + datetext::dateToText(workday.date));
    if (!confirmed(workday, confirm))
        return refused(Problem::Declined, {});
    return {};
}

PlanService::Outcome PlanService::addWorkday(const Workday& draft, const Confirm& confirm)
{
    Workday workday = normalized(draft);
    // A new day always starts as an enabled row with no kept texts and ID 0, whatever the draft
    // held; ID 0 also makes the clash tests leave no row out.
    workday.id = 0;
    workday.status = PlanStatus::Enabled;
    workday.keptTexts.clear();
    if (Outcome refusal = workdayRefusal(workday, confirm); !refusal.ok())
        return refusal;
    if (!run([&] { return statements::insertWorkday(storedtexts::recordOf(workday)); }))
        return refused(Problem::StoreFailed, holidayAddFailed());
    m_changed(std::nullopt);
    return {Problem::None, holidayAdded()};
}

PlanService::Outcome PlanService::updateWorkday(const Workday& draft, const Confirm& confirm)
{
    Workday workday = normalized(draft);
    // Only the Date and Follows entries of keptTexts are dropped; any others go to recordOf as
    // they came.
    workday.keptTexts.remove(WorkdayField::Date);
    workday.keptTexts.remove(WorkdayField::Follows);
    if (Outcome refusal = workdayRefusal(workday, confirm); !refusal.ok())
        return refusal;
    // A make-up day deleted since it was loaded changes no row: nothing was saved.
    const std::optional<int> changed =
        run([&] { return statements::updateWorkday(storedtexts::recordOf(workday)); });
    if (!changed)
        return refused(Problem::StoreFailed, editFailed());
    // Exactly one changed row means saved; zero means the row is gone and is told apart from a
    // store failure.
    if (*changed != 1)
        return refused(Problem::NotSaved, editFailed());
    m_changed(std::nullopt);
    return {Problem::None, edited()};
}

PlanService::Outcome PlanService::deleteWorkdays(std::optional<qint64> id)
{
    // Announced even when the statement fails, as changeHolidayList is told with true.
    return changeHolidayList([&] { return statements::deleteWorkdays(idText(id)); }, true);
}

PlanService::Outcome PlanService::setWorkdayStatus(std::optional<qint64> id, PlanStatus status)
{
    // Announced only on success, as changeHolidayList is told with false.
    return changeHolidayList(
        [&] { return statements::updateWorkdayStatus(storedtexts::statusText(status), idText(id)); },
        false);
}
