/*
 * Translates between the PlayableItem pointers callers use and the OptionalPlayableItem values the
 * trees hold, with setItem and copyOf doing the work for both records.
 */
#include "core/state/HarvexStateRecords.h"

#include "theory/PlayableItem.h"

namespace harvex
{

namespace
{
    void setItem (juce::CachedValue<OptionalPlayableItem>& value, const PlayableItem* item)
    {
        value = item != nullptr ? OptionalPlayableItem (*item) : OptionalPlayableItem();
    }

    // The operator* of juce::CachedValue is non-const, hence the cast; held points to const, so
    // the cached item is only read. A write through it would bypass the tree.
    std::shared_ptr<PlayableItem> copyOf (const juce::CachedValue<OptionalPlayableItem>& value)
    {
        // Reads the cached copy in place; get() would copy the whole item first.
        const auto* held = (*const_cast<juce::CachedValue<OptionalPlayableItem>&> (value)).get();
        return held != nullptr ? std::make_shared<PlayableItem> (*held) : nullptr;
    }
} // namespace

void TriggerState::setLastPlayableItem (const PlayableItem* item)
{
    setItem (lastPlayableItem, item);
}

std::shared_ptr<PlayableItem> TriggerState::getLastPlayableItem() const
{
    return copyOf (lastPlayableItem);
}

void ModulationState::setNeoRiemannianSelectedChord (int row, const PlayableItem* item)
{
    juce::CachedValue<OptionalPlayableItem>* const rows[] = {&neoRiemannian0SelectedChord, &neoRiemannian1SelectedChord,
                                                             &neoRiemannian2SelectedChord};
    // The range test must come before the indexing, since rows has only the elements 0 to 2.
    if (row >= 0 && row < 3)
        setItem (*rows[row], item);
}

std::shared_ptr<PlayableItem> ModulationState::getNeoRiemannianSelectedChord (int row) const
{
    const juce::CachedValue<OptionalPlayableItem>* const rows[] = {
        &neoRiemannian0SelectedChord, &neoRiemannian1SelectedChord, &neoRiemannian2SelectedChord};
    return row >= 0 && row < 3 ? copyOf (*rows[row]) : nullptr;
}

} // namespace harvex
