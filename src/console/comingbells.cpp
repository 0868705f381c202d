#include "console/comingbells.h"

#include "core/datetext.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/vocabulary.h"

ComingBells::ComingBells(Database& db, PlanRules::Reporter report)
    : m_rules(PlanRules::Lists{m_once, m_day, m_week, m_month, m_holidays}, std::move(report))
{
    ListLoader loader(db);
    GridTable* lists[vocab::kPlanTypeCount] = {&m_once, &m_day, &m_week, &m_month};
    for (int i = 0; i < vocab::kPlanTypeCount; ++i) {
        buildPlanColumns(*lists[i]);
        loader.loadPlanList(*lists[i], *vocab::kPlanTypes[i]);
    }
    buildHolidayColumns(m_holidays);
    loader.loadHolidayList(m_holidays);
}

QList<ComingBells::Bell> ComingBells::between(const QDateTime& from, const QDateTime& until)
{
    const int intoSecond = from.time().msec();
    const QDateTime start = intoSecond ? from.addMSecs(1000 - intoSecond) : from;
    QList<Bell> bells;
    for (QDate day = start.date(); day.isValid() && day <= until.date(); day = day.addDays(1)) {
        for (const PlanRules::Bell& bell : m_rules.bellsOn(day)) {
            const QTime time = datetext::textToTime(bell.beginTime);
            const QDateTime at(day, time);
            // A time of day the clock jumps over (summer time begins) never comes, so its bell
            // does not ring that day.
            if (at.date() != day || at.time() != time)
                continue;
            if (at >= start && at < until)
                bells << Bell{at, bell.plan};
        }
    }
    return bells;
}
