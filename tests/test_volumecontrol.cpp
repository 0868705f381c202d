/*
 * Tests `VolumeControl` against a fake device that holds one 32-bit word: the left channel in its
 * low 16 bits and the right in its high 16, as `word` builds it. Reading shows the high byte of
 * each channel as a slider position from 0 to 255 and must not write. Moving one slider writes
 * exactly one word, in which only that channel's 16 bits are replaced by the position shifted up
 * eight bits. The start-up test shows what follows from this: writing back what was read keeps
 * every high byte and zeroes the low bytes.
 */
#include "schedule/volumecontrol.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// For example, word(49152, 32768) is 0x8000C000.
quint32 word(quint32 left, quint32 right)
{
    return left | (right << 16);
}

// `name` becomes the name of the instantiated case.
struct ReadCase {
    const char* name;
    quint32 device;
    VolumeControl::Positions shown;
};

class VolumeRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(VolumeRead, ShowsTheHighByteOfEachChannel)
{
    FakeVolumeDevice device;
    device.word = GetParam().device;
    const VolumeControl control(device);
    EXPECT_EQ(control.readVolume(), GetParam().shown);
    // The fake records every write, so an empty list proves the read was read-only.
    EXPECT_TRUE(device.writes.empty()) << "reading must not write";
}

// 49152 is 0xC000 and shows 192, while 32768 is 0x8000 and shows 128. 4660 (0x1234) and 0x12FF
// both show 18 (0x12). 255 is below 256 and shows 0.
INSTANTIATE_TEST_SUITE_P(
    Words, VolumeRead,
    ::testing::Values(ReadCase{"ThreeQuartersAndHalf", word(49152, 32768), {192, 128}},
                      ReadCase{"Full", word(65535, 65535), {255, 255}},
                      ReadCase{"Silent", 0, {0, 0}},
                      ReadCase{"LowByteIsDropped", word(4660, 0x12FF), {18, 18}},
                      ReadCase{"BelowOneStepShowsZero", word(255, 255), {0, 0}},
                      ReadCase{"ChannelsAreNotSwapped", word(0x0100, 0xFE00), {1, 254}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Slider { Left, Right };

struct WriteCase {
    const char* name;
    quint32 device;
    Slider slider;
    int position;
    quint32 written;
};

class VolumeWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VolumeWrite, ReplacesOnlyTheMovedChannel)
{
    const WriteCase& c = GetParam();
    FakeVolumeDevice device;
    device.word = c.device;
    VolumeControl control(device);
    if (c.slider == Slider::Left)
        control.leftChanged(c.position);
    else
        control.rightChanged(c.position);
    // One slider move gives one write, never a read-modify-write split over two writes.
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes.front(), c.written)
        << std::hex << "wrote 0x" << device.writes.front() << ", expected 0x" << c.written;
}

// Position 255 writes 255 << 8 = 65280 (0xFF00), not 65535. Position 1 writes 0x0100, which drops
// the moved channel's old low byte 0x34 while the other channel's 0x5678 stays whole. 300 is
// clamped to 255 and gives 65280.
INSTANTIATE_TEST_SUITE_P(
    Moves, VolumeWrite,
    ::testing::Values(
        WriteCase{"LeftToMaxIsNotFull", word(49152, 32768), Slider::Left, 255, word(65280, 32768)},
        WriteCase{"RightToMaxIsNotFull", word(49152, 32768), Slider::Right, 255,
                  word(49152, 65280)},
        WriteCase{"LeftToZeroSilencesLeftOnly", word(49152, 32768), Slider::Left, 0,
                  word(0, 32768)},
        WriteCase{"RightToZeroSilencesRightOnly", word(49152, 32768), Slider::Right, 0,
                  word(49152, 0)},
        WriteCase{"KeepsTheOtherChannelsLowByte", word(0x1234, 0x5678), Slider::Left, 1,
                  word(0x0100, 0x5678)},
        WriteCase{"KeepsTheOtherChannelsLowByteRight", word(0x1234, 0x5678), Slider::Right, 1,
                  word(0x1234, 0x0100)},
        WriteCase{"BeyondTheRangeIsClamped", word(0, 0), Slider::Right, 300, word(0, 65280)}),
    [](const auto& info) { return std::string(info.param.name); });

// What the window does at start: set each slider to its read position, which fires the slider's
// change and writes the position back.
TEST(VolumeStartUp, WritingTheReadPositionsBackDropsTheLowBytes)
{
    FakeVolumeDevice device;
    // Left 4660 (0x1234) shows as 18, and right 49152 (0xC000) as 192.
    device.word = word(4660, 49152);
    VolumeControl control(device);
    const VolumeControl::Positions shown = control.readVolume();
    EXPECT_EQ(shown, (VolumeControl::Positions{18, 192}));
    control.leftChanged(shown.left);
    control.rightChanged(shown.right);
    // Left comes back as 18 << 8 = 4608, so its low byte 0x34 is lost. Right 0xC000 had a zero low
    // byte and is written unchanged.
    EXPECT_EQ(device.word, word(4608, 49152));
    // Although the word changed, a second read shows the same positions, so start-up never moves a
    // slider.
    EXPECT_EQ(control.readVolume(), shown);
}

} // namespace
