#include "lists/listloader.h"

#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "store/database.h"
#include "store/statements.h"

#include <deque>
#include <optional>

const QStringList ListLoader::kPlanFields = {
    QStringLiteral("ID"),       QStringLiteral("PlanType"),       QStringLiteral("Status"),
    QStringLiteral("PlanName"), QStringLiteral("PlayDate"),       QStringLiteral("BeginTime"),
    QStringLiteral("EndTime"),  QStringLiteral("MusicUrl"),       QStringLiteral("LimitBeginDate"),
    QStringLiteral("LimitEndDate")};

namespace {
const QStringList kHolidayFields = {QStringLiteral("ID"), QStringLiteral("Status"),
                                    QStringLiteral("HolidayName"), QStringLiteral("BeginDate"),
                                    QStringLiteral("EndDate")};
const QStringList kLogFields = {
    QStringLiteral("ID"),        QStringLiteral("CreateTime"), QStringLiteral("PlanType"),
    QStringLiteral("Status"),    QStringLiteral("PlanName"),   QStringLiteral("PlayDate"),
    QStringLiteral("BeginTime"), QStringLiteral("EndTime"),    QStringLiteral("MusicUrl"),
    QStringLiteral("LimitBeginDate"), QStringLiteral("LimitEndDate")};
} // namespace

void ListLoader::fill(GridTable& table, ResultTable& result, const QStringList& fields)
{
    // Built aside and handed over whole; the cells share the result's texts, nothing is copied.
    std::deque<GridTable::Row> rows;
    for (int row = 0; !result.eof(); ++row, result.next()) {
        GridTable::Row& cells = rows.emplace_back();
        cells.set(0, QString::number(row + 1));
        for (qsizetype f = 0; f < fields.size(); ++f)
            cells.set(static_cast<size_t>(f) + 1, result.fieldText(fields.at(f)));
    }
    table.setRows(std::move(rows));
}

void ListLoader::loadPlanList(GridTable& table, const QString& planType)
{
    ResultTable result = m_db.query(statements::selectPlans(planType));
    fill(table, result, kPlanFields);
}

void ListLoader::loadPlayingList(GridTable& playing)
{
    ResultTable result = m_db.query(statements::selectQueuedOncePlans());
    fill(playing, result, kPlanFields);
}

void ListLoader::loadHolidayList(GridTable& holidays)
{
    ResultTable result = m_db.query(statements::selectHolidays());
    fill(holidays, result, kHolidayFields);
}

void ListLoader::loadLogList(GridTable& log, const QString& day)
{
    ResultTable result = m_db.query(
        statements::selectLog(day.isEmpty() ? std::nullopt : std::optional<QString>(day)));
    fill(log, result, kLogFields);
}

PlanRecord readPlanRow(const GridTable& table, int row)
{
    using namespace plancol;
    return {table.cell(kId, row),        table.cell(kPlanType, row),  table.cell(kStatus, row),
            table.cell(kPlanName, row),  table.cell(kPlayDate, row),  table.cell(kBeginTime, row),
            table.cell(kEndTime, row),   table.cell(kMusicUrl, row),  table.cell(kLimitBeginDate, row),
            table.cell(kLimitEndDate, row)};
}
