/*
 * Holds list rows as Row objects in a deque and serves them to Qt views through
 * QAbstractTableModel. Writes go through setCell, which skips unchanged text and bumps m_revision.
 * It then either emits dataChanged at once or, while a beginUpdate/endUpdate bracket is open,
 * widens a pending rectangle. Row insertions and removals keep the hot and focused row indexes on
 * the same rows. headerClicked reorders the deque through an index permutation and applies it to
 * persistent indexes and to those two indexes.
 */
#include "lists/gridtable.h"

#include "core/texthelpers.h"
#include "store/vocabulary.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// True for digits with at most one '.', which may not come first or last. Examples: "12", "1.5"
// true; "", ".5", "5.", "1.2.3", "-1" false.
bool isNumberText(const QString& text)
{
    if (text.isEmpty() || text.front() == QLatin1Char('.') || text.back() == QLatin1Char('.'))
        return false;
    int dots = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return dots <= 1;
}

// Folds only 'A' to 'Z', by adding 32, so non-ASCII letters keep their case in comparisons.
char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// Background of the row under the mouse pointer, returned for Qt::BackgroundRole.
const QColor kHotRow(174, 211, 142);

} // namespace

// The one empty string that operator[] returns for the overflow cells of a row that has not
// allocated them.
const QString GridTable::Row::kEmpty;

// The overflow array is deep-copied, so a copied row never shares cells with its source.
GridTable::Row::Row(const Row& other)
    : m_cells(other.m_cells), m_more(other.m_more ? std::make_unique<More>(*other.m_more) : nullptr)
{
}

GridTable::Row& GridTable::Row::operator=(const Row& other)
{
    if (this != &other) {
        m_cells = other.m_cells;
        m_more = other.m_more ? std::make_unique<More>(*other.m_more) : nullptr;
    }
    return *this;
}

// Returns true only when the stored text actually changed.
bool GridTable::Row::set(size_t column, const QString& value)
{
    if (column >= static_cast<size_t>(kCellCount))
        return false;
    // Writing empty text to an overflow cell that was never allocated changes nothing, because
    // those cells already read empty, so nothing is allocated. Example: set(20, "") on a new row
    // returns false; set(20, "x") allocates the 39 overflow cells and writes index 8.
    if (column >= kInlineCells && !m_more) {
        if (value.isEmpty())
            return false;
        m_more = std::make_unique<More>();
    }
    // Columns 12 to 50 map to overflow slots 0 to 38.
    QString& cell = column < kInlineCells ? m_cells[column] : (*m_more)[column - kInlineCells];
    // A plain comparison of the code units: renumbering a big list tests every row.
    const bool same = cell.size() == value.size()
                      && (cell.constData() == value.constData()
                          || std::memcmp(cell.constData(), value.constData(),
                                         static_cast<size_t>(value.size()) * sizeof(QChar)) == 0);
    if (same)
        return false;
    cell = value;
    return true;
}

GridTable::GridTable(Palette palette, bool sortable, QObject* parent)
    : QAbstractTableModel(parent), m_palette(palette), m_sortable(sortable)
{
}

