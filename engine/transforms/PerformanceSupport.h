#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

class TransformerHost;

/** The performance engine's support record, built by the hub; prepareToPlay resets its two
    running indices, and the views clear its list when the modulation screen opens or closes. */
struct PerformanceSupport
{
    explicit PerformanceSupport (TransformerHost* ownerToUse) noexcept
        : owner (ownerToUse)
    {
    }

    TransformerHost* owner = nullptr;
    juce::int32 runningIndex = 0;
    juce::int32 lastIndex = -1;
    float velocity = 0.7f;
    juce::int32 count = 0;
    bool active = false;
    juce::HeapBlock<juce::uint8> buffer;
    std::vector<int> list;

    /** The prepareToPlay step. */
    void resetIndices() noexcept
    {
        runningIndex = 0;
        lastIndex = -1;
    }
};

} // namespace harvex
