/*
 * Greys and strikes through the rows whose plan the supplied Reason function finds silent, and
 * shows that reason as the row's tooltip. Rows that hold no plan, or whose reason is empty, fall
 * through to the default drawing and tooltip.
 */
#include "widgets/silentplandelegate.h"

#include "core/texthelpers.h"
#include "lists/listmodel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

SilentPlanDelegate::SilentPlanDelegate(Reason reason, QObject* parent)
    : QStyledItemDelegate(parent), m_reason(std::move(reason))
{
}

QString SilentPlanDelegate::reasonOf(const QModelIndex& index) const
{
    const QVariant plan = index.data(ListModel::PlanRole);
    return plan.isValid() ? m_reason(plan.value<Plan>()) : QString();
}

void SilentPlanDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills in the font and palette first, so the strike-out and the grey only amend
    // them.
    QStyledItemDelegate::initStyleOption(option, index);
    if (reasonOf(index).isEmpty())
        return;
    option->font.setStrikeOut(true);
    // A mid grey: set apart from the ringing rows, still readable on the hot row's highlight.
    option->palette.setColor(QPalette::Text, QColor(0x70, 0x70, 0x70));
}

bool SilentPlanDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && index.isValid()) {
        const QString reason = reasonOf(index);
        if (!reason.isEmpty()) {
            QToolTip::showText(event->globalPos(), texthelpers::plainToolTip(reason), view);
            // Marks the event handled, so the base does not replace this tooltip with the model's
            // own.
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
