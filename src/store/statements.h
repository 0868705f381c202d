#pragma once

#include <QString>
#include <optional>

// Every statement the system issues, built line by line with quoted values and checked IDs.
struct PlanRecord;

namespace statements {

QString selectPlans(const QString& planType);
QString selectQueuedOncePlans();
QString selectHolidays();
// The whole log, or the records whose CreateTime starts with the given "yyyy-MM-dd" day.
QString selectLog(const std::optional<QString>& day);
QString planNameTaken(const QString& planName, const QString& planType);
// Same test, leaving out the plan being edited.
QString planNameTakenByOther(const QString& planName, const QString& planType, const QString& id);
QString holidayNameTaken(const QString& holidayName);
QString insertPlan(const PlanRecord& plan);
QString insertHoliday(const QString& name, const QString& beginDate, const QString& endDate);
QString insertLog(const QString& createTime, const PlanRecord& plan, const QString& endStatus);
QString updateHoliday(const QString& id, const QString& name, const QString& beginDate,
                      const QString& endDate);
QString updatePlan(const PlanRecord& plan);
QString updatePlanStatus(const QString& status, const QString& id);
QString updateAllPlansStatus(const QString& status, const QString& planType);
// One holiday when id is given, else every holiday.
QString updateHolidayStatus(const QString& status, const std::optional<QString>& id);
// One plan of the type when id is given, else every plan of the type.
QString deletePlans(const QString& planType, const std::optional<QString>& id);
QString deleteHolidays(const std::optional<QString>& id);
QString deleteLog();
// Every stored plan, whatever its status, in the order it was stored.
QString selectAllPlans();
// A plan or holiday read from a file, stored with its own status.
QString importPlan(const PlanRecord& plan);
QString importHoliday(const QString& name, const QString& status, const QString& beginDate,
                      const QString& endDate);

} // namespace statements
