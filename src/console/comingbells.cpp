#include "console/comingbells.h"

#include "store/planstore.h"

ComingBells::ComingBells(Database& db, PlanRules::Reporter report)
    : m_rules(m_book, std::move(report))
{
    for (const PlanType type : kPlanTypeOrder)
        m_book.setPlans(type, planstore::plans(db, type));
    m_book.setHolidays(planstore::holidays(db));
}

QList<ComingBells::Bell> ComingBells::between(const QDateTime& from, const QDateTime& until)
{
    QList<Bell> bells;
    for (PlanRules::Bell& bell : m_rules.bellsBetween(from, until))
        bells << Bell{bell.moment(), std::move(bell.plan)};
    return bells;
}
