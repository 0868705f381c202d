#pragma once

#include "editors/planeditor.h"

// One-time plans: a play date instead of a day rule, and no limit range.
class OnceEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit OnceEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    bool composePlayDate() override;
    void loadPlayDate(const QString& playDate) override;
    bool playDateReadable(const QString& playDate) const override;
    bool offersLimitRange() const override { return false; }

private:
    QDateEdit* m_deDate = nullptr;
};
