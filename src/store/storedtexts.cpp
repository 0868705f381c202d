/*
 * Converts between the texts a store row holds and typed plans, holidays and make-up working days.
 * Each reader parses fields through readDate, readStatus and readTime, which put into the value's
 * keptTexts the original text of any field whose parsed value would not write back the same.
 * fieldText returns that kept text in place of the formatted one, and recordOf builds a row from
 * fieldText, so each typed field of a row read and written back keeps its text. The weekday,
 * month-day and one-weekday texts are built and parsed here from the numeral string and vocab's
 * prefix, separator and suffix.
 */
#include "store/storedtexts.h"

#include "core/datetext.h"
#include "store/vocabulary.h"

#include <QStringList>

namespace storedtexts {

namespace {

// The seven numerals, Monday first: weekdaysText maps bit i to position i, weekdayNumeral uses
// Qt's dayOfWeek() - 1 (Monday is 1), and followsText uses weekday - 1.
const QString kWeekdayNumerals = QStringLiteral("一二三四五六日");

// Indexed by the PlanStatus value, so the order must follow the enum's order; the final null slot
// is the one statusText turns into empty text and statusFrom never compares.
const std::array<const QString*, 9> kStatusTexts = {
    &vocab::kStatusEnabled,   &vocab::kStatusDisabled,       &vocab::kStatusWaiting,
    &vocab::kStatusPlaying,   &vocab::kStatusCompleted,      &vocab::kStatusStoppedByUser,
    &vocab::kStatusPlayFailed, &vocab::kStatusMissed,        nullptr};

// The date of a text, kept as found when the date does not write it back the same.
template <class Field>
QDate readDate(const QString& text, QMap<Field, QString>& kept, Field field)
{
    // Any text the round trip changes is kept, so a date that does not parse still goes back into
    // the row as it was found.
    const QDate date = datetext::textToDate(text);
    if (datetext::dateToText(date) != text)
        kept.insert(field, text);
    return date;
}

// The status of a text, kept as found when the status does not write it back the same.
template <class Field>
PlanStatus readStatus(const QString& text, QMap<Field, QString>& kept, Field field)
{
    const PlanStatus status = statusFrom(text);
    if (statusText(status) != text)
        kept.insert(field, text);
    return status;
}

// Not a template: only plans hold times.
QTime readTime(const QString& text, QMap<PlanField, QString>& kept, PlanField field)
{
    const QTime time = datetext::textToTime(text);
    if (datetext::timeToText(time) != text)
        kept.insert(field, text);
    return time;
}

template <class Field>
QString keptOr(const QMap<Field, QString>& kept, Field field, const QString& text)
{
    // A kept text always wins over the formatted value.
    const auto found = kept.constFind(field);
    return found == kept.constEnd() ? text : *found;
}

// A row not stored yet has no ID.
QString idText(qint64 id)
{
    // An ID of 0, as toLongLong gives for an empty or non-numeric text, writes back as empty text;
    // 42 writes "42".
    return id ? QString::number(id) : QString();
}

} // namespace

QString planTypeText(PlanType type)
{
    return *vocab::kPlanTypes[indexOf(type)];
}

std::optional<PlanType> planTypeFrom(const QString& text)
{
    // The text's position in vocab::kPlanTypes picks the type at the same position in
    // kPlanTypeOrder; -1 means an unknown text.
    const int index = vocab::planTypeIndex(text);
    if (index < 0)
        return std::nullopt;
    return kPlanTypeOrder[static_cast<size_t>(index)];
}

QString statusText(PlanStatus status)
{
    const QString* text = kStatusTexts[static_cast<size_t>(status)];
    return text ? *text : QString();
}

PlanStatus statusFrom(const QString& text)
{
    // Stops one short of the end so the null last slot is never dereferenced.
    for (size_t i = 0; i + 1 < kStatusTexts.size(); ++i) {
        if (*kStatusTexts[i] == text)
            return static_cast<PlanStatus>(i);
    }
    return PlanStatus::Unknown;
}

QString weekdaysText(Weekdays days)
{
    // Monday, Wednesday and Friday (bits 0, 2, 4) give "周一、三、五"; no days give the bare prefix.
    QStringList numerals;
    for (size_t i = 0; i < days.size(); ++i) {
        if (days.test(i))
            numerals << kWeekdayNumerals.mid(static_cast<qsizetype>(i), 1);
    }
    return vocab::kWeekPrefix + numerals.join(vocab::kWeekSeparator);
}

Weekdays weekdaysFrom(const QString& text)
{
    // A day rings when its numeral stands anywhere in the text: a stored text in another order or
    // with other words around it ("周五、一", "每周一") rings as it always has.
    Weekdays days;
    for (qsizetype i = 0; i < kWeekdayNumerals.size(); ++i) {
        if (text.contains(kWeekdayNumerals.at(i)))
            days.set(static_cast<size_t>(i));
    }
    return days;
}

QString monthDaysText(MonthDays days)
{
    QStringList numbers;
    for (size_t i = 0; i < days.size(); ++i) {
        if (days.test(i))
            numbers << QString::number(i + 1);
    }
    // Days 1 and 15 give "每月 1、15 号". No days give the prefix and suffix with two spaces between,
    // which monthDaysFrom reads back as no days, since the empty part fails toInt.
    return vocab::kMonthPrefix + QLatin1Char(' ') + numbers.join(vocab::kWeekSeparator)
           + QLatin1Char(' ') + vocab::kMonthSuffix;
}

MonthDays monthDaysFrom(const QString& text)
{
    MonthDays days;
    // The suffix is searched only after the prefix; a text missing either yields no days.
    const qsizetype prefixAt = text.indexOf(vocab::kMonthPrefix);
    const qsizetype from = prefixAt + vocab::kMonthPrefix.size();
    const qsizetype suffixAt = prefixAt < 0 ? -1 : text.indexOf(vocab::kMonthSuffix, from);
    if (suffixAt < 0)
        return {};
    // One bad part voids the whole set, not just that part: "每月 1、07 号" yields no days because
    // "07" differs from QString::number(7).
    const QString between = text.mid(from, suffixAt - from).trimmed();
    for (const QString& number : between.split(vocab::kWeekSeparator)) {
        bool ok = false;
        const int day = number.toInt(&ok);
        // The editor offers the days as plain numbers: no sign, no leading zero, no spaces.
        if (!ok || day < 1 || day > 31 || number != QString::number(day))
            return {};
        days.set(static_cast<size_t>(day - 1));
    }
    return days;
}

QList<int> monthDayNumbers(const QString& text)
{
    // Ascending because the bits are scanned from day 1 up.
    const MonthDays days = monthDaysFrom(text);
    QList<int> numbers;
    for (size_t i = 0; i < days.size(); ++i) {
        if (days.test(i))
            numbers << static_cast<int>(i) + 1;
    }
    return numbers;
}

QString playDateText(const DayRule& rule)
{
    switch (rule.kind()) {
    case PlanType::Once:
        return datetext::dateToText(rule.date());
    case PlanType::Daily:
        return vocab::kPlayDateDaily;
    case PlanType::Weekly:
        return weekdaysText(rule.weekdays());
    case PlanType::Monthly:
        return monthDaysText(rule.monthDays());
    }
    // Reached only for a kind outside the four enum values.
    return {};
}

DayRule dayRuleFrom(PlanType type, const QString& text)
{
    switch (type) {
    case PlanType::Once:
        return DayRule::onDate(datetext::textToDate(text));
    case PlanType::Daily:
        // The text is ignored; a Daily text other than 每天 then fails planFrom's round-trip check
        // and is kept.
        return DayRule::everyDay();
    case PlanType::Weekly:
        return DayRule::onWeekdays(weekdaysFrom(text));
    case PlanType::Monthly:
        return DayRule::onMonthDays(monthDaysFrom(text));
    }
    return {};
}

QString weekdayNumeral(const QDate& date)
{
    return kWeekdayNumerals.mid(date.dayOfWeek() - 1, 1);
}

Plan planFrom(const PlanRecord& record)
{
    Plan plan;
    // An empty or non-numeric ID becomes 0.
    plan.id = record.id.toLongLong();
    const std::optional<PlanType> type = planTypeFrom(record.planType);
    if (type) {
        plan.type = *type;
        plan.day = dayRuleFrom(*type, record.playDate);
    } else {
        // A row of no known type rings on no day.
        plan.keptTexts.insert(PlanField::Type, record.planType);
        // An invalid date, so no day matches.
        plan.day = DayRule::onDate({});
    }
    plan.status = readStatus(record.status, plan.keptTexts, PlanField::Status);
    plan.name = record.planName;
    // Compares the regenerated text with the stored one: a Weekly "每周一" rings on Monday but
    // regenerates as "周一", so "每周一" is kept and written back unchanged.
    if (playDateText(plan.day) != record.playDate)
        plan.keptTexts.insert(PlanField::PlayDate, record.playDate);
    plan.begin = readTime(record.beginTime, plan.keptTexts, PlanField::BeginTime);
    plan.end = readTime(record.endTime, plan.keptTexts, PlanField::EndTime);
    plan.musicUrl = record.musicUrl;
    // An unlimited plan is one whose limit begins nowhere, whatever the end says.
    if (record.limitBeginDate == vocab::kUnlimited) {
        if (record.limitEndDate != vocab::kUnlimited)
            plan.keptTexts.insert(PlanField::LimitEnd, record.limitEndDate);
    } else {
        // Both ends are read separately, and each keeps its own text if it does not round trip.
        DateRange range;
        range.begin = readDate(record.limitBeginDate, plan.keptTexts, PlanField::LimitBegin);
        range.end = readDate(record.limitEndDate, plan.keptTexts, PlanField::LimitEnd);
        plan.limit = range;
    }
    return plan;
}

QString fieldText(const Plan& plan, PlanField field)
{
    switch (field) {
    case PlanField::Type:
        // For a row of unknown type, plan.type keeps its default, but the kept Type text is what
        // gets written.
        return keptOr(plan.keptTexts, field, planTypeText(plan.type));
    case PlanField::Status:
        return keptOr(plan.keptTexts, field, statusText(plan.status));
    case PlanField::PlayDate:
        return keptOr(plan.keptTexts, field, playDateText(plan.day));
    case PlanField::BeginTime:
        return keptOr(plan.keptTexts, field, datetext::timeToText(plan.begin));
    case PlanField::EndTime:
        return keptOr(plan.keptTexts, field, datetext::timeToText(plan.end));
    case PlanField::LimitBegin:
        return keptOr(plan.keptTexts, field,
                      plan.limit ? datetext::dateToText(plan.limit->begin) : vocab::kUnlimited);
    case PlanField::LimitEnd:
        return keptOr(plan.keptTexts, field,
                      plan.limit ? datetext::dateToText(plan.limit->end) : vocab::kUnlimited);
    }
    return {};
}

PlanRecord recordOf(const Plan& plan)
{
    // Aggregate initialisation, so the order must match PlanRecord's members; the name and music
    // URL are copied as they are, with no kept text.
    return {idText(plan.id),
            fieldText(plan, PlanField::Type),
            fieldText(plan, PlanField::Status),
            plan.name,
            fieldText(plan, PlanField::PlayDate),
            fieldText(plan, PlanField::BeginTime),
            fieldText(plan, PlanField::EndTime),
            plan.musicUrl,
            fieldText(plan, PlanField::LimitBegin),
            fieldText(plan, PlanField::LimitEnd)};
}

Holiday holidayFrom(const HolidayRecord& record)
{
    Holiday holiday;
    holiday.id = record.id.toLongLong();
    // Same scheme as planFrom: the status and both dates keep any text that does not round trip.
    holiday.status = readStatus(record.status, holiday.keptTexts, HolidayField::Status);
    holiday.name = record.name;
    holiday.days.begin = readDate(record.beginDate, holiday.keptTexts, HolidayField::BeginDate);
    holiday.days.end = readDate(record.endDate, holiday.keptTexts, HolidayField::EndDate);
    return holiday;
}

QString fieldText(const Holiday& holiday, HolidayField field)
{
    switch (field) {
    case HolidayField::Status:
        return keptOr(holiday.keptTexts, field, statusText(holiday.status));
    case HolidayField::BeginDate:
        return keptOr(holiday.keptTexts, field, datetext::dateToText(holiday.days.begin));
    case HolidayField::EndDate:
        return keptOr(holiday.keptTexts, field, datetext::dateToText(holiday.days.end));
    }
    return {};
}

HolidayRecord recordOf(const Holiday& holiday)
{
    // Order must match HolidayRecord's members: id, status, name, begin, end.
    return {idText(holiday.id), fieldText(holiday, HolidayField::Status), holiday.name,
            fieldText(holiday, HolidayField::BeginDate), fieldText(holiday, HolidayField::EndDate)};
}

QString followsText(int weekday)
{
    // Outside 1 to 7, including 0, gives empty text.
    if (weekday < 1 || weekday > 7)
        return {};
    return vocab::kWeekPrefix + kWeekdayNumerals.mid(weekday - 1, 1);
}

int followsFrom(const QString& text)
{
    // Only an exact match of one of the seven texts counts: "周五" gives 5, while "五" or "周五 " gives
    // 0.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (text == followsText(weekday))
            return weekday;
    }
    return 0;
}

