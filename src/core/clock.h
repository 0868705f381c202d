#pragma once

#include <QDateTime>

#include <ctime>

// Where the present local time comes from; tests drive a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The present instant without the local-time conversion (a time-zone lookup) of now().
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    // Time that runs on steadily, also while the machine sleeps, whatever the clock is set to:
    // set against the wall clock it tells a clock set forward from a pause.
    virtual qint64 steadyMs() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 msecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 steadyMs() const override
    {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
};

class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime()) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 steadyMs() const override { return m_steadyMs; }
    // The clock set to another time, as a person or a time service does: steady time stands.
    void set(const QDateTime& now) { m_now = now; }
    // Time going by.
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_steadyMs += ms;
    }

private:
    QDateTime m_now;
    qint64 m_steadyMs = 0;
};
