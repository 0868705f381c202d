#pragma once

#include "schedule/pulseconnection.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One playback stream to the sound server over a connection of its own: it sets the stream up
// corked, takes sound as the server makes room, corks and uncorks it, sets its own volume and
// drains it. It knows nothing of files.
//
// Apart from start(), every call is made with the connection's lock held (Locker on
// connection()); the callbacks are called on libpulse's thread with it held, and must only hand
// the news over.
class PulseStream {
public:
    // The server-side buffer while the stream waits, corked, for its second: kept small, so the
    // sink need not run with a deep buffer for a sound that is only about to start.
    static constexpr std::chrono::milliseconds kStartBuffer{50};
    // The buffer once it plays: the writer or the server may be held up this long without a hole.
    static constexpr std::chrono::milliseconds kPlayBuffer{2000};

    enum class Link { Pending, Ready, Failed };

    struct Callbacks {
        std::function<void()> lost;    // a stream that was ready failed or was ended by the server
        std::function<void()> drained; // all that was written has sounded, after drain()
    };

    // `volume` is the word the stream starts at (see VolumeDevice).
    PulseStream(quint32 volume, Callbacks callbacks);
    // Closes it.
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    PulseConnection& connection() const { return *m_pulse; }
    // Starts connecting to the server, without the lock; false when that fails straight away
    // (see connection().errorText() and systemFault()).
    bool start();
    // Sets the stream up for 16-bit samples at `rate` with `channels` and waits at most `timeout`
    // for the server to make it ready, or until `stop` is set.
    Link waitForLink(long rate, int channels, std::chrono::milliseconds timeout,
                     const std::atomic<bool>& stop);
    // Waits until the server has room for more sound, or until `stop` is set; the room in bytes,
    // 0 when the stream is not ready any more or stop was set.
    size_t waitForRoom(const std::atomic<bool>& stop);
    // Writes sound the server has room for; false when it refuses it.
    bool write(const unsigned char* data, size_t size);
    // Lets what was written play out; Callbacks::drained tells when it has.
    void drain();
    // Corked, nothing sounds and what was written waits in the server. Once first uncorked its
    // buffer grows to kPlayBuffer. Takes effect once the stream is ready.
    void setCorked(bool corked);
    // The volume of this stream only; takes effect once the stream is ready.
    void setVolume(quint32 word);
    // Disconnects at once, dropping whatever the server still holds: silence right away, and no
    // callback from then on. It waits for no answer, so a hanging server cannot hold it. Call
    // without the lock.
    void close();
    // Whether neither the connection nor the stream has failed so far.
    bool stillGood() const;
    // The server's explanation of what failed last.
    QString errorText() const;

private:
    Link advanceLink(long rate, int channels);
    void applyCorkAndBuffer();
    void applyVolume();
    static void onStateChanged(pa_stream* stream, void* userdata);
    static void onDrained(pa_stream* stream, int success, void* userdata);

    const Callbacks m_callbacks;
    std::unique_ptr<PulseConnection> m_pulse;
    pa_stream* m_stream = nullptr;
    bool m_ready = false; // the stream has been ready: its end from now on is a loss
    bool m_corked = true;
    bool m_raised = false;
    quint32 m_volume;                    // the word asked for
    std::optional<quint32> m_sentVolume; // the word the server was last told
};
