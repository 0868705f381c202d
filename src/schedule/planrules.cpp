/*
 * Answers whether and when the book's plans ring. dayOf looks up a date's make-up working day and
 * holiday once, and verdict applies one plan's rules to that Day. plansOn and collect gather the
 * ringing plans in kPlanTypeOrder; bellsOn turns them into dated bells sorted by begin time.
 * visitBells walks the days forward from firstSecondFrom(from) and serves both bellsBetween and
 * nextBell. A stored date that cannot be read is reported once per distinct text and never counts
 * as a match.
 */
#include "schedule/planrules.h"

#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <algorithm>

PlanRules::PlanRules(const PlanBook& book, Reporter report)
    : m_book(book), m_report(std::move(report))
{
}

// A make-up working day is never a day off, so the holiday search is skipped for it. workedAs
// keeps the stored weekday even when it is outside 1 to 7; otherwise it is the date's own weekday,
// 1 for Monday to 7 for Sunday.
PlanRules::Day PlanRules::dayOf(const QDate& date)
{
    Day day;
    day.date = date;
    day.workday = workdayOn(date);
    day.dayOff = day.workday ? nullptr : holidayCovering(date);
    day.workedAs = day.workday ? day.workday->follows : date.dayOfWeek();
    return day;
}

// The order of checks gives the first reason that holds. A Once plan is judged only by its day
// rule, so holidays and limit ranges never silence it. Take a Saturday worked as Monday: a Monday
// weekly plan matches by the worked day and rings, while a Saturday one matches only by the date
// and gets MadeUpWeekday. On such a day dayOff is null, so Holiday cannot apply.
PlanRules::Verdict PlanRules::verdict(const Plan& plan, const Day& day)
{
    if (plan.status != PlanStatus::Enabled)
        return Verdict::Disabled;
    const bool byWorkedDay = plan.day.matches(day.date, day.workedAs);
    if (plan.type == PlanType::Once)
        return byWorkedDay ? Verdict::Rings : Verdict::NotItsDay;
    if (!byWorkedDay && !plan.day.matches(day.date))
        return Verdict::NotItsDay;
    if (day.dayOff)
        return Verdict::Holiday;
    if (!byWorkedDay)
        return Verdict::MadeUpWeekday;
    if (!limitRulePasses(plan, day.date))
        return Verdict::OutsideLimits;
    return Verdict::Rings;
}

PlanRules::Verdict PlanRules::momentVerdict(const Plan& plan, const QDateTime& now)
{
    // A moment equal to now counts as passed, so a bell of the current second is not offered
    // twice.
    if (plan.type == PlanType::Once && QDateTime(plan.day.date(), plan.begin) <= now)
        return Verdict::DatePassed;
    return Verdict::Rings;
}

bool PlanRules::canRingOnOneDay(const Plan& a, const Plan& b)
{
    Plan first = a;
    Plan second = b;
    // Both copies are forced to Enabled, so that a disabled plan does not decide the answer.
    first.status = second.status = PlanStatus::Enabled;
    if (first.type == PlanType::Once || second.type == PlanType::Once) {
        const Day day = dayOf(first.type == PlanType::Once ? first.day.date() : second.day.date());
        return verdict(first, day) == Verdict::Rings && verdict(second, day) == Verdict::Rings;
    }
    // Two weekly plans meet only when they share a weekday, and two monthly plans only when they
    // share a day of the month. Every other pairing of repeating plans is taken to meet on some
    // day.
    if (a.type == PlanType::Weekly && b.type == PlanType::Weekly)
        return (a.day.weekdays() & b.day.weekdays()).any();
    if (a.type == PlanType::Monthly && b.type == PlanType::Monthly)
        return (a.day.monthDays() & b.day.monthDays()).any();
    return true;
}

