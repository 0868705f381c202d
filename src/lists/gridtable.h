#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <deque>
#include <vector>

// One on-screen list as a table of text cells addressed by column and row. Rows are indexed
// from 0 in display order; every row carries kCellCount cells, of which the first columnCount()
// are shown under header columns. This is the only in-memory copy of a list's rows.
class GridTable : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kCellCount = 51;
    using Row = std::array<QString, kCellCount>;

    // How status texts are coloured.
    enum class Palette { Plans, Playing };

    struct Column {
        QString caption;
        int width = 0;
        bool visible = true;
    };

    explicit GridTable(Palette palette, bool sortable = true, QObject* parent = nullptr);

    // Rows and cells. Out-of-range rows or columns read as empty text and ignore writes.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& value);
    const Row* rowAt(int row) const;
    void addRows(int count);
    // Inserts empty rows before row `at` (at the end when `at` is the row count).
    void insertRows(int at, int count);
    void deleteRow(int row);
    void clear();

    // Update bracket: cell changes inside it are announced once, at the outermost end.
    void beginUpdate();
    void endUpdate();

    // Header columns.
    void clearColumns();
    void addColumn(const QString& caption, int width, bool visible);
    const std::vector<Column>& columns() const { return m_columns; }

    // The row the operator last clicked (-1 for none).
    int focusedRow() const { return m_focusedRow; }
    void setFocusedRow(int row);
    // The row under the mouse pointer, drawn highlighted.
    void setHotRow(int row);

    // A header click: sorts by that column, flipping the direction on every click (the first
    // click sorts descending).
    void headerClicked(int column);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Row comparison: two numbers (digits with at most one inner '.') by their difference rounded
    // half to even; anything else as text, ignoring the case of ASCII letters only.
    static int compareCells(const QString& a, const QString& b);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void columnsRebuilt();
    void focusedRowChanged(int row);

private:
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    QVariant foreground(const QString& text) const;

    Palette m_palette;
    bool m_sortable;
    std::deque<Row> m_rows; // a deque: a new log record goes on top without moving the rest
    std::vector<Column> m_columns;
    int m_updateDepth = 0;
    int m_focusedRow = -1;
    int m_hotRow = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
