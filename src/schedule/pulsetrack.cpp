#include "schedule/pulsetrack.h"

#include "schedule/mp3probe.h"
#include "schedule/pulseconnection.h"
#include "schedule/pulsetexts.h"
#include "schedule/pulsevolume.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <mpg123.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace playertexts;

// Details after a Chinese cause: translated where they are written, in the operator's language
// where a translation exists.
const char kNoAudio[] = QT_TRANSLATE_NOOP("Player", "The file holds no MPEG audio");
const char kNotRegularDetail[] = QT_TRANSLATE_NOOP("Player", "not a regular file");
const char kStalled[] = QT_TRANSLATE_NOOP("Player", "no playback progress for %1 ms");

QString translated(const char* text)
{
    return QCoreApplication::translate("Player", text);
}
const char kStreamName[] = "zivevediza playback";

// Decode in slices this long so that a stop is noticed between two slices.
constexpr int kChunkMs = 10;

// The decoder's explanation without the error number it appends, which tells the operator
// nothing.
QString decoderText(int error)
{
    static const QRegularExpression kCode(QStringLiteral(R"( \(code \d+\)$)"));
    return QString::fromUtf8(mpg123_plain_strerror(error)).remove(kCode);
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An errno that tells of the process or the system, not of the file: out of descriptors or
// memory.
bool isShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

qint64 steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t bytesFor(std::chrono::milliseconds span, const pa_sample_spec& format)
{
    return uint32_t(pa_usec_to_bytes(pa_usec_t(std::chrono::microseconds(span).count()), &format));
}

// The decoder reads the file through these, so that closing a track that is still reading a
// long file stops it at the next read.
mpg123_ssize_t readSource(void* handle, void* buffer, size_t size)
{
    const auto* source = static_cast<const PulseTrack::Source*>(handle);
    if (source->stop->load()) {
        errno = ECANCELED;
        return -1;
    }
    ssize_t got = 0;
    do {
        got = ::read(source->fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

off_t seekSource(void* handle, off_t offset, int whence)
{
    return ::lseek(static_cast<const PulseTrack::Source*>(handle)->fd, offset, whence);
}

} // namespace

void PulseTrack::DecoderDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

PulseTrack::PulseTrack(const QString& path, Post post, quint32 volume)
    : m_path(path), m_post(std::move(post)), m_pulse(std::make_unique<PulseConnection>()),
      m_volume(volume)
{
    m_source.stop = &m_stop;
    startWriter(true);
}

PulseTrack::~PulseTrack()
{
    stopWriter();
    {
        PulseConnection::Locker lock(*m_pulse);
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            // Disconnecting drops whatever the server still holds: silence right away. It waits
            // for no answer, so a hanging server cannot hold us here.
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
    }
    m_pulse.reset();
    m_decoder.reset();
    if (m_source.fd >= 0)
        ::close(m_source.fd);
}

void PulseTrack::startWriter(bool prepare)
{
    m_stop = false;
    m_decodeDone = false;
    m_drained = false;
    try {
        m_writer = std::thread([this, prepare] { run(prepare); });
    } catch (const std::system_error& e) {
        // Out of threads (or of memory for one): this file fails, the process goes on.
        const QString text = failureText(kNoResources, systemText(e.code().value()));
        setRefused(text);
        PulseConnection::Locker lock(*m_pulse);
        fail(text);
    }
}

void PulseTrack::stopWriter()
{
    if (!m_writer.joinable())
        return;
    {
        PulseConnection::Locker lock(*m_pulse);
        m_stop = true;
        m_pulse->signal();
    }
    m_writer.join();
    m_stop = false;
}

QString PulseTrack::waitOpened(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_openMutex);
    m_opened.wait_for(lock, timeout, [this] { return !m_refused.isEmpty() || m_linked; });
    if (!m_refused.isEmpty())
        return m_refused;
    if (m_lengthMs > 0)
        return {};
    return failureText(
        kNotReady,
        QCoreApplication::translate("Player", "not ready within %1 ms").arg(timeout.count()));
}

bool PulseTrack::stillOpening() const
{
    std::lock_guard lock(m_openMutex);
    return m_refused.isEmpty() && m_lengthMs == 0;
}

bool PulseTrack::stillGood() const
{
    {
        std::lock_guard lock(m_openMutex);
        if (!m_refused.isEmpty())
            return false;
    }
    PulseConnection::Locker lock(*m_pulse);
    if (!m_failure.isEmpty())
        return false;
    if (!m_pulse->context())
        return false; // it could not be made
    const pa_context_state_t context = pa_context_get_state(m_pulse->context());
    if (context != PA_CONTEXT_UNCONNECTED && !PA_CONTEXT_IS_GOOD(context))
        return false;
    return !m_stream || PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
}

qint64 PulseTrack::lengthMs() const
{
    std::lock_guard lock(m_openMutex);
    return m_lengthMs;
}

void PulseTrack::setRefused(const QString& text)
{
    {
        std::lock_guard lock(m_openMutex);
        if (m_refused.isEmpty())
            m_refused = text;
    }
    m_opened.notify_all();
}

void PulseTrack::fail(const QString& text)
{
    // With the connection's lock held.
    if (!m_failure.isEmpty())
        return;
    m_failure = text;
    m_post(MediaPlayer::News::Failed);
}

QString PulseTrack::failureText(const QString& cause, const QString& detail) const
{
    return kFailureFormat.arg(cause, m_path, detail);
}

QString PulseTrack::serverErrorText() const
{
    if (!m_pulse->context())
        return m_pulse->errorText(); // why it could not be made
    return QString::fromUtf8(pa_strerror(pa_context_errno(m_pulse->context())));
}

QString PulseTrack::openDecoder()
{
    // Never blocks on what is not a regular file: a FIFO would wait for a writer, a device
    // would never end. Whether it is one is asked of the opened descriptor, not of the name.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Out of descriptors the file is fine: the system's words tell what is wrong.
        if (isShortage(error))
            return failureText(kNoResources, systemText(error));
        return failureText(error == ENOENT || error == ENOTDIR ? kMissing : kUnreadable,
                           decoderText(MPG123_BAD_FILE));
    }
    m_source.fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failureText(kUnreadable, systemText(errno));
    if (S_ISDIR(info.st_mode))
        return failureText(kFolder, systemText(EISDIR));
    if (!S_ISREG(info.st_mode))
        return failureText(kNotRegular, translated(kNotRegularDetail));
    // A regular file is read as usual: waiting for the disk is right.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The decoder says "Error reading the stream." alike for an empty file and an unreadable
    // one; the operator is told which.
    const auto refuse = [&](const QString& detail) {
        char byte = 0;
        return failureText(::pread(fd, &byte, 1, 0) < 0 ? kUnreadable : kNotMp3, detail);
    };
    // The decoder out of memory is no fault of the file.
    const auto refuseDecoder = [&](int error) {
        return error == MPG123_OUT_OF_MEM ? failureText(kNoResources, decoderText(error))
                                          : refuse(decoderText(error));
    };
    mp3probe::initDecoderLibrary();
    int err = MPG123_OK;
    m_decoder.reset(mpg123_new(nullptr, &err));
    if (!m_decoder)
        return refuseDecoder(err);
    mpg123_handle* decoder = m_decoder.get();
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // One output encoding for every rate, so the stream format is fixed once the file is open.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_replace_reader_handle(decoder, &readSource, &seekSource, nullptr) != MPG123_OK
        || mpg123_open_handle(decoder, &m_source) != MPG123_OK)
        return refuseDecoder(mpg123_errcode(decoder));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK)
        return refuseDecoder(mpg123_errcode(decoder));
    if (mp3probe::frameCoverage(decoder, info.st_size) < mp3probe::kMinFrameCoverage)
        return refuse(translated(kNoAudio));
    if (mpg123_scan(decoder) != MPG123_OK)
        return refuseDecoder(mpg123_errcode(decoder));
    const off_t samples = mpg123_length(decoder);
    if (samples <= 0)
        return refuse(translated(kNoAudio));
    if (mpg123_seek(decoder, 0, SEEK_SET) < 0)
        return refuseDecoder(mpg123_errcode(decoder));

    m_rate = rate;
    m_channels = channels;
    m_chunkBytes = size_t(rate) * size_t(channels) * sizeof(qint16) * kChunkMs / 1000;
    {
        std::lock_guard lock(m_openMutex);
        m_lengthMs = qint64(samples) * 1000 / rate;
    }
    m_opened.notify_all();
    return {};
}

