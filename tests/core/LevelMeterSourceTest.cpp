/*
 * Drives a level meter with constant-valued blocks and checks the RMS, the held peak and the
 * new-data flag it reports. The tests call resize first, since it sets the channel count and the
 * RMS window, then feed blocks and read the levels back. Time matters only to the peak test, which
 * replaces the clock so that it need not wait.
 */
#include "core/LevelMeterSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Shared by the whole file because the clock is passed as a plain function, which cannot capture a
// local variable.
juce::int64 fakeNow = 0;
juce::int64 fakeClock() { return fakeNow; }

juce::AudioBuffer<float> constantBlock (int channels, int samples, float value)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, samples);
    return b;
}
} // namespace

// A window of 0 is raised to 1, so a single block of 0.5 already reads as 0.5. The resize itself
// raises the flag, and reading the flag clears it.
TEST (LevelMeterSource, ZeroWindowActsAsOneBlock)
{
    harvex::LevelMeterSource meter;
    meter.resize (2, 0);
    EXPECT_EQ (meter.getRmsWindow(), 1);
    EXPECT_TRUE (meter.checkNewDataFlag());
    EXPECT_FALSE (meter.checkNewDataFlag());

    meter.measureBlock (constantBlock (2, 64, 0.5f));
    EXPECT_FLOAT_EQ (meter.getRmsLevel (0), 0.5f);
    EXPECT_TRUE (meter.checkNewDataFlag());
}

TEST (LevelMeterSource, RmsAveragesOverTheWindow)
{
    harvex::LevelMeterSource meter;
    meter.resize (1, 4);
    meter.measureBlock (constantBlock (1, 32, 1.0f));
    EXPECT_NEAR (meter.getRmsLevel (0), 0.5f, 1e-6f); // sqrt (1/4)
    for (int i = 0; i < 4; ++i)
        meter.measureBlock (constantBlock (1, 32, 0.0f));
    // Four silent blocks fill the window of 4 and push the loud one out.
    EXPECT_NEAR (meter.getRmsLevel (0), 0.0f, 1e-6f);
}

TEST (LevelMeterSource, PeakIsHeld500ms)
{
    harvex::LevelMeterSource meter (500);
    meter.setClockForTesting (fakeClock);
    meter.resize (1, 1);

    fakeNow = 1000;
    meter.measureBlock (constantBlock (1, 16, 0.8f));
    fakeNow = 1400;
    meter.measureBlock (constantBlock (1, 16, 0.1f));
    EXPECT_FLOAT_EQ (meter.getMaxLevel (0), 0.8f);
    // The peak dates from 1000, so at 1400 it is 400 ms old and still held, while at 1501 it is
    // past the 500 ms and gives way to 0.1.
    fakeNow = 1501;
    meter.measureBlock (constantBlock (1, 16, 0.1f));
    EXPECT_FLOAT_EQ (meter.getMaxLevel (0), 0.1f);
}

TEST (LevelMeterSource, ExtraChannelsAndEmptyBlocksAreIgnored)
{
    harvex::LevelMeterSource meter;
    meter.resize (1, 1);
    (void) meter.checkNewDataFlag();
    // The flag left by resize was cleared above, so a raised flag here could come only from the
    // empty block.
    meter.measureBlock (constantBlock (1, 0, 1.0f));
    EXPECT_FALSE (meter.checkNewDataFlag());
    meter.measureBlock (constantBlock (3, 8, 0.25f));
    EXPECT_FLOAT_EQ (meter.getRmsLevel (0), 0.25f);
    EXPECT_EQ (meter.getRmsLevel (2), 0.0f);
    EXPECT_EQ (meter.getMaxLevel (-1), 0.0f);
}

// A single bad sample from the host must not freeze the meter at NaN.
TEST (LevelMeterSource, NonFiniteSamplesAreLeftOut)
{
    harvex::LevelMeterSource meter;
    meter.resize (1, 2);
    auto block = constantBlock (1, 4, 0.5f);
    block.setSample (0, 1, std::numeric_limits<float>::quiet_NaN());
    block.setSample (0, 2, std::numeric_limits<float>::infinity());
    meter.measureBlock (block);
    EXPECT_FLOAT_EQ (meter.getMaxLevel (0), 0.5f);
    // The two good samples have a mean square of 0.25, and the window of 2 halves it: sqrt (0.125)
    // is 0.5 / sqrt (2). Dividing by all four samples would give 0.25 instead.
    EXPECT_NEAR (meter.getRmsLevel (0), 0.5f / std::sqrt (2.0f), 1e-6f);

    for (int i = 0; i < 2; ++i)
        meter.measureBlock (constantBlock (1, 4, 0.25f));
    EXPECT_FLOAT_EQ (meter.getRmsLevel (0), 0.25f);

    auto allBad = constantBlock (1, 4, std::numeric_limits<float>::quiet_NaN());
    meter.measureBlock (allBad);
    EXPECT_TRUE (std::isfinite (meter.getRmsLevel (0)));
    EXPECT_TRUE (std::isfinite (meter.getMaxLevel (0)));
}

TEST (LevelMeterSource, ResizeKeepsTheChannelsAndLimitsTheirNumber)
{
    harvex::LevelMeterSource meter;
    meter.resize (2, 1);
    meter.measureBlock (constantBlock (2, 8, 0.5f));
    meter.resize (1, 3);
    EXPECT_EQ (meter.getNumChannels(), 1);
    EXPECT_EQ (meter.getRmsLevel (0), 0.0f); // the history went with the resize
    EXPECT_EQ (meter.getRmsLevel (1), 0.0f);

    meter.resize (64, 1);
    EXPECT_EQ (meter.getNumChannels(), harvex::LevelMeterSource::maxChannels);
    meter.resize (-1, 1);
    EXPECT_EQ (meter.getNumChannels(), 0);
}
