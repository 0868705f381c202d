#include "schedule/planrules.h"

#include "core/datetext.h"
#include "core/texthelpers.h"
#include "lists/gridtable.h"
#include "lists/listlayouts.h"
#include "lists/listloader.h"
#include "store/vocabulary.h"

#include <QDateTime>
#include <algorithm>


PlanRules::PlanRules(const Lists& lists, Reporter report)
    : m_lists(lists), m_report(std::move(report))
{
}

QList<PlanRecord> PlanRules::dueAt(const QDate& date, const QString& time)
{
    QList<PlanRecord> due;
    collect(m_lists.once, date, &time, false, due);
    if (isHoliday(date))
        return due;
    for (const GridTable* list : {&m_lists.day, &m_lists.week, &m_lists.month})
        collect(*list, date, &time, true, due);
    return due;
}

QList<PlanRules::Bell> PlanRules::bellsOn(const QDate& date)
{
    QList<PlanRecord> plans;
    collect(m_lists.once, date, nullptr, false, plans);
    if (!isHoliday(date)) {
        for (const GridTable* list : {&m_lists.day, &m_lists.week, &m_lists.month})
            collect(*list, date, nullptr, true, plans);
    }
    QList<Bell> bells;
    bells.reserve(plans.size());
    for (const PlanRecord& plan : plans) {
        // A begin time that is no time of day never matches a second.
        if (datetext::textToTime(plan.beginTime).isValid())
            bells << Bell{date, plan.beginTime, plan};
    }
    // The texts are fixed width, so text order is time order; stable keeps the queueing order.
    std::stable_sort(bells.begin(), bells.end(),
                     [](const Bell& a, const Bell& b) { return a.beginTime < b.beginTime; });
    return bells;
}

std::optional<PlanRules::Bell> PlanRules::nextBell(const QDateTime& from, int days,
                                                   const QList<Bell>* fromDayBells)
{
    // A bell rings at the start of its second: one whose second has begun is behind us.
    const int intoSecond = from.time().msec();
    const QDateTime start = intoSecond ? from.addMSecs(1000 - intoSecond) : from;
    const QString fromTime = datetext::timeToText(start.time());
    for (int d = 0; d <= days; ++d) {
        const QDate date = start.date().addDays(d);
        const QList<Bell> bells =
            fromDayBells && date == from.date() ? *fromDayBells : bellsOn(date);
        for (const Bell& bell : bells) {
            if (d > 0 || bell.beginTime >= fromTime)
                return bell;
        }
    }
    return std::nullopt;
}

void PlanRules::collect(const GridTable& list, const QDate& date, const QString* time,
                        bool repeating, QList<PlanRecord>& into)
{
    for (int row = 0; row < list.rowCount(); ++row) {
        const GridTable::Row& cells = *list.rowAt(row);
        // The begin time rules out nearly every row, so it is tested before anything is copied.
        if ((time && cells[plancol::kBeginTime] != *time)
            || cells[plancol::kStatus] != vocab::kStatusEnabled)
            continue;
        PlanRecord plan = readPlanRow(list, row);
        if (dayRuleMatches(plan, date) && (!repeating || limitRulePasses(plan, date)))
            into << std::move(plan);
    }
}

bool PlanRules::dayRuleMatches(const PlanRecord& plan, const QDate& date) const
{
    if (plan.planType == vocab::kPlanTypeOnce)
        return plan.playDate == date.toString(vocab::kDateFormat);
    if (plan.planType == vocab::kPlanTypeDaily)
        return true;
    if (plan.planType == vocab::kPlanTypeWeekly)
        return plan.playDate.contains(weekdayNumeral(date));
    if (plan.planType == vocab::kPlanTypeMonthly)
        return texthelpers::textBetween(plan.playDate, vocab::kMonthPrefix, vocab::kMonthSuffix).trimmed()
               == QString::number(date.day());
    return false;
}

bool PlanRules::limitRulePasses(const PlanRecord& plan, const QDate& date)
{
    if (plan.limitBeginDate == vocab::kUnlimited)
        return true;
    const auto unreadable = [&plan](const QString& column, const QString& text) {
        return vocab::unreadablePlanDate(plan.planType, plan.planName, column, text);
    };
    const std::optional<QDate> begin = readDate(plan.limitBeginDate, vocab::kColumnLimitBegin, unreadable);
    if (!begin)
        return false;
    if (date < *begin)
        return true;
    const std::optional<QDate> end = readDate(plan.limitEndDate, vocab::kColumnLimitEnd, unreadable);
    return end && date > *end;
}

bool PlanRules::isHoliday(const QDate& date)
{
    const GridTable& holidays = m_lists.holidays;
    for (int row = 0; row < holidays.rowCount(); ++row) {
        if (holidays.cell(holidaycol::kStatus, row) != vocab::kStatusEnabled)
            continue;
        const QString name = holidays.cell(holidaycol::kHolidayName, row);
        const auto unreadable = [&name](const QString& column, const QString& text) {
            return vocab::unreadableHolidayDate(name, column, text);
        };
        const std::optional<QDate> begin =
            readDate(holidays.cell(holidaycol::kBeginDate, row), vocab::kColumnHolidayBegin, unreadable);
        const std::optional<QDate> end =
            readDate(holidays.cell(holidaycol::kEndDate, row), vocab::kColumnHolidayEnd, unreadable);
        if (begin && end && date >= *begin && date <= *end)
            return true;
    }
    return false;
}

std::optional<QDate> PlanRules::readDate(const QString& text, const QString& column,
                                         const Unreadable& unreadable)
{
    auto cached = m_dateCache.constFind(text);
    if (cached == m_dateCache.constEnd())
        cached = m_dateCache.insert(text, datetext::textToDate(text));
    if (cached->isValid())
        return *cached;
    const QString message = unreadable(column, text);
    if (!m_reported.contains(message)) {
        m_reported.insert(message);
        m_report(message);
    }
    return std::nullopt;
}

QString PlanRules::weekdayNumeral(const QDate& date)
{
    static const QString kNumerals = QStringLiteral("一二三四五六日");
    return kNumerals.mid(date.dayOfWeek() - 1, 1);
}
