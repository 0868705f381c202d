#pragma once

#include <QString>
#include <mutex>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Records the default sink's monitor (what the sound server plays out) in 5 ms windows, each
// dated on the wall clock by the server's timing of the record stream: when the window is heard
// from the sink, not when it reached us. A monitor runs ahead of its sink by the sink's buffer,
// which the server reports as a negative latency.
class SinkMonitor {
public:
    static constexpr int kRate = 44100;
    static constexpr int kWindowMs = 5;

    struct Window {
        qint64 startUs = 0; // wall clock, microseconds since the epoch
        int peak = 0;       // largest sample magnitude in the window
    };

    SinkMonitor();
    ~SinkMonitor();
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // Empty when recording runs, else why not.
    QString error() const { return m_error; }

    // The windows recorded so far.
    std::vector<Window> windows() const;
    // The start of the first window from `fromUs` on whose peak is at least `level`; -1 when none.
    qint64 firstAtLeast(qint64 fromUs, int level) const;

    static qint64 nowUs();

private:
    static void onRead(pa_stream* stream, size_t bytes, void* userdata);
    void read();

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    QString m_error;
    mutable std::mutex m_mutex;
    std::vector<Window> m_windows;
    std::vector<qint16> m_pending; // samples of a window not yet complete
    qint64 m_pendingStartUs = 0;
};