PulseTrack::Link PulseTrack::advanceLink()
{
    if (!m_pulse->context())
        return Link::Failed;
    const pa_context_state_t context = pa_context_get_state(m_pulse->context());
    if (!PA_CONTEXT_IS_GOOD(context))
        return Link::Failed;
    if (context != PA_CONTEXT_READY)
        return Link::Pending;
    if (!m_stream) {
        const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(m_rate), uint8_t(m_channels)};
        m_stream = pa_stream_new(m_pulse->context(), kStreamName, &format, nullptr);
        if (!m_stream)
            return Link::Failed;
        // The writer waits on any change; and a server that goes away once all the music is
        // written (the last seconds wait in its buffer) has no writer left to notice it.
        const auto stateChanged = [](pa_stream* stream, void* userdata) {
            auto* self = static_cast<PulseTrack*>(userdata);
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (self->m_linked && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED))
                self->fail(self->failureText(kServerLost, self->serverErrorText()));
            self->m_pulse->signal();
        };
        const auto wakeWritable = [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        pa_stream_set_state_callback(m_stream, stateChanged, this);
        pa_stream_set_write_callback(m_stream, wakeWritable, m_pulse.get());

        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = bytesFor(kStartBuffer, format);
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // Starts corked: nothing sounds before play(), and what is written meanwhile waits in
        // the server, ready to sound the moment the stream is uncorked.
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
    // A play(), pause or volume made while the server had not answered yet takes effect now.
    applyCorkAndBuffer();
    applyVolume();
    return Link::Ready;
}

