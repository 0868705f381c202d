#pragma once

#include "domain/planbook.h"
#include "schedule/planrules.h"

#include <QDateTime>
#include <QList>

class Database;

// The bells that will ring between two moments, asked of the scheduler's own rules over the plans
// and holidays as the store holds them now.
class ComingBells {
public:
    struct Bell {
        QDateTime at;
        Plan plan;
    };

    // Loads the plans and holidays; throws StoreError. `report` hears of stored dates that cannot
    // be read.
    ComingBells(Database& db, PlanRules::Reporter report);

    // From `from` (a second already begun is past, as for the scheduler) up to, not including,
    // `until`; in time order, in queueing order within one second.
    QList<Bell> between(const QDateTime& from, const QDateTime& until);

private:
    PlanBook m_book;
    PlanRules m_rules;
};
