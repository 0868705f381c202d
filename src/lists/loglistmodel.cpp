/*
 * The run log's rows, newest first, each numbered from the top. Each row stores a fixed place, and
 * its serial is derived from the current top place. So a prepend renumbers every row by bumping
 * one counter, not by editing rows. Plan columns are drawn by planColumnText, with the record's
 * own status.
 */
#include "lists/loglistmodel.h"

#include "core/datetext.h"
#include "lists/planlistmodel.h"

LogListModel::LogListModel(QObject* parent)
    : ListModel(logColumns(), logcol::kStatus, Palette::Playing, parent)
{
}

void LogListModel::setRecords(QList<LogRecord> records)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(records.size());
    // With three records, the rows get places 3, 2 and 1, and the top place is 3. Serial = 3 -
    // place + 1 then gives 1, 2 and 3.
    m_topPlace = records.size();
    qint64 place = m_topPlace;
    for (LogRecord& record : records)
        m_rows.append({std::move(record), place--});
    endResetModel();
}

void LogListModel::prepend(const LogRecord& record)
{
    beginInsertRows(QModelIndex(), 0, 0);
    // The new top takes place 4 when the top place is 3. Once the counter reaches 4, the new row
    // shows 1 and the old top, place 3, shows 2.
    m_rows.prepend({record, m_topPlace + 1});
    endInsertRows();
    // Every number moves on by one at once, without touching the rows.
    ++m_topPlace;
    // Only the serial column's texts change. rows() - 1 is valid because the insert has just added
    // a row.
    Q_EMIT dataChanged(index(0, logcol::kSerial), index(rows() - 1, logcol::kSerial),
                       {Qt::DisplayRole, Qt::ToolTipRole});
}

const LogRecord* LogListModel::recordAt(int row) const
{
    return row >= 0 && row < rows() ? &m_rows.at(row).record : nullptr;
}

QString LogListModel::text(int row, int column) const
{
    const LogRecord& record = m_rows.at(row).record;
    switch (column) {
    case logcol::kSerial:
        return QString::number(m_topPlace - m_rows.at(row).place + 1);
    case logcol::kId:
        return QString::number(record.id);
    case logcol::kCreateTime:
        return datetext::dateToText(record.createDate) + QLatin1Char(' ')
               + datetext::timeToText(record.createTime);
    default:
        // The plan's columns follow the stamp in the plan layout's order.
        return planColumnText(record.plan, column - logcol::kPlanType + plancol::kPlanType,
                              record.plan.status);
    }
}

PlanStatus LogListModel::status(int row) const { return m_rows.at(row).record.plan.status; }

QVariant LogListModel::value(int row, int role) const
{
    const LogRecord& record = m_rows.at(row).record;
    switch (role) {
    case IdRole:
        return record.id;
    case PlanTypeRole:
        return QVariant::fromValue(record.plan.type);
    case StatusRole:
        return QVariant::fromValue(record.plan.status);
    case PlanRole:
        return QVariant::fromValue(record.plan);
    default:
        // HolidayKindRole is not held by this list.
        return {};
    }
}
