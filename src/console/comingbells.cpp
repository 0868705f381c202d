/*
 * Answers which bells ring within a span of time. It loads the stored plans, holidays and working
 * days into its own PlanBook and asks PlanRules for each day's bells. visit walks the days forward
 * and hands each bell to a callback. between collects every bell through visit. span takes the
 * first bell through visit, then finds the last by scanning days backwards.
 */
#include "console/comingbells.h"

#include "store/planstore.h"

// m_book is declared before m_rules, so the book exists when the rules are built over it; the loop
// below fills it in afterwards.
ComingBells::ComingBells(Database& db, PlanRules::Reporter report)
    : m_rules(m_book, std::move(report))
{
    for (const PlanType type : kPlanTypeOrder)
        m_book.setPlans(type, planstore::plans(db, type));
    m_book.setHolidays(planstore::holidays(db));
    m_book.setWorkdays(planstore::workdays(db));
}

QList<ComingBells::Bell> ComingBells::between(const QDateTime& from, const QDateTime& until)
{
    QList<Bell> bells;
    visit(from, until, [&bells](const Bell& bell) {
        bells << bell;
        return true;
    });
    return bells;
}

void ComingBells::visit(const QDateTime& from, const QDateTime& until, const Visitor& visitor)
{
    // As PlanRules::bellsBetween, one day at a time.
    const QDateTime start = PlanRules::firstSecondFrom(from);
    // Whole calendar days: for example, from 23:00 one day until 01:00 the next gives 1, and both
    // days are asked.
    const qint64 days = start.date().daysTo(until.date());
    for (qint64 d = 0; d <= days; ++d) {
        const QDate date = start.date().addDays(d);
        if (!date.isValid())
            return;
        for (PlanRules::Bell& bell : m_rules.bellsOn(date)) {
            const QDateTime at = bell.moment();
            // Only on the first day can a bell fall before start.
            if (d == 0 && at < start)
                continue;
            if (at >= until || !visitor(Bell{at, std::move(bell.plan)}))
                return;
        }
    }
}

std::optional<ComingBells::Span> ComingBells::span(const QDateTime& from, const QDateTime& until)
{
    std::optional<Span> found;
    visit(from, until, [&found](const Bell& bell) {
        found = Span{bell.at, bell.at};
        return false;
    });
    if (!found)
        return found;
    // The last: the latest day that has one, searched backwards.
    const QDateTime start = PlanRules::firstSecondFrom(from);
    // The scan runs back from until's day and stops at the first bell's day, which is known to
    // hold a bell, so a last one is always found.
    for (QDate date = until.date(); date >= found->first.date(); date = date.addDays(-1)) {
        const QList<PlanRules::Bell> bells = m_rules.bellsOn(date);
        for (auto bell = bells.crbegin(); bell != bells.crend(); ++bell) {
            const QDateTime at = bell->moment();
            if (at < until && at >= start) {
                found->last = at;
                return found;
            }
        }
    }
    return found;
}
