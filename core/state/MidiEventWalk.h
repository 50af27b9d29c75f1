#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

namespace harvex
{

/** Calls visit (data, numBytes, samplePosition) for each event of the buffer in order, reading the
    buffer's bytes in place (its time, its size, then its bytes): the walk of the buffer's own
    iterator, without a call per step, for blocks as busy as a panic's 2,048 note-offs. */
template <typename Visit>
inline void forEachMidiEvent (const juce::MidiBuffer& buffer, Visit&& visit) noexcept
{
    constexpr auto headerSize = sizeof (juce::int32) + sizeof (juce::uint16);
    const auto* p = buffer.data.begin();
    const auto* const end = buffer.data.end();

    while (p != nullptr && (size_t) (end - p) >= headerSize)
    {
        juce::int32 time = 0;
        juce::uint16 size = 0;
        std::memcpy (&time, p, sizeof (time));
        std::memcpy (&size, p + sizeof (time), sizeof (size));
        const auto* data = p + headerSize;
        if ((size_t) (end - data) < size)
            return;

        visit (data, (int) size, (int) time);
        p = data + size;
    }
}

} // namespace harvex
