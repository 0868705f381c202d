#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QTime>
#include <array>
#include <bitset>
#include <optional>

// The plans, holidays and queue rows the scheduler works on, typed. Texts appear only at the
// edges: the store reads and writes its texts (store/storedtexts.h), the lists show them.

enum class PlanType { Once, Daily, Weekly, Monthly };
inline constexpr int kPlanTypeCount = 4;
// In list order: every per-type table is indexed by this.
inline constexpr std::array<PlanType, kPlanTypeCount> kPlanTypeOrder{
    PlanType::Once, PlanType::Daily, PlanType::Weekly, PlanType::Monthly};
inline constexpr int indexOf(PlanType type) { return static_cast<int>(type); }
inline constexpr bool isRepeating(PlanType type) { return type != PlanType::Once; }

// A plan's or holiday's stored status, a queue row's state and a log record's end all come from
// this one set; Unknown stands for a stored text that is none of them.
enum class PlanStatus { Enabled, Disabled, Waiting, Playing, Completed, StoppedByUser, PlayFailed, Missed, Unknown };

// Monday is bit 0 … Sunday bit 6.
using Weekdays = std::bitset<7>;
// Day 1 of the month is bit 0 … day 31 bit 30.
using MonthDays = std::bitset<31>;

// On which days a plan rings, by its type: one date, every day, chosen weekdays or chosen days of
// the month. A rule read from a text that names no such day matches no day.
class DayRule {
public:
    DayRule() = default;
    static DayRule onDate(const QDate& date);
    static DayRule everyDay();
    static DayRule onWeekdays(Weekdays days);
    static DayRule onMonthDays(MonthDays days);

    PlanType kind() const { return m_kind; }
    const QDate& date() const { return m_date; }
    Weekdays weekdays() const { return m_weekdays; }
    MonthDays monthDays() const { return m_monthDays; }

    bool matches(const QDate& day) const;
    // The same on a day worked as another weekday (1 Monday … 7 Sunday): a weekly rule asks for
    // that weekday, every other rule for the date itself.
    bool matches(const QDate& day, int workedAsWeekday) const;
    bool operator==(const DayRule&) const = default;

private:
    PlanType m_kind = PlanType::Daily;
    QDate m_date;
    Weekdays m_weekdays;
    MonthDays m_monthDays;
};

// Days from `begin` to `end`, both included. A date read from a text that is no date is invalid.
struct DateRange {
    QDate begin;
    QDate end;
    bool contains(const QDate& day) const { return day >= begin && day <= end; }
    bool operator==(const DateRange&) const = default;
};

// The fields whose stored text may say something the typed value cannot (an unreadable date, a
// weekday text in another order): the store keeps such a text as it found it.
enum class PlanField { Type, Status, PlayDate, BeginTime, EndTime, LimitBegin, LimitEnd };

struct Plan {
    qint64 id = 0;
    PlanType type = PlanType::Once;
    PlanStatus status = PlanStatus::Enabled;
    QString name;
    DayRule day;
    QTime begin;
    QTime end;
    QString musicUrl;
    // Days on which a repeating plan does not ring; none for an unlimited plan.
    std::optional<DateRange> limit;
    // Stored texts that the typed fields do not write back as they were, kept as found.
    QMap<PlanField, QString> keptTexts;

    bool operator==(const Plan&) const = default;
};

enum class HolidayField { Status, BeginDate, EndDate };

struct Holiday {
    qint64 id = 0;
    PlanStatus status = PlanStatus::Enabled;
    QString name;
    DateRange days;
    QMap<HolidayField, QString> keptTexts;

    bool operator==(const Holiday&) const = default;
};

enum class WorkdayField { Status, Date, Follows };

// A make-up working day: a date (usually a Saturday or Sunday) worked as a weekday, on which the
// weekly plans of that weekday ring; it outranks a holiday on its date.
struct Workday {
    qint64 id = 0;
    PlanStatus status = PlanStatus::Enabled;
    QString name;
    QDate date;
    // The weekday whose timetable the day follows, 1 Monday … 7 Sunday as QDate::dayOfWeek;
    // 0 when the stored text names none.
    int follows = 0;
    QMap<WorkdayField, QString> keptTexts;

    bool operator==(const Workday&) const = default;
};
