/*
 * Tests the list models and their sorted, chosen views without a database. Plans, holidays,
 * workdays and log records are built from stored-text fields. They are loaded into the plan,
 * holiday, playing and log list models, the playing model following a PlayQueue. Every cell is
 * read back through the display role. ShownList wraps a model in a ListSortModel and keeps one
 * chosen source row. The tests click headers, reload, prepend and take from the queue. They then
 * check the choice, serial numbers, colours and sort order, and ModelCheck gathers Qt's
 * model-tester warnings so a test can expect none.
 */
#include "domain/playqueue.h"
#include "lists/holidaylistmodel.h"
#include "lists/listlayouts.h"
#include "lists/loglistmodel.h"
#include "lists/planlistmodel.h"
#include "lists/playinglistmodel.h"
#include "lists/shownlist.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "support/printers.h"
#include "support/testtexts.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QLoggingCategory>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vocab;

namespace {


// The fields are in stored column order: id, type, status, name, play date, begin, end, music and
// the two limit dates, both unlimited. Every plan ends at 08:05:00.
Plan plan(qint64 id, const QString& name, const char* begin = "08:00:00",
          const QString& status = kStatusEnabled, const QString& type = kPlanTypeDaily)
{
    return storedtexts::planFrom({QString::number(id), type, status, name, kPlayDateDaily, t(begin),
                                  t("08:05:00"), t("/m/a.mp3"), kUnlimited, kUnlimited});
}

// A log record written `second` seconds after 08:00 on 2016-02-10.
LogRecord logged(qint64 id, int second, const Plan& plan)
{
    return {id, QDate(2016, 2, 10), QTime(8, 0).addSecs(second), plan};
}

// The texts of a column as a model shows them, in its order.
QStringList column(const QAbstractItemModel& model, int col)
{
    // The display role gives the text a view shows. Reading a sort model this way returns its
    // sorted order.
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, col).data().toString();
    return cells;
}

QColor colourAt(const QAbstractItemModel& model, int row, int col)
{
    // A cell with no foreground gives an invalid QColor, which never equals a set colour.
    return model.index(row, col).data(Qt::ForegroundRole).value<QColor>();
}

// Collects what QAbstractItemModelTester finds wrong with a model while it lives.
class ModelCheck {
public:
    // In Warning mode the tester reports through the message handler instead of aborting, so its
    // complaints can be collected. The shared list is cleared on each construction.
    explicit ModelCheck(QAbstractItemModel& model)
        : m_tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        s_failures.clear();
        // The previous handler is restored on destruction. Two checks nested in one scope
        // therefore unwind in reverse order, and both feed the same static list, so either one's
        // `failures` includes the other's.
        m_previous = qInstallMessageHandler(&ModelCheck::collect);
    }
    ~ModelCheck() { qInstallMessageHandler(m_previous); }
    QStringList failures() const { return s_failures; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only non-debug messages from categories beginning with "qt.modeltest" count as failures.
        if (type != QtDebugMsg && QLatin1String(context.category).startsWith(QLatin1String("qt.modeltest")))
            s_failures << text;
    }
    // Static because a Qt message handler is a plain function with no object to write into.
    static inline QStringList s_failures;
    QAbstractItemModelTester m_tester;
    QtMessageHandler m_previous = nullptr;
};

struct CompareCase {
    const char* a;
    const char* b;
    // The sign that compareTexts should return: -1, 0 or 1.
    int expected;
};

} // namespace

