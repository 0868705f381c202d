#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include <pulse/pulseaudio.h>

// One private connection to the desktop sound server, served by its own event thread. Every wait
// has a deadline and no server is ever spawned, so a missing or stuck server costs bounded time.
// Callers hold the lock (Locker) around every call into the connection or its streams.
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
    // Remembers the context's present error, adding `what` failed in front of it.
    void setError(const QString& what);

    // Waits, with the lock held, until `done` holds or the timeout passes; returns `done()`.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Waits, with the lock held, for the next signal(); for waiters with their own stop flag.
    void wait() { pa_threaded_mainloop_wait(m_loop); }
    // Wakes every waiter; the callbacks call it whenever something changed.
    void signal();
    // A libpulse callback that just wakes the waiters; its userdata is the connection.
    static void wake(pa_context*, void* userdata);

    class Locker {
    public:
        explicit Locker(const PulseConnection& c) : m_loop(c.m_loop)
        {
            pa_threaded_mainloop_lock(m_loop);
        }
        ~Locker() { pa_threaded_mainloop_unlock(m_loop); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

private:
    bool connectContext();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_running = false;
    QString m_error;
    pa_context_notify_cb_t m_onState = &PulseConnection::wake;
    void* m_onStateData = nullptr; // the connection itself when null
};