void PulseTrack::applyCorkAndBuffer()
{
    // With the connection's lock held.
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    // Corking keeps the buffered sound, so a resume continues exactly where the pause fell.
    if (bool(pa_stream_is_corked(m_stream)) != m_corked) {
        if (pa_operation* op = pa_stream_cork(m_stream, m_corked ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (m_corked || m_raised)
        return;
    // Sounding now: the buffer grows deep, so a writer or server held up by a loaded machine
    // leaves no hole. Pause and close still silence at once (cork, disconnect).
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

PulseTrack::Link PulseTrack::waitForLink(std::chrono::milliseconds timeout)
{
    Link link = Link::Pending;
    m_pulse->waitUntil(
        [&] {
            link = advanceLink();
            return link != Link::Pending || m_stop;
        },
        timeout);
    return link;
}

void PulseTrack::run(bool prepare)
{
    if (prepare) {
        // The server is asked while the decoder reads the file.
        const bool started = m_pulse->start();
        if (const QString refused = openDecoder(); !refused.isEmpty()) {
            setRefused(refused);
            return;
        }
        if (!started) {
            // Its event loop, context or socket could not be made (out of descriptors, say), or
            // the server cannot be reached at all.
            const QString text =
                m_pulse->systemFault()
                    ? failureText(kNoResources, m_pulse->errorText())
                    : failureText(kNoServer,
                                  m_pulse->context() ? serverErrorText() : m_pulse->errorText());
            setRefused(text);
            PulseConnection::Locker lock(*m_pulse);
            fail(text);
            return;
        }
        PulseConnection::Locker lock(*m_pulse);
        const Link link = waitForLink(kServerTimeout);
        if (m_stop)
            return;
        if (link != Link::Ready) {
            const QString text = link == Link::Failed
                                     ? failureText(kNoServer, serverErrorText())
                                     : failureText(kServerStalled,
                                                   QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT)));
            setRefused(text);
            fail(text);
            return;
        }
        {
            std::lock_guard openLock(m_openMutex);
            m_linked = true;
        }
        m_opened.notify_all();
    }
    std::vector<unsigned char> buffer(m_chunkBytes);
    for (;;) {
        size_t got = 0;
        const int rc = mpg123_read(m_decoder.get(), buffer.data(), buffer.size(), &got);
        if (m_stop)
            return;
        if (got > 0 && !writeToServer(buffer.data(), got))
            return;
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT)
            continue;
        // The end, or a file that broke off: let what is buffered play out, and tell when it has.
        PulseConnection::Locker lock(*m_pulse);
        if (pa_operation* op = pa_stream_drain(m_stream, &PulseTrack::onDrained, this))
            pa_operation_unref(op);
        m_decodeDone = true;
        markProgress();
        return;
    }
}

bool PulseTrack::writeToServer(const unsigned char* data, size_t size)
{
    PulseConnection::Locker lock(*m_pulse);
    while (size > 0) {
        size_t room = 0;
        while (!m_stop && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            room = pa_stream_writable_size(m_stream);
            if (room != 0 && room != size_t(-1))
                break;
            m_pulse->wait();
        }
        if (m_stop)
            return false;
        const size_t n = std::min(room, size);
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY
            || pa_stream_write(m_stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            // The server went away or dropped the stream.
            fail(failureText(kServerLost, serverErrorText()));
            return false;
        }
        markProgress();
        data += n;
        size -= n;
    }
    return true;
}

void PulseTrack::onDrained(pa_stream* stream, int success, void* userdata)
{
    auto* self = static_cast<PulseTrack*>(userdata);
    // A drain that was cut short (the stream closed or failed) is not the end of the music.
    if (!success || stream != self->m_stream)
        return;
    self->m_drained = true;
    self->m_post(MediaPlayer::News::Drained);
}

void PulseTrack::markProgress()
{
    // Once all the music is written the server still holds up to a buffer of it: its drain may
    // take that long before silence from it means a stall.
    const qint64 allowance = m_decodeDone ? kPlayBuffer.count() : 0;
    m_lastProgressMs = steadyNowMs() + allowance;
}

void PulseTrack::play()
{
    if (m_paused) {
        // Continues where the pause fell: the server kept the buffered sound, the decoder its
        // place.
        m_paused = false;
    } else if (m_played && !m_decodeDone) {
        return; // already playing
    } else if (m_played) {
        // At the end of the music: from the beginning again.
        stopWriter();
        mpg123_seek(m_decoder.get(), 0, SEEK_SET);
        startWriter(false);
    }
    m_played = true;
    markProgress();
    PulseConnection::Locker lock(*m_pulse);
    m_corked = false;
    applyCorkAndBuffer();
}

void PulseTrack::pause()
{
    m_paused = true;
    PulseConnection::Locker lock(*m_pulse);
    m_corked = true;
    applyCorkAndBuffer();
}

void PulseTrack::setVolume(quint32 word)
{
    PulseConnection::Locker lock(*m_pulse);
    m_volume = word;
    applyVolume();
}

void PulseTrack::applyVolume()
{
    // With the connection's lock held. Only this stream's volume: the sink, and with it every
    // other program's sound, is the desktop's business.
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY || m_sentVolume == m_volume)
        return;
    const pa_cvolume volume = channelVolumes(m_volume, *pa_stream_get_channel_map(m_stream));
    if (pa_operation* op = pa_context_set_sink_input_volume(
            m_pulse->context(), pa_stream_get_index(m_stream), &volume, nullptr, nullptr)) {
        pa_operation_unref(op);
        m_sentVolume = m_volume;
    }
}

QString PulseTrack::failure() const
{
    {
        PulseConnection::Locker lock(*m_pulse);
        if (!m_failure.isEmpty())
            return m_failure;
    }
    // A stopped or overloaded server takes no sound and tells nothing; only time shows it, also
    // while the last of the music waits in its buffer.
    const bool sounding = m_played && !m_drained && !m_paused;
    if (sounding && steadyNowMs() - m_lastProgressMs > kStallTimeout.count())
        return failureText(kServerStalled, translated(kStalled).arg(kStallTimeout.count()));
    return {};
}
