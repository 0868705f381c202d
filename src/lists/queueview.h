#pragma once

#include "lists/gridtable.h"

#include <QObject>

class PlayQueue;

// Shows the playing list in its list table: each change of the queue becomes the same change of
// the table's rows, so the operator's selection stays on its row. A row shows its serial number
// (the count of rows when it came), the plan's stored texts and its state.
class QueueView : public QObject {
    Q_OBJECT
public:
    QueueView(const PlayQueue& queue, GridTable& table, QObject* parent = nullptr);

private:
    void showAppended();
    void showState(int row);
    void showAll();
    // The cells of a queue row, numbered as its place.
    GridTable::Row cellsOf(int row) const;

    const PlayQueue& m_queue;
    GridTable& m_table;
};
