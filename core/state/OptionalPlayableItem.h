#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace harvex
{
class PlayableItem;
}

/**
    Nothing, or one owned PlayableItem: the state's value type for an item such as the one last
    played. Copies are deep copies of the held item; equality looks at pitches and velocities only.
*/
struct OptionalPlayableItem
{
    OptionalPlayableItem() noexcept;
    /** Holds a deep copy of the item. */
    explicit OptionalPlayableItem (const harvex::PlayableItem& item);
    OptionalPlayableItem (const OptionalPlayableItem& other);
    OptionalPlayableItem& operator= (const OptionalPlayableItem& other);
    OptionalPlayableItem (OptionalPlayableItem&& other) noexcept;
    OptionalPlayableItem& operator= (OptionalPlayableItem&& other) noexcept;
    ~OptionalPlayableItem();

    /** The held item, or nullptr for the empty value. */
    const harvex::PlayableItem* get() const noexcept { return item.get(); }
    bool isEmpty() const noexcept { return item == nullptr; }

    /** Two empty values are equal; two filled ones when their notes, key by key and note by note,
        have equal pitches and velocities. Times and properties are not compared. */
    bool operator== (const OptionalPlayableItem& other) const noexcept;
    bool operator!= (const OptionalPlayableItem& other) const noexcept { return ! operator== (other); }

    /** An object with "midiNotes" and "velocities" (0..127) in pitch order; no members when empty. */
    juce::var toObject() const;

    /** The item read from such an object; empty unless both arrays are there and hold only integers. */
    static OptionalPlayableItem fromObject (const juce::var& object);

private:
    std::unique_ptr<harvex::PlayableItem> item;
};
