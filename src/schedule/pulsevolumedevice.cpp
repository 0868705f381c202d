#include "schedule/pulsevolumedevice.h"

#include "schedule/pulseconnection.h"

#include <algorithm>
#include <optional>

namespace {

const char kDefaultSink[] = "@DEFAULT_SINK@";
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

quint32 wordOf(pa_volume_t volume)
{
    const quint64 scaled = (quint64(volume) * kWordMax + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM;
    return quint32(std::min<quint64>(scaled, kWordMax));
}

pa_volume_t volumeOf(quint32 word)
{
    return pa_volume_t((quint64(word) * PA_VOLUME_NORM + kWordMax / 2) / kWordMax);
}

struct SinkVolume {
    pa_channel_map map{};
    pa_cvolume volume{};
};

// The default sink's channel map and volume, or nothing when the server does not answer.
std::optional<SinkVolume> readSink(PulseConnection& pulse)
{
    struct Reply {
        PulseConnection* pulse;
        std::optional<SinkVolume> sink;
    } reply{&pulse, std::nullopt};
    const auto onInfo = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto* r = static_cast<Reply*>(userdata);
        if (eol == 0 && info && !r->sink)
            r->sink = SinkVolume{info->channel_map, info->volume};
        r->pulse->signal();
    };
    PulseConnection::Locker lock(pulse);
    if (!pulse.finish(
            pa_context_get_sink_info_by_name(pulse.context(), kDefaultSink, onInfo, &reply),
            PulseVolumeDevice::kTimeout))
        return std::nullopt;
    return reply.sink;
}

} // namespace

quint32 PulseVolumeDevice::volume()
{
    PulseConnection pulse;
    if (!pulse.connect(kTimeout))
        return 0;
    const std::optional<SinkVolume> sink = readSink(pulse);
    if (!sink || sink->volume.channels == 0)
        return 0;

    // A channel of neither side (a mono sink's only one) stands for both.
    std::optional<pa_volume_t> left, right;
    for (int i = 0; i < sink->volume.channels && i < sink->map.channels; ++i) {
        const pa_volume_t v = sink->volume.values[i];
        const Side side = sideOf(sink->map.map[i]);
        if (side != Side::Right && !left)
            left = v;
        if (side != Side::Left && !right)
            right = v;
    }
    const pa_volume_t fallback = pa_cvolume_avg(&sink->volume);
    return wordOf(left.value_or(fallback)) | (wordOf(right.value_or(fallback)) << 16);
}

void PulseVolumeDevice::setVolume(quint32 word)
{
    PulseConnection pulse;
    if (!pulse.connect(kTimeout))
        return;
    const std::optional<SinkVolume> sink = readSink(pulse);
    if (!sink || sink->map.channels == 0)
        return;

    const pa_volume_t left = volumeOf(word & kWordMax);
    const pa_volume_t right = volumeOf(word >> 16);
    pa_cvolume volume{};
    volume.channels = sink->map.channels;
    for (int i = 0; i < sink->map.channels; ++i) {
        switch (sideOf(sink->map.map[i])) {
        case Side::Left:
            volume.values[i] = left;
            break;
        case Side::Right:
            volume.values[i] = right;
            break;
        case Side::Middle:
            volume.values[i] = pa_volume_t((quint64(left) + right) / 2);
            break;
        }
    }
    const auto onDone = [](pa_context* context, int, void* userdata) {
        PulseConnection::wake(context, userdata);
    };
    PulseConnection::Locker lock(pulse);
    pulse.finish(
        pa_context_set_sink_volume_by_name(pulse.context(), kDefaultSink, &volume, onDone, &pulse),
        kTimeout);
}
