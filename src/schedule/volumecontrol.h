#pragma once

#include "schedule/volumedevice.h"

// The two channel sliders over the device's volume word. A slider position is the high byte of
// its channel's 16-bit volume: position p writes p * 256, and a volume w shows as w / 256.
class VolumeControl {
public:
    static constexpr int kMaxPosition = 255;

    struct Positions {
        int left = 0;
        int right = 0;
        bool operator==(const Positions&) const = default;
    };

    explicit VolumeControl(VolumeDevice& device) : m_device(device) {}

    // The slider positions the device's present volume stands for.
    Positions readVolume() const;
    // Writes the left channel from its slider position; the right channel keeps its volume.
    void leftChanged(int position);
    // Writes the right channel from its slider position; the left channel keeps its volume.
    void rightChanged(int position);

private:
    VolumeDevice& m_device;
};
