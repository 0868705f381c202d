#include "sinkmonitor.h"

#include <chrono>
#include <cstdlib>

#include <pulse/pulseaudio.h>

namespace {

constexpr int kChannels = 2;
constexpr int kWindowSamples = SinkMonitor::kRate * SinkMonitor::kWindowMs / 1000 * kChannels;
constexpr int kWaitMs = 3000;

} // namespace

qint64 SinkMonitor::nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SinkMonitor::SinkMonitor()
{
    m_loop = pa_threaded_mainloop_new();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "zivevediza bench");
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        m_loop);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(m_loop) < 0) {
        m_error = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
        return;
    }
    pa_threaded_mainloop_lock(m_loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (pa_context_get_state(m_context) != PA_CONTEXT_READY
           && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))
           && std::chrono::steady_clock::now() < deadline)
        pa_threaded_mainloop_wait(m_loop);
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        m_error = QStringLiteral("the server did not answer");
        pa_threaded_mainloop_unlock(m_loop);
        return;
    }
    const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(kRate), uint8_t(kChannels)};
    m_stream = pa_stream_new(m_context, "sink monitor", &format, nullptr);
    pa_stream_set_read_callback(m_stream, &SinkMonitor::onRead, this);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.fragsize = uint32_t(kWindowSamples * sizeof(qint16)); // small fragments, dated closely
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING
                                         | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr, flags) < 0)
        m_error = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
    pa_threaded_mainloop_unlock(m_loop);
}

SinkMonitor::~SinkMonitor()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void SinkMonitor::onRead(pa_stream*, size_t, void* userdata)
{
    static_cast<SinkMonitor*>(userdata)->read();
}

void SinkMonitor::read()
{
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0 || bytes == 0)
            return;
        // The first byte of the fragment is heard `latency` before now, or after now when the
        // monitor runs ahead of the sink.
        pa_usec_t latency = 0;
        int negative = 0;
        const qint64 now = nowUs();
        qint64 firstUs = now;
        if (pa_stream_get_latency(m_stream, &latency, &negative) == 0)
            firstUs = negative ? now + qint64(latency) : now - qint64(latency);
        const size_t samples = bytes / sizeof(qint16);
        const auto* s = static_cast<const qint16*>(data);
        for (size_t i = 0; i < samples; ++i) {
            if (m_pending.empty())
                m_pendingStartUs = firstUs + qint64(i / kChannels) * 1000000 / kRate;
            // A hole (data == nullptr) is silence.
            m_pending.push_back(data ? s[i] : 0);
            if (int(m_pending.size()) == kWindowSamples) {
                int peak = 0;
                for (const qint16 v : m_pending)
                    peak = std::max(peak, std::abs(int(v)));
                std::lock_guard lock(m_mutex);
                m_windows.push_back({m_pendingStartUs, peak});
                m_pending.clear();
            }
        }
        pa_stream_drop(m_stream);
    }
}

std::vector<SinkMonitor::Window> SinkMonitor::windows() const
{
    std::lock_guard lock(m_mutex);
    return m_windows;
}

qint64 SinkMonitor::firstAtLeast(qint64 fromUs, int level) const
{
    std::lock_guard lock(m_mutex);
    for (const Window& w : m_windows) {
        if (w.startUs + kWindowMs * 1000 > fromUs && w.peak >= level)
            return w.startUs;
    }
    return -1;
}
