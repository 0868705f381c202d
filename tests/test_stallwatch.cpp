// When a stream that should be sounding counts as stalled: by the steady time the caller gives.
#include "schedule/pulsestream.h"
#include "schedule/stallwatch.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kTimeoutMs = StallWatch::kTimeout.count();
constexpr qint64 kAllowanceMs = PulseStream::kPlayBuffer.count();

struct StallCase {
    const char* name;
    bool allWritten; // the last progress came with the whole file written
    qint64 quietMs;  // time since the last progress
    bool stalled;
};

class StallWatchCases : public ::testing::TestWithParam<StallCase> {};

TEST_P(StallWatchCases, JudgesTheQuietSinceTheLastProgress)
{
    StallWatch watch(PulseStream::kPlayBuffer);
    constexpr qint64 kAt = 1'000'000;
    watch.progressed(kAt, GetParam().allWritten);
    EXPECT_EQ(watch.stalled(kAt + GetParam().quietMs), GetParam().stalled);
}

INSTANTIATE_TEST_SUITE_P(
    Quiet, StallWatchCases,
    ::testing::Values(StallCase{"JustAfterProgress", false, 0, false},
                      StallCase{"AtTheTimeout", false, kTimeoutMs, false},
                      StallCase{"PastTheTimeout", false, kTimeoutMs + 1, true},
                      // The server still sounds what it holds: its drain is given that long more.
                      StallCase{"AllWrittenPastTheTimeout", true, kTimeoutMs + 1, false},
                      StallCase{"AllWrittenAtItsAllowance", true, kTimeoutMs + kAllowanceMs, false},
                      StallCase{"AllWrittenPastItsAllowance", true, kTimeoutMs + kAllowanceMs + 1,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StallWatch, EachProgressStartsTheQuietAnew)
{
    StallWatch watch(PulseStream::kPlayBuffer);
    watch.progressed(0, false);
    watch.progressed(kTimeoutMs, false);
    EXPECT_FALSE(watch.stalled(2 * kTimeoutMs));
    EXPECT_TRUE(watch.stalled(2 * kTimeoutMs + 1));
}

} // namespace
