#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <thread>

class Mp3Source;
class PulseStream;

// The thread that feeds a stream from a file. Opening, it opens the file while the connection to
// the server is made and then sets the stream up; after that it decodes slice by slice and writes
// each as the server makes room, and once the file has no more it lets the stream drain. Every
// wait of its own lets go when it is stopped.
class PulseWriter {
public:
    // How long it waits for the server to set up the stream.
    static constexpr std::chrono::milliseconds kServerTimeout{3000};

    // What it tells its owner, from its own thread.
    class Listener {
    public:
        // The file is open, its exact length known.
        virtual void opened(qint64 lengthMs) = 0;
        // The file cannot be played: it did not open, or no stream could be had for it.
        virtual void refused(const QString& why) = 0;
        // The stream is set up: the file is ready to sound.
        virtual void linked() = 0;
        // Playing went wrong (with the connection's lock held).
        virtual void failed(const QString& why) = 0;
        // The server took sound; `allWritten` once the whole file is written.
        virtual void progressed(bool allWritten) = 0;

    protected:
        ~Listener() = default;
    };

    PulseWriter(Mp3Source& source, PulseStream& stream, Listener& listener);
    // Stops it.
    ~PulseWriter();
    PulseWriter(const PulseWriter&) = delete;
    PulseWriter& operator=(const PulseWriter&) = delete;

    // Starts the thread: with `open`, from opening the file; else from the decoder's position,
    // onto the stream already set up. False, with the system's reason told as refused and
    // failed, when no thread can be had.
    bool start(bool open);
    // Stops the thread and waits for it.
    void stop();
    // Whether the whole file has been written since the last start.
    bool allWritten() const { return m_allWritten; }

private:
    void run(bool open);
    bool openAndLink();
    void fill();
    bool write(const unsigned char* data, size_t size);
    QString failureText(const QString& cause, const QString& detail) const;

    Mp3Source& m_source;
    PulseStream& m_stream;
    Listener& m_listener;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_allWritten{false};
};
