#pragma once

#include "store/statement.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every statement the system issues, built line by line (each line ends in CR LF) with
// placeholders for its values. Record IDs are checked to be digits only and bound as integers;
// any other ID throws StoreError.
struct PlanRecord;

namespace statements {

// The indexes added after the first stores were made, each as its name and the statement that
// makes it where it is missing; the store makes them when it opens a file that lacks them.
struct LaterIndex {
    QString name;
    QString create;
};
QList<LaterIndex> laterIndexes();

Statement selectPlans(const QString& planType);
Statement selectQueuedOncePlans();
// The Once plans of a "yyyy-MM-dd" date that have left their list: queued, playing or ended.
Statement selectOncePlansGoneOn(const QString& date);
Statement selectHolidays();
// The whole log, or the records whose CreateTime starts with the given "yyyy-MM-dd" day.
Statement selectLog(const std::optional<QString>& day);
Statement planNameTaken(const QString& planName, const QString& planType);
// Same test, leaving out the plan being edited.
Statement planNameTakenByOther(const QString& planName, const QString& planType, const QString& id);
Statement holidayNameTaken(const QString& holidayName);
// Same test, leaving out the holiday being edited.
Statement holidayNameTakenByOther(const QString& holidayName, const QString& id);
Statement insertPlan(const PlanRecord& plan);
Statement insertHoliday(const QString& name, const QString& beginDate, const QString& endDate);
Statement insertLog(const QString& createTime, const PlanRecord& plan, const QString& endStatus);
Statement updateHoliday(const QString& id, const QString& name, const QString& beginDate,
                        const QString& endDate);
Statement updatePlan(const PlanRecord& plan);
Statement updatePlanStatus(const QString& status, const QString& id);
Statement updateAllPlansStatus(const QString& status, const QString& planType);
// One holiday when id is given, else every holiday.
Statement updateHolidayStatus(const QString& status, const std::optional<QString>& id);
// One plan of the type when id is given, else every plan of the type.
Statement deletePlans(const QString& planType, const std::optional<QString>& id);
Statement deleteHolidays(const std::optional<QString>& id);
Statement deleteLog();
// Every stored plan, whatever its status, in the order it was stored.
Statement selectAllPlans();
// A plan or holiday read from a file, stored with its own status.
Statement importPlan(const PlanRecord& plan);
Statement importHoliday(const QString& name, const QString& status, const QString& beginDate,
                        const QString& endDate);

} // namespace statements
