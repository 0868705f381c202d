#pragma once

#include "domain/plan.h"

#include <QList>
#include <array>

// The plans of each type, the holidays and the make-up working days as last loaded from the
// store: what the scheduler and every view of what rings next read. Each list is in the store's
// order.
class PlanBook {
public:
    const QList<Plan>& plans(PlanType type) const { return m_plans[static_cast<size_t>(indexOf(type))]; }
    const QList<Holiday>& holidays() const { return m_holidays; }
    const QList<Workday>& workdays() const { return m_workdays; }

    void setPlans(PlanType type, QList<Plan> plans)
    {
        m_plans[static_cast<size_t>(indexOf(type))] = std::move(plans);
        ++m_revision;
    }
    void setHolidays(QList<Holiday> holidays)
    {
        m_holidays = std::move(holidays);
        ++m_revision;
    }
    void setWorkdays(QList<Workday> workdays)
    {
        m_workdays = std::move(workdays);
        ++m_revision;
    }
    // One-time plans that have left their list (queued or rung), for the day they were loaded for.
    const QList<Plan>& onceGone() const { return m_onceGone; }
    void setOnceGone(QList<Plan> plans) { m_onceGone = std::move(plans); }

    // The plan of a type with the ID; null when there is none.
    const Plan* plan(PlanType type, qint64 id) const
    {
        for (const Plan& plan : plans(type)) {
            if (plan.id == id)
                return &plan;
        }
        return nullptr;
    }
    const Holiday* holiday(qint64 id) const
    {
        for (const Holiday& holiday : m_holidays) {
            if (holiday.id == id)
                return &holiday;
        }
        return nullptr;
    }

    const Workday* workday(qint64 id) const
    {
        for (const Workday& workday : m_workdays) {
            if (workday.id == id)
                return &workday;
        }
        return nullptr;
    }

    // Counts every change: equal counts, equal lists.
    quint64 revision() const { return m_revision; }

private:
    std::array<QList<Plan>, kPlanTypeCount> m_plans;
    QList<Holiday> m_holidays;
    QList<Workday> m_workdays;
    QList<Plan> m_onceGone;
    quint64 m_revision = 0;
};
