#pragma once

#include "editors/planeditor.h"

// One-time plans: a play date instead of a day rule, and no limit range.
class OnceEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit OnceEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    DayRule composeDayRule() const override;
    void loadDayRule(const DayRule& rule) override;
    bool dayRuleReadable(const DayRule& rule) const override;
    bool offersLimitRange() const override { return false; }

private:
    QDateEdit* m_date = nullptr;
};