TEST(ListSortModel, CompareNumbersByValueAndTextWithoutAsciiCase)
{
    // The expectations: 9 is below 10, 1.2 equals 1.4 and 2.5 equals 2, but 2.5 is above 1.
    // "12:00:00" is below "9". ASCII letters match without case, while "Ä" is below "ä". The empty
    // text is below any other.
    const CompareCase cases[] = {
        {"9", "10", -1},      {"1.2", "1.4", 0},         {"1.5", "1", 0},   {"2.5", "1", 1},
        {"2.5", "2", 0},      {"3.5", "3", 0},           {"abc", "ABC", 0}, {"abd", "ABC", 1},
        {"12:00:00", "9", -1}, {"-1", "2", -1},          {".5", "1", -1},    {"1.", "2", -1},
        {"1.2.3", "2", -1},   {"2016-02-10", "2016-02-09", 1},
        {"早操", "早操", 0},   {"Ä", "ä", -1},            {"", "a", -1},     {"", "", 0},
    };
    for (const CompareCase& c : cases) {
        const int result = ListSortModel::compareTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is compared, so any magnitude passes.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(ListSortModel, HeaderClicksFlipDirectionOnEveryClickAndAReloadStaysSorted)
{
    PlanListModel plans;
    // A ShownList built with true follows header clicks. The playing list below is built with
    // false and keeps queue order after a click.
    ShownList shown(plans, true);
    const ListSortModel& sorted = shown.sorted();
    plans.setPlans({plan(1, t("b"), "08:00:00"), plan(2, t("c"), "07:00:00"), plan(3, t("a"), "09:00:00")});
    EXPECT_EQ(column(sorted, plancol::kPlanName), (QStringList{t("b"), t("c"), t("a")})); // as loaded

    // The first click on a column sorts it descending, and each later click flips the direction,
    // even when it lands on another column: the begin-time click after ascending names gives
    // descending times.
    shown.sorted().headerClicked(plancol::kPlanName); // first click: descending
    EXPECT_EQ(column(sorted, plancol::kPlanName), (QStringList{t("c"), t("b"), t("a")}));
    // Serial numbers come from load order, so they move with their rows: b is 1, c is 2, a is 3.
    EXPECT_EQ(column(sorted, plancol::kSerial), (QStringList{t("2"), t("1"), t("3")}));
    shown.sorted().headerClicked(plancol::kPlanName);
    EXPECT_EQ(column(sorted, plancol::kPlanName), (QStringList{t("a"), t("b"), t("c")}));
    EXPECT_EQ(sorted.sortOrder(), Qt::AscendingOrder);
    shown.sorted().headerClicked(plancol::kBeginTime); // another column: the direction flips again
    EXPECT_EQ(column(sorted, plancol::kBeginTime), (QStringList{t("09:00:00"), t("08:00:00"), t("07:00:00")}));
    EXPECT_EQ(sorted.sortColumn(), plancol::kBeginTime);
    // The list's own rows keep their order.
    EXPECT_EQ(column(plans, plancol::kPlanName), (QStringList{t("b"), t("c"), t("a")}));

    // A reload is sorted at once by the current column and direction, descending begin time: d at
    // 10:00 before b at 08:00.
    plans.setPlans({plan(4, t("d"), "10:00:00"), plan(1, t("b"), "08:00:00")});
    EXPECT_EQ(column(sorted, plancol::kPlanName), (QStringList{t("d"), t("b")}));

    // Serial numbers are numbers: 10 comes after 9.
    QList<Plan> many;
    for (int i = 1; i <= 11; ++i)
        many << plan(i, QStringLiteral("p%1").arg(i));
    plans.setPlans(many);
    shown.sorted().headerClicked(plancol::kSerial); // ascending
    // Names p1 to p11 sorted ascending by serial end in 9, 10, 11. A text sort would have put 10
    // and 11 right after 1.
    EXPECT_EQ(column(sorted, plancol::kSerial).mid(8),
              (QStringList{t("9"), t("10"), t("11")}));
}

TEST(ListSortModel, APlayingListKeepsQueueOrder)
{
    PlayQueue queue;
    PlayingListModel playing(queue);
    ShownList shown(playing, false);
    queue.append(plan(1, t("b")), QDate(2016, 2, 10));
    queue.append(plan(2, t("a")), QDate(2016, 2, 10));
    shown.sorted().headerClicked(plancol::kPlanName);
    EXPECT_EQ(column(shown.sorted(), plancol::kPlanName), (QStringList{t("b"), t("a")}));
}

TEST(ShownList, TheChoiceFollowsItsRowThroughSortAndRemoval)
{
    PlanListModel plans;
    ShownList shownPlans(plans, true);
    plans.setPlans({plan(1, t("b")), plan(2, t("c")), plan(3, t("a"))});
    // choose takes a source row: row 2 is "a". chosenRow stays 2 while the selection follows the
    // row's sorted place.
    shownPlans.choose(2); // "a"
    shownPlans.sorted().headerClicked(plancol::kPlanName); // c b a
    EXPECT_EQ(shownPlans.chosenRow(), 2);
    EXPECT_EQ(shownPlans.selection().selectedRows().value(0).row(), 2); // shown last
    shownPlans.choose(0); // "b", shown in the middle
    EXPECT_EQ(shownPlans.selection().selectedRows().value(0).row(), 1);
    // Any reload clears the choice.
    plans.setPlans({plan(1, t("b"))}); // a reload chooses nothing
    EXPECT_EQ(shownPlans.chosenRow(), -1);
    // A row past the end is not chosen.
    shownPlans.choose(5);
    EXPECT_EQ(shownPlans.chosenRow(), -1);

    PlayQueue queue;
    PlayingListModel playing(queue);
    ShownList shown(playing, false);
    for (int i = 1; i <= 3; ++i)
        queue.append(plan(i, QStringLiteral("p%1").arg(i)), QDate(2016, 2, 10));
    shown.choose(2);
    // Taking row 0 moves the chosen p3 from row 2 to row 1. Taking row 1 then removes it, which
    // clears the choice.
    queue.take(0);
    EXPECT_EQ(shown.chosenRow(), 1);
    EXPECT_EQ(playing.rowAt(shown.chosenRow())->plan.name, t("p3"));
    queue.take(1);
    EXPECT_EQ(shown.chosenRow(), -1);
}

TEST(ListModel, StatusColoursComeFromTheStatusAndTheHotRowIsHighlighted)
{
    PlanListModel plans;
    // A name that reads like a status is not coloured: the typed status decides.
    plans.setPlans({plan(1, kStatusDisabled, "08:00:00", kStatusDisabled), plan(2, t("x"))});
    EXPECT_EQ(colourAt(plans, 0, plancol::kStatus), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(plans, 1, plancol::kStatus), QColor(0, 128, 0));
    EXPECT_FALSE(plans.index(0, plancol::kPlanName).data(Qt::ForegroundRole).isValid());

    ShownList shown(plans, true);
    // The hot row is given in sorted rows. Row 1 shows plan 2; after a descending serial sort plan
    // 2 is shown first, so the highlight moves to row 0.
    shown.sorted().setHotRow(1);
    EXPECT_EQ(shown.sorted().index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(174, 211, 142));
    EXPECT_FALSE(shown.sorted().index(0, 0).data(Qt::BackgroundRole).isValid());
    shown.sorted().headerClicked(plancol::kSerial); // the highlight moves with its row
    EXPECT_EQ(shown.sorted().index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(174, 211, 142));

    PlayQueue queue;
    PlayingListModel playing(queue);
    queue.append(plan(1, t("a")), QDate(2016, 2, 10));
    queue.append(plan(2, t("b")), QDate(2016, 2, 10));
    // In the playing list the playing row is green and a waiting row blue.
    queue.setState(0, PlanStatus::Playing);
    EXPECT_EQ(colourAt(playing, 0, plancol::kStatus), QColor(0, 128, 0));
    EXPECT_EQ(colourAt(playing, 1, plancol::kStatus), QColor(0, 0, 255));

    LogListModel log;
    Plan failed = plan(0, t("f"), "08:00:00", kStatusPlayFailed);
    Plan missed = plan(0, t("m"), "08:00:00", kStatusMissed);
    Plan done = plan(0, t("d"), "08:00:00", kStatusCompleted);
    // Failed and missed log records are red, while a completed record has no foreground.
    log.setRecords({logged(1, 0, failed), logged(2, 0, missed), logged(3, 0, done)});
    EXPECT_EQ(colourAt(log, 0, logcol::kStatus), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(log, 1, logcol::kStatus), QColor(255, 0, 0));
    EXPECT_FALSE(log.index(2, logcol::kStatus).data(Qt::ForegroundRole).isValid());
}

TEST(ListModel, RowsShowTheStoredTextsAndHoldTheirTypedValues)
{
    PlanListModel plans;
    const Plan weekly = storedtexts::planFrom({t("7"), kPlanTypeWeekly, kStatusDisabled, t("周一课"), t("周一、三"),
                                               t("08:00:00"), t("08:10:00"), t("/m/a.mp3"), t("2016-02-01"),
                                               t("2016-02-29")});
    plans.setPlans({weekly});
    // The serial column shows the row's place, 1, not its id 7.
    EXPECT_EQ(column(plans, plancol::kSerial), QStringList{t("1")});
    QStringList texts;
    // The texts from kId to kLimitEndDate equal the stored record's fields in order, so the
    // columns follow the stored field order.
    for (int c = plancol::kId; c <= plancol::kLimitEndDate; ++c)
        texts << plans.index(0, c).data().toString();
    EXPECT_EQ(texts, storedtexts::recordOf(weekly).fields());
    EXPECT_EQ(plans.index(0, plancol::kPlanName).data(Qt::ToolTipRole).toString(), t("周一课"));
    const QModelIndex any = plans.index(0, plancol::kMusicUrl);
    // The custom roles give the row's typed values from any of its columns.
    EXPECT_EQ(any.data(ListModel::IdRole).toLongLong(), 7);
    EXPECT_EQ(any.data(ListModel::PlanTypeRole).value<PlanType>(), PlanType::Weekly);
    EXPECT_EQ(any.data(ListModel::StatusRole).value<PlanStatus>(), PlanStatus::Disabled);
    EXPECT_EQ(any.data(ListModel::PlanRole).value<Plan>(), weekly);
    // rowOf looks a row up by id and gives -1 for an id that is not loaded.
    EXPECT_EQ(plans.rowOf(7), 0);
    EXPECT_EQ(plans.rowOf(8), -1);
    EXPECT_EQ(plans.headerData(plancol::kPlanName, Qt::Horizontal, Qt::DisplayRole).toString(), t("计划名称"));

    // The holiday list: both kinds merged by their first date, a day off first on a shared date.
    HolidayListModel holidays;
    const Holiday spring = storedtexts::holidayFrom({t("3"), kStatusEnabled, t("春节"), t("2016-02-07"), t("2016-02-13")});
    const Holiday may = storedtexts::holidayFrom({t("4"), kStatusDisabled, t("劳动节"), t("2016-05-01"), t("2016-05-03")});
    const Workday makeUp = storedtexts::workdayFrom({t("3"), kStatusEnabled, t("补班"), t("2016-02-06"), t("周五")});
    const Workday sameDay = storedtexts::workdayFrom({t("5"), kStatusEnabled, t("同日"), t("2016-05-01"), t("周一")});
    // Sorted by first date: the make-up workday of 02-06, then 02-07, then the two rows of 05-01
    // with the day off first. A workday's end date is its own date, and a holiday and a workday
    // may share id 3.
    holidays.setEntries({spring, may}, {makeUp, sameDay});
    EXPECT_EQ(column(holidays, holidaycol::kHolidayName), (QStringList{t("补班"), t("春节"), t("劳动节"), t("同日")}));
    EXPECT_EQ(column(holidays, holidaycol::kSerial), (QStringList{t("1"), t("2"), t("3"), t("4")}));
    EXPECT_EQ(column(holidays, holidaycol::kKind), (QStringList{t("调休上班 按周五"), t("放假"), t("放假"), t("调休上班 按周一")}));
    EXPECT_EQ(column(holidays, holidaycol::kEndDate),
              (QStringList{t("2016-02-06"), t("2016-02-13"), t("2016-05-03"), t("2016-05-01")}));
    EXPECT_EQ(column(holidays, holidaycol::kId), (QStringList{t("3"), t("3"), t("4"), t("5")}));
    // Row 2 is the disabled holiday, so its status is red.
    EXPECT_EQ(colourAt(holidays, 2, holidaycol::kStatus), QColor(255, 0, 0));
    EXPECT_EQ(holidays.index(0, 0).data(ListModel::HolidayKindRole).value<HolidayKind>(), HolidayKind::Workday);
    EXPECT_EQ(holidays.index(1, 0).data(ListModel::HolidayKindRole).value<HolidayKind>(), HolidayKind::DayOff);
    EXPECT_EQ(holidays.entryAt(0)->id(), 3);
    // One past the last row gives nullptr.
    EXPECT_EQ(holidays.entryAt(4), nullptr);

    // A queued plan shows its place in the queue and the number it came with.
    PlayQueue queue;
    PlayingListModel playing(queue);
    queue.append(plan(1, t("a")), QDate(2016, 2, 10));
    queue.append(plan(2, t("b")), QDate(2016, 2, 10));
    queue.take(0);
    queue.append(plan(3, t("c")), QDate(2016, 2, 10));
    // A queued row keeps the number it got when appended: a was 1 and b 2. After a is taken, c is
    // appended as 2, so both show 2. A reset numbers the rows afresh, and c shows 1.
    EXPECT_EQ(column(playing, plancol::kSerial), (QStringList{t("2"), t("2")}));
    EXPECT_EQ(column(playing, plancol::kStatus), QStringList(2, kStatusWaiting));
    queue.reset({*queue.at(1)});
    EXPECT_EQ(column(playing, plancol::kSerial), QStringList{t("1")});
    EXPECT_EQ(column(playing, plancol::kPlanName), QStringList{t("c")});
}

TEST(ListModel, AQueueStateChangeAnnouncesOnlyItsStatusCell)
{
    PlayQueue queue;
    PlayingListModel playing(queue);
    queue.append(plan(1, t("a")), QDate(2016, 2, 10));
    queue.append(plan(2, t("b")), QDate(2016, 2, 10));
    QSignalSpy changed(&playing, &QAbstractItemModel::dataChanged);
    // A state change announces one dataChanged whose top-left and bottom-right are both row 1's
    // status cell.
    queue.setState(1, PlanStatus::Playing);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), playing.index(1, plancol::kStatus));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), playing.index(1, plancol::kStatus));
    EXPECT_EQ(playing.index(1, plancol::kStatus).data().toString(), kStatusPlaying);
}

