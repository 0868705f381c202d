/*
 * Builds every SQL statement the store runs, each as text with ? placeholders and a matching list
 * of bound values, so callers pass plain texts that are never spliced into SQL. Small helpers do
 * the shared work: lines joins statement lines with CR LF, recordId turns a key text into a bound
 * integer or throws StoreError, and logRecords and takenTest append an optional filter together
 * with its value. Placeholders and values must stay in the same order, so adding a condition means
 * adding its value at the matching position. Status texts written straight into the SQL select the
 * rows that are still in a plan list.
 */
#include "store/statements.h"

#include "store/planrecord.h"
#include "store/storedtexts.h"
#include "store/storeerror.h"
#include "store/vocabulary.h"

#include <QStringList>
#include <algorithm>

namespace statements {

namespace {

// Each line is followed by CR LF, the same joining as sqlLines. The values are carried unchanged,
// so their order must follow the placeholders across all the lines.
Statement lines(const QStringList& lines, QVariantList values = {})
{
    QString sql;
    for (const QString& line : lines)
        sql += line + QStringLiteral("\r\n");
    return {sql, std::move(values)};
}

// The ID column is an integer: the key is bound as one. Only plain digits are a key; anything
// else (a sign, spaces, other scripts' digits, a number too big for a key) is refused before it
// reaches the store.
QVariant recordId(const QString& id)
{
    const bool digitsOnly = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digitsOnly)
        throw StoreError(QStringLiteral("Invalid record ID \"%1\": an ID must be digits only").arg(id));
    // Digits alone can still overflow: 9223372036854775808 is one past the largest qlonglong, so
    // fits comes back false and the key is refused.
    bool fits = false;
    const qlonglong key = id.toLongLong(&fits);
    if (!fits)
        throw StoreError(QStringLiteral("Invalid record ID \"%1\": too big for an ID").arg(id));
    return key;
}

// Shared by insertPlan and importPlan, so both list the same nine columns in the same order as
// their placeholders.
const QString kInsertPlanLine1 = QStringLiteral(" insert into tb_Plan ");
const QString kInsertPlanLine2 = QStringLiteral("(PlanType,       Status, ");
const QString kInsertPlanLine3 = QStringLiteral(" PlanName,       PlayDate, ");
const QString kInsertPlanLine4 = QStringLiteral(" BeginTime,      EndTime,  MusicUrl ,");
const QString kInsertPlanLine5 = QStringLiteral(" LimitBeginDate, LimitEndDate )");

} // namespace

// Each entry gives a sqlite_master type, an object name and its create statement. Every statement
// says if not exists, so running one on a store that already has the object changes nothing.
QList<LaterObject> laterObjects()
{
    // As in data/schema.sql.
    const QString index = QStringLiteral("index");
    return {{QStringLiteral("table"), QStringLiteral("tb_Workday"),
             QStringLiteral("create table if not exists tb_Workday ("
                            " ID integer primary key autoincrement, WorkdayName text,"
                            " Status text, WorkDate text, FollowWeekday text)")},
            {QStringLiteral("table"), QStringLiteral("tb_Heartbeat"),
             QStringLiteral("create table if not exists tb_Heartbeat ("
                            " ID integer primary key, AliveTime text)")},
            {index, QStringLiteral("ix_Plan_TypeName"),
             QStringLiteral("create index if not exists ix_Plan_TypeName"
                            " on tb_Plan (PlanType, PlanName)")},
            {index, QStringLiteral("ix_Holiday_Name"),
             QStringLiteral("create index if not exists ix_Holiday_Name"
                            " on tb_Holiday (HolidayName)")}};
}

// The fixed ID 1 with insert or replace means each write replaces row 1, and selectHeartbeat reads
// that same row back.
Statement writeHeartbeat(const QString& aliveTime)
{
    return lines({QStringLiteral(" insert or replace into tb_Heartbeat (ID, AliveTime) values (1, ?)")},
                 {aliveTime});
}

Statement selectHeartbeat()
{
    return lines({QStringLiteral(" select AliveTime from tb_Heartbeat where ID = 1")});
}

