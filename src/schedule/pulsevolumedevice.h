#pragma once

#include "schedule/volumedevice.h"

#include <chrono>
#include <memory>
#include <optional>

#include <pulse/pulseaudio.h>

class PulseConnection;

// The left and right volume of the sound server's default output (sink). The word's 65535 is the
// sink's normal full volume; a sink turned up beyond it reads as 65535.
//
// One connection serves the whole run, made at the first call and made again whenever it is
// lost. The calls come from the user-interface thread and never wait on the server, except the
// first read, which waits up to kFirstReadWait for the server's answer: the volume is known from
// the server's news of every change, and a write is sent in the background. Writes are
// coalesced: while one is on its way only the latest word asked for is kept, and it goes when
// the server has answered, so a hung server costs one write in flight, not one wait per step.
class PulseVolumeDevice : public VolumeDevice {
public:
    static constexpr std::chrono::milliseconds kFirstReadWait{1000};
    // How long to wait before connecting again after the connection was lost or refused.
    static constexpr std::chrono::milliseconds kRetryAfter{1000};
    // How long the end of the run waits for a write still on its way.
    static constexpr std::chrono::milliseconds kExitWait{250};

    PulseVolumeDevice();
    ~PulseVolumeDevice() override;
    PulseVolumeDevice(const PulseVolumeDevice&) = delete;
    PulseVolumeDevice& operator=(const PulseVolumeDevice&) = delete;

    // The latest word asked for while it is on its way, else the sink's volume as last heard;
    // 0 while no sink is known.
    quint32 volume() override;
    // Sends the word in the background; nothing happens while no sink is known.
    void setVolume(quint32 word) override;
    // Waits until the server has answered every write asked for; false when the timeout came
    // first.
    bool settle(std::chrono::milliseconds timeout);

private:
    struct SinkVolume {
        pa_channel_map map{};
        pa_cvolume volume{};
    };

    // Everything below runs with the connection's lock held; the callbacks on its event thread.
    void ensureStarted();
    void querySink();
    void sendWanted();
    void retryLater();
    quint32 knownWord() const;
    static void onState(pa_context* context, void* userdata);
    static void onEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index,
                        void* userdata);
    static void onSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* userdata);
    static void onWritten(pa_context* context, int success, void* userdata);
    static void onRetry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata);

    std::unique_ptr<PulseConnection> m_pulse;
    bool m_started = false;
    bool m_waitedForFirstRead = false;
    std::optional<SinkVolume> m_sink;    // the default sink as last heard
    std::optional<quint32> m_wanted;     // the latest word asked for and not yet answered
    std::optional<quint32> m_inFlight;   // the word of the write on its way
    pa_cvolume m_inFlightVolume{};
    pa_time_event* m_retry = nullptr;
};
