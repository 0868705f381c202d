// The application's error reports, through the real report window.
#include "app/messageboxprompter.h"
#include "core/clock.h"
#include "support/printers.h"
#include "support/testtexts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {



// Every window on screen apart from the owner: what the operator would have to close.
QList<QWidget*> openWindows(const QWidget& owner)
{
    QList<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget != &owner)
            open << widget;
    }
    return open;
}

// What the report window shows.
QString shown(const QWidget* window)
{
    const auto* view = window->findChild<QPlainTextEdit*>();
    return view ? view->toPlainText() : QString();
}

struct ReportsTest : ::testing::Test {
    ManualClock clock{at("2016-02-10 08:00:00")};
    QWidget owner;
    MessageBoxPrompter prompter{clock, &owner};

    void SetUp() override { owner.show(); }
    // The one window the reports are in; fails the test when there are more or none.
    QWidget* reportWindow()
    {
        const QList<QWidget*> open = openWindows(owner);
        EXPECT_EQ(open.size(), 1);
        return open.size() == 1 ? open.front() : nullptr;
    }
};

TEST_F(ReportsTest, AHundredAndTwentyEqualReportsAreOneLineInOneWindow)
{
    const QString text = t("音乐文件不存在: /m/gone.mp3 (File access error.)");
    for (int plan = 0; plan < 120; ++plan) {
        prompter.report(text);
        clock.advanceMs(60 * 1000);
    }
    QWidget* window = reportWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(shown(window), t("2016-02-10 09:59:00  ") + text + t("  （共 120 次）"));
}

TEST_F(ReportsTest, ReportsAreListedWithTheirTimesUntilTheOperatorClosesTheWindow)
{
    prompter.report(t("a"));
    clock.set(at("2016-02-10 08:00:05"));
    prompter.report(t("b\rsecond line"));
    clock.set(at("2016-02-10 08:01:00"));
    prompter.report(t("a"));
    QWidget* window = reportWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(shown(window), t("2016-02-10 08:01:00  a  （共 2 次）\n\n"
                               "2016-02-10 08:00:05  b\nsecond line"));

    auto* close = window->findChild<QPushButton*>();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), t("关闭"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(openWindows(owner).isEmpty());

    // What the operator closed is gone; a new report starts a new list, Escape closes it too.
    clock.set(at("2016-02-10 08:02:00"));
    prompter.report(t("a"));
    window = reportWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(shown(window), t("2016-02-10 08:02:00  a"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(openWindows(owner).isEmpty());
}

} // namespace