// Returns a row only when tb_Workday is present, so an exists test on it tells whether the store
// has the table.
Statement workdayTableExists()
{
    return lines({QStringLiteral(" select name from sqlite_master "),
                  QStringLiteral(" where type = 'table' and name = 'tb_Workday'")});
}

// The plan type is bound, and the status filter keeps only the two list statuses. Because the type
// is also compared with vocab::kPlanTypeOnce here, the order clause depends on the caller passing
// the stored type text.
Statement selectPlans(const QString& planType)
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" where PlanType =?"),
                  QStringLiteral(" and Status in('已启用','已禁用')"),
                  // One-time plans by their moment, the others by their time of day.
                  planType == vocab::kPlanTypeOnce
                      ? QStringLiteral(" order by PlayDate asc, BeginTime asc ")
                      : QStringLiteral(" order by BeginTime asc ")},
                 {planType});
}

// The complement of selectPlans for one date: Once plans whose status is any text outside the two
// list statuses.
Statement selectOncePlansGoneOn(const QString& date)
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" where PlanType =?"), QStringLiteral(" and PlayDate =?"),
                  QStringLiteral(" and Status not in('已启用','已禁用')"),
                  QStringLiteral(" order by BeginTime asc ")},
                 {vocab::kPlanTypeOnce, date});
}

// There is no date filter, so queued Once plans of every date come back, ordered by BeginTime
// alone.
Statement selectQueuedOncePlans()
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" where PlanType =?"),
                  QStringLiteral(" and Status in('等待播放','正在播放')"),
                  QStringLiteral(" order by BeginTime asc ")},
                 {vocab::kPlanTypeOnce});
}

Statement selectHolidays()
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Holiday "),
                  QStringLiteral(" order by BeginDate asc ")});
}

namespace {

// The log's records, of one day when `day` is given; `tail` follows the filter.
Statement logRecords(const QString& select, const std::optional<QString>& day, const QStringList& tail)
{
    // The optional day filter adds both the where clause and its value, so the placeholder count
    // matches the values whether or not a day is given.
    QStringList text{select, QStringLiteral(" from tb_Log ")};
    QVariantList values;
    if (day) {
        text << QStringLiteral(" where CreateTime like ?");
        // A prefix match: a day text of the form yyyy-MM-dd becomes yyyy-MM-dd% and matches every
        // CreateTime starting with that text.
        values << QString(*day + QLatin1Char('%'));
    }
    return lines(text + tail, values);
}

} // namespace

Statement selectLog(const std::optional<QString>& day)
{
    return logRecords(QStringLiteral(" select * "), day, {QStringLiteral(" order by CreateTime desc ")});
}

// The limit and offset placeholders come after any day placeholder, and the values are appended in
// that same order, limit first. For 50 rows a page, the third page is limit 50, offset 100.
Statement selectLogPage(const std::optional<QString>& day, qint64 offset, qint64 limit)
{
    Statement statement = selectLog(day);
    statement.sql += QStringLiteral(" limit ? offset ?\r\n");
    statement.values << limit << offset;
    return statement;
}

// The count is named Total so a reader can fetch it by column name. With an empty tail, the day
// filter is the last clause.
Statement countLog(const std::optional<QString>& day)
{
    return logRecords(QStringLiteral(" select count(*) as Total "), day, {});
}

// Only plans in the two list statuses count, so a queued or ended plan does not hold on to its
// name.
Statement planNameTaken(const QString& planName, const QString& planType)
{
    return lines({QStringLiteral(" select PlanName "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" where Status in ('已启用','已禁用')"),
                  QStringLiteral(" and PlanName =?"), QStringLiteral(" and PlanType =?")},
                 {planName, planType});
}

// recordId runs while the statement is built, so a malformed ID throws StoreError here, before any
// query reaches the store.
Statement planNameTakenByOther(const QString& planName, const QString& planType, const QString& id)
{
    return lines({QStringLiteral(" select PlanName "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" where Status in ('已启用','已禁用')"),
                  QStringLiteral(" and PlanName =?"), QStringLiteral(" and PlanType =?"),
                  QStringLiteral(" and ID <>?")},
                 {planName, planType, recordId(id)});
}

