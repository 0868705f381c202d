#include "lists/listloader.h"

#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "store/database.h"
#include "store/statements.h"
#include "store/storedtexts.h"

#include <deque>
#include <optional>

const QStringList ListLoader::kPlanFields = {
    QStringLiteral("ID"),       QStringLiteral("PlanType"),       QStringLiteral("Status"),
    QStringLiteral("PlanName"), QStringLiteral("PlayDate"),       QStringLiteral("BeginTime"),
    QStringLiteral("EndTime"),  QStringLiteral("MusicUrl"),       QStringLiteral("LimitBeginDate"),
    QStringLiteral("LimitEndDate")};

namespace {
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

void showPlans(GridTable& table, const QList<Plan>& plans)
{
    std::deque<GridTable::Row> rows;
    for (const Plan& plan : plans) {
        const PlanRecord record = storedtexts::recordOf(plan);
        GridTable::Row& cells = rows.emplace_back();
        const QString texts[] = {QString::number(rows.size()), record.id, record.planType,
                                 record.status, record.planName, record.playDate, record.beginTime,
                                 record.endTime, record.musicUrl, record.limitBeginDate,
                                 record.limitEndDate};
        for (size_t column = 0; column < std::size(texts); ++column)
            cells.set(column, texts[column]);
    }
    table.setRows(std::move(rows));
}

void showHolidays(GridTable& table, const QList<Holiday>& holidays)
{
    std::deque<GridTable::Row> rows;
    for (const Holiday& holiday : holidays) {
        const storedtexts::HolidayRecord record = storedtexts::recordOf(holiday);
        GridTable::Row& cells = rows.emplace_back();
        const QString texts[] = {QString::number(rows.size()), record.id, record.status,
                                 record.name, record.beginDate, record.endDate};
        for (size_t column = 0; column < std::size(texts); ++column)
            cells.set(column, texts[column]);
    }
    table.setRows(std::move(rows));
}
