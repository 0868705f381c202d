#pragma once

#include <QtGlobal>

#include <pulse/pulseaudio.h>

// The volume word (left channel in the low 16 bits, right in the high 16) as the server's
// per-channel volumes of a stream laid out by `map`. The word's 65535 is the server's normal
// volume, linearly, as the desktop's mixer shows it; a channel of neither side (a mono stream's
// only one) gets the mean of the two.
pa_cvolume channelVolumes(quint32 word, const pa_channel_map& map);
