#pragma once

#include "editors/planeditor.h"

#include <optional>

// Monthly plans: one day of each month. A stored plan of several days shows them as one more
// item and keeps them while that item stays chosen.
class MonthEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit MonthEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    DayRule composeDayRule() const override;
    void loadDayRule(const DayRule& rule) override;

private:
    QComboBox* m_day = nullptr;
    // The days of the stored plan last opened, when it names several: the item after 31.
    std::optional<MonthDays> m_severalDays;
};
