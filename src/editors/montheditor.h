#pragma once

#include "editors/planeditor.h"

// Monthly plans: one day of each month.
class MonthEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit MonthEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    DayRule composeDayRule() const override;
    void loadDayRule(const DayRule& rule) override;

private:
    QComboBox* m_cbbDay = nullptr;
};
