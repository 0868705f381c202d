#include "schedule/pulsemp3player.h"

#include "schedule/pulsetexts.h"
#include "schedule/pulsetrack.h"

#include <utility>

using namespace playertexts;

PulseMp3Player::PulseMp3Player() : m_newsBox(std::make_unique<QObject>()) {}

PulseMp3Player::~PulseMp3Player()
{
    // The tracks go before the box their news is posted to.
    m_open.reset();
    m_prepared.reset();
}

void PulseMp3Player::setFileName(const QString& path)
{
    m_fileName = path;
}

std::unique_ptr<PulseTrack> PulseMp3Player::makeTrack(const QString& path)
{
    const quint64 id = ++m_lastId;
    QObject* box = m_newsBox.get();
    auto post = [this, box, id](News news) {
        QMetaObject::invokeMethod(box, [this, id, news] { deliver(id, news); }, Qt::QueuedConnection);
    };
    return std::make_unique<PulseTrack>(path, std::move(post), m_volume);
}

void PulseMp3Player::setVolume(quint32 word)
{
    m_volume = word;
    for (PulseTrack* track : {m_open.get(), m_prepared.get()})
        if (track)
            track->setVolume(word);
}

void PulseMp3Player::deliver(quint64 id, News news)
{
    if (m_open && id == m_openId && m_notify)
        m_notify(news);
}

void PulseMp3Player::open()
{
    close();
    if (m_fileName.isEmpty())
        throw MediaError(noFileName());
    std::unique_ptr<PulseTrack> track;
    quint64 id = 0;
    if (m_prepared && m_prepared->path() == m_fileName) {
        if (m_prepared->stillGood()) {
            track = std::move(m_prepared);
            id = m_preparedId;
        } else {
            // It went wrong ahead of its turn (a server gone since, say): one more try now.
            m_prepared.reset();
        }
    }
    if (!track) {
        track = makeTrack(m_fileName);
        id = m_lastId;
    }
    if (const QString refused = track->waitOpened(kOpenWait); !refused.isEmpty()) {
        // A long file still being read carries on, so that asking for it again finds it ready.
        if (track->stillOpening()) {
            m_prepared = std::move(track);
            m_preparedId = id;
        }
        throw MediaError(refused);
    }
    m_open = std::move(track);
    m_openId = id;
}

void PulseMp3Player::prepare(const QString& path)
{
    // Asked again at every check while its row waits: a file being prepared, ready or refused
    // is left as it is, so a hung server or a broken file costs nothing more.
    if (path.isEmpty() || (m_prepared && m_prepared->path() == path))
        return;
    m_prepared = makeTrack(path);
    m_preparedId = m_lastId;
}

void PulseMp3Player::play()
{
    if (m_open)
        m_open->play();
}

void PulseMp3Player::pauseToggle()
{
    if (!m_open)
        throw MediaError(notOpen());
    if (m_open->isPaused())
        m_open->play();
    else
        m_open->pause();
}

void PulseMp3Player::resume()
{
    play();
}

void PulseMp3Player::close()
{
    m_open.reset();
    m_openId = 0;
}

qint64 PulseMp3Player::lengthMs() const
{
    return m_open ? m_open->lengthMs() : 0;
}

bool PulseMp3Player::isPaused() const
{
    return m_open && m_open->isPaused();
}

QString PulseMp3Player::failure() const
{
    return m_open ? m_open->failure() : QString();
}

bool PulseMp3Player::drained() const
{
    return m_open && m_open->drained();
}

void PulseMp3Player::setNewsNotifier(std::function<void(News)> notify)
{
    m_notify = std::move(notify);
}
