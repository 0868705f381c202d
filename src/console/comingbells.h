#pragma once

#include "lists/gridtable.h"
#include "schedule/planrules.h"

#include <QDateTime>
#include <QList>

class Database;

// The bells that will ring between two moments, asked of the scheduler's own rules over the plan
// and holiday lists as the store holds them now.
class ComingBells {
public:
    struct Bell {
        QDateTime at;
        PlanRecord plan;
    };

    // Loads the lists; throws StoreError. `report` hears of stored dates that cannot be read.
    ComingBells(Database& db, PlanRules::Reporter report);

    // From `from` (a second already begun is past, as for the scheduler) up to, not including,
    // `until`; in time order, in queueing order within one second.
    QList<Bell> between(const QDateTime& from, const QDateTime& until);

private:
    GridTable m_once{GridTable::Palette::Plans};
    GridTable m_day{GridTable::Palette::Plans};
    GridTable m_week{GridTable::Palette::Plans};
    GridTable m_month{GridTable::Palette::Plans};
    GridTable m_holidays{GridTable::Palette::Plans};
    PlanRules m_rules;
};
