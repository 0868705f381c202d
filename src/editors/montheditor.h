#pragma once

#include "editors/planeditor.h"

// Monthly plans: one day of each month.
class MonthEditor : public PlanEditor {
    Q_OBJECT
public:
    explicit MonthEditor(MainModel& model, QWidget* parent = nullptr);

protected:
    bool composePlayDate() override;
    void loadPlayDate(const QString& playDate) override;

private:
    QComboBox* m_cbbDay = nullptr;
};
