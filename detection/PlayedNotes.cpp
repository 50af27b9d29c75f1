/*
 * Counts the sounding notes of each pitch, all channels merged, and turns the counts into notes on
 * request. Raw MIDI bytes pass through noteOn, noteOff and clear, which work on one fixed array. A
 * pitch's count is also the index of its next velocity slot, so its notes come off in reverse
 * order.
 */
#include "detection/PlayedNotes.h"

#include "core/state/MidiEventWalk.h"

namespace harvex
{

void PlayedNotes::noteOn (int pitch, int velocity) noexcept
{
    if (pitch < 0 || pitch >= (int) pitches.size())
        return;

    if (velocity <= 0)
    {
        noteOff (pitch);
        return;
    }

    auto& p = pitches[(size_t) pitch];

    // The count is one byte: a further increment would wrap 255 to 0 and silence the pitch.
    if (p.count == 255)
        return;

    // With three notes counted, the new velocity goes into slot 3; from the eighth note on only
    // the count grows.
    if (p.count < maxVelocitiesPerPitch)
        p.velocities[p.count] = (std::uint8_t) juce::jmin (velocity, 127);

    ++p.count;
}

void PlayedNotes::noteOff (int pitch) noexcept
{
    if (pitch >= 0 && pitch < (int) pitches.size() && pitches[(size_t) pitch].count > 0)
        --pitches[(size_t) pitch].count;
}

void PlayedNotes::clear() noexcept
{
    // The velocities can stay, since slots are read only below the count.
    for (auto& p : pitches)
        p.count = 0;
}

bool PlayedNotes::follow (const juce::MidiBuffer& buffer) noexcept
{
    bool changed = false;

    // The raw bytes: MidiMessage would copy a system-exclusive message to the heap. The panic's
    // note-offs of all channels take sixteen off every pitch's count.
    forEachMidiEvent (
        buffer,
        [&]
        {
            // Clamped so that a count of 3 ends at 0, while 20 leaves 4.
            for (auto& p : pitches)
                p.count = (decltype (p.count)) juce::jmax (0, (int) p.count - AllNotesOff::numChannels);
            changed = true;
        },
        [&] (const juce::uint8* data, int numBytes, int)
        {
            if (numBytes < 3)
                return;

            // Dropping the low four bits merges the channels: 0x93 is handled as 0x90.
            const auto status = data[0] & 0xf0;
            const auto data1 = data[1] & 0x7f;
            const auto data2 = data[2] & 0x7f;

            if (status == 0x90)
                noteOn (data1, data2);
            else if (status == 0x80)
                noteOff (data1);
            else if (status == 0xb0 && data1 == 123)
                clear();
            else
                return;

            changed = true;
        });

    return changed;
}

bool PlayedNotes::isEmpty() const noexcept
{
    for (const auto& p : pitches)
        if (p.count > 0)
            return false;

    return true;
}

PlayableItem PlayedNotes::toPlayableItem() const
{
    PlayableItem item;

    for (size_t pitch = 0; pitch < pitches.size(); ++pitch)
    {
        const auto& p = pitches[pitch];

        for (int i = 0; i < p.count; ++i)
        {
            const auto byte = p.velocities[(size_t) juce::jmin (i, maxVelocitiesPerPitch - 1)];
            item.addNote ((int) pitch, (float) byte / 127.0f, 0.0, 500.0);
        }
    }

    return item;
}

} // namespace harvex
