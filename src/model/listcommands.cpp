#include "model/listcommands.h"

#include "core/prompter.h"
#include "lists/gridtable.h"
#include "lists/listloader.h"
#include "service/planservice.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

namespace {
const QString kDeleteAllPlansHead = QStringLiteral("即将删除【");
const QString kDeleteAllPlansTail = QStringLiteral("】的全部计划，");
const QString kDeleteAllHolidaysHead = QStringLiteral("即将删除【排除节假日】的全部记录，");
const QString kCannotUndo = QStringLiteral("删除后不能恢复！");
// Two lone carriage returns: one empty line between the sentences.
const QString kGap = QStringLiteral("\r\r");
const QString kYesOrNo = QStringLiteral("选择【是】继续删除，选择【否】取消操作。");
} // namespace

QString ListCommands::deleteAllPlansQuestion(const QString& planType)
{
    return kDeleteAllPlansHead + planType + kDeleteAllPlansTail + kCannotUndo + kGap + kYesOrNo;
}

QString ListCommands::deleteAllHolidaysQuestion()
{
    return kDeleteAllHolidaysHead + kCannotUndo + kGap + kYesOrNo;
}

void ListCommands::deletePlans(const QString& planType, bool selectedOnly)
{
    const std::optional<PlanType> type = storedtexts::planTypeFrom(planType);
    if (!type)
        return;
    std::optional<qint64> id;
    if (selectedOnly) {
        id = m_model.planList(planType)->focusedId();
        if (!id)
            return;
    } else if (!m_model.prompter().confirm(deleteAllPlansQuestion(planType))) {
        return;
    }
    m_model.planService().deletePlans(*type, id);
}

void ListCommands::updateSelectedPlanStatus(const QString& planType, const QString& status)
{
    const std::optional<PlanType> type = storedtexts::planTypeFrom(planType);
    if (!type)
        return;
    const std::optional<qint64> id = m_model.planList(planType)->focusedId();
    if (!id)
        return;
    m_model.planService().setPlanStatus(*type, id, storedtexts::statusFrom(status));
}

void ListCommands::updateAllPlansStatus(const QString& planType, const QString& status)
{
    const std::optional<PlanType> type = storedtexts::planTypeFrom(planType);
    if (!type)
        return;
    m_model.planService().setPlanStatus(*type, std::nullopt, storedtexts::statusFrom(status));
}

void ListCommands::updateHolidayStatus(bool enable, bool selectedOnly)
{
    const PlanStatus status = enable ? PlanStatus::Enabled : PlanStatus::Disabled;
    PlanService& service = m_model.planService();
    if (!selectedOnly) {
        // The list shows both kinds: "all" means every row of it.
        if (service.setHolidayStatus(std::nullopt, status).ok())
            service.setWorkdayStatus(std::nullopt, status);
        return;
    }
    if (const std::optional<HolidayListRow> row = focusedHolidayRow()) {
        if (row->workday)
            service.setWorkdayStatus(row->id, status);
        else
            service.setHolidayStatus(row->id, status);
    }
}

void ListCommands::deleteHolidays(bool selectedOnly)
{
    PlanService& service = m_model.planService();
    if (!selectedOnly) {
        if (m_model.prompter().confirm(deleteAllHolidaysQuestion())
            && service.deleteHolidays(std::nullopt).ok())
            service.deleteWorkdays(std::nullopt);
        return;
    }
    if (const std::optional<HolidayListRow> row = focusedHolidayRow()) {
        if (row->workday)
            service.deleteWorkdays(row->id);
        else
            service.deleteHolidays(row->id);
    }
}

std::optional<HolidayListRow> ListCommands::focusedHolidayRow() const
{
    const GridTable& list = m_model.holidayList();
    return holidayListRow(list, list.focusedRow());
}
