#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Draws the rows of a plan list that stay silent today struck through and greyed, with the
// reason as their tooltip, so the operator sees why a plan does not ring.
class SilentPlanDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The reason a row is silent today; empty when it is not.
    using Reason = std::function<QString(int row)>;

    explicit SilentPlanDelegate(Reason reason, QObject* parent = nullptr);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Reason m_reason;
};
