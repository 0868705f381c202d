/*
 * Tests the grid table model: bounded cell storage by column and row, the cell comparison used for
 * sorting, header-click sorting, a focused row that follows its row, status colours with a
 * highlighted row, and change announcements batched by update brackets. Most tests start from a
 * helper that numbers the rows in column 0 and puts names in another column. These numbers show
 * where rows moved after a sort or delete.
 */
#include "lists/gridtable.h"

#include <QColor>
#include <QRect>
#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The table is returned by unique_ptr, and the tests bind a reference to it. Column 0 holds the
// 1-based original position of each row.
std::unique_ptr<GridTable> tableOf(const QStringList& names, int column = 4)
{
    auto made = std::make_unique<GridTable>(GridTable::Palette::Plans);
    GridTable& table = *made;
    table.addRows(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        table.setCell(0, row, QString::number(row + 1));
        table.setCell(column, row, names.at(row));
    }
    return made;
}

// Reads through cell() rather than the model's data(), so columns that no added column shows can
// also be read.
QStringList column(const GridTable& table, int col)
{
    QStringList cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells << table.cell(col, row);
    return cells;
}

} // namespace

// Column 50 is held and column 51 is not. Reads outside the rows or columns give an empty string,
// and writes there, or deletes of missing rows, leave the table unchanged.
TEST(GridTable, BoundsReadEmptyAndIgnoreWrites)
{
    auto owned = tableOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    GridTable& table = *owned;
    table.setCell(50, 1, QStringLiteral("last"));
    EXPECT_EQ(table.cell(50, 1), QStringLiteral("last"));
    EXPECT_EQ(table.cell(51, 1), QString());
    EXPECT_EQ(table.cell(4, 3), QString());
    EXPECT_EQ(table.cell(4, -1), QString());
    table.setCell(4, 3, QStringLiteral("x"));
    table.setCell(51, 0, QStringLiteral("x"));
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.rowAt(3), nullptr);

    table.deleteRow(0);
    EXPECT_EQ(column(table, 4), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    table.deleteRow(5);
    EXPECT_EQ(table.rowCount(), 2);
    table.clear();
    EXPECT_EQ(table.rowCount(), 0);
}

