#pragma once

#include "domain/plan.h"
#include "lists/gridtable.h"
#include "store/planrecord.h"

#include <QString>
#include <QStringList>

class Database;
class ResultTable;

// Fills lists from the store. Each load queries first, so a failed query (StoreError) leaves the
// list as it was; then the list is rebuilt whole with serial numbers from 1 in query order.
class ListLoader {
public:
    explicit ListLoader(Database& db) : m_db(db) {}

    // The today view (records of the given "yyyy-MM-dd" day) or, with an empty day, all records.
    // Answers the newest record's CreateTime (empty for none): the first in query order.
    QString loadLogList(GridTable& log, const QString& day);

private:
    static void fill(GridTable& table, ResultTable& result, const QStringList& fields);
    Database& m_db;
};

// The cells of a plan-layout row: the serial number, then the plan's stored texts, its status
// shown as `shownStatus` (a queued plan shows its place in the queue).
GridTable::Row planRowCells(const Plan& plan, int serial, PlanStatus shownStatus);
// Shows typed rows in a list as the store holds their texts, with serial numbers from 1.
void showPlans(GridTable& table, const QList<Plan>& plans);
// The holidays and the make-up working days in one list, by their first date; the kind column
// says which a row is ("放假", "调休上班 按周五").
void showHolidays(GridTable& table, const QList<Holiday>& holidays,
                  const QList<Workday>& workdays = {});
// Which kind of row of the holiday list a row is, and its store ID; none for no row.
struct HolidayListRow {
    bool workday = false;
    qint64 id = 0;
};
std::optional<HolidayListRow> holidayListRow(const GridTable& table, int row);

// Cells 1 to 10 of a plan-layout row; a missing row gives empty texts.
PlanRecord readPlanRow(const GridTable& table, int row);
