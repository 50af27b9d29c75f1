#include "core/LevelMeterSource.h"

#include <gtest/gtest.h>

namespace
{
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
    fakeNow = 1501;
    meter.measureBlock (constantBlock (1, 16, 0.1f));
    EXPECT_FLOAT_EQ (meter.getMaxLevel (0), 0.1f);
}

TEST (LevelMeterSource, ExtraChannelsAndEmptyBlocksAreIgnored)
{
    harvex::LevelMeterSource meter;
    meter.resize (1, 1);
    (void) meter.checkNewDataFlag();
    meter.measureBlock (constantBlock (1, 0, 1.0f));
    EXPECT_FALSE (meter.checkNewDataFlag());
    meter.measureBlock (constantBlock (3, 8, 0.25f));
    EXPECT_FLOAT_EQ (meter.getRmsLevel (0), 0.25f);
    EXPECT_EQ (meter.getRmsLevel (2), 0.0f);
    EXPECT_EQ (meter.getMaxLevel (-1), 0.0f);
}
