#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    The preview instrument's reverb: juce::Reverb's algorithm and tunings, sample for sample the
    same output, run over each part of the block a stage at a time instead of every filter for
    every sample: the combs four to a vector, side by side, the all-passes over runs of their
    lines, with the delay lines' positions stepped without a division.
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

    /** Runs the given channels' comb filters over the samples, each channel's combs summed into
        its own out. */
    template <size_t channels>
    void runCombs (const float* input, const float* damp, const float* feedbackLevel,
                   const std::array<float*, channels>& outs, int n) noexcept;
    void smoothDamping (Part& damp, Part& feedbackLevel, int n) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    std::array<std::array<DelayLine, numCombs>, numChannels> combs;
    std::array<std::array<DelayLine, numAllPasses>, numChannels> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};

} // namespace harvex
