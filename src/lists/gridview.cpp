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
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_table.setFocusedRow(current.isValid() ? current.row() : -1); });
    connect(&m_table, &GridTable::focusedRowChanged, this, [this](int row) {
        if (row < 0)
            selectionModel()->clear();
    });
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
