#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <shared_mutex>
#include <unordered_map>

namespace harvex
{

class Chord;

/**
    Chords built by name ("C#/Db maj", "Db maj"), kept so that a chord is built once per name.

    Catalogue chords are indexed by their root's pitch class and their type's id as well, so that
    the audio thread finds them without building a name.

    Unlike the other theory tables it keeps growing after the database build: a lookup by a
    spelling it has not seen yet inserts, and lookups come from the message thread, the audio
    thread and the analysis worker at once. So it has a read-write lock: finds share it, inserts
    and clearing take it alone. Nothing is built while the lock is held; stored chords are never
    changed, and callers get copies.
*/
class ChordCache
{
public:
    ChordCache() = default;

    /** The chord stored under the text, or empty. */
    std::shared_ptr<const Chord> find (const juce::String& chordText) const;

    /** The catalogue chord stored for a root pitch class 0..11 and a chord-type id, the same
        object that its names find; empty when none is stored. For the audio thread: it builds
        no text, allocates nothing and only shares the lock. */
    std::shared_ptr<const Chord> find (int rootPitchClass, int chordTypeId) const noexcept;

    /** Stores the chord unless the text already has one, and returns the one stored. A catalogue
        chord whose root and type are stored already under another spelling ("Db maj" after
        "C#/Db maj") shares that object. */
    std::shared_ptr<const Chord> insert (const juce::String& chordText, std::shared_ptr<const Chord> chord);

    bool contains (const juce::String& chordText) const;
    size_t size() const;
    void clear();

private:
    mutable std::shared_mutex lock;
    std::unordered_map<juce::String, std::shared_ptr<const Chord>> chords;
    // The catalogue chords again, by root pitch class and type id (see idKey).
    std::unordered_map<juce::int64, std::shared_ptr<const Chord>> chordsByIds;

    static juce::int64 idKey (int rootPitchClass, int chordTypeId) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordCache)
};

/** The process-wide chord cache. */
ChordCache& chordCache();

/** True when the cache holds the text as a key; never inserts. */
bool isChordCached (const juce::String& chordText);

/** Empties the cache. */
void clearChordCache();

} // namespace harvex
