/*
 * Reads and sets the volume of the server's default sink over a connection of its own, which is
 * started lazily by the first volume() or setVolume(). Sink news and server news trigger a fresh
 * sink query, so the cached m_sink follows other mixers. Writes go out one at a time: m_wanted
 * holds the latest word asked for, m_inFlight the one awaiting an answer, and onWritten sends any
 * newer word. A lost connection drops all of this state and arms a timer that reconnects until it
 * succeeds. The caller's thread and the event thread share these members under the connection's
 * lock.
 */
#include "schedule/pulsevolumedevice.h"

#include "schedule/pulseconnection.h"

#include <sys/time.h>

#include <algorithm>

namespace {

const char kDefaultSink[] = "@DEFAULT_SINK@";
constexpr quint32 kWordMax = 0xFFFF;

enum class Side { Left, Right, Middle };

Side sideOf(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return Side::Right;
    default:
        return Side::Middle;
    }
}

quint32 wordOf(pa_volume_t volume)
{
    // Rounds to the nearest step and clamps volumes boosted past normal, e.g. 98304 (150%) scales
    // to 98303 and is then clamped to 65535.
    const quint64 scaled = (quint64(volume) * kWordMax + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM;
    return quint32(std::min<quint64>(scaled, kWordMax));
}

pa_volume_t volumeOf(quint32 word)
{
    return pa_volume_t((quint64(word) * PA_VOLUME_NORM + kWordMax / 2) / kWordMax);
}

} // namespace

PulseVolumeDevice::PulseVolumeDevice() = default;

PulseVolumeDevice::~PulseVolumeDevice()
{
    // Without a call to volume() or setVolume() no connection was ever made, so there is nothing
    // to stop.
    if (!m_pulse)
        return;
    // The operator's last move should not be lost to the exit; a hung server delays it briefly.
    settle(kExitWait);
    // The event thread's callbacks (a write's answer, news of the sink, the retry timer) hold
    // `this`: the thread stops before any member they touch is destroyed. Nothing runs on it
    // afterwards, so the rest needs no lock.
    m_pulse->stop();
    // The timer is freed only after the thread has stopped, so onRetry cannot run on a freed
    // event.
    if (m_retry) {
        pa_threaded_mainloop_get_api(m_pulse->loop())->time_free(m_retry);
        m_retry = nullptr;
    }
    if (m_pulse->context()) {
        pa_context_set_subscribe_callback(m_pulse->context(), nullptr, nullptr);
        pa_context_set_state_callback(m_pulse->context(), nullptr, nullptr);
    }
}

void PulseVolumeDevice::ensureStarted()
{
    if (m_started)
        return;
    // Set before connecting, so a start that fails is not repeated by each call; from then on the
    // retry timer reconnects.
    m_started = true;
    m_pulse = std::make_unique<PulseConnection>();
    m_pulse->setStateCallback(&PulseVolumeDevice::onState, this);
    const bool connecting = m_pulse->start();
    // A null loop means no event thread exists; volume() then reports 0 and setVolume() does
    // nothing.
    if (m_pulse->loop()) {
        PulseConnection::Locker lock(*m_pulse);
        if (!connecting)
            retryLater();
    }
}

quint32 PulseVolumeDevice::volume()
{
    ensureStarted();
    if (!m_pulse->loop())
        return 0;
    PulseConnection::Locker lock(*m_pulse);
    // Only the first read waits, at most kFirstReadWait.
    if (!m_waitedForFirstRead) {
        // The window shows the sliders from this read; later reads never wait.
        m_waitedForFirstRead = true;
        m_pulse->waitUntil(
            [this] {
                // Stops waiting once the sink is known or the connection cannot be made or has
                // failed.
                return m_sink.has_value() || !m_pulse->context()
                       || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pulse->context()));
            },
            kFirstReadWait);
    }
    // A word not yet confirmed is reported over the cached one, so a slider does not jump back
    // while its write is under way.
    return m_wanted ? *m_wanted : knownWord();
}

quint32 PulseVolumeDevice::knownWord() const
{
    if (!m_sink || m_sink->volume.channels == 0)
        return 0;
    // A channel of neither side (a mono sink's only one) stands for both.
    std::optional<pa_volume_t> left, right;
    // The first left or middle channel gives left and the first right or middle one gives right;
    // the average is used only for a side that no channel covers.
    for (int i = 0; i < m_sink->volume.channels && i < m_sink->map.channels; ++i) {
        const pa_volume_t v = m_sink->volume.values[i];
        const Side side = sideOf(m_sink->map.map[i]);
        if (side != Side::Right && !left)
            left = v;
        if (side != Side::Left && !right)
            right = v;
    }
    const pa_volume_t fallback = pa_cvolume_avg(&m_sink->volume);
    return wordOf(left.value_or(fallback)) | (wordOf(right.value_or(fallback)) << 16);
}

void PulseVolumeDevice::setVolume(quint32 word)
{
    ensureStarted();
    if (!m_pulse->loop())
        return;
    PulseConnection::Locker lock(*m_pulse);
    // Without a known sink the word is dropped rather than kept.
    if (!m_sink)
        return;
    m_wanted = word;
    // At most one write is in flight; words set meanwhile overwrite m_wanted, and onWritten sends
    // the last of them.
    if (!m_inFlight)
        sendWanted();
}

