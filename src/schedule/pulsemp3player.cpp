#include "schedule/pulsemp3player.h"

#include "schedule/pulseconnection.h"
#include "schedule/pulsetexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <mpg123.h>

#include <utility>
#include <vector>

namespace {

using namespace playertexts;

const QString kNoAudio = QStringLiteral("The file holds no MPEG audio");
const QString kStalled = QStringLiteral("no playback progress for %1 ms");
const char kStreamName[] = "zivevediza playback";

// How much of the file the MPEG frames must cover before we believe it is MP3 at all: libmpg123
// finds stray frame headers in any long binary file and would happily "play" a WAV as noise.
constexpr double kMinFrameCoverage = 0.5;
// Decode in slices this long so that a stop is noticed between two slices.
constexpr int kChunkMs = 10;

std::once_flag g_mpg123Init;

struct DecoderDeleter {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using DecoderPtr = std::unique_ptr<mpg123_handle, DecoderDeleter>;

// The decoder's explanation without the error number it appends, which tells the operator
// nothing.
QString decoderText(int error)
{
    static const QRegularExpression kCode(QStringLiteral(R"( \(code \d+\)$)"));
    return QString::fromUtf8(mpg123_plain_strerror(error)).remove(kCode);
}

QString decoderText(mpg123_handle* handle)
{
    return decoderText(mpg123_errcode(handle));
}

// Why the decoder refused a file, in terms the operator can act on: the decoder itself says
// "Error reading the stream." alike for an empty file, a text file and a folder.
QString refusalCause(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return kMissing;
    if (info.isDir())
        return kFolder;
    QFile file(path);
    char byte = 0;
    if (!file.open(QIODevice::ReadOnly) || file.read(&byte, 1) < 0)
        return kUnreadable;
    return kNotMp3;
}

qint64 steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The share of the file, from its first frame on, that consecutive MPEG frames fill: close to 1
// for an MP3 (tags aside), tiny for other data in which a few frame headers happen to appear.
double frameCoverage(mpg123_handle* handle, qint64 fileSize)
{
    const off_t start = mpg123_framepos(handle);
    if (start < 0 || fileSize <= start)
        return 0;
    qint64 frameBytes = 0;
    for (;;) {
        const int rc = mpg123_framebyframe_next(handle);
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            break;
        unsigned long header = 0;
        unsigned char* body = nullptr;
        size_t bodySize = 0;
        if (mpg123_framedata(handle, &header, &body, &bodySize) == MPG123_OK)
            frameBytes += qint64(bodySize) + 4;
    }
    return double(frameBytes) / double(fileSize - start);
}

} // namespace

PulseMp3Player::PulseMp3Player() = default;

PulseMp3Player::~PulseMp3Player()
{
    close();
}

void PulseMp3Player::setFileName(const QString& path)
{
    m_fileName = path;
}

void PulseMp3Player::open()
{
    close();
    if (m_fileName.isEmpty())
        throw MediaError(kNoFileName);
    if (adoptPrepared())
        return;
    m_openFile = m_fileName;
    openDecoder();

    m_pulse = std::make_unique<PulseConnection>();
    QString refused;
    if (!m_pulse->start()) {
        refused = m_pulse->context() ? serverErrorText() : m_pulse->errorText();
    } else {
        PulseConnection::Locker lock(*m_pulse);
        // A server that has not answered yet is left to the worker; see failure().
        if (waitForLink(kOpenWait) == Link::Failed)
            refused = serverErrorText();
    }
    if (!refused.isEmpty()) {
        const QString text = failureText(kNoServer, refused);
        close();
        throw MediaError(text);
    }
    m_chunkBytes = size_t(m_rate) * size_t(m_channels) * sizeof(qint16) * kChunkMs / 1000;
    m_paused = false;
    m_decodeDone = false;
}

void PulseMp3Player::prepare(const QString& path)
{
    // Asked again at every check while its row waits: a file refused once is not tried again,
    // so a hung server costs its open wait once, not at every check.
    if (path.isEmpty() || path == m_refusedPrepare || (m_prepared && m_prepared->m_openFile == path))
        return;
    auto next = std::make_unique<PulseMp3Player>();
    next->setFileName(path);
    try {
        next->open();
    } catch (const MediaError&) {
        m_refusedPrepare = path;
        return;
    }
    m_refusedPrepare.clear();
    m_prepared = std::move(next);
}

bool PulseMp3Player::adoptPrepared()
{
    std::unique_ptr<PulseMp3Player> prepared = std::move(m_prepared);
    if (!prepared || prepared->m_openFile != m_fileName || !prepared->linkStillGood())
        return false;
    // Nothing runs on the prepared file yet (no worker, a corked stream whose callbacks only
    // wake its own connection), so its parts change hands as they are.
    m_openFile = prepared->m_openFile;
    m_decoder = std::exchange(prepared->m_decoder, nullptr);
    m_pulse = std::move(prepared->m_pulse);
    m_stream = std::exchange(prepared->m_stream, nullptr);
    m_corked = true;
    m_rate = prepared->m_rate;
    m_channels = prepared->m_channels;
    m_lengthMs = prepared->m_lengthMs;
    m_chunkBytes = prepared->m_chunkBytes;
    m_paused = false;
    m_decodeDone = false;
    m_drained = false;
    return true;
}

bool PulseMp3Player::linkStillGood() const
{
    if (!m_decoder || !m_pulse)
        return false;
    PulseConnection::Locker lock(*m_pulse);
    if (!m_failure.isEmpty() || !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pulse->context())))
        return false;
    return !m_stream || PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
}

