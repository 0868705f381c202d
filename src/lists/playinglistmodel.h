#pragma once

#include "domain/playqueue.h"
#include "lists/listmodel.h"

// The playing list as the operator sees it: each change of the queue becomes the same change of
// the rows, so the operator's choice stays on its row. A row shows its serial number (the count
// of rows when it came), the plan's stored texts and its state. The queue announces a change
// once it is made: the model keeps its own copy of the rows, changed between the begin and the
// end of each announcement as a model must.
class PlayingListModel : public ListModel {
    Q_OBJECT
public:
    explicit PlayingListModel(const PlayQueue& queue, QObject* parent = nullptr);

    // Null for a row out of range.
    const PlayQueue::Row* rowAt(int row) const;

protected:
    int rows() const override { return static_cast<int>(m_rows.size()); }
    QString text(int row, int column) const override;
    PlanStatus status(int row) const override;
    QVariant value(int row, int role) const override;

private:
    struct Shown {
        int serial = 0;
        PlayQueue::Row queued;
    };
    void showAppended();
    void showState(int row);
    void showRemoved(int row);
    void showAll();

    const PlayQueue& m_queue;
    QList<Shown> m_rows;
};
