/*
 * Connects the main window's list menus, list double-clicks and timeline activations to the
 * editors and list commands, so that no window code calls the model directly. Plan commands are
 * bound once per plan type with the type captured by value; the holiday list has a single menu of
 * its own. An edit first looks up the chosen row's record in the book, and an editor is shown only
 * when it accepts that record. The calendar import goes from the file choice through a file check,
 * a read and the import, and ends in one message that gives either the problems or the counts.
 */
#include "app/editorhub.h"

#include "app/mainwindow.h"
#include "app/yearcalendardialog.h"
#include "console/calendarimport.h"
#include "console/planexchange.h"
#include "core/filechooser.h"
#include "core/prompter.h"
#include "editors/dayeditor.h"
#include "editors/editortexts.h"
#include "editors/holidayeditor.h"
#include "editors/montheditor.h"
#include "editors/onceeditor.h"
#include "editors/weekeditor.h"
#include "lists/gridview.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"
#include "widgets/daytimeline.h"

#include <QCoreApplication>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace editortexts;

namespace {

// What the calendar import tells the operator.
QString importCalendarTitle()
{
    return QCoreApplication::translate("EditorHub", "Import calendar");
}
QString calendarFilter()
{
    return QCoreApplication::translate("EditorHub", "Calendar files (*.ics *.ICS)");
}
QString calendarUnreadable()
{
    return QCoreApplication::translate("EditorHub", "Cannot read the calendar file %1: %2");
}
QString calendarNoFile()
{
    return QCoreApplication::translate("EditorHub", "%1 is not a file that can be read.");
}
QString calendarRefused()
{
    // The trailing \r ends the heading, so the problems appended after it start on their own
    // lines.
    return QCoreApplication::translate("EditorHub", "The calendar was not imported; no holiday was added:\r");
}
QString calendarImported()
{
    return QCoreApplication::translate("EditorHub", "%1 holidays imported from the calendar.");
}
QString calendarSkipped()
{
    // The leading \r puts this note on a new line after the count of imported holidays.
    return QCoreApplication::translate("EditorHub", "\r%1 more events are the same as holidays already stored and were skipped:\r");
}
QString moreLines()
{
    return QCoreApplication::translate("EditorHub", "… %1 more");
}
// A box shows at most this many lines of a list; the rest are counted.
constexpr qsizetype kMostLinesShown = 20;

// Joins at most kMostLinesShown lines with '\r' and counts the rest: 25 lines give the first 20
// and a closing "… 5 more" line, 21 lines in all; exactly 20 lines add no count, and an empty list
// gives an empty text.
QString listed(const QStringList& lines)
{
    QStringList shown = lines.mid(0, kMostLinesShown);
    if (lines.size() > kMostLinesShown)
        shown << moreLines().arg(lines.size() - kMostLinesShown);
    return shown.join(QLatin1Char('\r'));
}

} // namespace

