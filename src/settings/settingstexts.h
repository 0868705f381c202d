#pragma once

#include <QCoreApplication>
#include <QString>

// Fixed texts of the settings dialog and of the timed shutdown and restart, each read through
// the installed translation when it is shown. A lone "\r" is a line break; the message box turns
// it into one.
namespace settingstexts {

inline QString dialogTitle()
{
    return QCoreApplication::translate("Settings", "System settings");
}
inline QString topHint()
{
    return QCoreApplication::translate(
        "Settings", "Note: \r\nThe login autostart entries are in ~/.config/autostart (that is "
                    "$XDG_CONFIG_HOME/autostart); the desktop session must allow autostart entries "
                    "for the setting to take effect.\r\n");
}
inline QString autorun()
{
    return QCoreApplication::translate("Settings", "Start when logging in");
}
inline QString shutdown1()
{
    return QCoreApplication::translate("Settings", "Timed shutdown 1  (24-hour clock):");
}
inline QString shutdown2()
{
    return QCoreApplication::translate("Settings", "Timed shutdown 2  (24-hour clock):");
}
inline QString shutdown3()
{
    return QCoreApplication::translate("Settings", "Timed shutdown 3  (24-hour clock):");
}
inline QString restart1()
{
    return QCoreApplication::translate("Settings", "Timed restart 1  (24-hour clock):");
}
inline QString restart2()
{
    return QCoreApplication::translate("Settings", "Timed restart 2  (24-hour clock):");
}
inline QString restart3()
{
    return QCoreApplication::translate("Settings", "Timed restart 3  (24-hour clock):");
}
inline QString hintIdle()
{
    return QCoreApplication::translate("Settings", "Note: -");
}
inline QString hintPrefix()
{
    return QCoreApplication::translate("Settings", "Note: ");
}
inline QString savedSuffix()
{
    return QCoreApplication::translate("Settings", " settings saved!");
}
inline QString save()
{
    return QCoreApplication::translate("Settings", "Save");
}
inline QString reset()
{
    return QCoreApplication::translate("Settings", "Cancel all");
}
inline QString close()
{
    return QCoreApplication::translate("Settings", "Cancel");
}
inline QString autorunFailed()
{
    return QCoreApplication::translate(
        "Settings",
        "Setting [start when logging in] failed; security software may have blocked it!");
}
inline QString autorunRemoveFailed()
{
    return QCoreApplication::translate(
        "Settings",
        "Cancelling [start when logging in] failed: the login autostart entry cannot be removed!");
}
// %1: the settings file.
inline QString writeFailed()
{
    return QCoreApplication::translate(
        "Settings", "The settings were not saved: the settings file cannot be written: %1");
}
inline QString notSavedSuffix()
{
    return QCoreApplication::translate("Settings", " settings not saved!");
}

// Asked right after the command was started; any answer but Yes calls it off. Both end with a
// blank on purpose.
inline QString shutdownQuestion()
{
    return QCoreApplication::translate(
        "Settings", "You set up [timed shutdown]\r\rThe computer [shuts down within a "
                    "minute]\r\rTo call off this shutdown, choose [No] ");
}
inline QString restartQuestion()
{
    return QCoreApplication::translate(
        "Settings", "You set up [timed restart]\r\rThe computer [restarts within a minute]\r\rTo "
                    "call off this restart, choose [No] ");
}

} // namespace settingstexts
