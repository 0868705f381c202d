#pragma once

#include "model/listcommands.h"
#include "store/vocabulary.h"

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

    // The editor of a plan type; null for any other text.
    PlanEditor* planEditor(const QString& planType) const;
    HolidayEditor& holidayEditor() const { return *m_holidayEditor; }
    YearCalendarDialog& yearCalendar() const { return *m_yearCalendar; }
    ListCommands& commands() { return m_commands; }

    // Shows the type's editor in add mode; its fields keep what they held.
    void addPlan(const QString& planType);
    // Loads the list's focused plan into the type's editor and shows it in edit mode; nothing
    // without a focused row or when the row cannot be loaded.
    void editPlan(const QString& planType);
    void addHoliday();
    void editHoliday();
    // Asks for a calendar file, adds its all-day events as holidays (all or none) and tells the
    // operator what became of them.
    void importCalendar();
    // Shows the year calendar at the clock's year.
    void showYearCalendar();
    // Focuses the plan with this ID in its list, shows its tab and opens it in edit mode.
    void editPlanById(const QString& planType, const QString& id);

private:
    void bindPlanMenu(const QString& planType);
    void bindHolidayMenu();
    // Runs `command` guarded whenever the action is triggered.
    void bind(QAction* action, std::function<void()> command);
    static void present(QWidget* editor);

    MainWindow& m_window;
    MainModel& m_model;
    FileChooser& m_files;
    ListCommands m_commands;
    std::array<PlanEditor*, vocab::kPlanTypeCount> m_planEditors; // in the order of vocab::kPlanTypes
    HolidayEditor* m_holidayEditor = nullptr;
    YearCalendarDialog* m_yearCalendar = nullptr;
};
