#pragma once

#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <vector>

// A list's rows in the order the operator's header clicks ask for (the list's own order until
// the first click), and the row under the mouse pointer, drawn highlighted.
class ListSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // A list that is not sortable keeps its own order whatever the header says.
    explicit ListSortModel(bool sortable, QObject* parent = nullptr);

    // A header click: sorts by that column, flipping the direction on every click, whichever
    // the column (the first click sorts descending).
    void headerClicked(int column);
    // The row under the pointer, a row of this model; -1 for none.
    void setHotRow(int row);

    // Cell order: two numbers (digits with at most one inner '.') by their difference rounded
    // half to even; anything else as text, ignoring the case of ASCII letters only.
    static int compareTexts(const QString& a, const QString& b);

    QVariant data(const QModelIndex& index, int role) const override;
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The sort column's text of a row of the list. A sort reads each row many times and a row's
    // text is made anew at each reading: the texts are kept, in step with the list's changes,
    // from the first comparison on.
    const QString& keyOf(const QModelIndex& source) const;
    void forgetKeys() { m_keyColumn = -1; }
    void keysInserted(int first, int last);
    void keysRemoved(int first, int last);
    void keysChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    mutable std::vector<QString> m_keys;
    mutable int m_keyColumn = -1; // -1: no texts kept
    bool m_sortable;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    QPersistentModelIndex m_hot;
};
