/*
 * Copies an item's notes into a fixed array and builds an item from them again, so filling a
 * record needs no allocation.
 */
#include "core/PlayableItemRecord.h"

#include "engine/transformer/EngineItem.h"
#include "theory/PlayableItem.h"

namespace harvex
{

void PlayableItemRecord::fillFrom (const PlayableItem& item) noexcept
{
    numNotes = 0;
    truncated = false;

    for (const auto& [pitch, keyNotes] : item.getNotes())
        for (const auto& n : keyNotes)
        {
            // Tested only when a further note turns up, so an item with exactly maxNotes notes is
            // not marked as truncated.
            if (numNotes == maxNotes)
            {
                truncated = true;
                return;
            }

            notes[(size_t) numNotes++] = { (juce::int8) n.pitch, n.velocity, n.getStart(), n.getDuration() };
        }
}

void PlayableItemRecord::fillFrom (const EngineItem& item) noexcept
{
    const auto count = item.getNoteCount (true);
    numNotes = juce::jmin (count, maxNotes);
    // The count before the cut decides, which matches the overload above.
    truncated = count > maxNotes;

    for (int i = 0; i < numNotes; ++i)
    {
        const auto& n = item[i];
        notes[(size_t) i] = { (juce::int8) n.pitch, n.velocity, n.getStart(), n.getDuration() };
    }
}

PlayableItem PlayableItemRecord::toItem() const
{
    PlayableItem item;
    // The clamp keeps the loop inside the array whatever numNotes holds.
    for (int i = 0; i < juce::jlimit (0, maxNotes, numNotes); ++i)
    {
        const auto& n = notes[(size_t) i];
        item.addNote (n.pitch, n.velocity, n.start, n.duration);
    }
    return item;
}

} // namespace harvex
