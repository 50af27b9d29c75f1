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

    /** Stores the chord unless the text already has one, and returns the one stored. */
    std::shared_ptr<const Chord> insert (const juce::String& chordText, std::shared_ptr<const Chord> chord);

    bool contains (const juce::String& chordText) const;
    size_t size() const;
    void clear();

private:
    mutable std::shared_mutex lock;
    std::unordered_map<juce::String, std::shared_ptr<const Chord>> chords;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordCache)
};

/** The process-wide chord cache. */
ChordCache& chordCache();

/** True when the cache holds the text as a key; never inserts. */
bool isChordCached (const juce::String& chordText);

/** Empties the cache. */
void clearChordCache();

} // namespace harvex