QList<Plan> PlanRules::plansOn(const QDate& date, const QTime* time)
{
    QList<Plan> plans;
    // Looked up once: this runs for every second the scheduler checks.
    const Day day = dayOf(date);
    for (const PlanType type : kPlanTypeOrder)
        collect(m_book.plans(type), day, time, plans);
    return plans;
}

QList<Plan> PlanRules::dueAt(const QDate& date, const QTime& time)
{
    return plansOn(date, &time);
}

QList<PlanRules::Bell> PlanRules::bellsOn(const QDate& date)
{
    // Looking up a date's bells as a whole lets plansOn work out the Day once for all of its
    // plans.
    QList<Plan> plans = plansOn(date, nullptr);
    QList<Bell> bells;
    bells.reserve(plans.size());
    for (Plan& plan : plans) {
        // A begin time that is no time of day never matches a second; one the clock jumps over
        // never comes.
        if (!plan.begin.isValid())
            continue;
        const QDateTime moment(date, plan.begin);
        // A time the clock skips, such as 02:30 on the day summer time begins, yields a moment
        // whose date or time differs from the one asked for, so its bell is dropped.
        if (!moment.isValid() || moment.date() != date || moment.time() != plan.begin)
            continue;
        const QTime begin = plan.begin;
        bells << Bell{date, begin, std::move(plan)};
    }
    // Stable: the queueing order stays within one second.
    std::stable_sort(bells.begin(), bells.end(),
                     [](const Bell& a, const Bell& b) { return a.begin < b.begin; });
    return bells;
}

QDateTime PlanRules::firstSecondFrom(const QDateTime& from)
{
    // A bell rings at the start of its second: one whose second has begun is behind us.
    const int intoSecond = from.time().msec();
    // For example, 10:00:00.250 becomes 10:00:01.000, while 10:00:00.000 is kept as it is.
    return intoSecond ? from.addMSecs(1000 - intoSecond) : from;
}

void PlanRules::visitBells(const QDateTime& from, int days, const QList<Bell>* fromDayBells,
                           const std::function<bool(const Bell&)>& visit)
{
    const QDateTime start = firstSecondFrom(from);
    // The loop covers days + 1 dates and stops early at a date QDate cannot represent. The cached
    // list is used only for from's own date. When rounding pushes start past midnight, that next
    // day is looked up afresh.
    for (int d = 0; d <= days; ++d) {
        const QDate date = start.date().addDays(d);
        if (!date.isValid())
            return;
        const QList<Bell> bells = fromDayBells && date == from.date() ? *fromDayBells : bellsOn(date);
        for (const Bell& bell : bells) {
            if (d == 0 && bell.moment() < start)
                continue;
            if (!visit(bell))
                return;
        }
    }
}

QList<PlanRules::Bell> PlanRules::bellsBetween(const QDateTime& from, const QDateTime& until)
{
    QList<Bell> bells;
    // Days are counted from the rounded start, so an until on an earlier date gives a negative
    // count and an empty list.
    const int days = static_cast<int>(firstSecondFrom(from).date().daysTo(until.date()));
    if (days < 0)
        return bells;
    visitBells(from, days, nullptr, [&](const Bell& bell) {
        // Bells arrive in time order, so the first one at or after until ends the walk.
        if (bell.moment() >= until)
            return false;
        bells << bell;
        return true;
    });
    return bells;
}

std::optional<PlanRules::Bell> PlanRules::nextBell(const QDateTime& from, int days,
                                                   const QList<Bell>* fromDayBells)
{
    std::optional<Bell> next;
    visitBells(from, days, fromDayBells, [&](const Bell& bell) {
        // The visitor keeps the first bell and answers false, which stops the walk at once.
        next = bell;
        return false;
    });
    return next;
}

void PlanRules::collect(const QList<Plan>& list, const Day& day, const QTime* time,
                        QList<Plan>& into)
{
    for (const Plan& plan : list) {
        // The begin time rules out nearly every plan, so it is tested first.
        if (time && plan.begin != *time)
            continue;
        if (verdict(plan, day) == Verdict::Rings)
            into << plan;
    }
}

