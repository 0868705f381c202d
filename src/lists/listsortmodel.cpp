/*
 * Orders a list's rows by header clicks and highlights the row under the pointer. lessThan
 * compares cell texts through compareTexts. keyOf keeps the sort column's texts by source row.
 * setSourceModel ties the source's signals to keeping that store aligned with the source rows, or
 * dropping it. The hot row is a persistent index, so it follows its row through each re-sort.
 */
#include "lists/listsortmodel.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

const QColor kHotRow(174, 211, 142);

bool isNumberText(const QString& text)
{
    // A leading or trailing dot makes plain text: ".5" and "5." sort as text. So does a sign, a
    // space or any other non-digit.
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

// Only A to Z are folded; other letters compare by their UTF-16 code unit.
char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

} // namespace

ListSortModel::ListSortModel(bool sortable, QObject* parent)
    : QSortFilterProxyModel(parent), m_sortable(sortable)
{
}

void ListSortModel::headerClicked(int column)
{
    if (!m_sortable || column < 0 || column >= columnCount())
        return;
    // The direction flips whatever the column. m_order starts ascending, so the first click sorts
    // descending. A click on column 2 after a descending sort on column 1 sorts column 2
    // ascending.
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, m_order);
}

void ListSortModel::setHotRow(int row)
{
    // A row out of range gives an invalid index, which clears the highlight.
    const QModelIndex hot = row >= 0 && row < rowCount() ? index(row, 0) : QModelIndex();
    if (hot == m_hot)
        return;
    const QModelIndex previous = m_hot;
    m_hot = hot;
    // Both the old and the new hot row repaint their background across every column. An invalid
    // index is skipped: there was no hot row before, there is none now, or the old row was
    // removed.
    for (const QModelIndex& changed : {previous, hot}) {
        if (changed.isValid())
            Q_EMIT dataChanged(index(changed.row(), 0), index(changed.row(), columnCount() - 1),
                               {Qt::BackgroundRole});
    }
}

int ListSortModel::compareTexts(const QString& a, const QString& b)
{
    if (isNumberText(a) && isNumberText(b)) {
        // Numbers closer than one half compare equal. For "1.4" against "1", 0.4 rounds to 0. For
        // "2.5" against "2", 0.5 rounds half to even, to 0. For "1.6" against "1", about 0.6
        // rounds to 1, so "1.6" is greater.
        const double difference = std::nearbyint(a.toDouble() - b.toDouble());
        return (difference > 0) - (difference < 0);
    }
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = foldAscii(a.at(i).unicode());
        const char16_t y = foldAscii(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // On an equal shared prefix the shorter text comes first: "ab" before "abc".
    return (a.size() > b.size()) - (a.size() < b.size());
}

void ListSortModel::setSourceModel(QAbstractItemModel* source)
{
    // Signals from the old source would otherwise keep editing texts that belong to a different
    // list.
    if (QAbstractItemModel* previous = sourceModel())
        disconnect(previous, nullptr, this, nullptr);
    // Kept texts belong to the old source's rows.
    forgetKeys();
    if (source) {
        // Connected before the base class connects its own: the kept texts follow each change
        // before the rows are sorted into place.
        connect(source, &QAbstractItemModel::modelReset, this, &ListSortModel::forgetKeys);
        connect(source, &QAbstractItemModel::layoutChanged, this, &ListSortModel::forgetKeys);
        connect(source, &QAbstractItemModel::rowsMoved, this, &ListSortModel::forgetKeys);
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { keysInserted(first, last); });
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { keysRemoved(first, last); });
        connect(source, &QAbstractItemModel::dataChanged, this, &ListSortModel::keysChanged);
    }
    QSortFilterProxyModel::setSourceModel(source);
}

const QString& ListSortModel::keyOf(const QModelIndex& source) const
{
    // The texts are kept for one column only. A comparison on another column rebuilds them over
    // every source row, reading each cell once.
    if (m_keyColumn != source.column()) {
        const QAbstractItemModel* rows = sourceModel();
        m_keys.clear();
        m_keys.reserve(static_cast<size_t>(rows->rowCount()));
        for (int row = 0; row < rows->rowCount(); ++row)
            m_keys.push_back(rows->index(row, source.column()).data().toString());
        m_keyColumn = source.column();
    }
    // at() throws if the row lies beyond the kept texts.
    return m_keys.at(static_cast<size_t>(source.row()));
}

void ListSortModel::keysInserted(int first, int last)
{
    // With nothing kept there is nothing to align; the texts are built on the next comparison.
    if (m_keyColumn < 0)
        return;
    std::vector<QString> added;
    for (int row = first; row <= last; ++row)
        added.push_back(sourceModel()->index(row, m_keyColumn).data().toString());
    // The texts are inserted at the same position, so each text keeps the index of its source row.
    // Inserting rows 2 to 3 into five kept texts gives seven, and the old rows 2 to 4 move to 4 to
    // 6.
    m_keys.insert(m_keys.begin() + first, added.begin(), added.end());
}

void ListSortModel::keysRemoved(int first, int last)
{
    if (m_keyColumn >= 0)
        m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
}

void ListSortModel::keysChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // A change outside the kept column leaves the sort texts as they are.
    if (m_keyColumn < topLeft.column() || m_keyColumn > bottomRight.column())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        m_keys[static_cast<size_t>(row)] = sourceModel()->index(row, m_keyColumn).data().toString();
}

bool ListSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return compareTexts(keyOf(left), keyOf(right)) < 0;
}

QVariant ListSortModel::data(const QModelIndex& index, int role) const
{
    // The hot row is matched by row alone, so every cell of it is highlighted.
    if (role == Qt::BackgroundRole && m_hot.isValid() && index.row() == m_hot.row())
        return kHotRow;
    return QSortFilterProxyModel::data(index, role);
}
