#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace harvex
{

/**
    Input levels for the detect panel's meter: per channel an RMS over the last few blocks and a
    peak held for a while.

    resize() runs outside the audio callback and sizes everything; measureBlock() runs on the audio
    thread and allocates nothing. Views read the levels from any thread as single atomic values.
*/
class LevelMeterSource
{
public:
    explicit LevelMeterSource (int holdTimeMs = 500);

    //==============================================================================
    /** Sizes the meter for a number of channels with an RMS window of that many blocks (0 acts as 1),
        clears every history and raises the new-data flag. */
    void resize (int numChannels, int rmsWindowBlocks);

    /** Measures one block; channels beyond the meter's size are ignored. */
    void measureBlock (const juce::AudioBuffer<float>& buffer);

    //==============================================================================
    int getNumChannels() const noexcept { return (int) channels.size(); }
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
        std::vector<float> squares;
        size_t next = 0;
        double sum = 0.0;
        std::atomic<float> rms { 0.0f }, max { 0.0f };
        std::atomic<juce::int64> holdUntil { 0 };
    };

    std::vector<std::unique_ptr<Channel>> channels;
    int rmsWindow = 1;
    int holdTimeMs;
    std::atomic<bool> newData { false };
    juce::int64 (*now)();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterSource)
};

} // namespace harvex
