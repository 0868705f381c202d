#pragma once

#include <QCoreApplication>
#include <QString>

// Fixed texts of the main window.
namespace texts {
inline const QString kCaption = QStringLiteral("zivevediza");
inline const QString kVersion = QStringLiteral("V16.02.10");
inline QString closeQuestion()
{
    return QCoreApplication::translate("MainModel", "Close the program?\r\rChoose [Yes] to close it, [No] to cancel");
}
inline QString alreadyRunning()
{
    return QCoreApplication::translate("MainModel", "zivevediza is running already and cannot start again.");
}
// The title-bar links' addresses, from the settings file; a link without an address is not shown.
inline const QString kSectionLinks = QStringLiteral("Links");
inline const QString kKeyHomePage = QStringLiteral("HomePage");
inline const QString kKeyDownload = QStringLiteral("Download");
// The clock group's title where the local time is Beijing's.
inline QString beijingTime()
{
    return QCoreApplication::translate("MainModel", "Beijing time");
}
// Once plans found queued at the start whose bell can no longer ring in time: the heading, then
// one overdueLine() each.
inline QString overdueOncePlans()
{
    return QCoreApplication::translate("MainModel", "These one-time plans could not play in time and are logged as missed:\r");
}
// Queued plans about to start when their time was over (they waited behind another): the
// heading, then one overdueLine() each.
// At the start and when the day turns: today's coming bells whose music will not play.
inline QString todaysMusicProblems()
{
    return QCoreApplication::translate("MainModel", "These plans still to play today have a problem with their music file and will not play:\r");
}
// Plan type, name, begin time, the cause, the file.
inline QString todaysMusicProblem()
{
    return QCoreApplication::translate("MainModel", "[%1] %2 (%3): music file %4: %5");
}
inline QString overduePlans()
{
    return QCoreApplication::translate("MainModel", "These plans could not play in time and are logged as missed:\r");
}
// One plan of either report: plan type, name, date, begin time, why.
inline QString overdueLine()
{
    return QCoreApplication::translate("MainModel", "[%1] %2 (%3 %4): %5");
}
inline QString overduePlayDateUnreadable()
{
    return QCoreApplication::translate("MainModel", "the play date cannot be read");
}
inline QString overduePlayDatePassed()
{
    return QCoreApplication::translate("MainModel", "the play date has passed");
}
inline QString overduePlayDateAhead()
{
    return QCoreApplication::translate("MainModel", "the play date is still to come");
}
inline QString overdueEndTimePassed()
{
    return QCoreApplication::translate("MainModel", "the end time has passed");
}
inline QString overdueGracePassed()
{
    return QCoreApplication::translate("MainModel", "more than 10 seconds after the begin time");
}
// Bells that came due while nothing could ring them, found at the start or after a gap: the
// heading, then one overdueLine() each with one of the causes below.
inline QString missedBells()
{
    return QCoreApplication::translate("MainModel", "These bells could not ring in time and are logged as missed:\r");
}
inline QString missedNotRunning()
{
    return QCoreApplication::translate("MainModel", "the program was not running");
}
inline QString missedAsleep()
{
    return QCoreApplication::translate("MainModel", "the computer was asleep");
}
inline QString missedClockJump()
{
    return QCoreApplication::translate("MainModel", "the clock was set");
}
// Closing while run-log records still wait for a busy or missing store: %1 is their number.
inline QString recordsWouldBeLost()
{
    return QCoreApplication::translate("MainModel", "%1 run-log records are not in the database yet (it is busy or unavailable); closing the program now loses them.\r\rChoose [Yes] to close all the same, [No] to cancel");
}
} // namespace texts
