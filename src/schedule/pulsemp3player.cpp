#include "schedule/pulsemp3player.h"

#include "schedule/pulseconnection.h"

#include <QFile>
#include <QFileInfo>
#include <mpg123.h>

#include <vector>

namespace {

const QString kNoFileName = QStringLiteral("No music file is named");
const QString kNotOpen = QStringLiteral("No music file is open");
const QString kNoAudio = QStringLiteral("The file holds no MPEG audio");
const QString kStreamFailed = QStringLiteral("The sound server refused the playback stream");
const QString kErrorFormat = QStringLiteral("%1: %2"); // file, explanation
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

QString decoderText(mpg123_handle* handle)
{
    return QString::fromUtf8(mpg123_strerror(handle));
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
    const auto fail = [this](const QString& why) {
        return MediaError(kErrorFormat.arg(m_fileName, why));
    };

    std::call_once(g_mpg123Init, [] { mpg123_init(); });
    int err = MPG123_OK;
    DecoderPtr decoder(mpg123_new(nullptr, &err));
    if (!decoder)
        throw fail(QString::fromUtf8(mpg123_plain_strerror(err)));
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // One output encoding for every rate, so the stream format is fixed once the file is open.
    mpg123_format_none(decoder.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(decoder.get(), QFile::encodeName(m_fileName).constData()) != MPG123_OK)
        throw fail(decoderText(decoder.get()));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK)
        throw fail(decoderText(decoder.get()));
    if (frameCoverage(decoder.get(), QFileInfo(m_fileName).size()) < kMinFrameCoverage)
        throw fail(kNoAudio);
    if (mpg123_scan(decoder.get()) != MPG123_OK)
        throw fail(decoderText(decoder.get()));
    const off_t samples = mpg123_length(decoder.get());
    if (samples <= 0)
        throw fail(kNoAudio);
    if (mpg123_seek(decoder.get(), 0, SEEK_SET) < 0)
        throw fail(decoderText(decoder.get()));

    auto pulse = std::make_unique<PulseConnection>();
    if (!pulse->connect(kServerTimeout))
        throw fail(pulse->errorText());

    pa_stream* stream = nullptr;
    {
        PulseConnection::Locker lock(*pulse);
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, uint32_t(rate), uint8_t(channels)};
        stream = pa_stream_new(pulse->context(), kStreamName, &sampleFormat, nullptr);
        if (!stream) {
            pulse->setError(kStreamFailed);
            throw fail(pulse->errorText());
        }
        const auto wake = [](pa_stream*, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        const auto wakeWritable = [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseConnection*>(userdata)->signal();
        };
        pa_stream_set_state_callback(stream, wake, pulse.get());
        pa_stream_set_write_callback(stream, wakeWritable, pulse.get());

        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.tlength =
            uint32_t(pa_usec_to_bytes(std::chrono::microseconds(kTargetLatency).count(), &sampleFormat));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // Starts corked: nothing sounds before play().
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        bool ready = false;
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) == 0) {
            pulse->waitUntil([stream] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; },
                             kServerTimeout);
            ready = pa_stream_get_state(stream) == PA_STREAM_READY;
        }
        if (!ready) {
            pulse->setError(kStreamFailed);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            throw fail(pulse->errorText());
        }
    }

    m_decoder = decoder.release();
    m_pulse = std::move(pulse);
    m_stream = stream;
    m_lengthMs = qint64(samples) * 1000 / rate;
    m_chunkBytes = size_t(rate) * size_t(channels) * sizeof(qint16) * kChunkMs / 1000;
    m_paused = false;
    m_decodeDone = false;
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
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            // Disconnecting drops whatever the server still holds: silence right away.
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        m_pulse.reset();
    }
    if (m_decoder) {
        DecoderDeleter()(m_decoder);
        m_decoder = nullptr;
    }
    m_lengthMs = 0;
    m_paused = false;
}

qint64 PulseMp3Player::lengthMs() const
{
    return m_decoder ? m_lengthMs : 0;
}

bool PulseMp3Player::isPaused() const
{
    return m_decoder && m_paused;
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
    // Corking keeps the buffered sound, so a resume continues exactly where the pause fell.
    if (pa_operation* op = pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(op);
}

void PulseMp3Player::startWorker()
{
    m_stop = false;
    m_decodeDone = false;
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

void PulseMp3Player::decodeLoop()
{
    std::vector<unsigned char> buffer(m_chunkBytes);
    for (;;) {
        size_t got = 0;
        const int rc = mpg123_read(m_decoder, buffer.data(), buffer.size(), &got);
        if (got > 0 && !writeToServer(buffer.data(), got))
            return;
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT)
            continue;
        // The end, or a file that broke off: let what is buffered play out.
        PulseConnection::Locker lock(*m_pulse);
        if (pa_operation* op = pa_stream_drain(m_stream, nullptr, nullptr))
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
            if (m_stop || pa_stream_get_state(m_stream) != PA_STREAM_READY)
                return false;
            const size_t n = std::min(room, size);
            if (pa_stream_write(m_stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return false;
            data += n;
            size -= n;
        }
    }
    announceFirstAudio();
    return true;
}

void PulseMp3Player::announceFirstAudio()
{
    if (!m_firstAudioPending.exchange(false))
        return;
    std::lock_guard lock(m_callbackMutex);
    if (m_firstAudio)
        m_firstAudio();
}
