/*
 * Drives a GridTable from the queue's signals. An append fills a new last row, and a state change
 * rewrites the status cell. A removal deletes the table row directly, and a reset replaces every
 * row. The table's rows must stay aligned index for index with the queue's.
 */
#include "lists/queueview.h"

#include "domain/playqueue.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/storedtexts.h"

#include <deque>
QueueView::QueueView(const PlayQueue& queue, GridTable& table, QObject* parent)
    : QObject(parent), m_queue(queue), m_table(table)
{
    connect(&queue, &PlayQueue::rowAppended, this, &QueueView::showAppended);
    connect(&queue, &PlayQueue::stateChanged, this, &QueueView::showState);
    connect(&queue, &PlayQueue::rowRemoved, &table, &GridTable::deleteRow);
    connect(&queue, &PlayQueue::wasReset, this, &QueueView::showAll);
}

void QueueView::showAppended()
{
    // The appended queue row is the last, and the table's new row gets the same index.
    const int row = m_queue.size() - 1;
    const GridTable::Row cells = cellsOf(row);
    // The new row and its cell writes are bracketed by beginUpdate and endUpdate.
    m_table.beginUpdate();
    m_table.addRows(1);
    // Only columns 0 through kLimitEndDate are written.
    for (int column = 0; column <= plancol::kLimitEndDate; ++column)
        m_table.setCell(column, row, cells[static_cast<size_t>(column)]);
    m_table.endUpdate();
}

GridTable::Row QueueView::cellsOf(int row) const
{
    const PlayQueue::Row& queued = *m_queue.at(row);
    // The serial is the queue position plus one; the state is shown as the status.
    return planRowCells(queued.plan, row + 1, queued.state);
}

void QueueView::showState(int row)
{
    m_table.setCell(plancol::kStatus, row, storedtexts::statusText(m_queue.at(row)->state));
}

void QueueView::showAll()
{
    std::deque<GridTable::Row> rows;
    for (int row = 0; row < m_queue.size(); ++row)
        rows.push_back(cellsOf(row));
    m_table.setRows(std::move(rows));
}
