#pragma once

#include "lists/listloader.h"

#include <QString>
#include <optional>

class GridTable;
class MainModel;

// The commands of the plan and holiday list menus: delete, enable and disable one row (the
// list's focused row) or all rows, through the plan service: the store first, then the whole list
// reloads. A statement the store refuses, or a store it cannot open, is reported through the
// model's prompter and then the list is reloaded or not as said below.
class ListCommands {
public:
    explicit ListCommands(MainModel& model) : m_model(model) {}

    // The focused plan (no question), or every plan of the type after a Yes to the question.
    // The list is reloaded whether the statement ran or not.
    void deletePlans(const QString& planType, bool selectedOnly);
    // Sets the focused plan's status; reloads only when the statement ran.
    void updateSelectedPlanStatus(const QString& planType, const QString& status);
    // Sets the status of every Enabled or Disabled plan of the type; queued or finished Once
    // plans keep theirs. Reloads only when the statement ran.
    void updateAllPlansStatus(const QString& planType, const QString& status);
    // Enables or disables the focused holiday or every holiday; reloads only when it ran.
    void updateHolidayStatus(bool enable, bool selectedOnly);
    // The focused holiday, or every holiday after a Yes; reloads whatever the outcome.
    void deleteHolidays(bool selectedOnly);

    static QString deleteAllPlansQuestion(const QString& planType);
    static QString deleteAllHolidaysQuestion();

private:
    // The focused row of the holiday list: a holiday or a make-up day, and its ID.
    std::optional<HolidayListRow> focusedHolidayRow() const;

    MainModel& m_model;
};
