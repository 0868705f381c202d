#pragma once

#include "lists/listcommands.h"

#include <QObject>
#include <QString>
#include <array>

class HolidayEditor;
class MainModel;
class MainWindow;
class PlanEditor;
class QMenu;

// Creates the four plan editors and the holiday editor once, as windows of the main window, and
// binds the list menus' add, edit, delete, enable and disable commands and the double-clicks on
// the plan and holiday lists to them. Every command runs through MainModel::guarded.
class EditorHub : public QObject {
    Q_OBJECT
public:
    EditorHub(MainWindow& window, MainModel& model, QObject* parent = nullptr);

    // The editor of a plan type; null for any other text.
    PlanEditor* planEditor(const QString& planType) const;
    HolidayEditor& holidayEditor() const { return *m_holidayEditor; }
    ListCommands& commands() { return m_commands; }

    // Shows the type's editor in add mode; its fields keep what they held.
    void addPlan(const QString& planType);
    // Loads the list's focused plan into the type's editor and shows it in edit mode; nothing
    // without a focused row or when the row cannot be loaded.
    void editPlan(const QString& planType);
    void addHoliday();
    void editHoliday();

private:
    struct PlanSlot {
        const QString* planType;
        QString suffix;
        PlanEditor* editor;
    };
    void bindPlanMenu(const PlanSlot& slot);
    void bindHolidayMenu();
    // Connects the menu's action of that object name to `action`, run guarded.
    void bind(QMenu* menu, const QString& name, std::function<void()> action);
    static void present(QWidget* editor);

    MainWindow& m_window;
    MainModel& m_model;
    ListCommands m_commands;
    std::array<PlanSlot, 4> m_plans;
    HolidayEditor* m_holidayEditor = nullptr;
};
