#pragma once

#include "domain/planbook.h"
#include "schedule/planrules.h"
#include "service/planservice.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class Database;

// The web console's own copy of the plans, holidays and make-up days, read from the store
// (which the scheduler and the window change too) at most once a second, with the rules that
// say when they ring and the service every change goes through.
class WebPlans {
public:
    static constexpr qint64 kFreshMs = 1000;

    // `changed` hears that the console changed the store.
    WebPlans(Database& db, const Clock& clock, std::function<void()> changed);

    // Reads the store again when the copy is older than a second, or when `force`. Throws
    // StoreError.
    void refresh(bool force = false);

    const PlanBook& book() const { return m_book; }
    PlanRules& rules() { return m_rules; }
    PlanService& service() { return m_service; }
    // What the store said when it last refused a change of the service's.
    QString lastStoreError() const { return m_lastStoreError; }

private:
    Database& m_db;
    const Clock& m_clock;
    PlanBook m_book;
    PlanRules m_rules;
    PlanService m_service;
    std::optional<qint64> m_loadedAtMs;
    QString m_lastStoreError;
};