EditorHub::EditorHub(MainWindow& window, MainModel& model, FileChooser& files, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_model(model),
      m_files(files),
      m_commands(model),
      m_planEditors{new OnceEditor(model, &window), new DayEditor(model, &window),
                    new WeekEditor(model, &window), new MonthEditor(model, &window)},
      m_holidayEditor(new HolidayEditor(model, &window)),
      m_yearCalendar(new YearCalendarDialog(model.checker().rules(), model.forecast(), &window))
{
    // Binds the menus in kPlanTypeOrder, the same order that m_planEditors and planEditor() index
    // by.
    for (const PlanType type : kPlanTypeOrder)
        bindPlanMenu(type);
    bindHolidayMenu();
    // The connection belongs to the hub, so the model captured by reference must outlive the hub.
    bind(window.stopThisPlanAction(), [&model] { model.stopThisPlan(); });

    const std::pair<GridView*, PlanType> views[] = {{window.onceView(), PlanType::Once},
                                                   {window.dayView(), PlanType::Daily},
                                                   {window.weekView(), PlanType::Weekly},
                                                   {window.monthView(), PlanType::Monthly}};
    for (const auto& [view, type] : views) {
        // `type = type` copies the structured binding into the capture, because C++17 lambdas
        // cannot capture a structured binding directly; these double-clicks bypass bind(), so they
        // are guarded here.
        connect(view, &GridView::doubleClicked, this, [this, type = type] {
            m_model.guarded([this, type] { editPlan(type); });
        });
    }
    connect(window.holidayView(), &GridView::doubleClicked, this,
            [this] { m_model.guarded([this] { editHoliday(); }); });
    // Activating a plan on the timeline opens it by ID, which also switches to its tab and chooses
    // its row.
    connect(window.timeline(), &DayTimeline::planActivated, this,
            [this](PlanType type, qint64 id) {
                m_model.guarded([this, type, id] { editPlanById(type, id); });
            });
}

// The command is moved into the lambda, and the connection is tied to the hub, so it ends when the
// hub is destroyed.
void EditorHub::bind(QAction* action, std::function<void()> command)
{
    connect(action, &QAction::triggered, this,
            [this, command = std::move(command)] { m_model.guarded(command); });
}

void EditorHub::bindPlanMenu(PlanType type)
{
    // Each list's menu acts on its own list only; the tab strip merely opens the shown list's
    // menu.
    const MainWindow::ListMenu& menu = m_window.listMenuOf(type);
    ListCommands& c = m_commands;
    MainModel& model = m_model;
    bind(menu.testListen, [&model, type] { model.testPlay(type); });
    bind(menu.add, [this, type] { addPlan(type); });
    bind(menu.edit, [this, type] { editPlan(type); });
    // The bool chooses the chosen rows (true) or the whole list (false), as the removeAll binding
    // below shows.
    bind(menu.remove, [&c, type] { c.deletePlans(type, true); });
    bind(menu.enable, [&c, type] { c.updateSelectedPlanStatus(type, PlanStatus::Enabled); });
    bind(menu.disable, [&c, type] { c.updateSelectedPlanStatus(type, PlanStatus::Disabled); });
    bind(menu.enableAll, [&c, type] { c.updateAllPlansStatus(type, PlanStatus::Enabled); });
    bind(menu.disableAll, [&c, type] { c.updateAllPlansStatus(type, PlanStatus::Disabled); });
    bind(menu.removeAll, [&c, type] { c.deletePlans(type, false); });
}

void EditorHub::bindHolidayMenu()
{
    const MainWindow::ListMenu& menu = m_window.holidayMenu();
    ListCommands& c = m_commands;
    bind(menu.add, [this] { addHoliday(); });
    bind(menu.edit, [this] { editHoliday(); });
    bind(menu.remove, [&c] { c.deleteHolidays(true); });
    // The first argument enables or disables; the second, as with the deletes, limits the change
    // to the chosen rows.
    bind(menu.enable, [&c] { c.updateHolidayStatus(true, true); });
    bind(menu.disable, [&c] { c.updateHolidayStatus(false, true); });
    bind(menu.enableAll, [&c] { c.updateHolidayStatus(true, false); });
    bind(menu.disableAll, [&c] { c.updateHolidayStatus(false, false); });
    bind(menu.removeAll, [&c] { c.deleteHolidays(false); });
    bind(menu.importCalendar, [this] { importCalendar(); });
    bind(menu.yearCalendar, [this] { showYearCalendar(); });
}

// Raising and activating bring an editor that is already open in front of the main window instead
// of leaving it behind.
void EditorHub::present(QWidget* editor)
{
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void EditorHub::addPlan(PlanType type)
{
    // Opens for adding whether or not a row is chosen.
    PlanEditor* editor = planEditor(type);
    editor->openForAdd();
    present(editor);
}

void EditorHub::editPlan(PlanType type)
{
    PlanEditor* editor = planEditor(type);
    // The chosen row names the plan; the editor is given the plan as loaded.
    const Plan* shown = m_model.planList(type).planAt(m_model.shownPlans(type).chosenRow());
    const Plan* plan = shown ? m_model.book().plan(type, shown->id) : nullptr;
    // openForEdit may refuse the plan; the editor then stays hidden.
    if (!plan || !editor->openForEdit(*plan))
        return;
    present(editor);
}

void EditorHub::editPlanById(PlanType type, qint64 id)
{
    // An ID missing from the list does nothing.
    const int row = m_model.planList(type).rowOf(id);
    if (row < 0)
        return;
    // The row must be chosen before editPlan, which reads the chosen row of the shown list.
    m_window.planTabs()->setCurrentIndex(indexOf(type));
    m_model.shownPlans(type).choose(row);
    editPlan(type);
}

void EditorHub::addHoliday()
{
    m_holidayEditor->openForAdd();
    present(m_holidayEditor);
}

void EditorHub::showYearCalendar()
{
    m_yearCalendar->showThisYear();
    present(m_yearCalendar);
}

void EditorHub::editHoliday()
{
    // The holiday list holds both holidays and workdays; the entry's kind decides which store in
    // the book the ID is looked up in.
    const HolidayEntry* entry = m_model.holidayList().entryAt(m_model.shownHolidays().chosenRow());
    if (!entry)
        return;
    if (entry->kind() == HolidayKind::Workday) {
        const Workday* workday = m_model.book().workday(entry->id());
        if (!workday || !m_holidayEditor->openForEdit(*workday))
            return;
    } else {
        const Holiday* holiday = m_model.book().holiday(entry->id());
        if (!holiday || !m_holidayEditor->openForEdit(*holiday))
            return;
    }
    present(m_holidayEditor);
}

void EditorHub::importCalendar()
{
    const QString path = m_files.openFile(importCalendarTitle(), calendarFilter());
    // An empty path means the operator cancelled the dialog.
    if (path.isEmpty())
        return;
    Prompter& prompter = m_model.prompter();
    // A pipe or a device could keep the window waiting for its end.
    if (!QFileInfo(path).isFile()) {
        prompter.error(calendarNoFile().arg(path));
        return;
    }
    // Opening first lets an open failure be reported with the system's error text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompter.error(calendarUnreadable().arg(path, file.errorString()));
        return;
    }
    // A read problem is wrapped as an ImportResult whose only problem is that text, so a read
    // failure and an import failure both reach the refusal below.
    const planexchange::FileBytes read = planexchange::readImportFile(file, path);
    const planexchange::ImportResult result =
        read.problem.isEmpty() ? calendarimport::importCalendar(
                                     m_model.planService(), m_model.database(), read.bytes, path)
                               : planexchange::ImportResult{{read.problem}, {}, 0, 0, 0, {}, {}};
    if (!result.problems.isEmpty()) {
        prompter.error(calendarRefused() + listed(result.problems));
        return;
    }
    // For example, 12 holidays imported with 3 skipped gives the count line, then the skipped note
    // with 3, then the three skipped events, one per line.
    QString outcome = calendarImported().arg(result.holidays);
    if (!result.skipped.isEmpty())
        outcome += calendarSkipped().arg(result.skipped.size()) + listed(result.skipped);
    prompter.info(outcome);
}