QString GridTable::cell(int column, int row) const
{
    if (!validRow(row) || column < 0 || column >= kCellCount)
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// Cells past the shown columns are still stored and still bump the revision, but no view is told
// of them.
void GridTable::setCell(int column, int row, const QString& value)
{
    if (!validRow(row) || column < 0 || column >= kCellCount)
        return;
    // An unchanged cell needs no repaint.
    if (!m_rows[static_cast<size_t>(row)].set(static_cast<size_t>(column), value))
        return;
    ++m_revision;
    if (column >= columnCount())
        return;
    if (m_updateDepth == 0) {
        const QModelIndex at = index(row, column);
        Q_EMIT dataChanged(at, at);
        return;
    }
    // The first change inside a bracket starts the rectangle as that single cell; later changes
    // only widen it.
    if (m_changedTop < 0) {
        m_changedTop = m_changedBottom = row;
        m_changedLeft = m_changedRight = column;
        return;
    }
    m_changedTop = std::min(m_changedTop, row);
    m_changedBottom = std::max(m_changedBottom, row);
    m_changedLeft = std::min(m_changedLeft, column);
    m_changedRight = std::max(m_changedRight, column);
}

// Nothing is noted outside a bracket, or before the first change in one. Otherwise the bottom goes
// to INT_MAX, and endUpdate clamps it to the last row. Example: changes in rows 5 to 7, then an
// insert at row 3, give rows 3 to the end.
void GridTable::rowsShiftedFrom(int row)
{
    if (m_updateDepth == 0 || m_changedTop < 0)
        return;
    m_changedTop = std::min(m_changedTop, row);
    m_changedBottom = std::numeric_limits<int>::max();
}

const GridTable::Row* GridTable::rowAt(int row) const
{
    return validRow(row) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

// Appended rows move no existing row, so the hot row, the focused row and a pending rectangle stay
// valid.
void GridTable::addRows(int count)
{
    if (count <= 0)
        return;
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + count - 1);
    m_rows.resize(m_rows.size() + static_cast<size_t>(count));
    ++m_revision;
    endInsertRows();
}

// `at` may equal the row count, which appends.
void GridTable::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    m_rows.insert(m_rows.begin() + at, static_cast<size_t>(count), Row{});
    ++m_revision;
    endInsertRows();
    rowsShiftedFrom(at);
    // Hot and focused indexes at or after `at` move down by `count`. Example: focused row 4, two
    // rows inserted at 3, focus becomes 6. Focus goes through setFocusedRow so focusedRowChanged
    // is emitted.
    if (m_hotRow >= at)
        m_hotRow += count;
    if (m_focusedRow >= at)
        setFocusedRow(m_focusedRow + count);
}

