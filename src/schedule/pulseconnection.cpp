#include "schedule/pulseconnection.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// Details after a Chinese cause, translated where they are written.
const char kNoEventLoop[] = QT_TRANSLATE_NOOP("Player", "Cannot start the sound server connection");
const char kServerUnreachable[] = QT_TRANSLATE_NOOP("Player", "Cannot reach the sound server");
const char kClientName[] = "zivevediza";

// What a failed call into libpulse left in errno that tells of the system, not of the server: out
// of descriptors (its wakeup pipe, its socket) or of memory.
bool isSystemShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS;
}

struct Deadline {
    pa_threaded_mainloop* loop;
    bool expired = false;
};

void onDeadline(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata)
{
    auto* deadline = static_cast<Deadline*>(userdata);
    deadline->expired = true;
    pa_threaded_mainloop_signal(deadline->loop, 0);
}

} // namespace

PulseConnection::PulseConnection()
{
    // Either fails, returning null, when the process is out of descriptors or memory; errno
    // tells which.
    errno = 0;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        setSystemError(kNoEventLoop, errno);
        return;
    }
    errno = 0;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kClientName);
    if (!m_context)
        setSystemError(kNoEventLoop, errno);
}

PulseConnection::~PulseConnection()
{
    stop();
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool PulseConnection::start()
{
    if (!m_loop || !m_context)
        return false; // why is told since the constructor
    if (!m_running) {
        errno = 0;
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            // Its thread could not be made.
            setSystemError(kNoEventLoop, errno);
            return false;
        }
        m_running = true;
    }
    Locker lock(*this);
    return connectContext();
}

void PulseConnection::stop()
{
    if (!m_running)
        return;
    pa_threaded_mainloop_stop(m_loop);
    m_running = false;
}

bool PulseConnection::reconnect()
{
    if (!m_loop)
        return false; // why is told since the constructor
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    errno = 0;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kClientName);
    if (!m_context) {
        setSystemError(kNoEventLoop, errno);
        return false;
    }
    return connectContext();
}

void PulseConnection::setStateCallback(pa_context_notify_cb_t callback, void* userdata)
{
    m_onState = callback;
    m_onStateData = userdata;
    if (m_context)
        pa_context_set_state_callback(m_context, m_onState, m_onStateData);
}

bool PulseConnection::connectContext()
{
    pa_context_set_state_callback(m_context, m_onState, m_onStateData ? m_onStateData : this);
    // Never spawn a server: the desktop owns it, and a spawned one would outlive us.
    errno = 0;
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // The socket is made right here: when no descriptor is left for it libpulse says only
        // "Connection refused", and errno says why.
        if (const int error = errno; isSystemShortage(error))
            setSystemError(kServerUnreachable, error);
        else
            setError(QCoreApplication::translate("Player", kServerUnreachable));
        return false;
    }
    return true;
}

void PulseConnection::setError(const QString& what)
{
    const int code = m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN;
    m_error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(pa_strerror(code)));
    m_systemFault = false;
}

void PulseConnection::setSystemError(const char* what, int error)
{
    // Even without an errno the cause is the system's: libpulse fails to make its objects only
    // for want of descriptors, memory or threads.
    m_systemFault = true;
    const QString text = QCoreApplication::translate("Player", what);
    m_error = error != 0
                  ? QStringLiteral("%1: %2").arg(text, QString::fromLocal8Bit(std::strerror(error)))
                  : text;
}

bool PulseConnection::waitUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout)
{
    if (done())
        return true;
    if (!m_loop)
        return false; // nothing would ever wake us
    Deadline deadline{m_loop};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when),
                   static_cast<pa_usec_t>(std::chrono::microseconds(timeout).count()));
    pa_time_event* timer = api->time_new(api, &when, &onDeadline, &deadline);
    while (!done() && !deadline.expired)
        pa_threaded_mainloop_wait(m_loop);
    api->time_free(timer);
    return done();
}

void PulseConnection::signal()
{
    if (m_loop)
        pa_threaded_mainloop_signal(m_loop, 0);
}

void PulseConnection::wake(pa_context*, void* userdata)
{
    static_cast<PulseConnection*>(userdata)->signal();
}
