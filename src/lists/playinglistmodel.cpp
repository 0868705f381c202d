/*
 * Mirrors the play queue in its own copies of the queue rows. Each queue signal maps to the
 * matching begin and end model change. A queue row's state change updates only the copy's state
 * and the status column. A reset rebuilds every row from the queue.
 */
#include "lists/playinglistmodel.h"

#include "lists/planlistmodel.h"

PlayingListModel::PlayingListModel(const PlayQueue& queue, QObject* parent)
    : ListModel(planColumns(), plancol::kStatus, Palette::Playing, parent), m_queue(queue)
{
    // The connections are made before showAll fills the rows from the queue's current contents.
    connect(&queue, &PlayQueue::rowAppended, this, &PlayingListModel::showAppended);
    connect(&queue, &PlayQueue::stateChanged, this, &PlayingListModel::showState);
    connect(&queue, &PlayQueue::rowRemoved, this, &PlayingListModel::showRemoved);
    connect(&queue, &PlayQueue::wasReset, this, &PlayingListModel::showAll);
    showAll();
}

const PlayQueue::Row* PlayingListModel::rowAt(int row) const
{
    return row >= 0 && row < rows() ? &m_rows.at(row).queued : nullptr;
}

void PlayingListModel::showAppended()
{
    // The appended row is the queue's last. Its serial is the queue size at that moment, so it can
    // differ from its position after earlier removals.
    const int row = m_queue.size() - 1;
    beginInsertRows(QModelIndex(), rows(), rows());
    m_rows << Shown{row + 1, *m_queue.at(row)};
    endInsertRows();
}

void PlayingListModel::showState(int row)
{
    // Rows out of range are ignored.
    if (row < 0 || row >= rows())
        return;
    // Only the state is copied. The roles signalled are just those that depend on it, in the
    // status column.
    m_rows[row].queued.state = m_queue.at(row)->state;
    const QModelIndex at = index(row, plancol::kStatus);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::ToolTipRole, Qt::ForegroundRole, StatusRole});
}

void PlayingListModel::showRemoved(int row)
{
    if (row < 0 || row >= rows())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void PlayingListModel::showAll()
{
    beginResetModel();
    m_rows.clear();
    for (int row = 0; row < m_queue.size(); ++row)
        m_rows << Shown{row + 1, *m_queue.at(row)};
    endResetModel();
}

QString PlayingListModel::text(int row, int column) const
{
    const Shown& shown = m_rows.at(row);
    if (column == plancol::kSerial)
        return QString::number(shown.serial);
    // The queue state is passed as the shown status, so the status column shows the state, not the
    // plan's stored status.
    return planColumnText(shown.queued.plan, column, shown.queued.state);
}

PlanStatus PlayingListModel::status(int row) const { return m_rows.at(row).queued.state; }

QVariant PlayingListModel::value(int row, int role) const
{
    const PlayQueue::Row& queued = m_rows.at(row).queued;
    switch (role) {
    case IdRole:
        return queued.plan.id;
    case PlanTypeRole:
        return QVariant::fromValue(queued.plan.type);
    case StatusRole:
        return QVariant::fromValue(queued.state);
    case PlanRole:
        return QVariant::fromValue(queued.plan);
    default:
        return {};
    }
}
