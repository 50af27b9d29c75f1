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

std::shared_ptr<const Chord> ChordCache::insert (const juce::String& chordText, std::shared_ptr<const Chord> chord)
{
    if (chord == nullptr)
        return find (chordText);

    const std::unique_lock<std::shared_mutex> ul (lock);
    // A chord that another thread stored meanwhile stays: every caller copies the same one.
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
    std::unordered_map<juce::String, std::shared_ptr<const Chord>> old;

    {
        const std::unique_lock<std::shared_mutex> ul (lock);
        old.swap (chords);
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
