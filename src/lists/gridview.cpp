/*
 * Puts a Qt table view over a shown list: it reads the list's sorted model, shares the list's
 * selection model and takes column widths and visibility from the list's columns. Header clicks
 * re-sort through the sorted model and then show the sort mark. Mouse movement sets or clears the
 * hot row.
 */
#include "lists/gridview.h"

#include "lists/listmodel.h"
#include "lists/shownlist.h"

#include <QHeaderView>
#include <QMouseEvent>

GridView::GridView(ShownList& list, QWidget* parent) : QTableView(parent), m_list(list)
{
    setModel(&list.sorted());
    // The list's own selection: what the operator chooses here is what its commands act on.
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(&list.selection());
    delete own;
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
    // The sort runs first, so showSortMark reads the new column and order.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        m_list.sorted().headerClicked(column);
        showSortMark();
    });

    // Column i of the view takes the width and visibility of entry i of the list's column layout.
    const QList<ListColumn>& columns = list.rows().columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        setColumnWidth(i, columns.at(i).width);
        setColumnHidden(i, !columns.at(i).visible);
    }
}

void GridView::showSortMark()
{
    const ListSortModel& sorted = m_list.sorted();
    // No indicator is shown until some column has been sorted.
    if (sorted.sortColumn() < 0)
        return;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(sorted.sortColumn(), sorted.sortOrder());
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    // Below the last row rowAt gives -1, which clears the hot row.
    m_list.sorted().setHotRow(rowAt(event->position().toPoint().y()));
    QTableView::mouseMoveEvent(event);
}

void GridView::leaveEvent(QEvent* event)
{
    m_list.sorted().setHotRow(-1);
    QTableView::leaveEvent(event);
}

void GridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // When the current row goes, Qt moves the current index to a neighbour and, with single
    // selection, selects it: a stopped playing row would hand the choice to the next plan.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}
