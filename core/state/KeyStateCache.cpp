/*
 * Keeps one layer's keys as a single bit in each of the shared per-note words. Changes are atomic
 * read-modify-writes, so layers sharing a word don't disturb each other. Notes outside the table
 * read as off, and writes to them do nothing.
 */
#include "core/state/KeyStateCache.h"

namespace harvex
{

KeyStateCache::KeyStateCache (int layerBit, std::atomic<juce::uint32>* sharedWords)
    : bit (layerBit)
    , words (sharedWords)
{
    jassert (bit >= 0 && bit < 32);
    jassert (words != nullptr);
}

KeyStateCache::KeyStateCache (int layerBit, std::atomic<juce::uint32>* sharedWords, std::atomic<bool>& staleFlag)
    : IKeyStateCache (staleFlag)
    , bit (layerBit)
    , words (sharedWords)
{
    jassert (bit >= 0 && bit < 32);
    jassert (words != nullptr);
}

void KeyStateCache::reset()
{
    // The bits go first: a reader that sees the stale flag must not rebuild the sets from the old
    // ones.
    for (int note = 0; note < numNotes; ++note)
        words[note].fetch_and (~mask());

    IKeyStateCache::reset();
}

bool KeyStateCache::testBit (int note)
{
    return isValidNote (note) && (words[note].load() & mask()) != 0;
}

void KeyStateCache::writeBit (int note, bool on)
{
    if (isValidNote (note))
        writeLayerBit (words[note], bit, on);
}

void KeyStateCache::flipBit (int note)
{
    if (isValidNote (note))
        words[note].fetch_xor (mask());
}

} // namespace harvex
