#include "store/statements.h"

#include "store/planrecord.h"
#include "store/sqlquote.h"
#include "store/vocabulary.h"

namespace statements {

namespace {
const QString kComma = QStringLiteral(",");
QString q(const QString& value) { return sqlQuote(value); }
} // namespace

QString selectPlans(const QString& planType)
{
    return sqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                     QStringLiteral(" where PlanType =") + q(planType),
                     QStringLiteral(" and Status in('已启用','已禁用')"),
                     QStringLiteral(" order by BeginTime asc ")});
}

QString selectQueuedOncePlans()
{
    return sqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                     QStringLiteral(" where PlanType =") + q(vocab::kPlanTypeOnce),
                     QStringLiteral(" and Status in('等待播放','正在播放')"),
                     QStringLiteral(" order by BeginTime asc ")});
}

QString selectHolidays()
{
    return sqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Holiday "),
                     QStringLiteral(" order by BeginDate asc ")});
}

QString selectLog(const std::optional<QString>& day)
{
    QStringList lines{QStringLiteral(" select * "), QStringLiteral(" from tb_Log ")};
    if (day)
        lines << QStringLiteral(" where CreateTime like ") + q(*day + QLatin1Char('%'));
    lines << QStringLiteral(" order by CreateTime desc ");
    return sqlLines(lines);
}

QString planNameTaken(const QString& planName, const QString& planType)
{
    return sqlLines({QStringLiteral(" select PlanName "), QStringLiteral(" from tb_Plan "),
                     QStringLiteral(" where Status in ('已启用','已禁用')"),
                     QStringLiteral(" and PlanName =") + q(planName),
                     QStringLiteral(" and PlanType =") + q(planType)});
}

QString planNameTakenByOther(const QString& planName, const QString& planType, const QString& id)
{
    return sqlLines({QStringLiteral(" select PlanName "), QStringLiteral(" from tb_Plan "),
                     QStringLiteral(" where Status in ('已启用','已禁用')"),
                     QStringLiteral(" and PlanName =") + q(planName),
                     QStringLiteral(" and PlanType =") + q(planType),
                     QStringLiteral(" and ID <>") + sqlId(id)});
}

QString holidayNameTaken(const QString& holidayName)
{
    return sqlLines({QStringLiteral(" select HolidayName "), QStringLiteral(" from tb_Holiday"),
                     QStringLiteral(" where HolidayName =") + q(holidayName)});
}

QString insertPlan(const PlanRecord& p)
{
    return sqlLines({QStringLiteral(" insert into tb_Plan "),
                     QStringLiteral("(PlanType,       Status, "),
                     QStringLiteral(" PlanName,       PlayDate, "),
                     QStringLiteral(" BeginTime,      EndTime,  MusicUrl ,"),
                     QStringLiteral(" LimitBeginDate, LimitEndDate )"),
                     QStringLiteral(" values(") + q(p.planType) + kComma + QStringLiteral("'已启用'") + kComma,
                     q(p.planName) + kComma + q(p.playDate) + kComma,
                     q(p.beginTime) + kComma + q(p.endTime) + kComma + q(p.musicUrl) + kComma,
                     q(p.limitBeginDate) + kComma + q(p.limitEndDate) + QStringLiteral(")")});
}

QString insertHoliday(const QString& name, const QString& beginDate, const QString& endDate)
{
    return sqlLines({QStringLiteral(" insert into tb_Holiday"),
                     QStringLiteral("(HolidayName, Status, BeginDate, EndDate )"),
                     QStringLiteral(" values(") + q(name) + kComma,
                     q(vocab::kStatusEnabled) + kComma + q(beginDate) + kComma + q(endDate) +
                         QStringLiteral(")")});
}

QString insertLog(const QString& createTime, const PlanRecord& p, const QString& endStatus)
{
    return sqlLines({QStringLiteral(" insert into tb_Log (CreateTime, "),
                     QStringLiteral(" PlanType, Status,"), QStringLiteral(" PlanName, PlayDate, "),
                     QStringLiteral(" BeginTime, EndTime, "), QStringLiteral(" MusicUrl, "),
                     QStringLiteral(" LimitBeginDate, LimitEndDate ) "),
                     QStringLiteral(" values(") + q(createTime) + kComma,
                     q(p.planType) + kComma + q(endStatus) + kComma,
                     q(p.planName) + kComma + q(p.playDate) + kComma,
                     q(p.beginTime) + kComma + q(p.endTime) + kComma, q(p.musicUrl) + kComma,
                     q(p.limitBeginDate) + kComma + q(p.limitEndDate) + QStringLiteral(")")});
}

