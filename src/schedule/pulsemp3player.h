#pragma once

#include "schedule/mediaplayer.h"
#include "schedule/volumedevice.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class PulseTrack;

// Plays MP3 files through the desktop sound server. Each opened file is a PulseTrack of its own
// (decoder, stream and writer thread); the player keeps the open one and one prepared ahead. The
// calls are made from one thread (the user interface's), which must run an event loop for the
// news, and never wait long: reading a file and reaching the server happen on the track's writer.
//
// Its volume is that of its own streams only: kept for the run, given to every stream it opens
// and sent to the ones it holds; the sink's volume, which every other program shares, is never
// touched. It starts at full and is not stored.
class PulseMp3Player : public MediaPlayer, public VolumeDevice {
public:
    // How long open() waits for a file that is not ready yet (not prepared, or prepared too late)
    // and for the sound server's first answer; a file still being read by then is refused, a
    // server that has not answered is waited for by the writer, and what it does later shows in
    // failure().
    static constexpr std::chrono::milliseconds kOpenWait{250};

    PulseMp3Player();
    ~PulseMp3Player() override;
    PulseMp3Player(const PulseMp3Player&) = delete;
    PulseMp3Player& operator=(const PulseMp3Player&) = delete;

    void setFileName(const QString& path) override;
    void open() override;
    void play() override;
    void pauseToggle() override;
    void resume() override;
    void close() override;
    void prepare(const QString& path) override;
    qint64 lengthMs() const override;
    bool isPaused() const override;
    QString failure() const override;
    bool drained() const override;
    bool tellsItsEnd() const override { return true; }
    void setNewsNotifier(std::function<void(News)> notify) override;

    quint32 volume() override { return m_volume; }
    void setVolume(quint32 word) override;

private:
    std::unique_ptr<PulseTrack> makeTrack(const QString& path);
    // On the player's thread: news of the track numbered `id`, dropped when that is not the open
    // one any more.
    void deliver(quint64 id, News news);

    // Lives on the player's thread: the tracks post their news to it. Destroyed last, and with
    // it any news still on its way.
    std::unique_ptr<QObject> m_newsBox;
    std::function<void(News)> m_notify;
    QString m_fileName;
    quint64 m_lastId = 0;
    std::unique_ptr<PulseTrack> m_open;
    quint64 m_openId = 0;
    std::unique_ptr<PulseTrack> m_prepared;
    quint64 m_preparedId = 0;
    quint32 m_volume = 0xFFFFFFFF;
};
