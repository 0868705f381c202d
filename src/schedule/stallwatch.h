#pragma once

#include <QtGlobal>
#include <atomic>
#include <chrono>

// Tells a stream that has stopped taking sound while it should be sounding: a stopped or
// overloaded server says nothing, only time shows it. The writer marks each time the server takes
// sound; the player asks. Times are the steady clock's, in milliseconds, given by the caller.
class StallWatch {
public:
    // No sound taken for this long is a stall.
    static constexpr std::chrono::milliseconds kTimeout{2000};

    // Once all the music is written the server still holds up to `drainAllowance` of it: its
    // drain may take that long before silence from it means a stall.
    explicit StallWatch(std::chrono::milliseconds drainAllowance)
        : m_drainAllowanceMs(drainAllowance.count())
    {
    }

    // Sound was taken (or play began) at `nowMs`; `allWritten` once the whole file has been.
    void progressed(qint64 nowMs, bool allWritten)
    {
        m_quietUntilMs = nowMs + kTimeout.count() + (allWritten ? m_drainAllowanceMs : 0);
    }
    // Whether, at `nowMs`, the stream has been quiet for longer than it may be.
    bool stalled(qint64 nowMs) const { return nowMs > m_quietUntilMs; }

    static qint64 steadyNowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    const qint64 m_drainAllowanceMs;
    std::atomic<qint64> m_quietUntilMs{0};
};
