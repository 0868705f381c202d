/*
 * Shared table behaviour of the lists. The table is flat, with rows only under the root. Cell
 * texts, tooltips and typed values come from the subclass's rows, text, status and value hooks.
 * Only the status column is coloured, by the palette chosen at construction. Headers show the
 * layout's captions, horizontally and for display only.
 */
#include "lists/listmodel.h"

#include "core/texthelpers.h"

#include <QColor>

namespace {
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
} // namespace

// The column list is held by reference, so the list passed in must outlive the model.
ListModel::ListModel(const QList<ListColumn>& columns, int statusColumn, Palette palette, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_statusColumn(statusColumn), m_palette(palette)
{
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for children, and rows have none.
    return parent.isValid() ? 0 : rows();
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListModel::foreground(PlanStatus status) const
{
    // The Plans palette shows enabled as green and disabled as red. The Playing palette shows
    // playing as green, waiting as blue, and failed or missed as red. Any other status keeps the
    // view's default colour.
    if (m_palette == Palette::Plans) {
        if (status == PlanStatus::Enabled)
            return kGreen;
        if (status == PlanStatus::Disabled)
            return kRed;
        return {};
    }
    switch (status) {
    case PlanStatus::Playing:
        return kGreen;
    case PlanStatus::Waiting:
        return kBlue;
    case PlanStatus::PlayFailed:
    case PlanStatus::Missed:
        return kRed;
    default:
        return {};
    }
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    // An index of another model, or one past the current row or column count, gets no data. This
    // can happen after rows shrink.
    if (!index.isValid() || index.model() != this || index.row() >= rows()
        || index.column() >= columnCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::ToolTipRole:
        return texthelpers::plainToolTip(text(row, index.column()));
    case Qt::ForegroundRole:
        // Only the status column is coloured; every other cell gets the default colour.
        return index.column() == m_statusColumn ? foreground(status(row)) : QVariant();
    default:
        // Roles from IdRole up go to value(); lower custom roles, such as Qt::UserRole itself,
        // give nothing.
        return role >= IdRole ? value(row, role) : QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header stays blank, so a row's number comes only from its serial column.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()
        || role != Qt::DisplayRole)
        return {};
    return m_columns.at(section).caption;
}
