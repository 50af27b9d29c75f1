#pragma once

#include "theory/Chord.h"

#include <array>
#include <string>
#include <vector>

namespace harvex
{

class EngineItem;
class PlayableItem;

/**
    The chords that the voicing transform reads for the items the engine may play, resolved on the
    message thread: each entry is an item's distinct pitches and chord name, and the chord that
    VoicingTransform::findChord makes of them. Built whole and never changed afterwards, so the
    audio thread only looks up, which allocates nothing and builds no text.
*/
class VoicingChordTable
{
public:
    /** The distinct pitches as bits (pitch p is bit p % 64 of word p / 64) and the item's chord name. */
    struct Key
    {
        std::array<juce::uint64, 2> pitches{};
        std::string name;

        bool isEmpty() const noexcept { return pitches[0] == 0 && pitches[1] == 0; }
        bool operator== (const Key& other) const noexcept { return pitches == other.pitches && name == other.name; }
    };

    struct Entry
    {
        Key key;
        ChordPtr chord;
    };

    /** The key the voicing transform reads of the item. */
    static Key keyOf (const EngineItem& item);
    /** The same for the item as the engine takes it over. Message thread: it builds an engine item. */
    static Key keyOf (const PlayableItem& item);

    /** Of equal keys the first entry stays. */
    explicit VoicingChordTable (std::vector<Entry> entries);

    /** The chord resolved for the distinct pitches (ascending) and chord name; nullptr when the table
        lacks them. Allocates nothing. */
    const ChordPtr* find (const std::array<int, 128>& distinct, int count, const char* name) const noexcept;
    const ChordPtr* find (const Key& key) const noexcept;

    const std::vector<Entry>& getEntries() const noexcept { return entries; }

private:
    const ChordPtr* find (const std::array<juce::uint64, 2>& pitches, const char* name) const noexcept;
    static size_t hash (const std::array<juce::uint64, 2>& pitches, const char* name) noexcept;

    std::vector<Entry> entries;
    // Open addressing over entries, a power of two in size; -1 marks a free slot.
    std::vector<int> slots;
    size_t mask = 0;

    JUCE_DECLARE_NON_COPYABLE (VoicingChordTable)
};

} // namespace harvex
