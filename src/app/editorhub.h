#pragma once

#include "domain/plan.h"
#include "model/listcommands.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class FileChooser;
class HolidayEditor;
class MainModel;
class MainWindow;
class PlanEditor;
class QAction;
class YearCalendarDialog;

// Creates the four plan editors, the holiday editor and the year calendar once, as windows of
// the main window, and binds every list-menu command the main window offers (add, edit, delete,
// enable, disable, test listen, stop this plan, import a calendar, 年历) and the double-clicks on
// the plan and holiday lists: the one place where the window's commands meet the model. Every
// command runs through MainModel::guarded.
class EditorHub : public QObject {
    Q_OBJECT
public:
    // `files` asks the operator for the files a command reads.
    EditorHub(MainWindow& window, MainModel& model, FileChooser& files, QObject* parent = nullptr);

    PlanEditor* planEditor(PlanType type) const { return m_planEditors[static_cast<size_t>(indexOf(type))]; }
    HolidayEditor& holidayEditor() const { return *m_holidayEditor; }
    YearCalendarDialog& yearCalendar() const { return *m_yearCalendar; }
    ListCommands& commands() { return m_commands; }

    // Shows the type's editor in add mode; its fields keep what they held.
    void addPlan(PlanType type);
    // Loads the list's chosen plan into the type's editor and shows it in edit mode; nothing
    // without a chosen row or when the row cannot be loaded.
    void editPlan(PlanType type);
    void addHoliday();
    void editHoliday();
    // Asks for a calendar file, adds its all-day events as holidays (all or none) and tells the
    // operator what became of them.
    void importCalendar();
    // Shows the year calendar at the clock's year.
    void showYearCalendar();
    // Chooses the plan with this ID in its list, shows its tab and opens it in edit mode.
    void editPlanById(PlanType type, qint64 id);

private:
    void bindPlanMenu(PlanType type);
    void bindHolidayMenu();
    // Runs `command` guarded whenever the action is triggered.
    void bind(QAction* action, std::function<void()> command);
    static void present(QWidget* editor);

    MainWindow& m_window;
    MainModel& m_model;
    FileChooser& m_files;
    ListCommands m_commands;
    std::array<PlanEditor*, kPlanTypeCount> m_planEditors; // in the order of kPlanTypeOrder
    HolidayEditor* m_holidayEditor = nullptr;
    YearCalendarDialog* m_yearCalendar = nullptr;
};
