#include "model/listcommands.h"

#include "core/prompter.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "model/mainmodel.h"
#include "store/database.h"
#include "store/statements.h"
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

std::optional<QString> ListCommands::focusedId(const GridTable& list, int idColumn)
{
    const int row = list.focusedRow();
    if (row < 0 || row >= list.rowCount())
        return std::nullopt;
    return list.cell(idColumn, row);
}

void ListCommands::deletePlans(const QString& planType, bool selectedOnly)
{
    GridTable* list = m_model.planList(planType);
    if (!list)
        return;
    std::optional<QString> id;
    if (selectedOnly) {
        id = focusedId(*list, plancol::kId);
        if (!id)
            return;
    } else if (!m_model.prompter().confirm(deleteAllPlansQuestion(planType))) {
        return;
    }
    const Statement remove = statements::deletePlans(planType, id);
    // Reloaded also after a refused delete (reported first): the list shows what is stored.
    m_model.guarded([&] { m_model.database().exec(remove); });
    m_model.loadPlanList(planType);
}

void ListCommands::updateSelectedPlanStatus(const QString& planType, const QString& status)
{
    GridTable* list = m_model.planList(planType);
    if (!list)
        return;
    const std::optional<QString> id = focusedId(*list, plancol::kId);
    if (!id)
        return;
    const Statement update = statements::updatePlanStatus(status, *id);
    if (m_model.guarded([&] { m_model.database().exec(update); }))
        m_model.loadPlanList(planType);
}

void ListCommands::updateAllPlansStatus(const QString& planType, const QString& status)
{
    if (!m_model.planList(planType))
        return;
    const Statement update = statements::updateAllPlansStatus(status, planType);
    if (m_model.guarded([&] { m_model.database().exec(update); }))
        m_model.loadPlanList(planType);
}

void ListCommands::updateHolidayStatus(bool enable, bool selectedOnly)
{
    std::optional<QString> id;
    if (selectedOnly) {
        id = focusedId(m_model.holidayList(), holidaycol::kId);
        if (!id)
            return;
    }
    const QString& status = enable ? vocab::kStatusEnabled : vocab::kStatusDisabled;
    const Statement update = statements::updateHolidayStatus(status, id);
    if (m_model.guarded([&] { m_model.database().exec(update); }))
        m_model.loadHolidayList();
}

void ListCommands::deleteHolidays(bool selectedOnly)
{
    std::optional<QString> id;
    if (selectedOnly) {
        id = focusedId(m_model.holidayList(), holidaycol::kId);
        if (!id)
            return;
    } else if (!m_model.prompter().confirm(deleteAllHolidaysQuestion())) {
        return;
    }
    const Statement remove = statements::deleteHolidays(id);
    m_model.guarded([&] { m_model.database().exec(remove); });
    m_model.loadHolidayList();
}
