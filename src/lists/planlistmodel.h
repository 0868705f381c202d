#pragma once

#include "lists/listmodel.h"

// The text a plan-layout column shows for a plan (the serial number column aside): the plan's
// stored texts, its status shown as `shownStatus` (a queued plan shows its place in the queue).
QString planColumnText(const Plan& plan, int column, PlanStatus shownStatus);

// A plan list: one plan of a type a row, in the order loaded, numbered from 1.
class PlanListModel : public ListModel {
    Q_OBJECT
public:
    explicit PlanListModel(QObject* parent = nullptr);

    // Replaces every row, as a reload does.
    void setPlans(QList<Plan> plans);
    // Null for a row out of range.
    const Plan* planAt(int row) const;
    // The row of the plan with the ID; -1 for none.
    int rowOf(qint64 id) const;

protected:
    int rows() const override { return static_cast<int>(m_plans.size()); }
    QString text(int row, int column) const override;
    PlanStatus status(int row) const override;
    QVariant value(int row, int role) const override;

private:
    QList<Plan> m_plans;
};
