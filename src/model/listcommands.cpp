/*
 * Carries out the plan and holiday list menu commands: it finds the operator's chosen row through
 * the main model and passes each change to the plan service. A plan's ID comes from the shown
 * list's chosen row, looked up in the type's plan list. Holiday rows are split by kind, and
 * holidays and make-up workdays each have their own service call. Only the delete-all commands ask
 * first.
 */
#include "model/listcommands.h"

#include "core/prompter.h"
#include "service/planservice.h"
#include "model/mainmodel.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>

QString ListCommands::deleteAllPlansQuestion(PlanType type)
{
    // Two lone carriage returns: one empty line between the sentences.
    return QCoreApplication::translate("ListCommands",
                                       "All plans of [%1] are about to be deleted; once deleted they "
                                       "cannot be restored!\r\rChoose [Yes] to delete them, [No] to "
                                       "cancel.")
        .arg(storedtexts::planTypeText(type));
}

QString ListCommands::deleteAllHolidaysQuestion()
{
    return QCoreApplication::translate("ListCommands",
                                       "All records of [Excluded holidays] are about to be deleted; "
                                       "once deleted they cannot be restored!\r\rChoose [Yes] to "
                                       "delete them, [No] to cancel.");
}

std::optional<qint64> ListCommands::chosenPlanId(PlanType type) const
{
    const Plan* plan = m_model.planList(type).planAt(m_model.shownPlans(type).chosenRow());
    // When planAt finds no plan for the chosen row, there is no ID, and every caller then leaves
    // the service alone.
    return plan ? std::optional<qint64>(plan->id) : std::nullopt;
}

void ListCommands::deletePlans(PlanType type, bool selectedOnly)
{
    std::optional<qint64> id;
    if (selectedOnly) {
        id = chosenPlanId(type);
        // With nothing chosen the service is never called.
        if (!id)
            return;
    } else if (!m_model.prompter().confirm(deleteAllPlansQuestion(type))) {
        return;
    }
    // An empty ID here means every plan of the type, reached only after a Yes.
    m_model.planService().deletePlans(type, id);
}

void ListCommands::updateSelectedPlanStatus(PlanType type, PlanStatus status)
{
    if (const std::optional<qint64> id = chosenPlanId(type))
        m_model.planService().setPlanStatus(type, id, status);
}

void ListCommands::updateAllPlansStatus(PlanType type, PlanStatus status)
{
    // No question is asked for a status change on every plan; the empty ID selects them all.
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
        // The row's kind picks the service call, since both kinds share one list.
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
        // A No skips both deletes; a failed holiday delete skips the workday delete.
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
    // This uses the same chosen-row lookup as chosenPlanId, with the holiday list's entries.
    return m_model.holidayList().entryAt(m_model.shownHolidays().chosenRow());
}