Workday workdayFrom(const WorkdayRecord& record)
{
    Workday workday;
    workday.id = record.id.toLongLong();
    workday.status = readStatus(record.status, workday.keptTexts, WorkdayField::Status);
    workday.name = record.name;
    workday.date = readDate(record.date, workday.keptTexts, WorkdayField::Date);
    // A text naming no single weekday gives 0, whose followsText is empty. An empty stored text
    // therefore round trips without being kept, and any other unmatched text is kept.
    workday.follows = followsFrom(record.follows);
    if (followsText(workday.follows) != record.follows)
        workday.keptTexts.insert(WorkdayField::Follows, record.follows);
    return workday;
}

QString fieldText(const Workday& workday, WorkdayField field)
{
    switch (field) {
    case WorkdayField::Status:
        return keptOr(workday.keptTexts, field, statusText(workday.status));
    case WorkdayField::Date:
        return keptOr(workday.keptTexts, field, datetext::dateToText(workday.date));
    case WorkdayField::Follows:
        return keptOr(workday.keptTexts, field, followsText(workday.follows));
    }
    return {};
}

WorkdayRecord recordOf(const Workday& workday)
{
    // Order must match WorkdayRecord's members: id, status, name, date, follows.
    return {idText(workday.id), fieldText(workday, WorkdayField::Status), workday.name,
            fieldText(workday, WorkdayField::Date), fieldText(workday, WorkdayField::Follows)};
}

} // namespace storedtexts
