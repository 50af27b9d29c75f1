#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/**
    Streams mono audio from any input rate to the analysis rate with libsamplerate's linear
    converter (the quality the analysis asks for: fast, and chroma does not need more). At equal
    rates the samples pass unchanged.
*/
class Resampler
{
public:
    static constexpr double outputRate = 44100.0;

    Resampler();
    ~Resampler();

    /** Starts a new stream at this input rate; a rate of 0 or less, or one libsamplerate refuses,
        keeps the current rate. Returns whether the rate is now the asked one. */
    bool setInputRate (double rate);
    double getInputRate() const noexcept { return inputRate; }

    /** Converts a block and appends the output to out. */
    void process (const float* samples, int count, std::vector<float>& out);

    /** Forgets the converter's history. */
    void reset();

private:
    double inputRate = outputRate;
    void* state = nullptr; // SRC_STATE, kept out of the header
    std::vector<float> scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Resampler)
};

} // namespace harvex
