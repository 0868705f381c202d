/*
 * Turns the volume word into per-channel volumes: the low 16 bits scale to left and the high 16
 * bits to right, linearly, with rounding. Each channel then takes its side's value, and a channel
 * of neither side takes the mean of the two.
 */
#include "schedule/pulsevolume.h"

namespace {

constexpr quint32 kWordMax = 0xFFFF;

enum class Side { Left, Right, Middle };

Side sideOf(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return Side::Left;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return Side::Right;
    default:
        return Side::Middle;
    }
}

// Rounds to the nearest step, so 65535 gives exactly PA_VOLUME_NORM (65536) and 0 gives silence.
pa_volume_t volumeOf(quint32 word)
{
    return pa_volume_t((quint64(word) * PA_VOLUME_NORM + kWordMax / 2) / kWordMax);
}

} // namespace

pa_cvolume channelVolumes(quint32 word, const pa_channel_map& map)
{
    const pa_volume_t left = volumeOf(word & kWordMax);
    const pa_volume_t right = volumeOf(word >> 16);
    pa_cvolume volume{};
    volume.channels = map.channels;
    for (int i = 0; i < map.channels; ++i) {
        switch (sideOf(map.map[i])) {
        case Side::Left:
            volume.values[i] = left;
            break;
        case Side::Right:
            volume.values[i] = right;
            break;
        case Side::Middle:
            // Example: word 0x8000FFFF gives left 65535 → 65536 and right 32768 → 32769, so a
            // middle channel gets (65536 + 32769) / 2 = 49152.
            volume.values[i] = pa_volume_t((quint64(left) + right) / 2);
            break;
        }
    }
    return volume;
}
