#pragma once

#include "domain/planbook.h"
#include "schedule/planrules.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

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

    // The same bells, each handed to `visit` as its day is found: a day's bells are looked for
    // only once the days before have been visited, so years of bells never sit in memory at once.
    // Stops early when `visit` answers false.
    using Visitor = std::function<bool(const Bell&)>;
    void visit(const QDateTime& from, const QDateTime& until, const Visitor& visitor);

    // The moments of the first and the last of those bells; nullopt when there is none.
    struct Span {
        QDateTime first;
        QDateTime last;
    };
    std::optional<Span> span(const QDateTime& from, const QDateTime& until);

private:
    PlanBook m_book;
    PlanRules m_rules;
};