void PulseMp3Player::openDecoder()
{
    const auto refuse = [this](const QString& detail) {
        return MediaError(failureText(refusalCause(m_openFile), detail));
    };

    std::call_once(g_mpg123Init, [] { mpg123_init(); });
    int err = MPG123_OK;
    DecoderPtr decoder(mpg123_new(nullptr, &err));
    if (!decoder)
        throw refuse(decoderText(err));
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // One output encoding for every rate, so the stream format is fixed once the file is open.
    mpg123_format_none(decoder.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(decoder.get(), QFile::encodeName(m_openFile).constData()) != MPG123_OK)
        throw refuse(decoderText(decoder.get()));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK)
        throw refuse(decoderText(decoder.get()));
    if (frameCoverage(decoder.get(), QFileInfo(m_openFile).size()) < kMinFrameCoverage)
        throw refuse(kNoAudio);
    if (mpg123_scan(decoder.get()) != MPG123_OK)
        throw refuse(decoderText(decoder.get()));
    const off_t samples = mpg123_length(decoder.get());
    if (samples <= 0)
        throw refuse(kNoAudio);
    if (mpg123_seek(decoder.get(), 0, SEEK_SET) < 0)
        throw refuse(decoderText(decoder.get()));

    m_decoder = decoder.release();
    m_rate = rate;
    m_channels = channels;
    m_lengthMs = qint64(samples) * 1000 / rate;
}

