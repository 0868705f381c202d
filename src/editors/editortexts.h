/*
 * Gathers every text the plan and holiday editors show, as inline functions that look each text up
 * in the "Editors" translation context at call time. Because the lookup happens when the function
 * is called, a translator installed after start-up still takes effect. Messages shared with the
 * plan service and column names or unreadable-date reports from the stored vocabulary are
 * re-exported with using-declarations. Code that writes `using namespace editortexts` can
 * therefore reach every editor text unqualified.
 */
#pragma once

#include "service/planmessages.h"
#include "store/vocabulary.h"

#include <QCoreApplication>
#include <QString>

// Fixed texts of the plan and holiday editors: captions, hints and questions as the operator
// sees them, each read through the installed translation when it is shown.
namespace editortexts {

// The OK button's caption in each mode.
inline QString add()
{
    // With no translation installed, translate returns the English source text unchanged.
    return QCoreApplication::translate("Editors", "Add");
}
inline QString edit()
{
    // This is the OK caption in edit mode, while add() is the caption in add mode.
    return QCoreApplication::translate("Editors", "Change");
}
inline QString cancel()
{
    return QCoreApplication::translate("Editors", "Cancel");
}
// Window captions: prefix + plan type text, or the holiday captions.
inline QString addCaptionPrefix()
{
    // The prefix ends with a space so the appended plan type text stands apart from it.
    return QCoreApplication::translate("Editors", "Add: ");
}
inline QString editCaptionPrefix()
{
    return QCoreApplication::translate("Editors", "Change: ");
}
inline QString holidayCaptionAdd()
{
    // The holiday captions are complete texts and are not built as prefix plus type.
    return QCoreApplication::translate("Editors", "Add: excluded holidays");
}
inline QString holidayCaptionEdit()
{
    return QCoreApplication::translate("Editors", "Change: excluded holidays");
}

// Plan editor controls.
inline QString groupTime()
{
    return QCoreApplication::translate("Editors", "Timing");
}
inline QString groupMusic()
{
    // The group caption also tells the operator that a file may be dropped onto the group.
    return QCoreApplication::translate("Editors", "What to play (MP3, a file may be dropped here)");
}
inline QString musicFile()
{
    return QCoreApplication::translate("Editors", "Music file:");
}
inline QString selectFileHint()
{
    return QCoreApplication::translate("Editors", "Choose a music file");
}
inline QString groupPlayTime()
{
    return QCoreApplication::translate("Editors", "Play time");
}
inline QString playTimeNotice()
{
    // The source text is split across lines only in the code; it is one message to translate.
    return QCoreApplication::translate(
        "Editors", "Good to know: the plan is done when its music ends or its end time comes");
}
inline QString beginTime()
{
    return QCoreApplication::translate("Editors", "Begin time:");
}
inline QString endTime()
{
    return QCoreApplication::translate("Editors", "End time:");
}
inline QString hour()
{
    // The short unit labels placed after the hour, minute and second boxes.
    return QCoreApplication::translate("Editors", "h");
}
inline QString minute()
{
    return QCoreApplication::translate("Editors", "min");
}
inline QString second()
{
    return QCoreApplication::translate("Editors", "s");
}
inline QString planLongAtDesign()
{
    // Shown before any duration has been worked out from the chosen times.
    return QCoreApplication::translate("Editors", "Duration:");
}
inline QString groupLimit()
{
    return QCoreApplication::translate("Editors", "Limit dates");
}
inline QString limitRange()
{
    return QCoreApplication::translate("Editors", "Date range:");
}
inline QString to()
{
    return QCoreApplication::translate("Editors", "to");
}
inline QString hintAtDesign()
{
    // The hint line's starting text; the holiday editor restores it each time it changes mode.
    return QCoreApplication::translate("Editors", "Note:-");
}
inline QString planName()
{
    return QCoreApplication::translate("Editors", "Plan name:");
}
inline QString playDate()
{
    return QCoreApplication::translate("Editors", "Play date:");
}
inline QString playDateDaily()
{
    // The daily editor shows this as a fixed label in place of date controls.
    return QCoreApplication::translate("Editors", "Play date:  every day");
}
inline QString playDateMonthHead()
{
    // The head and the tail surround the monthly editor's day choice.
    return QCoreApplication::translate("Editors", "Play date:   every month on day");
}
inline QString playDateMonthTail()
{
    return QCoreApplication::translate("Editors", "of the month");
}
// The file dialog's filter: MP3 files only.
inline QString mp3Filter()
{
    // Qt's file dialog reads the pattern in parentheses, so a translation must keep "(*.mp3)" as
    // it stands.
    return QCoreApplication::translate("Editors", "MP3 music (*.mp3)");
}
// This value is not translated, and as an inline variable it is one object shared by every file
// that includes this header.
inline const QString kMp3Extension = QStringLiteral(".mp3");

// Duration display.
inline QString planLongPrefix()
{
    return QCoreApplication::translate("Editors", "Duration: ");
}
inline QString planLongInvalid()
{
    // Shown in the duration line in place of a duration while the end time is not after the begin
    // time.
    return QCoreApplication::translate("Editors",
                                       "Duration: [end time] must be later than [begin time]!");
}

// Hint line.
inline QString hintCleared()
{
    // A cleared hint keeps its label and drops the text after it, unlike the starting text of
    // hintAtDesign.
    return QCoreApplication::translate("Editors", "Note: ");
}
using planmessages::added;
using planmessages::addFailed;
using planmessages::endNotAfterBegin;
using planmessages::limitOrder;
using planmessages::nameTaken;
using planmessages::noMusic;
inline QString onlyMp3()
{
    // Reported when a file with another extension is chosen or dropped.
    return QCoreApplication::translate("Editors", "Note: only MP3 files can be chosen!");
}
using planmessages::noPlanName;
using planmessages::noWeekday;
// A stored date that cannot be read is reported instead of opening the editor.
using vocab::kColumnHolidayBegin;
using vocab::kColumnHolidayEnd;
using vocab::kColumnLimitBegin;
using vocab::kColumnLimitEnd;
using vocab::kColumnPlayDate;
using vocab::unreadableHolidayDate;
using vocab::unreadablePlanDate;

// Boxes after an edit.
using planmessages::edited;
using planmessages::editFailed;

// Holiday editor.
inline QString holidayName()
{
    // Labels of the holiday editor's field rows, in the order the rows are laid out.
    return QCoreApplication::translate("Editors", "Holiday name:");
}
inline QString beginDate()
{
    return QCoreApplication::translate("Editors", "Begin date:");
}
inline QString endDate()
{
    return QCoreApplication::translate("Editors", "End date:");
}
inline QString kind()
{
    return QCoreApplication::translate("Editors", "Kind:");
}
inline QString follows()
{
    // Labels the weekday box whose timetable a make-up working day follows.
    return QCoreApplication::translate("Editors", "As on:");
}
inline QString workDate()
{
    // Replaces the begin-date caption while the make-up working day kind is chosen.
    return QCoreApplication::translate("Editors", "Date:");
}
using planmessages::holidayAdded;
using planmessages::holidayAddFailed;
using planmessages::holidayDateOrder;
using planmessages::holidayNameTaken;
using planmessages::noHolidayName;
using vocab::kColumnWorkDate;
using vocab::kDayOff;
using vocab::kWorkday;
using vocab::unreadableWorkdayText;

} // namespace editortexts
