#pragma once

#include "schedule/mediaplayer.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class PulseConnection;
struct mpg123_handle_struct;
struct pa_stream;

// One opened MP3 file: its decoder, its own connection and stream to the sound server, and the
// writer thread that feeds the stream. They come and go together.
//
// The writer does all the slow work: it opens the file (regular files only, so a FIFO or a device
// never blocks it), reads every frame for the exact length, connects to the server and fills the
// stream while it is corked, then keeps it filled once play() uncorks it. The other calls are made
// on one thread and return at once, apart from waitOpened.
class PulseTrack {
public:
    // The server-side buffer while the stream waits, corked, for its second: kept small, so the
    // sink need not run with a deep buffer for a sound that is only about to start.
    static constexpr std::chrono::milliseconds kStartBuffer{50};
    // The buffer once it plays: the writer or the server may be held up this long without a hole.
    static constexpr std::chrono::milliseconds kPlayBuffer{2000};
    // How long the writer waits for the server to set up the stream.
    static constexpr std::chrono::milliseconds kServerTimeout{3000};
    // Playing with no sound taken by the server for this long is a failure.
    static constexpr std::chrono::milliseconds kStallTimeout{2000};

    // The opened file; the decoder reads it through a reader that gives up once `stop` is set.
    struct Source {
        int fd = -1;
        const std::atomic<bool>* stop = nullptr;
    };

    // Called on the writer's or libpulse's thread; it must only hand the news over.
    using Post = std::function<void(MediaPlayer::News)>;

    // `volume` is the word the stream starts at (see VolumeDevice).
    PulseTrack(const QString& path, Post post, quint32 volume);
    // Silences the stream at once and waits for the writer, which every wait of its own lets go.
    ~PulseTrack();
    PulseTrack(const PulseTrack&) = delete;
    PulseTrack& operator=(const PulseTrack&) = delete;

    const QString& path() const { return m_path; }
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

private:
    enum class Link { Pending, Ready, Failed };

    void run(bool prepare);
    void startWriter(bool prepare);
    void stopWriter();
    QString openDecoder();
    Link advanceLink();
    Link waitForLink(std::chrono::milliseconds timeout);
    void applyCorkAndBuffer();
    void applyVolume();
    bool writeToServer(const unsigned char* data, size_t size);
    void fail(const QString& text);
    void setRefused(const QString& text);
    QString serverErrorText() const;
    QString failureText(const QString& cause, const QString& detail) const;
    void markProgress();
    static void onDrained(pa_stream* stream, int success, void* userdata);

    const QString m_path;
    const Post m_post;

    Source m_source;
    struct DecoderDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    std::unique_ptr<mpg123_handle_struct, DecoderDeleter> m_decoder;
    long m_rate = 0;
    int m_channels = 0;
    size_t m_chunkBytes = 0;

    std::unique_ptr<PulseConnection> m_pulse;
    // Guarded by the connection's lock, as are m_corked, m_raised, m_failure and the volumes.
    pa_stream* m_stream = nullptr;
    bool m_corked = true;
    bool m_raised = false;
    QString m_failure;
    quint32 m_volume;                   // the word asked for
    std::optional<quint32> m_sentVolume; // the word the server was last told

    // How far opening has come, for waitOpened.
    mutable std::mutex m_openMutex;
    std::condition_variable m_opened;
    qint64 m_lengthMs = 0; // known once the decoder has read every frame
    bool m_linked = false;  // the stream is set up
    QString m_refused;      // why the file cannot be played

    bool m_paused = false;
    bool m_played = false;
    std::thread m_writer;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_decodeDone{false};
    std::atomic<bool> m_drained{false};
    std::atomic<qint64> m_lastProgressMs{0}; // steady clock
};
