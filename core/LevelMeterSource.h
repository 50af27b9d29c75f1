#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace harvex
{

/**
    Input levels for the detect panel's meter: per channel an RMS over the last few blocks and a
    peak held for a while.

    resize() runs outside the audio callback and sizes everything; measureBlock() runs on the audio
    thread and allocates nothing. Views read the levels from any thread as single atomic values; the
    channels themselves live as long as the meter, so a view never reads one that resize took away.
    Samples that are not finite (NaN, infinities) are left out of both levels.
*/
class LevelMeterSource
{
public:
    explicit LevelMeterSource (int holdTimeMs = 500);

    //==============================================================================
    /** The most channels a meter measures. */
    static constexpr int maxChannels = 8;

    /** Sizes the meter for a number of channels (up to maxChannels) with an RMS window of that many
        blocks (0 acts as 1), clears every history and raises the new-data flag. */
    void resize (int numChannels, int rmsWindowBlocks);

    /** Measures one block; channels beyond the meter's size are ignored. */
    void measureBlock (const juce::AudioBuffer<float>& buffer);

    //==============================================================================
    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_acquire); }
    int getRmsWindow() const noexcept { return rmsWindow; }
    float getRmsLevel (int channel) const noexcept;
    float getMaxLevel (int channel) const noexcept;

    /** True once after new data arrived; reading it lowers it. */
    bool checkNewDataFlag() noexcept { return newData.exchange (false); }

    /** Replaces the millisecond clock for the peak hold (tests). */
    void setClockForTesting (juce::int64 (*clock)());

private:
    struct Channel
    {
        std::vector<double> squares; // the mean squares of the last blocks
        size_t next = 0;
        double sum = 0.0;
        std::atomic<float> rms { 0.0f }, max { 0.0f };
        std::atomic<juce::int64> holdUntil { 0 };
    };

    std::array<Channel, maxChannels> channels;
    std::atomic<int> numChannels { 0 };
    int rmsWindow = 1;
    int holdTimeMs;
    std::atomic<bool> newData { false };
    juce::int64 (*now)();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterSource)
};

} // namespace harvex
