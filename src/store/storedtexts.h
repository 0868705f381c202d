#pragma once

#include "domain/plan.h"
#include "store/planrecord.h"

#include <QList>
#include <QString>
#include <optional>

// The texts the store holds for plans and holidays, read into typed values once where rows leave
// the store and written back only where rows enter it. What is read and written back again is
// the text that was read, byte for byte.
namespace storedtexts {

QString planTypeText(PlanType type);
std::optional<PlanType> planTypeFrom(const QString& text);
QString statusText(PlanStatus status);
// Unknown for a text that is no status.
PlanStatus statusFrom(const QString& text);

// The weekday and month-day texts have this one reader: what it reads is what the scheduler
// rings, and what the import and the web console take.
// "周一、三、五": 周 and the weekday numerals, Monday first, joined by 、.
QString weekdaysText(Weekdays days);
// The weekdays a text names: each whose numeral (一 to 六, 日) stands anywhere in it, so
// "周五、一", "每周一" and "周一、周三" ring as they read. None when it holds no numeral.
Weekdays weekdaysFrom(const QString& text);
// "每月 15 号" (days joined by 、 when there are several).
QString monthDaysText(MonthDays days);
// The days named between 每月 and 号, each as a plain number from 1 to 31 ("每月 1、15 号");
// none for any other text.
MonthDays monthDaysFrom(const QString& text);
// The same days as numbers, in ascending order.
QList<int> monthDayNumbers(const QString& text);
// The play-date text of a rule: the date, 每天, the weekday text or the month-day text.
QString playDateText(const DayRule& rule);
// The rule of a plan type from its play-date text.
DayRule dayRuleFrom(PlanType type, const QString& text);
// The numeral a weekday text uses for the day of the week: 一 for Monday … 日 for Sunday.
QString weekdayNumeral(const QDate& date);

Plan planFrom(const PlanRecord& record);
PlanRecord recordOf(const Plan& plan);

// The texts of a holiday row, as the store holds them.
struct HolidayRecord {
    QString id;
    QString status;
    QString name;
    QString beginDate;
    QString endDate;
    bool operator==(const HolidayRecord&) const = default;
};
Holiday holidayFrom(const HolidayRecord& record);
HolidayRecord recordOf(const Holiday& holiday);

// The texts of a make-up working day's row; `follows` is a weekday text of one day, "周五".
struct WorkdayRecord {
    QString id;
    QString status;
    QString name;
    QString date;
    QString follows;
    bool operator==(const WorkdayRecord&) const = default;
};
Workday workdayFrom(const WorkdayRecord& record);
WorkdayRecord recordOf(const Workday& workday);
// "周五" for 5; empty for a number that is no weekday.
QString followsText(int weekday);
// The weekday a text of exactly one weekday names ("周五" → 5); 0 for any other text.
int followsFrom(const QString& text);

// The stored texts a plan's field shows: the kept text when there is one.
QString fieldText(const Plan& plan, PlanField field);
QString fieldText(const Holiday& holiday, HolidayField field);
QString fieldText(const Workday& workday, WorkdayField field);

} // namespace storedtexts
