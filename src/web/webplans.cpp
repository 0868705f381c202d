/*
 * Keeps a PlanBook loaded from the store and reloads it at most once every kFreshMs unless forced.
 * A change that goes through the service clears the load time, so the next refresh reads the store
 * again, and the change is passed on to the owner through `changed`.
 */
#include "web/webplans.h"

#include "core/clock.h"
#include "store/planstore.h"

WebPlans::WebPlans(Database& db, const Clock& clock, std::function<void()> changed)
    : m_db(db),
      m_clock(clock),
      m_rules(m_book, [](const QString&) {}), // the scheduler reports unreadable rows
      m_service(
          db, [this](const QString& text) { m_lastStoreError = text; },
          [this, changed = std::move(changed)](std::optional<PlanType>) {
              // With no load time left, the next refresh reloads however recent the copy is.
              m_loadedAtMs.reset();
              changed();
          })
{
    m_service.setClock(&clock);
}

void WebPlans::refresh(bool force)
{
    const qint64 now = m_clock.msecsSinceEpoch();
    // A clock set back counts as time gone by.
    if (!force && m_loadedAtMs && now >= *m_loadedAtMs && now - *m_loadedAtMs < kFreshMs)
        return;
    for (const PlanType type : kPlanTypeOrder)
        m_book.setPlans(type, planstore::plans(m_db, type));
    m_book.setHolidays(planstore::holidays(m_db));
    m_book.setWorkdays(planstore::workdays(m_db));
    m_loadedAtMs = now;
}
