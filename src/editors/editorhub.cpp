/*
 * Creates the editor windows and routes list commands to them. The constructor makes one editor
 * per plan type plus the holiday editor, then connects each list menu's named actions and each
 * list's double-click. Every handler runs inside MainModel::guarded. Add commands only retitle and
 * show an editor, while edit commands first read the list's focused row and show the editor only
 * when that row loads. Delete and status commands go straight to the shared ListCommands member.
 */
#include "editors/editorhub.h"

#include "app/mainmodel.h"
#include "app/mainwindow.h"
#include "editors/dayeditor.h"
#include "editors/editortexts.h"
#include "editors/holidayeditor.h"
#include "editors/montheditor.h"
#include "editors/onceeditor.h"
#include "editors/weekeditor.h"
#include "lists/gridview.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/vocabulary.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace editortexts;

// Each plan slot pairs a vocabulary type text with the suffix that completes its menu action names
// ("mniAdd" + "Week") and the editor, which has the main window as parent and so lives as long as
// it.
EditorHub::EditorHub(MainWindow& window, MainModel& model, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_model(model),
      m_commands(model),
      m_plans{{{&vocab::kPlanTypeOnce, QStringLiteral("Once"), new OnceEditor(model, &window)},
               {&vocab::kPlanTypeDaily, QStringLiteral("Day"), new DayEditor(model, &window)},
               {&vocab::kPlanTypeWeekly, QStringLiteral("Week"), new WeekEditor(model, &window)},
               {&vocab::kPlanTypeMonthly, QStringLiteral("Month"), new MonthEditor(model, &window)}}},
      m_holidayEditor(new HolidayEditor(model, &window))
{
    // Menus are bound only after every editor exists, since the bound lambdas reach editors
    // through planEditor.
    for (const PlanSlot& slot : m_plans)
        bindPlanMenu(slot);
    bindHolidayMenu();

    // Each list view is paired with its type text, so a double-click edits that view's own list.
    const std::pair<GridView*, const QString*> views[] = {
        {window.onceView(), &vocab::kPlanTypeOnce},
        {window.dayView(), &vocab::kPlanTypeDaily},
        {window.weekView(), &vocab::kPlanTypeWeekly},
        {window.monthView(), &vocab::kPlanTypeMonthly}};
    for (const auto& [view, type] : views) {
        // The structured binding is copied into a named capture because a lambda cannot capture a
        // structured binding directly before C++20. The pointer stays valid since it points at a
        // vocabulary constant.
        connect(view, &GridView::doubleClicked, this, [this, type = type] {
            m_model.guarded([this, type] { editPlan(*type); });
        });
    }
    connect(window.holidayView(), &GridView::doubleClicked, this,
            [this] { m_model.guarded([this] { editHoliday(); }); });
}

void EditorHub::bind(QMenu* menu, const QString& name, std::function<void()> action)
{
    // A missing menu or an action without that object name leaves the command unbound, and nothing
    // reports it.
    QAction* item = menu ? menu->findChild<QAction*>(name) : nullptr;
    if (!item)
        return;
    // The action is moved into the slot lambda. The hub is the connection's context, so the
    // connection ends when the hub is destroyed.
    connect(item, &QAction::triggered, this,
            [this, action = std::move(action)] { m_model.guarded(action); });
}

void EditorHub::bindPlanMenu(const PlanSlot& slot)
{
    // Each list's menu acts on its own list only; the tab strip merely opens the shown list's
    // menu.
    QMenu* menu = m_window.listMenu(*slot.planType);
    // The type text is copied so the lambdas do not depend on the slot they were built from.
    const QString type = *slot.planType;
    // The lambdas hold a reference to m_commands, which is valid because the connections end with
    // the hub that owns it.
    ListCommands& c = m_commands;
    const QString& s = slot.suffix;
    bind(menu, QStringLiteral("mniAdd") + s, [this, type] { addPlan(type); });
    bind(menu, QStringLiteral("mniEdit") + s, [this, type] { editPlan(type); });
    // Delete passes true and DeleteAll at the end passes false; that flag is the only difference
    // between the two commands.
    bind(menu, QStringLiteral("mniDelete") + s, [&c, type] { c.deletePlans(type, true); });
    bind(menu, QStringLiteral("mniEnable") + s,
         [&c, type] { c.updateSelectedPlanStatus(type, vocab::kStatusEnabled); });
    bind(menu, QStringLiteral("mniDisable") + s,
         [&c, type] { c.updateSelectedPlanStatus(type, vocab::kStatusDisabled); });
    bind(menu, QStringLiteral("mniEnableAll") + s,
         [&c, type] { c.updateAllPlansStatus(type, vocab::kStatusEnabled); });
    bind(menu, QStringLiteral("mniDisableAll") + s,
         [&c, type] { c.updateAllPlansStatus(type, vocab::kStatusDisabled); });
    bind(menu, QStringLiteral("mniDeleteAll") + s, [&c, type] { c.deletePlans(type, false); });
}

void EditorHub::bindHolidayMenu()
{
    // The holiday list's menu is looked up with an empty type text.
    QMenu* menu = m_window.listMenu(QString());
    ListCommands& c = m_commands;
    bind(menu, QStringLiteral("mniAddHoliday"), [this] { addHoliday(); });
    bind(menu, QStringLiteral("mniEditHoliday"), [this] { editHoliday(); });
    bind(menu, QStringLiteral("mniDeleteHoliday"), [&c] { c.deleteHolidays(true); });
    // The first flag chooses enable or disable; the second is true for the selected-row commands
    // and false for the All commands.
    bind(menu, QStringLiteral("mniEnableHoliday"), [&c] { c.updateHolidayStatus(true, true); });
    bind(menu, QStringLiteral("mniDisableHoliday"), [&c] { c.updateHolidayStatus(false, true); });
    bind(menu, QStringLiteral("mniEnableAllHoliday"), [&c] { c.updateHolidayStatus(true, false); });
    bind(menu, QStringLiteral("mniDisableAllHoliday"), [&c] { c.updateHolidayStatus(false, false); });
    bind(menu, QStringLiteral("mniDeleteAllHoliday"), [&c] { c.deleteHolidays(false); });
}

// Compares the texts against the four slots; the first match wins.
PlanEditor* EditorHub::planEditor(const QString& planType) const
{
    for (const PlanSlot& slot : m_plans) {
        if (*slot.planType == planType)
            return slot.editor;
    }
    return nullptr;
}

// The editors are non-modal windows that may already be open behind the main window; raise and
// activateWindow bring such a window to the front.
void EditorHub::present(QWidget* editor)
{
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void EditorHub::addPlan(const QString& planType)
{
    PlanEditor* editor = planEditor(planType);
    if (!editor)
        return;
    // The caption is the prefix followed by the plan type's text.
    editor->setWindowTitle(kAddCaptionPrefix + planType);
    editor->okButton()->setText(kAdd);
    present(editor);
}

void EditorHub::editPlan(const QString& planType)
{
    PlanEditor* editor = planEditor(planType);
    GridTable* list = m_model.planList(planType);
    if (!editor || !list)
        return;
    // A list with no focused row gives a negative row, and the bounds check rejects it like any
    // stale row.
    const int row = list->focusedRow();
    if (row < 0 || row >= list->rowCount())
        return;
    // If the row cannot be loaded, the editor stays hidden and keeps its caption.
    if (!editor->loadPlan(readPlanRow(*list, row)))
        return;
    editor->setWindowTitle(kEditCaptionPrefix + planType);
    editor->okButton()->setText(kEdit);
    present(editor);
}

void EditorHub::addHoliday()
{
    m_holidayEditor->setWindowTitle(kHolidayCaptionAdd);
    m_holidayEditor->okButton()->setText(kAdd);
    present(m_holidayEditor);
}

void EditorHub::editHoliday()
{
    // The holiday list always exists, so only the focused row is checked.
    const GridTable& list = m_model.holidayList();
    const int row = list.focusedRow();
    if (row < 0 || row >= list.rowCount())
        return;
    // The four cells are handed over as the list shows them; the editor decides whether they can
    // be loaded.
    if (!m_holidayEditor->loadHoliday(list.cell(holidaycol::kId, row),
                                      list.cell(holidaycol::kHolidayName, row),
                                      list.cell(holidaycol::kBeginDate, row),
                                      list.cell(holidaycol::kEndDate, row)))
        return;
    m_holidayEditor->setWindowTitle(kHolidayCaptionEdit);
    m_holidayEditor->okButton()->setText(kEdit);
    present(m_holidayEditor);
}
