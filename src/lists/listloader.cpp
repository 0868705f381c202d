#include "lists/listloader.h"

#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <algorithm>
#include <array>
#include <vector>

#include <deque>
#include <optional>

namespace {
// A log record is a plan row stamped with its CreateTime, its status the plan's end.
const QStringList kLogFields =
    QStringList{kPlanColumnNames.first(), QStringLiteral("CreateTime")} + kPlanColumnNames.mid(1);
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


QString ListLoader::loadLogList(GridTable& log, const QString& day)
{
    ResultTable result = m_db.query(
        statements::selectLog(day.isEmpty() ? std::nullopt : std::optional<QString>(day)));
    const QString newest = result.fieldText(QStringLiteral("CreateTime"));
    fill(log, result, kLogFields);
    return newest;
}

PlanRecord readPlanRow(const GridTable& table, int row)
{
    using namespace plancol;
    return {table.cell(kId, row),        table.cell(kPlanType, row),  table.cell(kStatus, row),
            table.cell(kPlanName, row),  table.cell(kPlayDate, row),  table.cell(kBeginTime, row),
            table.cell(kEndTime, row),   table.cell(kMusicUrl, row),  table.cell(kLimitBeginDate, row),
            table.cell(kLimitEndDate, row)};
}

GridTable::Row planRowCells(const Plan& plan, int serial, PlanStatus shownStatus)
{
    PlanRecord record = storedtexts::recordOf(plan);
    if (shownStatus != plan.status)
        record.status = storedtexts::statusText(shownStatus);
    GridTable::Row cells;
    cells.set(plancol::kSerial, QString::number(serial));
    const QStringList fields = record.fields();
    for (qsizetype f = 0; f < fields.size(); ++f)
        cells.set(static_cast<size_t>(plancol::kId + f), fields.at(f));
    return cells;
}

void showPlans(GridTable& table, const QList<Plan>& plans)
{
    std::deque<GridTable::Row> rows;
    for (const Plan& plan : plans)
        rows.push_back(planRowCells(plan, static_cast<int>(rows.size()) + 1, plan.status));
    table.setRows(std::move(rows));
}

void showHolidays(GridTable& table, const QList<Holiday>& holidays, const QList<Workday>& workdays)
{
    std::vector<std::array<QString, 7>> texts;
    texts.reserve(static_cast<size_t>(holidays.size() + workdays.size()));
    for (const Holiday& holiday : holidays) {
        const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
        texts.push_back({QString(), record.id, record.status, record.name, record.beginDate,
                         record.endDate, vocab::kDayOff});
    }
    for (const Workday& workday : workdays) {
        const storedtexts::WorkdayRecord record = storedtexts::recordOf(workday);
        texts.push_back({QString(), record.id, record.status, record.name, record.date, record.date,
                         vocab::kWorkday + QLatin1Char(' ') + vocab::kFollowsPrefix + record.follows});
    }
    // Each kind comes by date from the store; the two are merged by date, holidays first.
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a[holidaycol::kBeginDate] < b[holidaycol::kBeginDate];
    });
    std::deque<GridTable::Row> rows;
    for (std::array<QString, 7>& row : texts) {
        row[holidaycol::kSerial] = QString::number(rows.size() + 1);
        GridTable::Row& cells = rows.emplace_back();
        for (size_t column = 0; column < row.size(); ++column)
            cells.set(column, row[column]);
    }
    table.setRows(std::move(rows));
}

std::optional<HolidayListRow> holidayListRow(const GridTable& table, int row)
{
    if (row < 0 || row >= table.rowCount())
        return std::nullopt;
    bool isNumber = false;
    const qint64 id = table.cell(holidaycol::kId, row).toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return HolidayListRow{table.cell(holidaycol::kKind, row) != vocab::kDayOff, id};
}
