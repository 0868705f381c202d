#pragma once

#include "schedule/volumedevice.h"

#include <chrono>

// The left and right volume of the sound server's default output (sink). The word's 65535 is the
// sink's normal full volume; a sink turned up beyond it reads as 65535. Every call makes its own
// short connection, so a server that comes and goes is picked up; with none reachable the calls
// return within the timeout and do nothing.
class PulseVolumeDevice : public VolumeDevice {
public:
    static constexpr std::chrono::milliseconds kTimeout{1000};

    quint32 volume() override;
    void setVolume(quint32 word) override;
};
