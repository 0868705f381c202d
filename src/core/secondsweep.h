#pragma once

#include <QDateTime>
#include <algorithm>

// The whole seconds a once-a-second job must look at on each tick: every second since the
// previous tick, each once, but no more than the last kMaxCatchUpSeconds, so a busy moment skips
// nothing and a long stall (suspend, a clock set forward) does not replay old times. A clock set
// back covers just the present second.
class SecondSweep {
public:
    static constexpr int kMaxCatchUpSeconds = 10;

    // First and last second to look at, in seconds since the epoch, both included.
    struct Range {
        qint64 first;
        qint64 last;
        // The seconds since the previous tick that are too old to look at: from `skippedFrom`
        // up to `first`, not included. -1 when none.
        qint64 skippedFrom = -1;
    };

    // The seconds a tick at `now` covers; they count as covered from then on.
    Range advanceTo(const QDateTime& now)
    {
        const qint64 second = now.toSecsSinceEpoch();
        qint64 first = second;
        qint64 skippedFrom = -1;
        if (m_lastCovered >= 0 && second > m_lastCovered) {
            first = std::max(m_lastCovered + 1, second - (kMaxCatchUpSeconds - 1));
            if (first > m_lastCovered + 1)
                skippedFrom = m_lastCovered + 1;
        }
        m_lastCovered = second;
        return {first, second, skippedFrom};
    }
    // The next tick covers the seconds from `start` on.
    void startFrom(const QDateTime& start) { m_lastCovered = start.toSecsSinceEpoch() - 1; }
    // The last second looked at, in seconds since the epoch; -1 before the first tick.
    qint64 lastCovered() const { return m_lastCovered; }

private:
    qint64 m_lastCovered = -1;
};
