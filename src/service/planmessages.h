#pragma once

#include <QCoreApplication>
#include <QString>

// What the operator is told when a plan or holiday is checked, added or changed: the editors show
// these, and every other way of changing plans answers with the same words. Each is read through
// the installed translation when it is shown.
namespace planmessages {

inline QString noPlanName()
{
    return QCoreApplication::translate("PlanMessages", "Note: please fill in the plan name!");
}
inline QString noWeekday()
{
    return QCoreApplication::translate("PlanMessages", "Note: please choose at least one day!");
}
inline QString noMusic()
{
    return QCoreApplication::translate("PlanMessages", "Note: please give what to play!");
}
inline QString endNotAfterBegin()
{
    return QCoreApplication::translate("PlanMessages",
                                       "Note: [end time] must be later than [begin time]!");
}
inline QString limitOrder()
{
    return QCoreApplication::translate("PlanMessages", "Note: [begin date] must be <= [end date]!");
}
// Followed by the name.
inline QString nameTaken()
{
    return QCoreApplication::translate("PlanMessages", "Note: this plan name exists already: ");
}
inline QString added()
{
    return QCoreApplication::translate("PlanMessages", "Note: added!");
}
inline QString addFailed()
{
    return QCoreApplication::translate("PlanMessages", "Note: adding failed!");
}
inline QString oncePassed()
{
    return QCoreApplication::translate(
        "PlanMessages",
        "Note: the [begin time] of the [play date] has passed, this plan will not play again!");
}
inline QString edited()
{
    return QCoreApplication::translate("PlanMessages", "Changed!");
}
inline QString editFailed()
{
    return QCoreApplication::translate("PlanMessages", "Changing failed!");
}

inline QString noHolidayName()
{
    return QCoreApplication::translate("PlanMessages", "Note: please fill in the holiday name!");
}
inline QString holidayDateOrder()
{
    return QCoreApplication::translate("PlanMessages",
                                       "Note: [end date] cannot be before [begin date]!");
}
// Followed by the name.
inline QString holidayNameTaken()
{
    return QCoreApplication::translate("PlanMessages", "This holiday name exists already: ");
}
inline QString holidayAdded()
{
    return QCoreApplication::translate("PlanMessages", "Added!");
}
inline QString holidayAddFailed()
{
    return QCoreApplication::translate("PlanMessages", "Adding failed!");
}

inline QString noWorkdayName()
{
    return QCoreApplication::translate("PlanMessages",
                                       "Note: please fill in the make-up working day's name!");
}
inline QString noWorkdayDate()
{
    return QCoreApplication::translate("PlanMessages",
                                       "Note: please choose the date of the make-up working day!");
}
inline QString noFollowedWeekday()
{
    return QCoreApplication::translate(
        "PlanMessages", "Note: please choose which weekday the make-up working day follows!");
}
// A name is used once in the holiday list, whatever its kind. Followed by the name.
inline QString workdayNameTaken()
{
    return QCoreApplication::translate("PlanMessages", "This name exists already: ");
}
// Followed by the other day's name.
inline QString workdayDateTaken()
{
    return QCoreApplication::translate("PlanMessages",
                                       "This day is a make-up working day already: ");
}
// A make-up day and a holiday on one date: the make-up day wins. %1 and %2 name the other row.
inline QString workdayInHolidayQuestion()
{
    return QCoreApplication::translate(
        "PlanMessages",
        "This day lies within the holiday \"%1\": the make-up working day wins, the day "
        "plays as a make-up working day.\rSave anyway?");
}
inline QString holidayOverWorkdayQuestion()
{
    return QCoreApplication::translate(
        "PlanMessages",
        "The holiday holds the make-up working day \"%1\" (%2): that day plays as a "
        "make-up working day.\rSave anyway?");
}

// Warnings before a plan is saved; the operator may still save it (a stick may be plugged in
// later; a plan may wait its turn on purpose). %1 is the cause, %2 the file.
inline QString musicFileQuestion()
{
    return QCoreApplication::translate("PlanMessages", "The music file %1, save anyway?\r%2");
}
inline QString musicFileMissing()
{
    return QCoreApplication::translate("PlanMessages", "does not exist");
}
inline QString musicFileUnreadable()
{
    return QCoreApplication::translate("PlanMessages", "cannot be read");
}
inline QString musicFileNotMp3()
{
    return QCoreApplication::translate("PlanMessages", "is not in MP3 format");
}
// %1 plan type, %2 name, %3 and %4 its begin and end time.
inline QString overlapQuestion()
{
    return QCoreApplication::translate(
        "PlanMessages",
        "Plays at the same time as [%1] %2 (%3 to %4) on some day: the plan that begins "
        "later waits until the one that begins first is done.\rSave anyway?");
}

} // namespace planmessages
