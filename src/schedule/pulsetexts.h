#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstring>

// What the player tells the operator. A failure with a file reads "CAUSE: FILE (DETAIL)": the
// cause first, so the operator knows what to do, and the decoder's or the sound server's own
// text last, for whoever digs deeper.
namespace playertexts {
inline const QString kFailureFormat = QStringLiteral("%1: %2 (%3)"); // cause, file, detail

inline QString missing()
{
    return QCoreApplication::translate("Player", "The music file does not exist");
}
inline QString folder()
{
    return QCoreApplication::translate("Player", "The music file is a folder");
}
inline QString unreadable()
{
    return QCoreApplication::translate("Player", "The music file cannot be read");
}
inline QString notMp3()
{
    return QCoreApplication::translate("Player", "Not a playable MP3 file");
}
inline QString notRegular()
{
    return QCoreApplication::translate("Player", "The music file is not a regular file");
} // a FIFO, a device
inline QString notReady()
{
    return QCoreApplication::translate("Player", "The music file did not open in time, not played");
}
inline QString noServer()
{
    return QCoreApplication::translate("Player", "Cannot reach the sound server, not played");
}
inline QString serverLost()
{
    return QCoreApplication::translate("Player", "The sound server broke off, playing stopped");
}
// The file failed part-way, to read or to decode: the bell stops where it broke off.
inline QString brokenOff()
{
    return QCoreApplication::translate("Player",
                                       "Reading the music file broke off, playing stopped");
}
inline QString serverStalled()
{
    return QCoreApplication::translate("Player",
                                       "The sound server does not answer, playing stopped");
}
// The process is out of descriptors, memory or threads; the detail is the system's own words
// ("Too many open files"). The next bell plays once the shortage is over.
inline QString noResources()
{
    return QCoreApplication::translate("Player", "The system is short of resources, not played");
}

inline QString noFileName()
{
    return QCoreApplication::translate("Player", "No music file given");
}
inline QString notOpen()
{
    return QCoreApplication::translate("Player", "No music file is open");
}

// "CAUSE: FILE (DETAIL)".
inline QString failureText(const QString& cause, const QString& file, const QString& detail)
{
    return kFailureFormat.arg(cause, file, detail);
}
// The system's own words for an errno.
inline QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace playertexts
