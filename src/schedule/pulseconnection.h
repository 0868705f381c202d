#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

#include <pulse/pulseaudio.h>

// One private connection to the desktop sound server, served by its own event thread. Every wait
// has a deadline and no server is ever spawned, so a missing or stuck server costs bounded time.
// Callers hold the lock (Locker) around every call into the connection or its streams.
//
// Making it takes descriptors (the event loop's wakeup pipe, the socket) and memory. A connection
// whose event loop or context could not be made is still a valid object: start() refuses with
// errorText() and systemFault() set, and nothing is ever called on what is missing.
class PulseConnection {
public:
    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Starts the event thread and connecting to the server named by the environment
    // (PULSE_SERVER) or the default one, and returns at once; false with errorText() set when
    // that fails straight away. The context's state tells when the server has answered. Call
    // without holding the lock.
    bool start();
    // Stops the event thread; once it returns no callback runs any more. Call without holding
    // the lock, never on the event thread.
    void stop();
    // With the lock held (or on the event thread): drops the context and starts connecting a new
    // one to the server the environment names now; false with errorText() set when that fails
    // straight away.
    bool reconnect();
    // Who hears of the context's state changes, for this and every later context; wake() with
    // the connection unless set. A callback of one's own must wake the waiters too (signal()).
    void setStateCallback(pa_context_notify_cb_t callback, void* userdata);

    pa_threaded_mainloop* loop() const { return m_loop; }
    pa_context* context() const { return m_context; }
    // The server's explanation of the last failure.
    QString errorText() const { return m_error; }
    // Whether the last failure was the system's (out of descriptors, memory or threads) rather
    // than the server's; errorText() then ends with the system's own words (strerror).
    bool systemFault() const { return m_systemFault; }
    // Remembers the context's present error, adding `what` failed in front of it.
    void setError(const QString& what);

    // Waits, with the lock held, until `done` holds or the timeout passes; returns `done()`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Waits, with the lock held, for the next signal(); for waiters with their own stop flag.
    // Without an event loop nothing would ever signal: it returns at once.
    void wait()
    {
        if (m_loop)
            pa_threaded_mainloop_wait(m_loop);
    }
    // Wakes every waiter; the callbacks call it whenever something changed.
    void signal();
    // A libpulse callback that just wakes the waiters; its userdata is the connection.
    static void wake(pa_context*, void* userdata);

    // The event loop's lock; a connection without an event loop has a plain one of its own, so
    // that its users still take turns.
    class Locker {
    public:
        explicit Locker(const PulseConnection& c) : m_loop(c.m_loop), m_spare(c.m_spareLock)
        {
            if (m_loop)
                pa_threaded_mainloop_lock(m_loop);
            else
                m_spare.lock();
        }
        ~Locker()
        {
            if (m_loop)
                pa_threaded_mainloop_unlock(m_loop);
            else
                m_spare.unlock();
        }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
        std::recursive_mutex& m_spare;
    };

private:
    bool connectContext();
    // Remembers that `what` (an untranslated text) failed for the system's reason `error`, an
    // errno taken right after the failing call; 0 when unknown.
    void setSystemError(const char* what, int error);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_running = false;
    QString m_error;
    bool m_systemFault = false;
    mutable std::recursive_mutex
        m_spareLock; // stands in for the event loop's lock when it could not be made
    pa_context_notify_cb_t m_onState = &PulseConnection::wake;
    void* m_onStateData = nullptr; // the connection itself when null
};
