#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace harvex
{

class EngineItem;
class PlayableItem;

/**
    The notes of a PlayableItem as a plain record of fixed size, so that the audio thread can hand
    an item over by copying bytes: pitch, velocity and timing of up to maxNotes notes in pitch
    order. The item's text properties stay behind.
*/
struct PlayableItemRecord
{
    static constexpr int maxNotes = 128;

    struct Note
    {
        juce::int8 pitch;
        float velocity;
        double start, duration;
    };

    /** Copies the item's notes in pitch order, the first maxNotes of them; allocates nothing. */
    void fillFrom (const PlayableItem& item) noexcept;
    void fillFrom (const EngineItem& item) noexcept;

    /** A new item with the recorded notes. Message thread. */
    PlayableItem toItem() const;

    int numNotes = 0;
    bool truncated = false; // the item had more notes than the record holds
    std::array<Note, maxNotes> notes;
};

} // namespace harvex