// Unlike the plan test, every holiday counts whatever its status.
Statement holidayNameTaken(const QString& holidayName)
{
    return lines({QStringLiteral(" select HolidayName "), QStringLiteral(" from tb_Holiday"),
                  QStringLiteral(" where HolidayName =?")},
                 {holidayName});
}

Statement holidayNameTakenByOther(const QString& holidayName, const QString& id)
{
    return lines({QStringLiteral(" select HolidayName "), QStringLiteral(" from tb_Holiday"),
                  QStringLiteral(" where HolidayName =?"), QStringLiteral(" and ID <>?")},
                 {holidayName, recordId(id)});
}

// Status is written as a literal, not bound, so only eight values follow, in column-list order
// from PlanType through LimitEndDate. No ID is given.
Statement insertPlan(const PlanRecord& p)
{
    return lines({kInsertPlanLine1, kInsertPlanLine2, kInsertPlanLine3, kInsertPlanLine4,
                  kInsertPlanLine5, QStringLiteral(" values(?,'已启用',"), QStringLiteral("?,?,"),
                  QStringLiteral("?,?,?,"), QStringLiteral("?,?)")},
                 {p.planType, p.planName, p.playDate, p.beginTime, p.endTime, p.musicUrl,
                  p.limitBeginDate, p.limitEndDate});
}

// The status is bound from vocab::kStatusEnabled rather than written into the SQL.
Statement insertHoliday(const QString& name, const QString& beginDate, const QString& endDate)
{
    return lines({QStringLiteral(" insert into tb_Holiday"),
                  QStringLiteral("(HolidayName, Status, BeginDate, EndDate )"),
                  QStringLiteral(" values(?,"), QStringLiteral("?,?,?)")},
                 {name, vocab::kStatusEnabled, beginDate, endDate});
}

// The Status column takes endStatus, not the record's own status, and the record's ID is not
// written. There are ten values for ten placeholders.
Statement insertLog(const QString& createTime, const PlanRecord& p, const QString& endStatus)
{
    return lines({QStringLiteral(" insert into tb_Log (CreateTime, "),
                  QStringLiteral(" PlanType, Status,"), QStringLiteral(" PlanName, PlayDate, "),
                  QStringLiteral(" BeginTime, EndTime, "), QStringLiteral(" MusicUrl, "),
                  QStringLiteral(" LimitBeginDate, LimitEndDate ) "),
                  QStringLiteral(" values(?,"), QStringLiteral("?,?,"), QStringLiteral("?,?,"),
                  QStringLiteral("?,?,"), QStringLiteral("?,"), QStringLiteral("?,?)")},
                 {createTime, p.planType, endStatus, p.planName, p.playDate, p.beginTime,
                  p.endTime, p.musicUrl, p.limitBeginDate, p.limitEndDate});
}

// Status is not touched here; updateHolidayStatus sets it separately.
Statement updateHoliday(const QString& id, const QString& name, const QString& beginDate,
                        const QString& endDate)
{
    return lines({QStringLiteral(" update tb_Holiday set "), QStringLiteral(" HolidayName =?"),
                  QStringLiteral(",BeginDate   =?"), QStringLiteral(",EndDate=?"),
                  QStringLiteral(" where ID =?")},
                 {name, beginDate, endDate, recordId(id)});
}

// PlanType and Status are left as they are. When the plan has left its list, the where clause
// matches nothing and the update changes zero rows, the count exec answers.
Statement updatePlan(const PlanRecord& p)
{
    return lines({QStringLiteral(" update tb_Plan set "), QStringLiteral(" PlanName =?"),
                  QStringLiteral(",PlayDate =?"), QStringLiteral(",BeginTime =?"),
                  QStringLiteral(",EndTime =?"), QStringLiteral(",MusicUrl =?"),
                  QStringLiteral(",LimitBeginDate =?"), QStringLiteral(",LimitEndDate =?"),
                  QStringLiteral(" where ID =?"),
                  // A plan queued or finished meanwhile has left its list and is not edited.
                  QStringLiteral(" and Status in('已启用','已禁用')")},
                 {p.planName, p.playDate, p.beginTime, p.endTime, p.musicUrl, p.limitBeginDate,
                  p.limitEndDate, recordId(p.id)});
}

