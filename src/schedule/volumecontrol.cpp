/*
 * Turns slider positions into the device's volume word and back; each slider change reads the
 * present word first, so the other channel's 16 bits are written back unchanged.
 */
#include "schedule/volumecontrol.h"

#include <algorithm>

namespace {

constexpr quint32 kLowWord = 0x0000FFFF;
constexpr quint32 kHighWord = 0xFFFF0000;

quint32 channelWord(int position)
{
    // Clamped first: position 300 becomes 255, giving 65280; position 200 gives 51200.
    return quint32(std::clamp(position, 0, VolumeControl::kMaxPosition)) * 256;
}

} // namespace

VolumeControl::Positions VolumeControl::readVolume() const
{
    const quint32 word = m_device.volume();
    return {int((word >> 8) & 0xFF), int(word >> 24)};
}

void VolumeControl::leftChanged(int position)
{
    const quint32 word = m_device.volume();
    m_device.setVolume((word & kHighWord) | channelWord(position));
}

void VolumeControl::rightChanged(int position)
{
    const quint32 word = m_device.volume();
    m_device.setVolume((word & kLowWord) | (channelWord(position) << 16));
}
