/*
 * Weekly plan editor that keeps seven weekday check boxes and clears its input after every saved
 * edit.
 */
#pragma once

#include "editors/planeditor.h"

#include <array>

// Weekly plans: the ticked weekdays, Monday first.
class WeekEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit WeekEditor(MainModel& model, QWidget* parent = nullptr);
    void clearInput() override;

protected:
    DayRule composeDayRule() const override;
    void loadDayRule(const DayRule& rule) override;
    void editSaved() override { clearInput(); }

private:
    std::array<QCheckBox*, 7> m_days{};
};
