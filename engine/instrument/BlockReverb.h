#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    The preview instrument's reverb: juce::Reverb's algorithm and tunings, sample for sample the
    same output, run a filter at a time over each part of the block instead of every filter for
    every sample, with the delay lines' positions stepped without a division.
*/
class BlockReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    BlockReverb();

    const Parameters& getParameters() const noexcept { return parameters; }
    void setParameters (const Parameters& newParameters);

    /** Message thread: sizes the delay lines for the rate and clears them. */
    void setSampleRate (double sampleRate);
    void reset();

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

private:
    static constexpr int numCombs = 8, numAllPasses = 4, numChannels = 2, partLength = 64;
    using Part = std::array<float, partLength>;

    struct DelayLine
    {
        std::vector<float> buffer;
        int index = 0;
        float last = 0.0f;

        void setSize (int size);
        void clear() noexcept;
        /** Runs the all-pass filter over the samples in place. */
        void allPass (float* samples, int n) noexcept;
    };

    static constexpr size_t combsAtOnce = 4;
    /** Runs the comb filters over the samples, adding each one's output to its own out. */
    static void runCombs (const std::array<DelayLine*, combsAtOnce>& lines, const std::array<float*, combsAtOnce>& outs,
                          const float* input, const float* damp, const float* feedbackLevel, int n) noexcept;
    void smoothDamping (Part& damp, Part& feedbackLevel, int n) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    std::array<std::array<DelayLine, numCombs>, numChannels> combs;
    std::array<std::array<DelayLine, numAllPasses>, numChannels> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};

} // namespace harvex
