#include "core/state/IKeyStateCache.h"

namespace harvex
{

IKeyStateCache::IKeyStateCache()
    : dirty (ownDirty)
{
}

IKeyStateCache::IKeyStateCache (std::atomic<bool>& staleFlag)
    : dirty (staleFlag)
{
}

IKeyStateCache::~IKeyStateCache() = default;

void IKeyStateCache::reset()
{
    // Refilling the sets here would allocate on the audio thread, which resets on every stop.
    dirty = true;
}

std::vector<int> IKeyStateCache::getNotes (bool on)
{
    refreshIfDirty();

    const juce::ScopedReadLock sl (lock);
    const auto& notes = on ? onNotes : offNotes;
    return {notes.begin(), notes.end()};
}

bool IKeyStateCache::isOn (int note)
{
    return testBit (note);
}

void IKeyStateCache::setNotes (const std::vector<int>& notes, bool on)
{
    for (auto note : notes)
        writeBit (note, on);

    dirty = true;
}

void IKeyStateCache::setNote (int note, bool on)
{
    writeBit (note, on);
    dirty = true;
}

void IKeyStateCache::setAll (bool on)
{
    for (int note = 0; note < numNotes; ++note)
        writeBit (note, on);

    dirty = true;
}

void IKeyStateCache::toggleNotes (const std::vector<int>& notes)
{
    for (auto note : notes)
        flipBit (note);

    dirty = true;
}

void IKeyStateCache::toggleNote (int note)
{
    flipBit (note);
    dirty = true;
}

void IKeyStateCache::refreshIfDirty()
{
    if (! dirty.load())
        return;

    const juce::ScopedWriteLock sl (lock);

    // Lowered before the bits are read: a write that lands during the rebuild raises it again.
    if (! dirty.exchange (false))
        return;

    onNotes.clear();
    offNotes.clear();

    for (int note = 0; note < numNotes; ++note)
        (testBit (note) ? onNotes : offNotes).insert (note);
}

} // namespace harvex
