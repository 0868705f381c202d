#include "schedule/pulsetrack.h"

#include "schedule/pulsetexts.h"

#include <QCoreApplication>

using namespace playertexts;

namespace {

// A detail after a Chinese cause, translated where it is written.
const char kStalled[] = QT_TRANSLATE_NOOP("Player", "no playback progress for %1 ms");

} // namespace

PulseTrack::PulseTrack(const QString& path, Post post, quint32 volume)
    : PulseTrack(std::make_unique<Mp3Source>(path), std::move(post), volume)
{
}

PulseTrack::PulseTrack(std::unique_ptr<Mp3Source> source, Post post, quint32 volume)
    : m_post(std::move(post)), m_source(std::move(source)),
      m_stream(volume, {[this] { lost(); }, [this] { ended(); }})
{
    restart(true);
}

PulseTrack::~PulseTrack()
{
    // The writer first; then the stream is silenced and tells nothing more to what goes next.
    m_writer.stop();
    m_stream.close();
}

void PulseTrack::restart(bool open)
{
    m_drained = false;
    m_writer.start(open);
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
        notReady(), path(),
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
    PulseConnection::Locker lock(m_stream.connection());
    return m_failure.isEmpty() && m_stream.stillGood();
}

qint64 PulseTrack::lengthMs() const
{
    std::lock_guard lock(m_openMutex);
    return m_lengthMs;
}

void PulseTrack::opened(qint64 lengthMs)
{
    {
        std::lock_guard lock(m_openMutex);
        m_lengthMs = lengthMs;
    }
    m_opened.notify_all();
}

void PulseTrack::refused(const QString& why)
{
    {
        std::lock_guard lock(m_openMutex);
        if (m_refused.isEmpty())
            m_refused = why;
    }
    m_opened.notify_all();
}

void PulseTrack::linked()
{
    {
        std::lock_guard lock(m_openMutex);
        m_linked = true;
    }
    m_opened.notify_all();
}

void PulseTrack::failed(const QString& why)
{
    // With the connection's lock held.
    if (!m_failure.isEmpty())
        return;
    m_failure = why;
    m_post(MediaPlayer::News::Failed);
}

void PulseTrack::lost()
{
    failed(failureText(serverLost(), path(), m_stream.errorText()));
}

void PulseTrack::ended()
{
    m_drained = true;
    m_post(MediaPlayer::News::Drained);
}

void PulseTrack::progressed(bool allWritten)
{
    m_stall.progressed(StallWatch::steadyNowMs(), allWritten);
}

void PulseTrack::play()
{
    if (m_paused) {
        // Continues where the pause fell: the server kept the buffered sound, the decoder its
        // place.
        m_paused = false;
    } else if (m_played && !m_writer.allWritten()) {
        return; // already playing
    } else if (m_played) {
        // At the end of the music: from the beginning again.
        m_writer.stop();
        m_source->rewind();
        restart(false);
    }
    m_played = true;
    m_stall.progressed(StallWatch::steadyNowMs(), m_writer.allWritten());
    PulseConnection::Locker lock(m_stream.connection());
    m_stream.setCorked(false);
}

void PulseTrack::pause()
{
    m_paused = true;
    PulseConnection::Locker lock(m_stream.connection());
    m_stream.setCorked(true);
}

void PulseTrack::setVolume(quint32 word)
{
    PulseConnection::Locker lock(m_stream.connection());
    m_stream.setVolume(word);
}

QString PulseTrack::failure() const
{
    {
        PulseConnection::Locker lock(m_stream.connection());
        if (!m_failure.isEmpty())
            return m_failure;
    }
    // A stopped or overloaded server takes no sound and tells nothing; only time shows it, also
    // while the last of the music waits in its buffer.
    const bool sounding = m_played && !m_drained && !m_paused;
    if (sounding && m_stall.stalled(StallWatch::steadyNowMs()))
        return failureText(
            serverStalled(), path(),
            QCoreApplication::translate("Player", kStalled).arg(StallWatch::kTimeout.count()));
    return {};
}
