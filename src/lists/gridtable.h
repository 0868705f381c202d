#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// One on-screen list as a table of text cells addressed by column and row. Rows are indexed
// from 0 in display order; every row carries kCellCount cells, of which the first columnCount()
// are shown under header columns. This is the only in-memory copy of a list's rows.
class GridTable : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kCellCount = 51;

    // The cells of one row. Every layout uses at most the first kInlineCells cells, and a big
    // log has a hundred thousand rows: only those are held in the row itself, the others take
    // room once one of them is written, and read empty until then.
    class Row {
    public:
        static constexpr int kInlineCells = 12;

        Row() = default;
        Row(const Row& other);
        Row& operator=(const Row& other);
        Row(Row&&) noexcept = default;
        Row& operator=(Row&&) noexcept = default;

        const QString& operator[](size_t column) const
        {
            if (column < kInlineCells)
                return m_cells[column];
            return m_more && column < kCellCount ? (*m_more)[column - kInlineCells] : kEmpty;
        }
        // False when the cell already held the text (or lies past the last cell).
        bool set(size_t column, const QString& value);

    private:
        using More = std::array<QString, kCellCount - kInlineCells>;
        static const QString kEmpty;
        std::array<QString, kInlineCells> m_cells;
        std::unique_ptr<More> m_more;
    };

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
    // Replaces every row at once, as a reload does: one reset, no copy of the cells.
    void setRows(std::deque<Row> rows);

    // Counts every change of the rows or their cells: equal counts, equal rows.
    quint64 revision() const { return m_revision; }

    // Update bracket: cell changes inside it are announced once, at the outermost end, as the
    // one rectangle that holds them (a view repaints only that).
    void beginUpdate();
    void endUpdate();

    // Header columns.
    void clearColumns();
    void addColumn(const QString& caption, int width, bool visible);
    const std::vector<Column>& columns() const { return m_columns; }

    // The row the operator last clicked (-1 for none).
    int focusedRow() const { return m_focusedRow; }
    // Every layout holds the row's store ID in this column: a selection names its row by it.
    static constexpr int kIdColumn = 1;
    // The store ID of the focused row; none when no row is focused or it holds no ID.
    std::optional<qint64> focusedId() const;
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
    // Rows were inserted or removed from `row` on inside an update bracket: the changes noted so
    // far may have moved, so the rest of the table counts as changed.
    void rowsShiftedFrom(int row);
    QVariant foreground(const QString& text) const;

    Palette m_palette;
    bool m_sortable;
    std::deque<Row> m_rows; // a deque: a new log record goes on top without moving the rest
    std::vector<Column> m_columns;
    int m_updateDepth = 0;
    quint64 m_revision = 0;
    // Cells changed inside the update bracket: rows and shown columns, first to last.
    int m_changedTop = -1, m_changedBottom = -1, m_changedLeft = -1, m_changedRight = -1;
    int m_focusedRow = -1;
    int m_hotRow = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
