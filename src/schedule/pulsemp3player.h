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
// keeps only a short buffer in the server, so pause and close are heard at once. The calls
// themselves return at once and are made from one thread (the user interface's).
class PulseMp3Player : public MediaPlayer {
public:
    // How much decoded sound may wait in the server; pause and close are heard within about it.
    static constexpr std::chrono::milliseconds kTargetLatency{50};
    // How long open() may wait for the sound server before it gives up.
    static constexpr std::chrono::milliseconds kServerTimeout{3000};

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
    qint64 lengthMs() const override;
    bool isPaused() const override;

    // Called on the worker thread when the first decoded sound after a play() or resume has been
    // handed to the server; for latency measurements.
    void setFirstAudioCallback(std::function<void()> callback);

private:
    void pause();
    void setCorked(bool corked);
    void startWorker();
    void joinWorker();
    void decodeLoop();
    bool writeToServer(const unsigned char* data, size_t size);
    void announceFirstAudio();

    QString m_fileName;
    mpg123_handle_struct* m_decoder = nullptr;
    std::unique_ptr<PulseConnection> m_pulse;
    pa_stream* m_stream = nullptr;
    qint64 m_lengthMs = 0;
    size_t m_chunkBytes = 0;
    bool m_paused = false;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_decodeDone{false};
    std::atomic<bool> m_firstAudioPending{false};
    std::mutex m_callbackMutex;
    std::function<void()> m_firstAudio;
};