// There is no status condition: the row changes whatever its current status.
Statement updatePlanStatus(const QString& status, const QString& id)
{
    return lines({QStringLiteral(" update tb_Plan set "), QStringLiteral(" Status=?"),
                  QStringLiteral(" where ID =?")},
                 {status, recordId(id)});
}

// Only rows of the type that are still in a list change; queued and ended plans keep their status.
Statement updateAllPlansStatus(const QString& status, const QString& planType)
{
    return lines({QStringLiteral(" update tb_Plan set "), QStringLiteral(" Status=?"),
                  QStringLiteral(" where Status in('已禁用','已启用') "),
                  QStringLiteral(" and PlanType =?")},
                 {status, planType});
}

// With no ID there is no where clause, and every holiday gets the status.
Statement updateHolidayStatus(const QString& status, const std::optional<QString>& id)
{
    QStringList text{QStringLiteral(" update tb_Holiday set "), QStringLiteral(" Status=?")};
    QVariantList values{status};
    if (id) {
        text << QStringLiteral(" where ID =?");
        values << recordId(*id);
    }
    return lines(text, values);
}

// With no ID, every plan of the type is deleted, whatever its status.
Statement deletePlans(const QString& planType, const std::optional<QString>& id)
{
    QStringList text{QStringLiteral(" delete from tb_Plan "), QStringLiteral(" where PlanType =?")};
    QVariantList values{planType};
    if (id) {
        text << QStringLiteral(" and ID =?");
        values << recordId(*id);
    }
    return lines(text, values);
}

// With no ID, every holiday row is deleted.
Statement deleteHolidays(const std::optional<QString>& id)
{
    QStringList text{QStringLiteral(" delete from tb_Holiday ")};
    QVariantList values;
    if (id) {
        text << QStringLiteral(" where ID =?");
        values << recordId(*id);
    }
    return lines(text, values);
}

// Empties the whole log; there is no filter.
Statement deleteLog() { return lines({QStringLiteral(" delete from tb_Log ")}); }

// Every plan in every status, in key order.
Statement selectAllPlans()
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                  QStringLiteral(" order by ID asc ")});
}

// Unlike insertPlan, the status is bound from the record, so an imported plan keeps its stored
// status; there are nine values for nine placeholders.
Statement importPlan(const PlanRecord& p)
{
    return lines({kInsertPlanLine1, kInsertPlanLine2, kInsertPlanLine3, kInsertPlanLine4,
                  kInsertPlanLine5, QStringLiteral(" values(?,?,"), QStringLiteral("?,?,"),
                  QStringLiteral("?,?,?,"), QStringLiteral("?,?)")},
                 {p.planType, p.status, p.planName, p.playDate, p.beginTime, p.endTime,
                  p.musicUrl, p.limitBeginDate, p.limitEndDate});
}

// The same statement as insertHoliday, but the caller supplies the status.
Statement importHoliday(const QString& name, const QString& status, const QString& beginDate,
                        const QString& endDate)
{
    return lines({QStringLiteral(" insert into tb_Holiday"),
                  QStringLiteral("(HolidayName, Status, BeginDate, EndDate )"),
                  QStringLiteral(" values(?,"), QStringLiteral("?,?,?)")},
                 {name, status, beginDate, endDate});
}

namespace {

// " and ID <>?" when a row is left out of a name or date test.
Statement takenTest(QStringList text, QVariantList values, const std::optional<QString>& exceptId)
{
    // The exclusion is appended last in both the text and the values, so its placeholder stays
    // paired with its value after the caller's own.
    if (exceptId) {
        text << QStringLiteral(" and ID <>?");
        values << recordId(*exceptId);
    }
    return lines(text, values);
}

} // namespace

