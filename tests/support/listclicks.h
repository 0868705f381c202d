#pragma once

#include "lists/gridview.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// The operator's way to a list command: a right-click on the list at `pos` (the press, then the
// context-menu event the window system sends after it), then a left click on the menu item.
inline void rightClickAndChoose(GridView* view, const QPoint& pos, QMenu* menu, const char* item)
{
    QWidget* area = view->viewport();
    QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent context(QContextMenuEvent::Mouse, pos, area->mapToGlobal(pos));
    QApplication::sendEvent(area, &context);
    ASSERT_TRUE(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible());
}

// The middle of a row's name cell, and a point in the empty area below the rows.
inline QPoint rowPoint(GridView* view, int row)
{
    return view->visualRect(view->model()->index(row, 4)).center();
}
inline QPoint belowRows(GridView* view)
{
    const int rows = view->model()->rowCount();
    const int bottom = rows > 0 ? view->visualRect(view->model()->index(rows - 1, 0)).bottom() : 0;
    const QPoint below(40, bottom + 5);
    EXPECT_TRUE(view->viewport()->rect().contains(below)) << "the list shows no empty area";
    return below;
}
