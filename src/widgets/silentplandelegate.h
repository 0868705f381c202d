#pragma once

#include "domain/plan.h"

#include <QStyledItemDelegate>
#include <functional>

// Draws the rows of a plan list that stay silent today struck through and greyed, with the
// reason as their tooltip, so the operator sees why a plan does not ring. The row's plan comes
// from its model (ListModel::PlanRole).
class SilentPlanDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The reason a plan is silent today; empty when it is not.
    using Reason = std::function<QString(const Plan& plan)>;

    explicit SilentPlanDelegate(Reason reason, QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The reason the index's row is silent; empty for a row that holds no plan.
    QString reasonOf(const QModelIndex& index) const;

    Reason m_reason;
};
