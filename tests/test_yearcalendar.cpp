#include "app/editorhub.h"
#include "app/mainwindow.h"
#include "app/yearcalendardialog.h"
#include "store/statements.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/simulation.h"
#include "widgets/yearcalendar.h"
#include "support/testtexts.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <vector>

using namespace vocab;
using Kind = YearCalendar::DayKind;

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// 2016-02-10 is a Wednesday, in the middle of a week off from Sunday 7th to Saturday 13th. The
// Saturday before it is worked as a Friday, and so is the holiday's last day: a make-up day
// outranks the holiday on its date.
struct YearCalendarTest : ::testing::Test {
    Simulation sim{QDateTime(QDate(2016, 2, 10), QTime(7, 0))};
    std::unique_ptr<MainWindow> window;
    FakeFileChooser files;
    std::unique_ptr<EditorHub> hub;

    void SetUp() override
    {
        sim.data.exec(statements::insertHoliday(t("春节"), t("2016-02-07"), t("2016-02-13")));
        addWorkday("春节调休", "2016-02-06", "周五");
        addWorkday("节后补班", "2016-02-13", "周五");
        addWorkday("停用的补班", "2016-02-20", "周五", kStatusDisabled);
        sim.addPlan(kPlanTypeDaily, t("早读"), kPlayDateDaily, t("07:30:00"), t("07:40:00"),
                    t("/m/a.mp3"));
        sim.addPlan(kPlanTypeWeekly, t("周五放学"), t("周五"), t("16:00:00"), t("16:05:00"),
                    t("/m/b.mp3"));
        sim.addPlan(kPlanTypeWeekly, t("周六兴趣班"), t("周六"), t("09:00:00"), t("09:05:00"),
                    t("/m/c.mp3"));
        sim.addPlan(kPlanTypeWeekly, t("停用的周五铃"), t("周五"), t("08:00:00"), t("08:05:00"),
                    t("/m/d.mp3"), kStatusDisabled);
        sim.addPlan(kPlanTypeOnce, t("讲座"), t("2016-02-09"), t("10:00:00"), t("11:00:00"),
                    t("/m/e.mp3"));
        sim.addPlan(kPlanTypeOnce, t("家长会"), t("2016-02-06"), t("07:30:00"), t("08:30:00"),
                    t("/m/f.mp3"));
        sim.model->loadAll();
        window = std::make_unique<MainWindow>(*sim.model);
        hub = std::make_unique<EditorHub>(*window, *sim.model, files);
        window->show();
        QCoreApplication::processEvents(); // the forecast's search after the lists loaded
    }
    void addWorkday(const char* name, const char* date, const char* follows,
                    const QString& status = kStatusEnabled)
    {
        sim.data.exec(statements::insertWorkday({QString(), status, t(name), t(date), t(follows)}));
    }
    YearCalendarDialog& dialog() { return hub->yearCalendar(); }
    YearCalendar& calendar() { return *dialog().calendar(); }
    void openFromMenu()
    {
        QAction* action = window->holidayMenu().menu->findChild<QAction*>(
            QStringLiteral("mniYearCalendarHoliday"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), t("年历"));
        action->trigger();
    }
    QPushButton* button(const char* name)
    {
        return dialog().findChild<QPushButton*>(QLatin1String(name));
    }
    QString yearLabel() { return dialog().findChild<QLabel*>(QStringLiteral("lblYear"))->text(); }
    // The tooltip shown when the pointer rests on the day's cell.
    QString toolTipOf(const QDate& date)
    {
        const QPoint pos = calendar().dayRect(date).center();
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, calendar().mapToGlobal(pos));
        QApplication::sendEvent(&calendar(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

} // namespace

TEST_F(YearCalendarTest, OpensFromTheHolidayMenuAtThisYear)
{
    EXPECT_FALSE(dialog().isVisible());
    openFromMenu();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_FALSE(dialog().isModal());
    EXPECT_EQ(dialog().parentWidget(), window.get());
    EXPECT_EQ(dialog().windowTitle(), t("年历"));
    EXPECT_EQ(calendar().year(), 2016);
    EXPECT_EQ(yearLabel(), t("2016年"));
    EXPECT_EQ(calendar().today(), QDate(2016, 2, 10));

    // Opened again after paging away, it shows this year again.
    button("btnNextYear")->click();
    openFromMenu();
    EXPECT_EQ(calendar().year(), 2016);
}

TEST_F(YearCalendarTest, DaysOffAndMakeUpDaysAreColouredAndTodayFramed)
{
    openFromMenu();
    dialog().resize(1100, 650);
    const QImage page = calendar().grab().toImage();
    // A point of the cell's fill clear of its number, and one on the left edge where today's
    // frame runs.
    const auto fillOf = [&](const QDate& date) {
        const QRect cell = calendar().dayRect(date);
        return page.pixelColor(cell.left() + 3, cell.top() + 3);
    };
    const auto edgeOf = [&](const QDate& date) {
        const QRect cell = calendar().dayRect(date);
        return page.pixelColor(cell.left() + 1, cell.center().y());
    };
    const QColor background = fillOf(day("2016-03-16"));

    const struct {
        const char* date;
        Kind kind;
    } cases[] = {
        {"2016-02-06", Kind::MakeUpDay}, // a Saturday worked
        {"2016-02-07", Kind::DayOff},
        {"2016-02-12", Kind::DayOff},
        {"2016-02-13", Kind::MakeUpDay}, // outranks the holiday
        {"2016-02-14", Kind::Ordinary},
        {"2016-02-20", Kind::Ordinary}, // its make-up day is disabled
        {"2016-02-05", Kind::Ordinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const QDate date = day(c.date);
        EXPECT_EQ(calendar().kindOf(date), c.kind);
        const QRect cell = calendar().dayRect(date);
        ASSERT_FALSE(cell.isEmpty());
        EXPECT_EQ(calendar().dayAt(cell.center()), date);
        EXPECT_EQ(fillOf(date),
                  c.kind == Kind::Ordinary ? background : YearCalendar::kindColour(c.kind));
    }
    EXPECT_NE(YearCalendar::kindColour(Kind::DayOff), YearCalendar::kindColour(Kind::MakeUpDay));

    // Today (a day off) is framed; the day off beside it is not.
    EXPECT_EQ(fillOf(day("2016-02-10")), YearCalendar::kindColour(Kind::DayOff));
    EXPECT_NE(edgeOf(day("2016-02-10")), YearCalendar::kindColour(Kind::DayOff));
    EXPECT_EQ(edgeOf(day("2016-02-11")), YearCalendar::kindColour(Kind::DayOff));
    EXPECT_LT(edgeOf(day("2016-02-10")).lightness(), 80);

    // A holiday stored later is on the page at once.
    sim.data.exec(statements::insertHoliday(t("清明"), t("2016-04-04"), t("2016-04-04")));
    sim.model->loadHolidayList();
    EXPECT_EQ(calendar().kindOf(day("2016-04-04")), Kind::DayOff);
    EXPECT_EQ(calendar().grab().toImage().pixelColor(
                  calendar().dayRect(day("2016-04-04")).topLeft() + QPoint(3, 3)),
              YearCalendar::kindColour(Kind::DayOff));
}

TEST_F(YearCalendarTest, ADaysTooltipListsTheBellsTheSchedulerRings)
{
    openFromMenu();
    const struct {
        const char* date;
        std::vector<const char*> lines;
    } cases[] = {
        // Worked as a Friday: the Friday bells ring, the Saturday ones do not.
        {"2016-02-06",
         {"2016-02-06 周六", "调休上班 按周五: 春节调休", "07:30:00 家长会", "07:30:00 早读",
          "16:00:00 周五放学"}},
        // A day off silences the repeating plans; a one-time plan rings all the same.
        {"2016-02-09", {"2016-02-09 周二", "放假: 春节", "10:00:00 讲座"}},
        {"2016-02-08", {"2016-02-08 周一", "放假: 春节", "无"}},
        {"2016-02-13",
         {"2016-02-13 周六", "调休上班 按周五: 节后补班", "07:30:00 早读", "16:00:00 周五放学"}},
        {"2016-02-20", {"2016-02-20 周六", "07:30:00 早读", "09:00:00 周六兴趣班"}},
        {"2016-02-19", {"2016-02-19 周五", "07:30:00 早读", "16:00:00 周五放学"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        QStringList lines;
        for (const char* line : c.lines)
            lines << t(line);
        const QString tip = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(calendar().toolTipOf(day(c.date)), tip);
        EXPECT_EQ(toolTipOf(day(c.date)), tip);
    }
    // Between the months there is no day, nor before a month's first.
    const QRect sunday = calendar().dayRect(day("2016-01-03"));
    EXPECT_FALSE(calendar().dayAt(sunday.center() + QPoint(sunday.width() / 2 + 8, 0)).isValid());
    const QRect firstOfYear = calendar().dayRect(day("2016-01-01"));
    EXPECT_FALSE(calendar().dayAt(firstOfYear.center() - QPoint(firstOfYear.width(), 0)).isValid());
}

TEST_F(YearCalendarTest, YearButtonsTurnThePage)
{
    openFromMenu();
    const QRect july = calendar().dayRect(day("2016-07-13"));
    const struct {
        const char* button;
        int year;
    } steps[] = {{"btnPreviousYear", 2015}, {"btnPreviousYear", 2014}, {"btnThisYear", 2016},
                 {"btnNextYear", 2017},     {"btnNextYear", 2018},     {"btnThisYear", 2016}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        QTest::mouseClick(button(step.button), Qt::LeftButton);
        EXPECT_EQ(calendar().year(), step.year);
        EXPECT_EQ(yearLabel(), QStringLiteral("%1年").arg(step.year));
        EXPECT_EQ(calendar().dayAt(calendar().dayRect(QDate(step.year, 7, 1)).center()),
                  QDate(step.year, 7, 1));
    }
    EXPECT_TRUE(calendar().dayRect(day("2017-01-01")).isEmpty()); // not on the 2016 page

    // The page of another year asks the rules for that year's days.
    QTest::mouseClick(button("btnNextYear"), Qt::LeftButton);
    EXPECT_EQ(calendar().dayAt(july.center()), day("2017-07-12"));
    EXPECT_TRUE(toolTipOf(day("2017-02-10")).startsWith(t("2017-02-10 周五\n07:30:00 早读")));

    // The years run out at both ends: the button that leads nowhere is disabled.
    calendar().setYear(YearCalendar::kLastYear + 5);
    EXPECT_EQ(calendar().year(), YearCalendar::kLastYear);
    EXPECT_FALSE(button("btnNextYear")->isEnabled());
    EXPECT_TRUE(button("btnPreviousYear")->isEnabled());
    calendar().setYear(YearCalendar::kFirstYear - 5);
    EXPECT_EQ(calendar().year(), YearCalendar::kFirstYear);
    EXPECT_FALSE(button("btnPreviousYear")->isEnabled());
    EXPECT_EQ(yearLabel(), t("1年"));
}
