#include "model/listcommands.h"

#include "core/prompter.h"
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

QString ListCommands::deleteAllPlansQuestion(PlanType type)
{
    return kDeleteAllPlansHead + storedtexts::planTypeText(type) + kDeleteAllPlansTail + kCannotUndo
           + kGap + kYesOrNo;
}

QString ListCommands::deleteAllHolidaysQuestion()
{
    return kDeleteAllHolidaysHead + kCannotUndo + kGap + kYesOrNo;
}

std::optional<qint64> ListCommands::chosenPlanId(PlanType type) const
{
    const Plan* plan = m_model.planList(type).planAt(m_model.shownPlans(type).chosenRow());
    return plan ? std::optional<qint64>(plan->id) : std::nullopt;
}

void ListCommands::deletePlans(PlanType type, bool selectedOnly)
{
    std::optional<qint64> id;
    if (selectedOnly) {
        id = chosenPlanId(type);
        if (!id)
            return;
    } else if (!m_model.prompter().confirm(deleteAllPlansQuestion(type))) {
        return;
    }
    m_model.planService().deletePlans(type, id);
}

void ListCommands::updateSelectedPlanStatus(PlanType type, PlanStatus status)
{
    if (const std::optional<qint64> id = chosenPlanId(type))
        m_model.planService().setPlanStatus(type, id, status);
}

void ListCommands::updateAllPlansStatus(PlanType type, PlanStatus status)
{
    m_model.planService().setPlanStatus(type, std::nullopt, status);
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
    if (const HolidayEntry* entry = chosenHoliday()) {
        if (entry->kind() == HolidayKind::Workday)
            service.setWorkdayStatus(entry->id(), status);
        else
            service.setHolidayStatus(entry->id(), status);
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
    if (const HolidayEntry* entry = chosenHoliday()) {
        if (entry->kind() == HolidayKind::Workday)
            service.deleteWorkdays(entry->id());
        else
            service.deleteHolidays(entry->id());
    }
}

const HolidayEntry* ListCommands::chosenHoliday() const
{
    return m_model.holidayList().entryAt(m_model.shownHolidays().chosenRow());
}
