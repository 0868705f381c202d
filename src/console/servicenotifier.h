#pragma once

#include <chrono>
#include <optional>

// What the service manager hears from the run without a screen: that it is ready, that its
// scheduler still ticks (the watchdog), that it is stopping. Outside a notify service (no
// NOTIFY_SOCKET) every call does nothing. The one place that speaks to systemd.
class ServiceNotifier {
public:
    // Reads the watchdog interval the service manager asks for, if any.
    ServiceNotifier();

    void ready();
    // A sign of life from the scheduler's own tick: sent at most every half watchdog interval,
    // so a tick three times a second costs one clock read; nothing without a watchdog.
    void alive();
    // Sent once, whoever asks first.
    void stopping();

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::microseconds m_pingEvery{0};
    std::optional<Clock::time_point> m_lastPing;
    bool m_stopping = false;
};

// Whether the descriptor is the journal's own stream: JOURNAL_STREAM names its device and inode
// as "device:inode". Such a stream takes a priority at the start of each line ("<3>").
bool isJournalStream(int fd);
