/*
 * Holds chords in two maps over the same objects, one keyed by name and one by an integer made of
 * root and type, with one read-write lock for both. Insert fills both under a single exclusive
 * lock, so a name and its integer key become visible together. The pointer that insert returns may
 * be to an object other than the one passed in, so callers go on with the returned one.
 */
#include "theory/ChordCache.h"

#include "theory/Chord.h"

#include <mutex>

namespace harvex
{

std::shared_ptr<const Chord> ChordCache::find (const juce::String& chordText) const
{
    const std::shared_lock<std::shared_mutex> sl (lock);
    const auto it = chords.find (chordText);
    return it != chords.end() ? it->second : nullptr;
}

// Roots 0..11 fill the twelve slots of a type without overlap: type 3 on root 11 is 47, type 4 on
// root 0 is 48. The id is widened first so that the product cannot overflow an int.
juce::int64 ChordCache::idKey (int rootPitchClass, int chordTypeId) noexcept
{
    return (juce::int64) chordTypeId * 12 + rootPitchClass;
}

std::shared_ptr<const Chord> ChordCache::find (int rootPitchClass, int chordTypeId) const noexcept
{
    // A root of 12 would give the key of the next type's root 0, so the range is checked before
    // the key is made.
    if (rootPitchClass < 0 || rootPitchClass >= 12 || chordTypeId < 0 || chordTypeId == ChordType::adHocId)
        return nullptr;

    const std::shared_lock<std::shared_mutex> sl (lock);
    const auto it = chordsByIds.find (idKey (rootPitchClass, chordTypeId));
    return it != chordsByIds.end() ? it->second : nullptr;
}

std::shared_ptr<const Chord> ChordCache::insert (const juce::String& chordText, std::shared_ptr<const Chord> chord)
{
    // Handled before the exclusive lock is taken: find locks the same mutex, which is not
    // recursive.
    if (chord == nullptr)
        return find (chordText);

    const auto& root = chord->getRoot();
    const auto& type = chord->getType();
    // Ad hoc types (interval names) all share one id, so only catalogue chords are indexed.
    const auto indexed = root != nullptr && root->pitchClass >= 0 && root->pitchClass < 12 && type != nullptr &&
                         type->id >= 0 && type->id != ChordType::adHocId;
    const auto key = indexed ? idKey (root->pitchClass, type->id) : 0;

    const std::unique_lock<std::shared_mutex> ul (lock);

    if (const auto existing = chords.find (chordText); existing != chords.end())
        return existing->second; // stored meanwhile by another thread: every caller copies that one

    if (indexed)
    {
        const auto [it, isNew] = chordsByIds.try_emplace (key, chord);

        // The same root and type under another spelling: one object for both names.
        if (! isNew && it->second->getType() == type)
            chord = it->second;
    }

    // The name was looked up under this same lock, so this always adds the entry.
    return chords.try_emplace (chordText, std::move (chord)).first->second;
}

bool ChordCache::contains (const juce::String& chordText) const
{
    const std::shared_lock<std::shared_mutex> sl (lock);
    return chords.find (chordText) != chords.end();
}

size_t ChordCache::size() const
{
    const std::shared_lock<std::shared_mutex> sl (lock);
    return chords.size();
}

void ChordCache::clear()
{
    // Destroying many chords takes time, so the maps are only swapped under the lock. A chord that
    // a caller still points to outlives the clearing.
    std::unordered_map<juce::String, std::shared_ptr<const Chord>> old;
    std::unordered_map<juce::int64, std::shared_ptr<const Chord>> oldByIds;

    {
        const std::unique_lock<std::shared_mutex> ul (lock);
        old.swap (chords);
        oldByIds.swap (chordsByIds);
    }
    // The chords go here, outside the lock.
}

//==============================================================================
ChordCache& chordCache()
{
    static ChordCache cache;
    return cache;
}

bool isChordCached (const juce::String& chordText)
{
    return chordCache().contains (chordText);
}

void clearChordCache()
{
    chordCache().clear();
}

} // namespace harvex