bool PulseVolumeDevice::settle(std::chrono::milliseconds timeout)
{
    if (!m_pulse || !m_pulse->loop())
        return true;
    PulseConnection::Locker lock(*m_pulse);
    // True only when every word asked for has been answered within the timeout.
    return m_pulse->waitUntil([this] { return !m_wanted && !m_inFlight; }, timeout);
}

void PulseVolumeDevice::sendWanted()
{
    pa_context* context = m_pulse->context();
    // With no word, no sink map or no ready connection nothing is sent and m_wanted stays, to be
    // sent by a later call.
    if (!m_wanted || !m_sink || m_sink->map.channels == 0 || !context
        || pa_context_get_state(context) != PA_CONTEXT_READY)
        return;
    const pa_volume_t left = volumeOf(*m_wanted & kWordMax);
    const pa_volume_t right = volumeOf(*m_wanted >> 16);
    pa_cvolume volume{};
    volume.channels = m_sink->map.channels;
    // The same channel layout as channelVolumes, applied to the sink's own map.
    for (int i = 0; i < m_sink->map.channels; ++i) {
        switch (sideOf(m_sink->map.map[i])) {
        case Side::Left:
            volume.values[i] = left;
            break;
        case Side::Right:
            volume.values[i] = right;
            break;
        case Side::Middle:
            volume.values[i] = pa_volume_t((quint64(left) + right) / 2);
            break;
        }
    }
    pa_operation* op = pa_context_set_sink_volume_by_name(context, kDefaultSink, &volume,
                                                          &PulseVolumeDevice::onWritten, this);
    if (!op)
        return;
    pa_operation_unref(op);
    // Recorded only once the request is out, so a failed call leaves m_inFlight empty and the next
    // setVolume() tries again.
    m_inFlight = *m_wanted;
    m_inFlightVolume = volume;
}

void PulseVolumeDevice::onWritten(pa_context*, int success, void* userdata)
{
    auto* self = static_cast<PulseVolumeDevice*>(userdata);
    // Updates the cache at once, so knownWord() shows the new volume before the sink event's fresh
    // read arrives.
    if (success && self->m_sink)
        self->m_sink->volume = self->m_inFlightVolume;
    // Answered, well or not: the word is done with; a later one goes now.
    if (self->m_wanted == self->m_inFlight)
        self->m_wanted.reset();
    self->m_inFlight.reset();
    // Sends a word that arrived while this one was in flight.
    self->sendWanted();
    // Wakes settle() and the first read.
    self->m_pulse->signal();
}

void PulseVolumeDevice::querySink()
{
    if (pa_operation* op = pa_context_get_sink_info_by_name(
            m_pulse->context(), kDefaultSink, &PulseVolumeDevice::onSinkInfo, this))
        pa_operation_unref(op);
}

void PulseVolumeDevice::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* self = static_cast<PulseVolumeDevice*>(userdata);
    // Negative eol is an error, zero comes with an entry, and positive marks the end of the list,
    // which changes nothing.
    if (eol < 0)
        self->m_sink.reset(); // no default sink any more
    else if (eol == 0 && info)
        self->m_sink = SinkVolume{info->channel_map, info->volume};
    self->m_pulse->signal();
}

void PulseVolumeDevice::onEvent(pa_context*, pa_subscription_event_type_t type, uint32_t,
                                void* userdata)
{
    // Another mixer moved a volume, or the default output changed: hear it again.
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK || facility == PA_SUBSCRIPTION_EVENT_SERVER)
        static_cast<PulseVolumeDevice*>(userdata)->querySink();
}

void PulseVolumeDevice::onState(pa_context* context, void* userdata)
{
    auto* self = static_cast<PulseVolumeDevice*>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    // Subscribing only once ready, then reading the sink, fills m_sink for the waiting first read.
    if (state == PA_CONTEXT_READY) {
        pa_context_set_subscribe_callback(context, &PulseVolumeDevice::onEvent, self);
        const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
        if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr))
            pa_operation_unref(op);
        self->querySink();
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // What was known or asked for belonged to the lost server.
        self->m_sink.reset();
        self->m_wanted.reset();
        self->m_inFlight.reset();
        self->retryLater();
    }
    self->m_pulse->signal();
}

void PulseVolumeDevice::retryLater()
{
    // At most one retry timer is pending at a time.
    if (m_retry)
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_pulse->loop());
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when),
                   pa_usec_t(std::chrono::microseconds(kRetryAfter).count()));
    m_retry = api->time_new(api, &when, &PulseVolumeDevice::onRetry, this);
}

void PulseVolumeDevice::onRetry(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                                void* userdata)
{
    auto* self = static_cast<PulseVolumeDevice*>(userdata);
    // The timer is single-use: it frees its own event before trying again.
    api->time_free(event);
    self->m_retry = nullptr;
    // A failed reconnect arms the timer again, after kRetryAfter.
    if (!self->m_pulse->reconnect())
        self->retryLater();
}
