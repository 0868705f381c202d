#include "service/planservice.h"

#include "core/datetext.h"
#include "domain/planbook.h"
#include "schedule/planrules.h"
#include "service/planmessages.h"
#include "store/planstore.h"
#include "store/storedtexts.h"

// What the operator is warned of before a plan is saved: its music file, and the plans it would
// share time with on a day both ring.

using namespace planmessages;

namespace {

bool timesOverlap(const Plan& a, const Plan& b)
{
    return a.begin < b.end && b.begin < a.end;
}

} // namespace

QList<Plan> PlanService::overlaps(const Plan& plan, const QList<Plan>& others, PlanRules& rules)
{
    QList<Plan> met;
    for (const Plan& other : others) {
        const bool itself = other.type == plan.type && other.id == plan.id && plan.id != 0;
        if (itself || other.status != PlanStatus::Enabled || !timesOverlap(plan, other)
            || !rules.canRingOnOneDay(plan, other))
            continue;
        met << other;
    }
    return met;
}

QStringList PlanService::warnings(const Plan& plan)
{
    QStringList warnings;
    if (const QString problem = musicFileProblem(plan.musicUrl); !problem.isEmpty())
        warnings << musicFileQuestion().arg(problem, plan.musicUrl);
    // The days as the scheduler will see them: with the holidays and make-up working days.
    PlanBook book;
    book.setHolidays(planstore::holidays(m_db));
    book.setWorkdays(planstore::workdays(m_db));
    QList<Plan> stored;
    for (const PlanType type : kPlanTypeOrder)
        stored << planstore::plans(m_db, type);
    PlanRules rules(book, [](const QString&) {});
    for (const Plan& other : overlaps(plan, stored, rules))
        warnings << overlapQuestion().arg(storedtexts::planTypeText(other.type), other.name,
                                         datetext::timeToText(other.begin),
                                         datetext::timeToText(other.end));
    return warnings;
}
