#pragma once

#include <QTableView>

class GridTable;

// A list view over a GridTable: the table's columns (widths, hidden ones), whole-row single
// selection as the table's focused row (the row the operator chose, or none), the row under the
// mouse as the table's hot row, and header clicks forwarded to the table's sort.
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(GridTable& table, QWidget* parent = nullptr);
    GridTable& table() const { return m_table; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void applyColumns();
    // Selects the table's focused row, or nothing.
    void showFocusedRow(int row);
    void showSortMark();

    GridTable& m_table;
};
