/*
 * Tells systemd through sd_notify that the run is ready, still alive or stopping. The constructor
 * fixes the watchdog period once, alive() pings no faster than that period, and stopping() also
 * ends those pings. isJournalStream checks a descriptor against JOURNAL_STREAM.
 */
#include "console/servicenotifier.h"

#include <QByteArray>
#include <QList>
#include <sys/stat.h>
#include <systemd/sd-daemon.h>

ServiceNotifier::ServiceNotifier()
{
    // A watchdog meant for another process (WATCHDOG_PID) is not ours to feed.
    uint64_t usec = 0;
    // With a watchdog of 30000000 µs the ping goes every 15 s, half the interval, so it always
    // lands before the interval runs out.
    if (::sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        m_pingEvery = std::chrono::microseconds(usec / 2);
}

void ServiceNotifier::ready()
{
    ::sd_notify(0, "READY=1");
}

void ServiceNotifier::alive()
{
    if (m_pingEvery.count() == 0 || m_stopping)
        return;
    const Clock::time_point now = Clock::now();
    // The first call pings at once, since no time is recorded yet.
    if (m_lastPing && now - *m_lastPing < m_pingEvery)
        return;
    m_lastPing = now;
    ::sd_notify(0, "WATCHDOG=1");
}

void ServiceNotifier::stopping()
{
    if (m_stopping)
        return;
    m_stopping = true;
    ::sd_notify(0, "STOPPING=1");
}

bool isJournalStream(int fd)
{
    const QList<QByteArray> parts = qgetenv("JOURNAL_STREAM").split(':');
    if (parts.size() != 2)
        return false;
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = parts.at(0).toULongLong(&deviceRead);
    const qulonglong inode = parts.at(1).toULongLong(&inodeRead);
    struct stat status = {};
    return deviceRead && inodeRead && ::fstat(fd, &status) == 0
           && static_cast<qulonglong>(status.st_dev) == device
           && static_cast<qulonglong>(status.st_ino) == inode;
}
