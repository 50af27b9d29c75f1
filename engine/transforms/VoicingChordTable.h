#pragma once

#include "theory/Chord.h"
#include "theory/VoicingProfiles.h"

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
        /** The chord as the voicing reads it; the table fills it in. */
        VoicingChord voicing{};
    };

    /** What an item's chord name resolves to, for pitches the table has no entry of: what
        VoicingTransform::findChord would make of the name and the item's own pitches. */
    struct NameTemplate
    {
        enum class Kind
        {
            analysePitches, /**< the name names no chord: the pitches are named by analysis */
            unidentified,   /**< a "?" type: the pitches as an unidentified chord */
            asNamed,        /**< the named chord as it is, whatever the pitches */
            playedPitches   /**< the named chord's root and type, sounding the pitches */
        };

        std::string name;
        Kind kind = Kind::analysePitches;
        VoicingChord chord{};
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

    /** The same entry's chord as the voicing reads it; nullptr when the table lacks it. */
    const VoicingChord* findVoicing (const std::array<int, 128>& distinct, int count, const char* name) const noexcept;

    /** The template of a chord name that some entry carries, or nullptr. Allocates nothing. */
    const NameTemplate* findName (const char* name) const noexcept;

    /** The template a chord name resolves to. Off the audio thread. */
    static NameTemplate resolveName (const std::string& name);

    const std::vector<Entry>& getEntries() const noexcept { return entries; }

private:
    const Entry* findEntry (const std::array<juce::uint64, 2>& pitches, const char* name) const noexcept;
    const Entry* findEntry (const std::array<int, 128>& distinct, int count, const char* name) const noexcept;
    static size_t hash (const std::array<juce::uint64, 2>& pitches, const char* name) noexcept;

    std::vector<Entry> entries;
    std::vector<NameTemplate> names; // sorted by name
    // Open addressing over entries, a power of two in size; -1 marks a free slot.
    std::vector<int> slots;
    size_t mask = 0;

    JUCE_DECLARE_NON_COPYABLE (VoicingChordTable)
};

} // namespace harvex
