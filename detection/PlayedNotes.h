#pragma once

#include "theory/PlayableItem.h"

#include <array>
#include <cstdint>

namespace harvex
{

/**
    The notes sounding in the plug-in's MIDI output, as a plain record of fixed size: for each of
    the 128 pitches how many notes sound and the velocity bytes of the first ones. The audio thread
    changes it without allocating and posts copies of it to the message thread, which turns it
    into a PlayableItem there.
*/
struct PlayedNotes
{
    /** Velocities kept per pitch; further notes of the pitch sound with the last kept one. */
    static constexpr int maxVelocitiesPerPitch = 7;

    struct Pitch
    {
        std::uint8_t count = 0;
        std::array<std::uint8_t, maxVelocitiesPerPitch> velocities{};
    };

    /** A second note-on of a sounding pitch adds a second note; velocity 0 is a note-off. */
    void noteOn (int pitch, int velocity) noexcept;

    /** Takes away the most recent note of the pitch; nothing when it does not sound. */
    void noteOff (int pitch) noexcept;

    void clear() noexcept;

    /** Follows the note-ons, note-offs and all-notes-off of the buffer, on any channel; returns
        whether any of them came. */
    bool follow (const juce::MidiBuffer& buffer) noexcept;

    bool isEmpty() const noexcept;

    /** Every note at its pitch and velocity byte / 127, start 0, duration 500. */
    PlayableItem toPlayableItem() const;

    std::array<Pitch, 128> pitches{};
};

} // namespace harvex
