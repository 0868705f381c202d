#pragma once

#include "schedule/mediaplayer.h"
#include "schedule/mp3source.h"
#include "schedule/pulsestream.h"
#include "schedule/pulsewriter.h"
#include "schedule/stallwatch.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// One opened MP3 file: its source, its own stream to the sound server, the writer thread that
// feeds the stream and the watch on its progress. They come and go together.
//
// The writer does all the slow work: it opens the file, connects to the server and fills the
// stream while it is corked, then keeps it filled once play() uncorks it. The other calls are made
// on one thread and return at once, apart from waitOpened.
class PulseTrack : private PulseWriter::Listener {
public:
    // Called on the writer's or libpulse's thread; it must only hand the news over.
    using Post = std::function<void(MediaPlayer::News)>;

    // `volume` is the word the stream starts at (see VolumeDevice).
    PulseTrack(const QString& path, Post post, quint32 volume);
    // The same for a source of one's own making.
    PulseTrack(std::unique_ptr<Mp3Source> source, Post post, quint32 volume);
    // Silences the stream at once and waits for the writer, which every wait of its own lets go.
    ~PulseTrack();
    PulseTrack(const PulseTrack&) = delete;
    PulseTrack& operator=(const PulseTrack&) = delete;

    const QString& path() const { return m_source->path(); }
    // Waits at most `timeout` until the file is open and the server has answered; the reason
    // the file cannot be played, empty when it can (a server that has not answered yet is left
    // to the writer, and shows in failure()).
    QString waitOpened(std::chrono::milliseconds timeout);
    // Whether the file is still being read: neither refused nor open yet.
    bool stillOpening() const;
    // Whether nothing has gone wrong so far: what a prepared file must be to be used.
    bool stillGood() const;

    qint64 lengthMs() const;
    void play();
    void pause();
    bool isPaused() const { return m_paused; }
    // The volume of this track's own stream; other programs' sound is left as it is.
    void setVolume(quint32 word);
    QString failure() const;
    bool drained() const { return m_drained; }
    // Whether the whole file has been handed to the server since play() last started it.
    bool allWritten() const { return m_writer.allWritten(); }

private:
    // From the writer.
    void opened(qint64 lengthMs) override;
    void refused(const QString& why) override;
    void linked() override;
    void failed(const QString& why) override;
    void progressed(bool allWritten) override;
    // From the stream, on libpulse's thread.
    void lost();
    void ended();

    void restart(bool open);

    const Post m_post;
    std::unique_ptr<Mp3Source> m_source;
    PulseStream m_stream;
    StallWatch m_stall{PulseStream::kPlayBuffer};
    QString m_failure; // guarded by the connection's lock

    // How far opening has come, for waitOpened.
    mutable std::mutex m_openMutex;
    std::condition_variable m_opened;
    qint64 m_lengthMs = 0; // known once the source has read every frame
    bool m_linked = false; // the stream is set up
    QString m_refused;     // why the file cannot be played

    bool m_paused = false;
    bool m_played = false;
    std::atomic<bool> m_drained{false};
    // Last, so that it goes first: no thread of its own is left using the rest.
    PulseWriter m_writer{*m_source, m_stream, *this};
};
