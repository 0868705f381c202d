/*
 * Turns query results into domain rows: each function builds one statement from statements, runs
 * it on the Database and walks the in-memory ResultTable, converting each row through storedtexts.
 * The plan readers share readPlans, which gathers a row's texts in kPlanColumnNames order so
 * PlanRecord::fromFields sees them in field order; holidays and workdays read their columns by
 * name inline. A StoreError from the query passes out to the caller unchanged.
 */
#include "store/planstore.h"

#include "core/datetext.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storedtexts.h"

namespace planstore {

namespace {

// Takes the table by value because it moves the cursor; a column absent from the result reads as
// empty text, not an error.
QList<Plan> readPlans(ResultTable result)
{
    QList<Plan> plans;
    plans.reserve(result.rowCount());
    for (; !result.eof(); result.next()) {
        QStringList fields;
        for (const QString& column : kPlanColumnNames)
            fields << result.fieldText(column);
        plans << storedtexts::planFrom(PlanRecord::fromFields(fields));
    }
    return plans;
}

} // namespace

QList<Plan> plans(Database& db, PlanType type)
{
    // The type goes in as its stored text, which also decides the sort order selectPlans uses.
    return readPlans(db.query(statements::selectPlans(storedtexts::planTypeText(type))));
}

QList<Plan> queuedOncePlans(Database& db)
{
    return readPlans(db.query(statements::selectQueuedOncePlans()));
}

QList<Plan> oncePlansGoneOn(Database& db, const QDate& date)
{
    return readPlans(db.query(statements::selectOncePlansGoneOn(datetext::dateToText(date))));
}

QList<Holiday> holidays(Database& db)
{
    ResultTable result = db.query(statements::selectHolidays());
    QList<Holiday> holidays;
    holidays.reserve(result.rowCount());
    for (; !result.eof(); result.next()) {
        const auto field = [&result](const char* name) {
            return result.fieldText(QString::fromLatin1(name));
        };
        holidays << storedtexts::holidayFrom({field("ID"), field("Status"), field("HolidayName"),
                                              field("BeginDate"), field("EndDate")});
    }
    return holidays;
}

QList<Workday> workdays(Database& db)
{
    QList<Workday> workdays;
    // Checked first so that a store made without the workday table gives an empty list instead of
    // a query error.
    if (!db.exists(statements::workdayTableExists()))
        return workdays;
    ResultTable result = db.query(statements::selectWorkdays());
    workdays.reserve(result.rowCount());
    for (; !result.eof(); result.next()) {
        const auto field = [&result](const char* name) {
            return result.fieldText(QString::fromLatin1(name));
        };
        workdays << storedtexts::workdayFrom({field("ID"), field("Status"), field("WorkdayName"),
                                              field("WorkDate"), field("FollowWeekday")});
    }
    return workdays;
}

} // namespace planstore
