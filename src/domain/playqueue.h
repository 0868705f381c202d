#pragma once

#include "domain/plan.h"

#include <QList>
#include <QObject>

// The playing list: the plans queued to sound, in the order they sound. The head (row 0) plays
// when it is Playing; the rows behind it are Waiting. Lives in memory only; queued Once plans are
// also Waiting in the store, so a start restores them.
class PlayQueue : public QObject {
    Q_OBJECT
public:
    struct Row {
        Plan plan;
        // Waiting or Playing.
        PlanStatus state = PlanStatus::Waiting;
        // The day it was due on: its begin and end times are times of this day.
        QDate day;
    };

    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Out of range: null.
    const Row* at(int row) const { return row >= 0 && row < size() ? &m_rows.at(row) : nullptr; }
    // Whether the row is there and in the state.
    bool is(int row, PlanStatus state) const
    {
        const Row* r = at(row);
        return r && r->state == state;
    }

    // Appends the plan as Waiting unless a plan of its type and name is queued already: a plan
    // is never queued twice. False when it was turned away.
    bool append(const Plan& plan, const QDate& day)
    {
        for (const Row& row : m_rows) {
            if (row.plan.type == plan.type && row.plan.name == plan.name)
                return false;
        }
        m_rows << Row{plan, PlanStatus::Waiting, day};
        Q_EMIT rowAppended();
        return true;
    }
    void setState(int row, PlanStatus state)
    {
        if (!at(row) || m_rows[row].state == state)
            return;
        m_rows[row].state = state;
        Q_EMIT stateChanged(row);
    }
    // Removes the row and hands it over.
    Row take(int row)
    {
        Row taken = m_rows.takeAt(row);
        Q_EMIT rowRemoved(row);
        return taken;
    }
    // Replaces every row, as the start does with the queued Once plans (each in its stored state).
    void reset(QList<Row> rows)
    {
        m_rows = std::move(rows);
        Q_EMIT wasReset();
    }
    void clear() { reset({}); }

Q_SIGNALS:
    void rowAppended();
    void stateChanged(int row);
    void rowRemoved(int row);
    void wasReset();

private:
    QList<Row> m_rows;
};
