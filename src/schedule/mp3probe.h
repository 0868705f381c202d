#pragma once

#include <QString>
#include <QtGlobal>

struct mpg123_handle_struct;

// Whether the decoder takes a file for MP3 audio: the player's own test, also used where a file
// is accepted before anyone plays it.
namespace mp3probe {

// How much of the file the MPEG frames must cover before we believe it is MP3 at all: libmpg123
// finds stray frame headers in any long binary file and would happily "play" a WAV as noise.
inline constexpr double kMinFrameCoverage = 0.5;

// Once per process, before any decoder is made.
void initDecoderLibrary();
// The share of the file, from its first frame on, that consecutive MPEG frames fill: close to 1
// for an MP3 (tags aside), tiny for other data in which a few frame headers happen to appear.
// Reads the frames through the open decoder.
double frameCoverage(mpg123_handle_struct* handle, qint64 fileSize);

// Whether the regular file at the path decodes as MP3 audio of some length.
bool decodesAsMp3(const QString& path);

} // namespace mp3probe