TEST(LogListModel, ARecordPutOnTopMovesTheRowsBelowWithTheirChoiceAndNumbers)
{
    LogListModel log;
    ShownList shown(log, true);
    log.setRecords({logged(2, 1, plan(0, t("b"), "08:00:00", kStatusCompleted)),
                    logged(1, 0, plan(0, t("a"), "08:00:00", kStatusCompleted))});
    shown.choose(1); // "a"
    // Loaded b then a, so a has serial 2 and a descending serial sort shows a, b.
    shown.sorted().headerClicked(logcol::kSerial); // descending: 2 1
    // Prepending c renumbers every row from 1, and the chosen "a" moves from row 1 to row 2. The
    // sort, descending by serial, now shows a, b, c.
    log.prepend(logged(3, 2, plan(0, t("c"), "08:00:00", kStatusMissed)));
    EXPECT_EQ(column(log, logcol::kPlanName), (QStringList{t("c"), t("b"), t("a")}));
    EXPECT_EQ(column(log, logcol::kSerial), (QStringList{t("1"), t("2"), t("3")}));
    EXPECT_EQ(column(log, logcol::kCreateTime),
              (QStringList{t("2016-02-10 08:00:02"), t("2016-02-10 08:00:01"), t("2016-02-10 08:00:00")}));
    EXPECT_EQ(column(log, logcol::kId), (QStringList{t("3"), t("2"), t("1")}));
    EXPECT_EQ(shown.chosenRow(), 2);
    EXPECT_EQ(column(shown.sorted(), logcol::kPlanName), (QStringList{t("a"), t("b"), t("c")}));
    EXPECT_EQ(log.recordAt(0)->id, 3);
    // Clearing the log clears the choice.
    log.clear();
    EXPECT_EQ(shown.chosenRow(), -1);
}

