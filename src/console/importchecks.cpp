/*
 * Checks the texts of one imported plan or holiday row against the shapes the store uses. Each
 * check answers with a translated reason for the first problem it meets, or an empty string when
 * the row passes. checkPlan tests, in order, the name and path limits, the plan type, the status,
 * the play date for that type, both times and the limit range. checkHoliday tests the name, the
 * status and both dates. Dates and times pass only when datetext parses them to a valid value.
 */
#include "console/importchecks.h"

#include "core/datetext.h"
#include "store/storedtexts.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace importchecks {

namespace {

// Any text datetext cannot parse gives an invalid QDate, so it counts as not a date.
bool isDate(const QString& text)
{
    return datetext::textToDate(text).isValid();
}
bool isTime(const QString& text)
{
    return datetext::textToTime(text).isValid();
}
// Exact QString equality: a status with other case or surrounding blanks is refused.
bool isEnabledOrDisabled(const QString& status)
{
    return status == vocab::kStatusEnabled || status == vocab::kStatusDisabled;
}
// The quotes keep an empty text visible in a message as '' instead of leaving a gap.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A name or path that fits the store and a file: not too long, and no NUL, which would cut it
// short wherever it is written out (an export of it could not be read back).
QString checkText(const char* column, const QString& text, int most)
{
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as two towards `most`.
    if (text.size() > most)
        return QCoreApplication::translate("Import", "%1 is longer than %2 characters")
            .arg(QLatin1String(column))
            .arg(most);
    if (text.contains(QChar(0)))
        return QCoreApplication::translate("Import", "%1 holds a NUL character").arg(QLatin1String(column));
    return {};
}

// Each branch tests only its own plan type's play date. checkPlan has already refused unknown
// types, so every accepted row meets exactly one branch.
QString checkPlayDate(const PlanRecord& plan)
{
    if (plan.planType == vocab::kPlanTypeOnce && !isDate(plan.playDate))
        return QCoreApplication::translate("Import", "play date %1 is not a yyyy-MM-dd date")
            .arg(quoted(plan.playDate));
    // A daily plan's play date must be the fixed vocabulary text, character for character.
    if (plan.planType == vocab::kPlanTypeDaily && plan.playDate != vocab::kPlayDateDaily)
        return QCoreApplication::translate("Import", "play date of a daily plan must be %1")
            .arg(quoted(vocab::kPlayDateDaily));
    // Read as the scheduler reads them: a text it rings on some day is taken as it is.
    if (plan.planType == vocab::kPlanTypeWeekly && storedtexts::weekdaysFrom(plan.playDate).none())
        return QCoreApplication::translate("Import", "weekday text %1 is not like '周一、三、五'")
            .arg(quoted(plan.playDate));
    // Accepted when monthDaysFrom finds at least one day in the text, the same reading the weekly
    // branch uses.
    if (plan.planType == vocab::kPlanTypeMonthly && storedtexts::monthDaysFrom(plan.playDate).none())
        return QCoreApplication::translate("Import",
                                           "monthly day %1 is not '每月 N 号' with N from 1 to 31")
            .arg(quoted(plan.playDate));
    return {};
}

// A one-time plan needs both limits to be kUnlimited. Other types accept both kUnlimited, or two
// parseable dates. A mix fails the loop on the kUnlimited side. The order of the two dates is not
// compared here.
QString checkLimitRange(const PlanRecord& plan)
{
    const bool unlimited =
        plan.limitBeginDate == vocab::kUnlimited && plan.limitEndDate == vocab::kUnlimited;
    if (plan.planType == vocab::kPlanTypeOnce) {
        if (!unlimited)
            return QCoreApplication::translate(
                       "Import", "a one-time plan has no limit range: both limit dates must be %1")
                .arg(quoted(vocab::kUnlimited));
        return {};
    }
    if (unlimited)
        return {};
    // Iterates over pointers so the two members are not copied; the first bad date is the one
    // reported.
    for (const QString* date : {&plan.limitBeginDate, &plan.limitEndDate}) {
        if (!isDate(*date))
            return QCoreApplication::translate(
                       "Import", "limit date %1 is neither a yyyy-MM-dd date nor both %2")
                .arg(quoted(*date), quoted(vocab::kUnlimited));
    }
    return {};
}

} // namespace

// The order of the steps decides which reason a row with several faults gets, because the first
// non-empty reason is returned.
QString checkPlan(const PlanRecord& plan)
{
    if (QString why = checkText("Name", plan.planName, vocab::kMaxNameLength); !why.isEmpty())
        return why;
    if (QString why = checkText("MusicUrl", plan.musicUrl, vocab::kMaxMusicUrlLength); !why.isEmpty())
        return why;
    // A negative index means the type text is none of the known plan types.
    if (vocab::planTypeIndex(plan.planType) < 0)
        return QCoreApplication::translate("Import", "unknown plan type %1")
            .arg(quoted(plan.planType));
    if (!isEnabledOrDisabled(plan.status))
        return QCoreApplication::translate("Import", "status %1 is neither %2 nor %3")
            .arg(quoted(plan.status), quoted(vocab::kStatusEnabled),
                 quoted(vocab::kStatusDisabled));
    // Runs only after the type is known, so checkPlayDate's per-type branches cover the row.
    if (const QString why = checkPlayDate(plan); !why.isEmpty())
        return why;
    for (const QString* time : {&plan.beginTime, &plan.endTime}) {
        if (!isTime(*time))
            return QCoreApplication::translate("Import", "time %1 is not an HH:mm:ss time")
                .arg(quoted(*time));
    }
    return checkLimitRange(plan);
}

// The two dates are checked only for shape; their order is left to the plan service's checks.
QString checkHoliday(const Holiday& holiday)
{
    if (QString why = checkText("Name", holiday.name, vocab::kMaxNameLength); !why.isEmpty())
        return why;
    if (!isEnabledOrDisabled(holiday.status))
        return QCoreApplication::translate("Import", "status %1 is neither %2 nor %3")
            .arg(quoted(holiday.status), quoted(vocab::kStatusEnabled),
                 quoted(vocab::kStatusDisabled));
    for (const QString* date : {&holiday.beginDate, &holiday.endDate}) {
        if (!isDate(*date))
            return QCoreApplication::translate("Import", "date %1 is not a yyyy-MM-dd date")
                .arg(quoted(*date));
    }
    return {};
}

} // namespace importchecks
