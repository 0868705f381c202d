#pragma once

#include <QTableView>

class ShownList;

// A list view over a shown list: its model's columns (widths, hidden ones), whole-row single
// selection as the list's chosen row (the row the operator chose, or none), the row under the
// mouse as the hot row, and header clicks forwarded to the list's sort.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(ShownList& list, QWidget* parent = nullptr);
    ShownList& list() const { return m_list; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void showSortMark();

    ShownList& m_list;
};
