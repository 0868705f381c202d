/*
 * Declares the PlanEditor subclass for daily plans, whose rule is every day.
 */
#pragma once

#include "editors/planeditor.h"

// Daily plans: every day.
class DayEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit DayEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    DayRule composeDayRule() const override;
};