// The limit range is inclusive. With a limit of 1 to 10 May, 10 May fails and 11 May passes. A
// date before the begin passes without its end ever being read. An unreadable end that must be
// read keeps the plan from ringing, and so does an unreadable begin.
bool PlanRules::limitRulePasses(const Plan& plan, const QDate& date)
{
    if (!plan.limit)
        return true;
    // The message is built only when readable() finds the date invalid.
    const auto unreadable = [&plan](const QString& column, PlanField field) {
        return [&plan, column, field] {
            return vocab::unreadablePlanDate(storedtexts::fieldText(plan, PlanField::Type),
                                             plan.name, column, storedtexts::fieldText(plan, field));
        };
    };
    if (!readable(plan.limit->begin, unreadable(vocab::kColumnLimitBegin, PlanField::LimitBegin)))
        return false;
    if (date < plan.limit->begin)
        return true;
    if (!readable(plan.limit->end, unreadable(vocab::kColumnLimitEnd, PlanField::LimitEnd)))
        return false;
    return date > plan.limit->end;
}

bool PlanRules::isHoliday(const QDate& date)
{
    return holidayOn(date) != nullptr;
}

const Holiday* PlanRules::holidayOn(const QDate& date)
{
    const Holiday* holiday = holidayCovering(date);
    // An enabled make-up working day on the date cancels any holiday that covers it.
    return holiday && !workdayOn(date) ? holiday : nullptr;
}

const Workday* PlanRules::workdayOn(const QDate& date)
{
    for (const Workday& workday : m_book.workdays()) {
        // A disabled row is skipped before its date is read, so its unreadable texts are never
        // reported.
        if (workday.status != PlanStatus::Enabled)
            continue;
        const bool dateReadable = readable(workday.date, [&workday] {
            return vocab::unreadableWorkdayText(workday.name, vocab::kColumnWorkDate,
                                                storedtexts::fieldText(workday, WorkdayField::Date));
        });
        if (!dateReadable || workday.date != date)
            continue;
        // A weekday outside 1 to 7 is reported, but the day is still returned as a working day.
        if (workday.follows < 1 || workday.follows > 7) {
            // A day whose weekday cannot be read is still a working day: only its weekly plans
            // have no weekday to ring by.
            reportOnce(vocab::unreadableWorkdayText(
                workday.name, vocab::kColumnFollows,
                storedtexts::fieldText(workday, WorkdayField::Follows)));
        }
        return &workday;
    }
    return nullptr;
}

const Holiday* PlanRules::holidayCovering(const QDate& date)
{
    for (const Holiday& holiday : m_book.holidays()) {
        if (holiday.status != PlanStatus::Enabled)
            continue;
        const auto unreadable = [&holiday](const QString& column, HolidayField field) {
            return [&holiday, column, field] {
                return vocab::unreadableHolidayDate(holiday.name, column,
                                                    storedtexts::fieldText(holiday, field));
            };
        };
        // Both ends are checked before they are combined, so an unreadable begin and an unreadable
        // end are each reported.
        const bool beginReadable = readable(
            holiday.days.begin, unreadable(vocab::kColumnHolidayBegin, HolidayField::BeginDate));
        const bool endReadable = readable(
            holiday.days.end, unreadable(vocab::kColumnHolidayEnd, HolidayField::EndDate));
        if (beginReadable && endReadable && holiday.days.contains(date))
            return &holiday;
    }
    return nullptr;
}

bool PlanRules::readable(const QDate& date, const std::function<QString()>& describe)
{
    if (date.isValid())
        return true;
    reportOnce(describe());
    return false;
}

void PlanRules::reportOnce(const QString& message)
{
    // Messages are kept by their exact text for the life of this object, so each distinct text is
    // shown once.
    if (!m_reported.contains(message)) {
        m_reported.insert(message);
        m_report(message);
    }
}
