#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/**
    Cuts a stream into overlapping frames. The first frame is centred on the first sample (its
    first half is silence), so that a sound is seen from its very start; each further frame starts
    one hop later.
*/
class FrameCutter
{
public:
    static constexpr int frameSize = 4096;
    static constexpr int hopSize = 2048;

    FrameCutter();

    /** Appends samples and moves every frame they complete to the end of frames. */
    void process (const std::vector<float>& samples, std::vector<std::vector<float>>& frames);

    /** Back to the start of a stream. */
    void reset();

private:
    std::vector<float> pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameCutter)
};

} // namespace harvex
