/*
 * Builds day rules through one factory per plan type and tests a date against them. The
 * two-argument test lets a make-up working day stand in for another weekday's timetable.
 */
#include "domain/plan.h"

DayRule DayRule::onDate(const QDate& date)
{
    DayRule rule;
    rule.m_kind = PlanType::Once;
    rule.m_date = date;
    return rule;
}

DayRule DayRule::everyDay()
{
    return {};
}

DayRule DayRule::onWeekdays(Weekdays days)
{
    DayRule rule;
    rule.m_kind = PlanType::Weekly;
    rule.m_weekdays = days;
    return rule;
}

DayRule DayRule::onMonthDays(MonthDays days)
{
    DayRule rule;
    rule.m_kind = PlanType::Monthly;
    rule.m_monthDays = days;
    return rule;
}

bool DayRule::matches(const QDate& day, int workedAsWeekday) const
{
    // A weekday outside 1 to 7, such as a workday's 0, matches nothing.
    if (m_kind == PlanType::Weekly)
        return workedAsWeekday >= 1 && workedAsWeekday <= 7
               && m_weekdays.test(static_cast<size_t>(workedAsWeekday - 1));
    return matches(day);
}

bool DayRule::matches(const QDate& day) const
{
    switch (m_kind) {
    case PlanType::Once:
        return m_date.isValid() && day == m_date;
    case PlanType::Daily:
        return true;
    case PlanType::Weekly:
        // dayOfWeek gives 1 to 7, so Wednesday (3) tests bit 2.
        return m_weekdays.test(static_cast<size_t>(day.dayOfWeek() - 1));
    case PlanType::Monthly:
        // Day 31 tests bit 30.
        return m_monthDays.test(static_cast<size_t>(day.day() - 1));
    }
    return false;
}