// `expected` is the sign of compareCells(a, b): -1, 0 or 1.
struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(GridTable, CompareNumbersByValueAndTextWithoutAsciiCase)
{
    const CompareCase cases[] = {
        {"9", "10", -1},      {"1.2", "1.4", 0},         {"1.5", "1", 0},   {"2.5", "1", 1},
        {"2.5", "2", 0},      {"3.5", "3", 0},           {"abc", "ABC", 0}, {"abd", "ABC", 1},
        {"12:00:00", "9", -1}, {"-1", "2", -1},          {".5", "1", -1},    {"1.", "2", -1},
        {"1.2.3", "2", -1},   {"2016-02-10", "2016-02-09", 1},
        {"早操", "早操", 0},   {"Ä", "ä", -1},            {"", "a", -1},     {"", "", 0},
    };
    for (const CompareCase& c : cases) {
        const int result = GridTable::compareCells(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces any magnitude the comparison returns to its sign.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.a << " vs " << c.b;
    }
}

// The first click on a column sorts it descending, and each later click reverses the last
// direction, even when it is on another column.
TEST(GridTable, HeaderClicksFlipDirectionOnEveryClick)
{
    auto owned = tableOf({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    GridTable& table = *owned;
    table.setCell(6, 0, QStringLiteral("08:00:00"));
    table.setCell(6, 1, QStringLiteral("07:00:00"));
    table.setCell(6, 2, QStringLiteral("09:00:00"));

    table.headerClicked(4); // first click: descending
    EXPECT_EQ(column(table, 4), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    // Column 0 shows the rows moved whole: c was second, b first and a third.
    EXPECT_EQ(column(table, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    table.headerClicked(4);
    EXPECT_EQ(column(table, 4), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(table.sortOrder(), Qt::AscendingOrder);
    // The previous sort was ascending, so this first click on column 6 sorts descending.
    table.headerClicked(6); // another column: the direction flips again
    EXPECT_EQ(column(table, 6), (QStringList{QStringLiteral("09:00:00"), QStringLiteral("08:00:00"),
                                             QStringLiteral("07:00:00")}));
    EXPECT_EQ(table.sortColumn(), 6);
}

// The focused row index is updated when sorting or deleting moves its row. It becomes -1 when its
// row is deleted or the table is cleared.
TEST(GridTable, FocusFollowsItsRowThroughSortAndDelete)
{
    auto owned = tableOf({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    GridTable& table = *owned;
    table.setFocusedRow(2); // "a"
    table.headerClicked(4); // c b a
    EXPECT_EQ(table.cell(4, table.focusedRow()), QStringLiteral("a"));
    table.deleteRow(0);
    EXPECT_EQ(table.cell(4, table.focusedRow()), QStringLiteral("a"));
    table.deleteRow(table.focusedRow());
    EXPECT_EQ(table.focusedRow(), -1);
    table.setFocusedRow(0);
    table.clear();
    EXPECT_EQ(table.focusedRow(), -1);
}

TEST(GridTable, StatusColoursAndHotRow)
{
    // Names go into column 3, so row 0 holds the disabled status text there and row 1 holds
    // ordinary text.
    auto ownedPlans = tableOf({QStringLiteral("已禁用"), QStringLiteral("x")}, 3);
    GridTable& plans = *ownedPlans;
    plans.setCell(4, 0, QStringLiteral("已禁用")); // the name is coloured too: the text decides
    // Six columns are added so that model indexes up to column 5 exist for data().
    plans.addColumn(QStringLiteral("a"), 10, true);
    for (int c = 0; c < 5; ++c)
        plans.addColumn(QStringLiteral("c"), 10, true);
    EXPECT_EQ(plans.data(plans.index(0, 3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(plans.data(plans.index(0, 4), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // A cell with other text gets no foreground colour at all.
    EXPECT_FALSE(plans.data(plans.index(1, 3), Qt::ForegroundRole).isValid());

    // The highlighted row gets a background colour on its cells, and other rows get none.
    plans.setHotRow(1);
    EXPECT_EQ(plans.data(plans.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(174, 211, 142));
    EXPECT_FALSE(plans.data(plans.index(0, 0), Qt::BackgroundRole).isValid());

    // The Playing palette colours each of its three state texts differently.
    GridTable playing(GridTable::Palette::Playing);
    playing.addColumn(QStringLiteral("s"), 10, true);
    playing.addRows(3);
    playing.setCell(0, 0, QStringLiteral("正在播放"));
    playing.setCell(0, 1, QStringLiteral("等待播放"));
    playing.setCell(0, 2, QStringLiteral("播放失败"));
    EXPECT_EQ(playing.data(playing.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_EQ(playing.data(playing.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(playing.data(playing.index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(GridTable, EveryCellOfARowIsAddressableWhereverItWasWritten)
{
    // Cells in the row itself, past it, and the last one; copies made by inserting rows and
    // rows handed over whole by a reload read the same.
    GridTable table(GridTable::Palette::Plans);
    table.addRows(2);
    // Written columns lie inside the first columns, beyond them, and on the last one, 50.
    const int written[] = {0, 11, 12, 30, 50};
    for (const int column : written)
        table.setCell(column, 1, QStringLiteral("c%1").arg(column));
    // Inserting a row at the top moves the written row from 1 to 2.
    table.insertRows(0, 1);
    // Rows built outside the table and handed over by setRows must read the same as rows written
    // in place.
    std::deque<GridTable::Row> reloaded(1);
    for (const int column : written)
        reloaded[0].set(static_cast<size_t>(column), QStringLiteral("c%1").arg(column));
    GridTable other(GridTable::Palette::Plans);
    other.setRows(std::move(reloaded));

    for (const auto& [list, row] : {std::pair<const GridTable*, int>{&table, 2}, {&other, 0}}) {
        for (int column = 0; column < GridTable::kCellCount; ++column) {
            const bool isWritten = std::find(std::begin(written), std::end(written), column) != std::end(written);
            EXPECT_EQ(list->cell(column, row), isWritten ? QStringLiteral("c%1").arg(column) : QString())
                << "column " << column;
        }
    }
    // Row 1 is now the original row 0, which was never written.
    EXPECT_EQ(table.cell(50, 1), QString());

    // Sorting by a cell far out moves whole rows.
    table.setCell(50, 0, QStringLiteral("c99"));
    table.setCell(4, 0, QStringLiteral("first"));
    table.headerClicked(50); // descending: c99, c50, empty
    EXPECT_EQ(column(table, 50), (QStringList{QStringLiteral("c99"), QStringLiteral("c50"), QString()}));
    // "first" was written to the row holding c99, and it is still at row 0 after the sort, so
    // whole rows moved.
    EXPECT_EQ(table.cell(4, 0), QStringLiteral("first"));
    // The written row, with c50, is now second, so its column 12 reads at row 1.
    EXPECT_EQ(table.cell(12, 1), QStringLiteral("c12"));
}

// Outside a bracket each real change to a shown cell is announced. Inside nested brackets the
// changes are announced once, at the outermost end, as one bounding rectangle.
TEST(GridTable, OnlyChangedShownCellsAreAnnounced)
{
    GridTable table(GridTable::Palette::Plans);
    for (int c = 0; c < 6; ++c)
        table.addColumn(QStringLiteral("c"), 10, true);
    table.addRows(10);
    QList<QRect> announced; // columns as x, rows as y
    QObject::connect(&table, &QAbstractItemModel::dataChanged, &table,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         announced << QRect(QPoint(from.column(), from.row()), QPoint(to.column(), to.row()));
                     });
    // The revision counts every real change, shown or not.
    const quint64 start = table.revision();

    table.setCell(2, 3, QStringLiteral("x"));
    table.setCell(2, 3, QStringLiteral("x")); // unchanged
    table.setCell(20, 3, QStringLiteral("x")); // held, but no column shows it
    EXPECT_EQ(announced, QList<QRect>{QRect(QPoint(2, 3), QPoint(2, 3))});
    // Two steps: the change at (2, 3) and the held change at column 20. The repeated write adds
    // nothing.
    EXPECT_EQ(table.revision(), start + 2);

    announced.clear();
    table.beginUpdate();
    table.setCell(1, 5, QStringLiteral("a"));
    table.beginUpdate();
    table.setCell(4, 2, QStringLiteral("b"));
    table.setCell(2, 3, QStringLiteral("x")); // unchanged
    // Closing the inner bracket announces nothing, because the outer one is still open.
    table.endUpdate();
    EXPECT_TRUE(announced.isEmpty());
    table.endUpdate();
    // Changes at (1, 5) and (4, 2) bound columns 1 to 4 and rows 2 to 5.
    EXPECT_EQ(announced, QList<QRect>{QRect(QPoint(1, 2), QPoint(4, 5))});

    // Rows inserted inside the bracket move what changed before them: the rest counts as changed.
    announced.clear();
    table.beginUpdate();
    table.setCell(0, 6, QStringLiteral("y"));
    table.insertRows(0, 1);
    table.setCell(3, 0, QStringLiteral("z"));
    table.endUpdate();
    // After the insert the table has 11 rows. The announcement covers every row from 0 to 10 and
    // the columns changed, 0 to 3.
    EXPECT_EQ(announced, QList<QRect>{QRect(QPoint(0, 0), QPoint(3, 10))});

    announced.clear();
    table.beginUpdate();
    table.setCell(2, 4, QStringLiteral("x")); // moved down a row, unchanged
    table.endUpdate();
    EXPECT_TRUE(announced.isEmpty());
}
