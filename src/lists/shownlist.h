#pragma once

#include "lists/listsortmodel.h"

#include <QItemSelectionModel>
#include <QObject>

class ListModel;

// A list as the operator sees it: its rows in the order the header asks for, and the row the
// operator chose (the view's selection: one whole row, or none). Commands read the choice here
// as a row of the list's own model, whatever the order shown.
class ShownList : public QObject {
    Q_OBJECT
public:
    ShownList(ListModel& rows, bool sortable, QObject* parent = nullptr);

    ListModel& rows() const { return m_rows; }
    ListSortModel& sorted() { return m_sorted; }
    QItemSelectionModel& selection() { return m_selection; }

    // The chosen row of the list's model; -1 for none.
    int chosenRow() const;
    // Chooses a row of the list's model; one out of range chooses none.
    void choose(int row);

private:
    ListModel& m_rows;
    ListSortModel m_sorted;
    QItemSelectionModel m_selection;
};
