#pragma once

#include "store/statement.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every statement the system issues, built line by line (each line ends in CR LF) with
// placeholders for its values. Record IDs are checked to be digits only and bound as integers;
// any other ID throws StoreError.
struct PlanRecord;
namespace storedtexts {
struct WorkdayRecord;
}

namespace statements {

// The tables and indexes added after the first stores were made, each as its kind ("table" or
// "index"), its name and the statement that makes it where it is missing; the store makes them
// when it opens a file that lacks them. An older version ignores them.
struct LaterObject {
    QString type;
    QString name;
    QString create;
};
QList<LaterObject> laterObjects();
// The last second the scheduler looked at (yyyy-MM-dd HH:mm:ss): bells after it, up to the next
// start, were missed. One row; a store without the table (an older version's, or read-only) has none.
Statement writeHeartbeat(const QString& aliveTime);
Statement selectHeartbeat();
// Whether the store holds the table of make-up working days (a store that could not take it yet,
// being read-only, has none).
Statement workdayTableExists();

Statement selectPlans(const QString& planType);
Statement selectQueuedOncePlans();
// The Once plans of a "yyyy-MM-dd" date that have left their list: queued, playing or ended.
Statement selectOncePlansGoneOn(const QString& date);
Statement selectHolidays();
// The whole log, or the records whose CreateTime starts with the given "yyyy-MM-dd" day.
Statement selectLog(const std::optional<QString>& day);
// One page of the same rows, and how many there are in all (column Total).
Statement selectLogPage(const std::optional<QString>& day, qint64 offset, qint64 limit);
Statement countLog(const std::optional<QString>& day);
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

// Make-up working days, by date.
Statement selectWorkdays();
// Whether another make-up day has the name, or the date; `exceptId` leaves out the one edited.
Statement workdayNameTaken(const QString& name, const std::optional<QString>& exceptId);
Statement workdayDateTaken(const QString& date, const std::optional<QString>& exceptId);
// The names of the enabled holidays that cover a date, and of the enabled make-up days within
// two dates.
Statement enabledHolidaysCovering(const QString& date);
Statement enabledWorkdaysWithin(const QString& beginDate, const QString& endDate);
// Stored with its own status.
Statement insertWorkday(const storedtexts::WorkdayRecord& workday);
Statement updateWorkday(const storedtexts::WorkdayRecord& workday);
// One make-up day when id is given, else every one.
Statement updateWorkdayStatus(const QString& status, const std::optional<QString>& id);
Statement deleteWorkdays(const std::optional<QString>& id);

} // namespace statements