// planstore::workdays runs this only after workdayTableExists has found the table; on a store
// without it, the query would fail.
Statement selectWorkdays()
{
    return lines({QStringLiteral(" select * "), QStringLiteral(" from tb_Workday "),
                  QStringLiteral(" order by WorkDate asc ")});
}

// With exceptId the row being edited is left out, so keeping its own name is not counted as a
// clash.
Statement workdayNameTaken(const QString& name, const std::optional<QString>& exceptId)
{
    return takenTest({QStringLiteral(" select WorkdayName "), QStringLiteral(" from tb_Workday"),
                      QStringLiteral(" where WorkdayName =?")},
                     {name}, exceptId);
}

// An exact text match on WorkDate, with the same optional exclusion of the edited row.
Statement workdayDateTaken(const QString& date, const std::optional<QString>& exceptId)
{
    return takenTest({QStringLiteral(" select WorkDate "), QStringLiteral(" from tb_Workday"),
                      QStringLiteral(" where WorkDate =?")},
                     {date}, exceptId);
}

// The same date is bound twice, once for each end of the range, so a holiday matches when
// BeginDate <= date <= EndDate, with both ends included.
Statement enabledHolidaysCovering(const QString& date)
{
    // Stored dates are "yyyy-MM-dd": their text order is their date order.
    return lines({QStringLiteral(" select HolidayName "), QStringLiteral(" from tb_Holiday"),
                  QStringLiteral(" where Status =?"), QStringLiteral(" and BeginDate <=?"),
                  QStringLiteral(" and EndDate >=?"), QStringLiteral(" order by BeginDate asc ")},
                 {vocab::kStatusEnabled, date, date});
}

// Both bounds are inclusive, so equal begin and end dates return the make-up days on exactly that
// date.
Statement enabledWorkdaysWithin(const QString& beginDate, const QString& endDate)
{
    return lines({QStringLiteral(" select WorkdayName, WorkDate "), QStringLiteral(" from tb_Workday"),
                  QStringLiteral(" where Status =?"), QStringLiteral(" and WorkDate >=?"),
                  QStringLiteral(" and WorkDate <=?"), QStringLiteral(" order by WorkDate asc ")},
                 {vocab::kStatusEnabled, beginDate, endDate});
}

// Unlike insertHoliday, the status comes from the record.
Statement insertWorkday(const storedtexts::WorkdayRecord& w)
{
    return lines({QStringLiteral(" insert into tb_Workday"),
                  QStringLiteral("(WorkdayName, Status, WorkDate, FollowWeekday )"),
                  QStringLiteral(" values(?,"), QStringLiteral("?,?,?)")},
                 {w.name, w.status, w.date, w.follows});
}

// Status is left out; updateWorkdayStatus changes it.
Statement updateWorkday(const storedtexts::WorkdayRecord& w)
{
    return lines({QStringLiteral(" update tb_Workday set "), QStringLiteral(" WorkdayName =?"),
                  QStringLiteral(",WorkDate =?"), QStringLiteral(",FollowWeekday =?"),
                  QStringLiteral(" where ID =?")},
                 {w.name, w.date, w.follows, recordId(w.id)});
}

// With no ID, every make-up day row gets the status.
Statement updateWorkdayStatus(const QString& status, const std::optional<QString>& id)
{
    QStringList text{QStringLiteral(" update tb_Workday set "), QStringLiteral(" Status=?")};
    QVariantList values{status};
    if (id) {
        text << QStringLiteral(" where ID =?");
        values << recordId(*id);
    }
    return lines(text, values);
}

// With no ID, the table is emptied.
Statement deleteWorkdays(const std::optional<QString>& id)
{
    QStringList text{QStringLiteral(" delete from tb_Workday ")};
    QVariantList values;
    if (id) {
        text << QStringLiteral(" where ID =?");
        values << recordId(*id);
    }
    return lines(text, values);
}

} // namespace statements
