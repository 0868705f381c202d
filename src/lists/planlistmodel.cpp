/*
 * Shows loaded plans one per row, numbered by position in load order. planColumnText turns a plan
 * into a column's text, and the log and playing lists use it as well. shownStatus lets a list show
 * a status other than the plan's own. Typed values come out through the ListModel roles.
 */
#include "lists/planlistmodel.h"

#include "store/storedtexts.h"

QString planColumnText(const Plan& plan, int column, PlanStatus shownStatus)
{
    using namespace plancol;
    switch (column) {
    case kId:
        // An ID of 0 shows as an empty cell.
        return plan.id ? QString::number(plan.id) : QString();
    case kPlanType:
        return storedtexts::fieldText(plan, PlanField::Type);
    case kStatus:
        // When the shown status equals the plan's own, the stored field text is shown. Otherwise
        // the status's text is shown, such as a queue state in the playing list.
        return shownStatus == plan.status ? storedtexts::fieldText(plan, PlanField::Status)
                                          : storedtexts::statusText(shownStatus);
    case kPlanName:
        return plan.name;
    case kPlayDate:
        return storedtexts::fieldText(plan, PlanField::PlayDate);
    case kBeginTime:
        return storedtexts::fieldText(plan, PlanField::BeginTime);
    case kEndTime:
        return storedtexts::fieldText(plan, PlanField::EndTime);
    case kMusicUrl:
        return plan.musicUrl;
    case kLimitBeginDate:
        return storedtexts::fieldText(plan, PlanField::LimitBegin);
    case kLimitEndDate:
        return storedtexts::fieldText(plan, PlanField::LimitEnd);
    default:
        // The serial column, and any column the layout does not name, is empty here. Each model
        // supplies its own serial.
        return {};
    }
}

PlanListModel::PlanListModel(QObject* parent)
    : ListModel(planColumns(), plancol::kStatus, Palette::Plans, parent)
{
}

void PlanListModel::setPlans(QList<Plan> plans)
{
    beginResetModel();
    // A reset drops every persistent index of the rows, so selections and a hot row on them are
    // cleared.
    m_plans = std::move(plans);
    endResetModel();
}

const Plan* PlanListModel::planAt(int row) const
{
    return row >= 0 && row < rows() ? &m_plans.at(row) : nullptr;
}

int PlanListModel::rowOf(qint64 id) const
{
    // A linear scan that returns the first plan with the ID.
    for (int row = 0; row < rows(); ++row) {
        if (m_plans.at(row).id == id)
            return row;
    }
    return -1;
}

QString PlanListModel::text(int row, int column) const
{
    if (column == plancol::kSerial)
        return QString::number(row + 1);
    const Plan& plan = m_plans.at(row);
    return planColumnText(plan, column, plan.status);
}

PlanStatus PlanListModel::status(int row) const { return m_plans.at(row).status; }

QVariant PlanListModel::value(int row, int role) const
{
    const Plan& plan = m_plans.at(row);
    switch (role) {
    case IdRole:
        return plan.id;
    case PlanTypeRole:
        return QVariant::fromValue(plan.type);
    case StatusRole:
        return QVariant::fromValue(plan.status);
    case PlanRole:
        return QVariant::fromValue(plan);
    default:
        return {};
    }
}