PulseMp3Player::Link PulseMp3Player::advanceLink()
{
    const pa_context_state_t context = pa_context_get_state(m_pulse->context());
    if (!PA_CONTEXT_IS_GOOD(context))
        return Link::Failed;
    if (context != PA_CONTEXT_READY)
        return Link::Pending;
    if (!m_stream) {
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, uint32_t(m_rate), uint8_t(m_channels)};
        m_stream = pa_stream_new(m_pulse->context(), kStreamName, &sampleFormat, nullptr);
        if (!m_stream)
            return Link::Failed;
        const auto wake = [](pa_stream*, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        const auto wakeWritable = [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        pa_stream_set_state_callback(m_stream, wake, m_pulse.get());
        pa_stream_set_write_callback(m_stream, wakeWritable, m_pulse.get());

        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(
            pa_usec_to_bytes(std::chrono::microseconds(kTargetLatency).count(), &sampleFormat));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // Starts corked: nothing sounds before play().
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            return Link::Failed;
    }
    const pa_stream_state_t stream = pa_stream_get_state(m_stream);
    if (!PA_STREAM_IS_GOOD(stream))
        return Link::Failed;
    if (stream != PA_STREAM_READY)
        return Link::Pending;
    // A play() or pause made while the server had not answered yet takes effect now.
    if (bool(pa_stream_is_corked(m_stream)) != m_corked) {
        if (pa_operation* op = pa_stream_cork(m_stream, m_corked ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    return Link::Ready;
}

PulseMp3Player::Link PulseMp3Player::waitForLink(std::chrono::milliseconds timeout)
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

QString PulseMp3Player::serverErrorText() const
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(m_pulse->context())));
}

QString PulseMp3Player::failureText(const QString& cause, const QString& detail) const
{
    return kFailureFormat.arg(cause, m_openFile, detail);
}

void PulseMp3Player::play()
{
    if (!m_decoder)
        return;
    if (m_paused) {
        // Continues where the pause fell: the server kept the buffered sound, the decoder its
        // place.
        m_paused = false;
        m_firstAudioPending = true;
        markProgress();
        if (!m_worker.joinable())
            startWorker();
        setCorked(false);
        return;
    }
    if (m_worker.joinable() && !m_decodeDone)
        return; // already playing
    if (m_worker.joinable()) {
        // At the end of the music: from the beginning again.
        joinWorker();
        mpg123_seek(m_decoder, 0, SEEK_SET);
    }
    m_firstAudioPending = true;
    startWorker();
    setCorked(false);
}

void PulseMp3Player::pauseToggle()
{
    if (!m_decoder)
        throw MediaError(kNotOpen);
    if (m_paused)
        play();
    else
        pause();
}

void PulseMp3Player::resume()
{
    play();
}

void PulseMp3Player::close()
{
    if (m_pulse) {
        joinWorker();
        {
            PulseConnection::Locker lock(*m_pulse);
            if (m_stream) {
                pa_stream_set_state_callback(m_stream, nullptr, nullptr);
                pa_stream_set_write_callback(m_stream, nullptr, nullptr);
                // Disconnecting drops whatever the server still holds: silence right away. It
                // waits for no answer, so a hanging server cannot hold us here.
                pa_stream_disconnect(m_stream);
                pa_stream_unref(m_stream);
                m_stream = nullptr;
            }
            m_corked = true;
            m_failure.clear();
        }
        m_pulse.reset();
    }
    if (m_decoder) {
        DecoderDeleter()(m_decoder);
        m_decoder = nullptr;
    }
    m_lengthMs = 0;
    m_paused = false;
    m_drained = false;
}

qint64 PulseMp3Player::lengthMs() const
{
    return m_decoder ? m_lengthMs : 0;
}

bool PulseMp3Player::isPaused() const
{
    return m_decoder && m_paused;
}

QString PulseMp3Player::failure() const
{
    if (!m_pulse)
        return {};
    {
        PulseConnection::Locker lock(*m_pulse);
        if (!m_failure.isEmpty())
            return m_failure;
    }
    // A stopped or overloaded server takes no sound and tells nothing; only time shows it.
    const bool sounding = m_worker.joinable() && !m_decodeDone && !m_paused;
    if (sounding && steadyNowMs() - m_lastProgressMs > kStallTimeout.count())
        return failureText(kServerStalled, kStalled.arg(kStallTimeout.count()));
    return {};
}

void PulseMp3Player::setFirstAudioCallback(std::function<void()> callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_firstAudio = std::move(callback);
}

void PulseMp3Player::pause()
{
    m_paused = true;
    setCorked(true);
}

void PulseMp3Player::setCorked(bool corked)
{
    PulseConnection::Locker lock(*m_pulse);
    m_corked = corked;
    // Corking keeps the buffered sound, so a resume continues exactly where the pause fell. A
    // stream still being set up is corked or not as it becomes ready.
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        if (pa_operation* op = pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
}

void PulseMp3Player::startWorker()
{
    m_stop = false;
    m_decodeDone = false;
    m_drained = false;
    markProgress();
    m_worker = std::thread([this] { decodeLoop(); });
}

void PulseMp3Player::joinWorker()
{
    if (!m_worker.joinable())
        return;
    {
        PulseConnection::Locker lock(*m_pulse);
        m_stop = true;
        m_pulse->signal();
    }
    m_worker.join();
    m_stop = false;
}

void PulseMp3Player::markProgress()
{
    m_lastProgressMs = steadyNowMs();
}

void PulseMp3Player::decodeLoop()
{
    {
        PulseConnection::Locker lock(*m_pulse);
        const Link link = waitForLink(kServerTimeout);
        if (m_stop)
            return;
        if (link == Link::Failed) {
            m_failure = failureText(kNoServer, serverErrorText());
            return;
        }
        if (link == Link::Pending) {
            m_failure = failureText(kServerStalled, QString::fromUtf8(pa_strerror(PA_ERR_TIMEOUT)));
            return;
        }
    }
    std::vector<unsigned char> buffer(m_chunkBytes);
    for (;;) {
        size_t got = 0;
        const int rc = mpg123_read(m_decoder, buffer.data(), buffer.size(), &got);
        if (got > 0 && !writeToServer(buffer.data(), got))
            return;
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT)
            continue;
        // The end, or a file that broke off: let what is buffered play out, and tell when it has.
        PulseConnection::Locker lock(*m_pulse);
        if (pa_operation* op = pa_stream_drain(m_stream, &PulseMp3Player::onDrained, this))
            pa_operation_unref(op);
        m_decodeDone = true;
        return;
    }
}

bool PulseMp3Player::writeToServer(const unsigned char* data, size_t size)
{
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
            if (pa_stream_get_state(m_stream) != PA_STREAM_READY ||
                pa_stream_write(m_stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                // The server went away or dropped the stream.
                m_failure = failureText(kServerLost, serverErrorText());
                return false;
            }
            markProgress();
            data += n;
            size -= n;
        }
    }
    announceFirstAudio();
    return true;
}

void PulseMp3Player::onDrained(pa_stream* stream, int success, void* userdata)
{
    auto* self = static_cast<PulseMp3Player*>(userdata);
    // A drain that was cut short (the stream closed or failed) is not the end of the music.
    if (!success || stream != self->m_stream)
        return;
    self->m_drained = true;
    std::lock_guard lock(self->m_callbackMutex);
    if (self->m_drainedNotifier)
        self->m_drainedNotifier();
}

bool PulseMp3Player::drained() const
{
    return m_decoder && m_drained;
}

void PulseMp3Player::setDrainedNotifier(std::function<void()> notify)
{
    std::lock_guard lock(m_callbackMutex);
    m_drainedNotifier = std::move(notify);
}

void PulseMp3Player::announceFirstAudio()
{
    if (!m_firstAudioPending.exchange(false))
        return;
    std::lock_guard lock(m_callbackMutex);
    if (m_firstAudio)
        m_firstAudio();
}
