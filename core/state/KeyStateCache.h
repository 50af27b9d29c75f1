#pragma once

#include "core/state/IKeyStateCache.h"

namespace harvex
{

/** A layer stored as one bit of a table of 128 shared words, one word per MIDI note. */
class KeyStateCache : public IKeyStateCache
{
public:
    /** `words` is the shared table of 128 words, not owned; `bit` is the layer's number, 0..31. */
    KeyStateCache (int bit, std::atomic<juce::uint32>* words);
    /** The same, with its stale flag kept by the owner (see IKeyStateCache). */
    KeyStateCache (int bit, std::atomic<juce::uint32>* words, std::atomic<bool>& staleFlag);

    //==============================================================================
    void reset() override;

    bool testBit (int note) override;
    void writeBit (int note, bool on) override;
    void flipBit (int note) override;

    int getBit() const noexcept { return bit; }

    /** Sets or clears one layer's bit of a note's word with one atomic read-modify-write, so that
        the other layers' bits of the same note are never lost. */
    static void writeLayerBit (std::atomic<juce::uint32>& word, int layerBit, bool on) noexcept
    {
        const auto layerMask = juce::uint32 (1) << layerBit;
        if (on)
            word.fetch_or (layerMask);
        else
            word.fetch_and (~layerMask);
    }

private:
    juce::uint32 mask() const noexcept { return juce::uint32 (1) << bit; }

    const int bit;
    std::atomic<juce::uint32>* const words;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyStateCache)
};

} // namespace harvex
