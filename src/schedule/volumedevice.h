#pragma once

#include <QtGlobal>

// The output volume as one 32-bit word: left channel in the low 16 bits, right in the high 16,
// each 0 (silence) to 65535 (full).
class VolumeDevice {
public:
    virtual ~VolumeDevice() = default;
    // The present word; 0 when there is no output device.
    virtual quint32 volume() = 0;
    // Sets both channels from the word; does nothing when there is no output device.
    virtual void setVolume(quint32 word) = 0;
};
