/*
 * Joins a list model, its sorting proxy and a selection over the proxy. chosenRow and choose
 * translate between shown rows and the model's own rows. m_sorted is declared before m_selection,
 * so it exists when the selection is built on it.
 */
#include "lists/shownlist.h"

#include "lists/listmodel.h"

ShownList::ShownList(ListModel& rows, bool sortable, QObject* parent)
    : QObject(parent), m_rows(rows), m_sorted(sortable), m_selection(&m_sorted)
{
    m_sorted.setSourceModel(&rows);
}

int ShownList::chosenRow() const
{
    const QItemSelection selected = m_selection.selection();
    if (selected.isEmpty())
        return -1;
    // The first selected range's top row is mapped back through the proxy.
    const QModelIndex shown = m_sorted.index(selected.first().top(), 0);
    return m_sorted.mapToSource(shown).row();
}

void ShownList::choose(int row)
{
    const QModelIndex shown = m_sorted.mapFromSource(m_rows.index(row, 0));
    // A row out of range gives an invalid source index, which maps to an invalid one and clears
    // the choice.
    if (!shown.isValid()) {
        m_selection.clear();
        return;
    }
    m_selection.select(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
