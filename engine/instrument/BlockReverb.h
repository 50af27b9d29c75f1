#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace harvex
{

/**
    The preview instrument's reverb: juce::Reverb's algorithm and tunings, sample for sample the
    same output, run over each part of the block a stage at a time instead of every filter for
    every sample: the combs four lines to a vector and four samples at a time, the all-passes
    four samples at a time, with the delay lines' positions stepped without a division.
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
    static constexpr int numCombs = 8, numAllPasses = 4, numChannels = 2, partLength = 64, lanes = 4;
    static constexpr int numCombLines = numChannels * numCombs;
    using Part = std::array<float, partLength>;
    using Lanes = float __attribute__ ((vector_size (16)));

    /** Delay lines one after another in one block, with their positions side by side, so that
        a part reads them from a few cache lines. */
    template <size_t numLines>
    struct Lines
    {
        std::vector<float> memory;
        std::array<int, numLines> start{}, size{}, index{};

        /** Message thread: a line that changes its size starts again at its beginning. */
        void setSizes (const std::array<int, numLines>& sizes);
        void clear() noexcept;
        /** Where the first lines are now, and how many samples of n they take before one wraps. */
        template <size_t used>
        int locate (std::array<float*, used>& at, int n) noexcept;
        template <size_t used>
        void advance (int count) noexcept;
    };

    /** Runs the given channels' comb filters over the samples, each channel's combs summed in
        order into its own out; the damping and feedback either per sample or, unless varying,
        the first values throughout. */
    template <size_t channels, bool varying>
    void runCombs (const float* input, const float* damp, const float* feedbackLevel,
                   const std::array<float*, channels>& outs, int n) noexcept;
    /** Runs the given channels' all-pass filters, one after another, over the samples in place. */
    template <size_t channels>
    void runAllPasses (const std::array<float*, channels>& samples, int n) noexcept;
    /** The wet signal of a part: the combs, then the all-passes. */
    template <size_t channels>
    void runCombsAndAllPasses (const float* input, const std::array<float*, channels>& outs, int n) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    Lines<numCombLines> combs;
    std::array<Lanes, numCombLines / lanes> combLast{};
    Lines<numChannels * numAllPasses> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};

} // namespace harvex