QString updateHoliday(const QString& id, const QString& name, const QString& beginDate,
                      const QString& endDate)
{
    return sqlLines({QStringLiteral(" update tb_Holiday set "),
                     QStringLiteral(" HolidayName =") + q(name),
                     QStringLiteral(",BeginDate   =") + q(beginDate),
                     QStringLiteral(",EndDate=") + q(endDate),
                     QStringLiteral(" where ID =") + sqlId(id)});
}

QString updatePlan(const PlanRecord& p)
{
    return sqlLines({QStringLiteral(" update tb_Plan set "),
                     QStringLiteral(" PlanName =") + q(p.planName),
                     QStringLiteral(",PlayDate =") + q(p.playDate),
                     QStringLiteral(",BeginTime =") + q(p.beginTime),
                     QStringLiteral(",EndTime =") + q(p.endTime),
                     QStringLiteral(",MusicUrl =") + q(p.musicUrl),
                     QStringLiteral(",LimitBeginDate =") + q(p.limitBeginDate),
                     QStringLiteral(",LimitEndDate =") + q(p.limitEndDate),
                     QStringLiteral(" where ID =") + sqlId(p.id),
                     // A plan queued or finished meanwhile has left its list and is not edited.
                     QStringLiteral(" and Status in('已启用','已禁用')")});
}

QString updatePlanStatus(const QString& status, const QString& id)
{
    return sqlLines({QStringLiteral(" update tb_Plan set "), QStringLiteral(" Status=") + q(status),
                     QStringLiteral(" where ID =") + sqlId(id)});
}

QString updateAllPlansStatus(const QString& status, const QString& planType)
{
    return sqlLines({QStringLiteral(" update tb_Plan set "), QStringLiteral(" Status=") + q(status),
                     QStringLiteral(" where Status in('已禁用','已启用') "),
                     QStringLiteral(" and PlanType =") + q(planType)});
}

QString updateHolidayStatus(const QString& status, const std::optional<QString>& id)
{
    QStringList lines{QStringLiteral(" update tb_Holiday set "), QStringLiteral(" Status=") + q(status)};
    if (id)
        lines << QStringLiteral(" where ID =") + sqlId(*id);
    return sqlLines(lines);
}

QString deletePlans(const QString& planType, const std::optional<QString>& id)
{
    QStringList lines{QStringLiteral(" delete from tb_Plan "),
                      QStringLiteral(" where PlanType =") + q(planType)};
    if (id)
        lines << QStringLiteral(" and ID =") + sqlId(*id);
    return sqlLines(lines);
}

QString deleteHolidays(const std::optional<QString>& id)
{
    QStringList lines{QStringLiteral(" delete from tb_Holiday ")};
    if (id)
        lines << QStringLiteral(" where ID =") + sqlId(*id);
    return sqlLines(lines);
}

QString deleteLog() { return sqlLines({QStringLiteral(" delete from tb_Log ")}); }

QString selectAllPlans()
{
    return sqlLines({QStringLiteral(" select * "), QStringLiteral(" from tb_Plan "),
                     QStringLiteral(" order by ID asc ")});
}

QString importPlan(const PlanRecord& p)
{
    return sqlLines({QStringLiteral(" insert into tb_Plan "),
                     QStringLiteral("(PlanType,       Status, "),
                     QStringLiteral(" PlanName,       PlayDate, "),
                     QStringLiteral(" BeginTime,      EndTime,  MusicUrl ,"),
                     QStringLiteral(" LimitBeginDate, LimitEndDate )"),
                     QStringLiteral(" values(") + q(p.planType) + kComma + q(p.status) + kComma,
                     q(p.planName) + kComma + q(p.playDate) + kComma,
                     q(p.beginTime) + kComma + q(p.endTime) + kComma + q(p.musicUrl) + kComma,
                     q(p.limitBeginDate) + kComma + q(p.limitEndDate) + QStringLiteral(")")});
}

QString importHoliday(const QString& name, const QString& status, const QString& beginDate,
                      const QString& endDate)
{
    return sqlLines({QStringLiteral(" insert into tb_Holiday"),
                     QStringLiteral("(HolidayName, Status, BeginDate, EndDate )"),
                     QStringLiteral(" values(") + q(name) + kComma,
                     q(status) + kComma + q(beginDate) + kComma + q(endDate) + QStringLiteral(")")});
}

} // namespace statements
