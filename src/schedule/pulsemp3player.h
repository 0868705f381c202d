#pragma once

#include "schedule/mediaplayer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PulseConnection;
struct mpg123_handle_struct;
struct pa_stream;

// Plays MP3 files through the desktop sound server: libmpg123 decodes on a worker thread that
// keeps only a short buffer in the server, so pause and close are heard at once. The calls are
// made from one thread (the user interface's) and never wait on the server for long: a server
// that hangs costs open() at most kOpenWait, and what it does later shows in failure().
class PulseMp3Player : public MediaPlayer {
public:
    // How much decoded sound may wait in the server; pause and close are heard within about it.
    static constexpr std::chrono::milliseconds kTargetLatency{50};
    // How long open() waits for the sound server; a server that has not answered by then is
    // waited for by the worker, so a hanging server does not freeze the caller.
    static constexpr std::chrono::milliseconds kOpenWait{250};
    // How long the worker waits for the server to set up the playback stream.
    static constexpr std::chrono::milliseconds kServerTimeout{3000};
    // Playing with no sound taken by the server for this long is a failure.
    static constexpr std::chrono::milliseconds kStallTimeout{2000};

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
    void setDrainedNotifier(std::function<void()> notify) override;

    // Called on the worker thread when the first decoded sound after a play() or resume has been
    // handed to the server; for latency measurements.
    void setFirstAudioCallback(std::function<void()> callback);

private:
    enum class Link { Pending, Ready, Failed };

    void openDecoder();
    // Takes over the prepared player's open file when it is the named one and still sound.
    bool adoptPrepared();
    bool linkStillGood() const;
    void pause();
    void setCorked(bool corked);
    // With the lock held: creates the playback stream once the server has answered.
    Link advanceLink();
    Link waitForLink(std::chrono::milliseconds timeout);
    // The server's explanation of its last failure.
    QString serverErrorText() const;
    QString failureText(const QString& cause, const QString& detail) const;
    void startWorker();
    void joinWorker();
    void decodeLoop();
    bool writeToServer(const unsigned char* data, size_t size);
    void announceFirstAudio();
    static void onDrained(pa_stream* stream, int success, void* userdata);
    void markProgress();

    QString m_fileName;
    QString m_openFile; // the worker's copy, fixed while a file is open
    mpg123_handle_struct* m_decoder = nullptr;
    std::unique_ptr<PulseConnection> m_pulse;
    // Guarded by the connection's lock, as are m_corked and m_failure.
    pa_stream* m_stream = nullptr;
    bool m_corked = true;
    QString m_failure;
    long m_rate = 0;
    int m_channels = 0;
    qint64 m_lengthMs = 0;
    size_t m_chunkBytes = 0;
    bool m_paused = false;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_decodeDone{false};
    std::atomic<qint64> m_lastProgressMs{0}; // steady clock
    std::atomic<bool> m_firstAudioPending{false};
    std::atomic<bool> m_drained{false};
    std::mutex m_callbackMutex; // guards both callbacks
    std::function<void()> m_firstAudio;
    std::function<void()> m_drainedNotifier;
    // A file opened ahead of its turn, by a player of its own; see prepare().
    std::unique_ptr<PulseMp3Player> m_prepared;
    QString m_refusedPrepare; // the file the last prepare() could not open
};