std::optional<qint64> GridTable::focusedId() const
{
    if (!validRow(m_focusedRow))
        return std::nullopt;
    bool ok = false;
    // An empty or non-numeric ID cell gives no ID.
    const qint64 id = cell(kIdColumn, m_focusedRow).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

void GridTable::deleteRow(int row)
{
    if (!validRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    ++m_revision;
    endRemoveRows();
    rowsShiftedFrom(row);
    // A deleted hot or focused row becomes -1, and rows below it move up by one. The focus change
    // emits focusedRowChanged.
    if (m_hotRow == row)
        m_hotRow = -1;
    else if (m_hotRow > row)
        --m_hotRow;
    if (m_focusedRow == row)
        setFocusedRow(-1);
    else if (m_focusedRow > row)
        setFocusedRow(m_focusedRow - 1);
}

// Columns are kept; only rows go. The focus is dropped after the reset ends, so focusedRowChanged
// is emitted against the empty model.
void GridTable::clear()
{
    beginResetModel();
    m_rows.clear();
    ++m_revision;
    m_hotRow = -1;
    endResetModel();
    setFocusedRow(-1);
}

// The deque is taken by value and moved in, so a caller that passes an rvalue hands over its rows
// without a copy.
void GridTable::setRows(std::deque<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    ++m_revision;
    m_hotRow = -1;
    endResetModel();
    setFocusedRow(-1);
}

// Brackets nest: only the call that brings the depth back to zero announces anything.
void GridTable::beginUpdate() { ++m_updateDepth; }

void GridTable::endUpdate()
{
    // An unmatched endUpdate at depth zero is ignored.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    const int top = m_changedTop;
    // Rows or columns may have been removed inside the bracket, or the bottom set to INT_MAX, so
    // both far edges are clamped to what exists.
    const int bottom = std::min(m_changedBottom, rowCount() - 1);
    const int left = m_changedLeft;
    const int right = std::min(m_changedRight, columnCount() - 1);
    // The pending rectangle is reset even when nothing is emitted. If every row was deleted,
    // bottom is -1, below top, and no signal goes out.
    m_changedTop = m_changedBottom = m_changedLeft = m_changedRight = -1;
    if (top >= 0 && top <= bottom && left <= right)
        Q_EMIT dataChanged(index(top, left), index(bottom, right));
}

// Removing all columns resets the whole model, since views drop every section; columnsRebuilt
// follows so listeners can reapply widths.
void GridTable::clearColumns()
{
    beginResetModel();
    m_columns.clear();
    endResetModel();
    Q_EMIT columnsRebuilt();
}

// Every row already holds kCellCount cells, so a new column at once shows whatever text those
// cells hold. columnsRebuilt is emitted once per added column.
void GridTable::addColumn(const QString& caption, int width, bool visible)
{
    const int at = columnCount();
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.push_back({caption, width, visible});
    endInsertColumns();
    Q_EMIT columnsRebuilt();
}

void GridTable::setFocusedRow(int row)
{
    // Any out-of-range row is stored as -1, and the signal fires only on a real change.
    const int focused = validRow(row) ? row : -1;
    if (focused == m_focusedRow)
        return;
    m_focusedRow = focused;
    Q_EMIT focusedRowChanged(m_focusedRow);
}

void GridTable::setHotRow(int row)
{
    const int hot = validRow(row) ? row : -1;
    if (hot == m_hotRow)
        return;
    const int previous = m_hotRow;
    m_hotRow = hot;
    // Only the background of the old and new hot rows is repainted. A -1 entry fails validRow and
    // is skipped.
    for (const int changed : {previous, hot}) {
        if (validRow(changed) && columnCount() > 0)
            Q_EMIT dataChanged(index(changed, 0), index(changed, columnCount() - 1),
                               {Qt::BackgroundRole});
    }
}

// Two number texts compare by the difference rounded to the nearest integer, so differences under
// one half count as equal. Examples: "1.4" against "1" gives 0; "2.5" against "2" rounds 0.5 to 0,
// so 0; "3.5" against "2" rounds 1.5 to 2, so 1.
int GridTable::compareCells(const QString& a, const QString& b)
{
    if (isNumberText(a) && isNumberText(b)) {
        const double difference = std::nearbyint(a.toDouble() - b.toDouble());
        return (difference > 0) - (difference < 0);
    }
    // Otherwise the texts compare code unit by code unit after folding, and a shorter prefix sorts
    // first. Example: "10" against "9a" is text, and '1' < '9' gives -1.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = foldAscii(a.at(i).unicode());
        const char16_t y = foldAscii(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

void GridTable::headerClicked(int column)
{
    // The column is checked against kCellCount, not the shown columns.
    if (!m_sortable || column < 0 || column >= kCellCount)
        return;
    m_sortColumn = column;
    // The order flips on every click, even when the column changes. Because it starts ascending,
    // the first click sorts descending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The sort runs over row indexes rather than the rows themselves, which yields the old-to-new
    // map needed for persistent indexes. stable_sort keeps equal rows in their previous order.
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto col = static_cast<size_t>(column);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = compareCells(m_rows[static_cast<size_t>(x)][col],
                                   m_rows[static_cast<size_t>(y)][col]);
        return descending ? c > 0 : c < 0;
    });

    // newPosition[old] = new. Example: order [2, 0, 1] gives newPosition[2] = 0, newPosition[0] =
    // 1, newPosition[1] = 2.
    std::vector<int> newPosition(order.size());
    std::deque<Row> sorted;
    for (size_t i = 0; i < order.size(); ++i) {
        newPosition[static_cast<size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
    }
    m_rows = std::move(sorted);
    ++m_revision;

    // Persistent indexes are moved between layoutAboutToBeChanged and layoutChanged, so views keep
    // their selection and current row on the same rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after << index(newPosition[static_cast<size_t>(idx.row())], idx.column());
    changePersistentIndexList(before, after);
    if (validRow(m_hotRow))
        m_hotRow = newPosition[static_cast<size_t>(m_hotRow)];
    // The focused row is moved only after layoutChanged, so focusedRowChanged reports a row of the
    // new order.
    const int focused = m_focusedRow;
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (validRow(focused))
        setFocusedRow(newPosition[static_cast<size_t>(focused)]);
}

int GridTable::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows: any valid parent gives zero.
    return parent.isValid() ? 0 : rowCount();
}

int GridTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The palette decides which status texts get a colour. Every other text returns an empty QVariant
// and keeps the view's default.
QVariant GridTable::foreground(const QString& text) const
{
    if (m_palette == Palette::Plans) {
        if (text == vocab::kStatusEnabled)
            return kGreen;
        if (text == vocab::kStatusDisabled)
            return kRed;
    } else {
        if (text == vocab::kStatusPlaying)
            return kGreen;
        if (text == vocab::kStatusWaiting)
            return kBlue;
        if (text == vocab::kStatusPlayFailed || text == vocab::kStatusMissed)
            return kRed;
    }
    return {};
}

QVariant GridTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()) || index.column() >= kCellCount)
        return {};
    const QString& text = m_rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ToolTipRole:
        return texthelpers::plainToolTip(text);
    case Qt::ForegroundRole:
        return foreground(text);
    case Qt::BackgroundRole:
        return index.row() == m_hotRow ? QVariant(kHotRow) : QVariant();
    default:
        return {};
    }
}

QVariant GridTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections have captions; the vertical header gets nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<size_t>(section)].caption;
    return {};
}
