#pragma once

#include "domain/plan.h"
#include "lists/holidaylistmodel.h"

#include <QString>
#include <optional>

class MainModel;

// The commands of the plan and holiday list menus: delete, enable and disable one row (the
// list's chosen row) or all rows, through the plan service: the store first, then the whole list
// reloads. A statement the store refuses, or a store it cannot open, is reported through the
// model's prompter and then the list is reloaded or not as said below.
class ListCommands {
public:
    explicit ListCommands(MainModel& model) : m_model(model) {}

    // The chosen plan (no question), or every plan of the type after a Yes to the question.
    // The list is reloaded whether the statement ran or not.
    void deletePlans(PlanType type, bool selectedOnly);
    // Sets the chosen plan's status; reloads only when the statement ran.
    void updateSelectedPlanStatus(PlanType type, PlanStatus status);
    // Sets the status of every Enabled or Disabled plan of the type; queued or finished Once
    // plans keep theirs. Reloads only when the statement ran.
    void updateAllPlansStatus(PlanType type, PlanStatus status);
    // Enables or disables the chosen holiday or every holiday; reloads only when it ran.
    void updateHolidayStatus(bool enable, bool selectedOnly);
    // The chosen holiday, or every holiday after a Yes; reloads whatever the outcome.
    void deleteHolidays(bool selectedOnly);

    static QString deleteAllPlansQuestion(PlanType type);
    static QString deleteAllHolidaysQuestion();

private:
    // The chosen plan's ID in the type's list; none without a choice.
    std::optional<qint64> chosenPlanId(PlanType type) const;
    // The chosen row of the holiday list: a holiday or a make-up day.
    const HolidayEntry* chosenHoliday() const;

    MainModel& m_model;
};
