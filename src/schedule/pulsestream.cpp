#include "schedule/pulsestream.h"

#include "schedule/pulsevolume.h"

namespace {

const char kStreamName[] = "zivevediza playback";

uint32_t bytesFor(std::chrono::milliseconds span, const pa_sample_spec& format)
{
    return uint32_t(pa_usec_to_bytes(pa_usec_t(std::chrono::microseconds(span).count()), &format));
}

} // namespace

PulseStream::PulseStream(quint32 volume, Callbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_pulse(std::make_unique<PulseConnection>()),
      m_volume(volume)
{
}

PulseStream::~PulseStream()
{
    close();
    m_pulse.reset();
}

void PulseStream::close()
{
    PulseConnection::Locker lock(*m_pulse);
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

bool PulseStream::start()
{
    return m_pulse->start();
}

QString PulseStream::errorText() const
{
    if (!m_pulse->context())
        return m_pulse->errorText(); // why it could not be made
    return QString::fromUtf8(pa_strerror(pa_context_errno(m_pulse->context())));
}

bool PulseStream::stillGood() const
{
    if (!m_pulse->context())
        return false; // it could not be made
    const pa_context_state_t context = pa_context_get_state(m_pulse->context());
    if (context != PA_CONTEXT_UNCONNECTED && !PA_CONTEXT_IS_GOOD(context))
        return false;
    return !m_stream || PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
}

void PulseStream::onStateChanged(pa_stream* stream, void* userdata)
{
    // The writer waits on any change; and a server that goes away once all the music is written
    // (the last seconds wait in its buffer) has no writer left to notice it.
    auto* self = static_cast<PulseStream*>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (self->m_ready && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED))
        self->m_callbacks.lost();
    self->m_pulse->signal();
}

PulseStream::Link PulseStream::advanceLink(long rate, int channels)
{
    if (!m_pulse->context())
        return Link::Failed;
    const pa_context_state_t context = pa_context_get_state(m_pulse->context());
    if (!PA_CONTEXT_IS_GOOD(context))
        return Link::Failed;
    if (context != PA_CONTEXT_READY)
        return Link::Pending;
    if (!m_stream) {
        const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
        m_stream = pa_stream_new(m_pulse->context(), kStreamName, &format, nullptr);
        if (!m_stream)
            return Link::Failed;
        const auto wakeWritable = [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        pa_stream_set_state_callback(m_stream, &PulseStream::onStateChanged, this);
        pa_stream_set_write_callback(m_stream, wakeWritable, m_pulse.get());

        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = bytesFor(kStartBuffer, format);
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // Starts corked: nothing sounds before it is uncorked, and what is written meanwhile
        // waits in the server, ready to sound the moment it is.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        // The stream starts at the program's own volume, not at one the server remembers.
        const pa_cvolume volume = channelVolumes(m_volume, *pa_stream_get_channel_map(m_stream));
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, &volume, nullptr) < 0)
            return Link::Failed;
        m_sentVolume = m_volume;
    }
    const pa_stream_state_t stream = pa_stream_get_state(m_stream);
    if (!PA_STREAM_IS_GOOD(stream))
        return Link::Failed;
    if (stream != PA_STREAM_READY)
        return Link::Pending;
    m_ready = true;
    // An uncork, cork or volume asked for while the server had not answered yet takes effect now.
    applyCorkAndBuffer();
    applyVolume();
    return Link::Ready;
}

PulseStream::Link PulseStream::waitForLink(long rate, int channels,
                                           std::chrono::milliseconds timeout,
                                           const std::atomic<bool>& stop)
{
    Link link = Link::Pending;
    m_pulse->waitUntil(
        [&] {
            link = advanceLink(rate, channels);
            return link != Link::Pending || stop;
        },
        timeout);
    return link;
}

size_t PulseStream::waitForRoom(const std::atomic<bool>& stop)
{
    while (!stop && m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        const size_t room = pa_stream_writable_size(m_stream);
        if (room != 0 && room != size_t(-1))
            return room;
        m_pulse->wait();
    }
    return 0;
}

bool PulseStream::write(const unsigned char* data, size_t size)
{
    return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY &&
           pa_stream_write(m_stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) >= 0;
}

void PulseStream::drain()
{
    if (!m_stream)
        return;
    if (pa_operation* op = pa_stream_drain(m_stream, &PulseStream::onDrained, this))
        pa_operation_unref(op);
}

void PulseStream::onDrained(pa_stream* stream, int success, void* userdata)
{
    auto* self = static_cast<PulseStream*>(userdata);
    // A drain that was cut short (the stream closed or failed) is not the end of the music.
    if (success && stream == self->m_stream)
        self->m_callbacks.drained();
}

void PulseStream::setCorked(bool corked)
{
    m_corked = corked;
    applyCorkAndBuffer();
}

void PulseStream::applyCorkAndBuffer()
{
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    // Corking keeps the buffered sound, so an uncork continues exactly where the cork fell.
    if (bool(pa_stream_is_corked(m_stream)) != m_corked) {
        if (pa_operation* op = pa_stream_cork(m_stream, m_corked ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (m_corked || m_raised)
        return;
    // Sounding now: the buffer grows deep, so a writer or server held up by a loaded machine
    // leaves no hole. A cork and the disconnect still silence at once.
    m_raised = true;
    const pa_sample_spec* format = pa_stream_get_sample_spec(m_stream);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = bytesFor(kPlayBuffer, *format);
    attr.prebuf = bytesFor(kStartBuffer, *format);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa_operation* op = pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr))
        pa_operation_unref(op);
}

void PulseStream::setVolume(quint32 word)
{
    m_volume = word;
    applyVolume();
}

void PulseStream::applyVolume()
{
    // Only this stream's volume: the sink, and with it every other program's sound, is the
    // desktop's business.
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY || m_sentVolume == m_volume)
        return;
    const pa_cvolume volume = channelVolumes(m_volume, *pa_stream_get_channel_map(m_stream));
    if (pa_operation* op = pa_context_set_sink_input_volume(
            m_pulse->context(), pa_stream_get_index(m_stream), &volume, nullptr, nullptr)) {
        pa_operation_unref(op);
        m_sentVolume = m_volume;
    }
}