// Every list model, through its sort, as a view sees it: loaded, added to, taken from, reloaded.
TEST(ListModel, EveryListKeepsTheModelRulesThroughLoadsAndChanges)
{
    {
        PlanListModel plans;
        ShownList shown(plans, true);
        // Each block checks the source model and its sort together while they are loaded, sorted,
        // changed, reloaded and emptied.
        ModelCheck check(plans);
        ModelCheck sortCheck(shown.sorted());
        plans.setPlans({plan(1, t("b")), plan(2, t("a"))});
        shown.sorted().headerClicked(plancol::kPlanName);
        plans.setPlans({plan(3, t("c"))});
        plans.setPlans({});
        EXPECT_EQ(check.failures(), QStringList());
    }
    {
        HolidayListModel holidays;
        ModelCheck check(holidays);
        holidays.setEntries({storedtexts::holidayFrom({t("1"), kStatusEnabled, t("h"), t("2016-02-07"), t("2016-02-08")})},
                            {storedtexts::workdayFrom({t("1"), kStatusEnabled, t("w"), t("2016-02-06"), t("周五")})});
        holidays.setEntries({});
        EXPECT_EQ(check.failures(), QStringList());
    }
    {
        PlayQueue queue;
        PlayingListModel playing(queue);
        ShownList shown(playing, false);
        ModelCheck check(playing);
        ModelCheck sortCheck(shown.sorted());
        queue.append(plan(1, t("a")), QDate(2016, 2, 10));
        queue.append(plan(2, t("b")), QDate(2016, 2, 10));
        queue.append(plan(3, t("c")), QDate(2016, 2, 10));
        queue.setState(0, PlanStatus::Playing);
        queue.take(1);
        queue.take(0);
        // A reset with one new row replaces everything left after the takes.
        queue.reset({PlayQueue::Row{plan(4, t("d")), PlanStatus::Waiting, QDate(2016, 2, 10)}});
        queue.clear();
        EXPECT_EQ(check.failures(), QStringList());
    }
    {
        LogListModel log;
        ShownList shown(log, true);
        ModelCheck check(log);
        ModelCheck sortCheck(shown.sorted());
        log.setRecords({logged(1, 0, plan(0, t("a")))});
        shown.sorted().headerClicked(logcol::kPlanName);
        log.prepend(logged(2, 1, plan(0, t("b"))));
        log.prepend(logged(3, 2, plan(0, t("c"))));
        log.clear();
        log.setRecords({logged(4, 0, plan(0, t("d")))});
        EXPECT_EQ(check.failures(), QStringList());
    }
}
