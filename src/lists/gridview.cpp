#include "lists/gridview.h"

#include "lists/gridtable.h"

#include <QHeaderView>
#include <QMouseEvent>

GridView::GridView(GridTable& table, QWidget* parent) : QTableView(parent), m_table(table)
{
    setModel(&m_table);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setMouseTracking(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoScroll(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);

    QFont listFont = font();
    listFont.setPointSize(10);
    setFont(listFont);

    QHeaderView* header = horizontalHeader();
    header->setFixedHeight(25);
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSortIndicatorShown(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        m_table.headerClicked(column);
        showSortMark();
    });

    connect(&m_table, &GridTable::columnsRebuilt, this, &GridView::applyColumns);
    // The focused row is the selected one. Qt's current index will not do: the view puts it on
    // the first row by itself whenever it regains the keyboard focus (a menu closed, Tab), and
    // moves it to a neighbour when its row is removed, so a command would hit a row nobody chose.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QItemSelection selected = selectionModel()->selection();
        m_table.setFocusedRow(selected.isEmpty() ? -1 : selected.first().top());
    });
    connect(&m_table, &GridTable::focusedRowChanged, this, &GridView::showFocusedRow);
    applyColumns();
}

void GridView::applyColumns()
{
    const auto& columns = m_table.columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        setColumnWidth(i, columns[static_cast<size_t>(i)].width);
        setColumnHidden(i, !columns[static_cast<size_t>(i)].visible);
    }
}

void GridView::showFocusedRow(int row)
{
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex at = m_table.index(row, 0);
    if (!selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(at, QItemSelectionModel::ClearAndSelect
                                         | QItemSelectionModel::Rows);
}

void GridView::showSortMark()
{
    if (m_table.sortColumn() < 0)
        return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(m_table.sortColumn(), m_table.sortOrder());
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    m_table.setHotRow(rowAt(event->position().toPoint().y()));
    QTableView::mouseMoveEvent(event);
}

void GridView::leaveEvent(QEvent* event)
{
    m_table.setHotRow(-1);
    QTableView::leaveEvent(event);
}

void GridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // When the current row goes, Qt moves the current index to a neighbour and, with single
    // selection, selects it: a stopped playing row would hand the focus to the next plan.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}
