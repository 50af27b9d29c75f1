#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstring>
#include <tuple>

namespace harvex
{

namespace detail
{
    /** The walk, for as long as visit returns true. */
    template <typename Visit>
    inline void walkMidiBytesWhile (const juce::uint8* p, const juce::uint8* end, Visit&& visit) noexcept
    {
        constexpr auto headerSize = sizeof (juce::int32) + sizeof (juce::uint16);

        while (p != nullptr && (size_t) (end - p) >= headerSize)
        {
            juce::int32 time = 0;
            juce::uint16 size = 0;
            std::memcpy (&time, p, sizeof (time));
            std::memcpy (&size, p + sizeof (time), sizeof (size));
            const auto* data = p + headerSize;
            if ((size_t) (end - data) < size || ! visit (data, (int) size, (int) time))
                return;

            p = data + size;
        }
    }

    template <typename Visit>
    inline void walkMidiBytes (const juce::uint8* p, const juce::uint8* end, Visit&& visit) noexcept
    {
        walkMidiBytesWhile (p, end,
                            [&visit] (const juce::uint8* data, int numBytes, int samplePosition)
                            {
                                visit (data, numBytes, samplePosition);
                                return true;
                            });
    }
} // namespace detail

/** Calls visit (data, numBytes, samplePosition) for each event of the buffer in order, reading the
    buffer's bytes in place (its time, its size, then its bytes): the walk of the buffer's own
    iterator, without a call per step, for blocks as busy as a panic's 2,048 note-offs. */
template <typename Visit>
inline void forEachMidiEvent (const juce::MidiBuffer& buffer, Visit&& visit) noexcept
{
    detail::walkMidiBytes (buffer.data.begin(), buffer.data.end(), visit);
}

/** The same walk, stopped at the first event for which visit returns false. */
template <typename Visit>
inline void forEachMidiEventWhile (const juce::MidiBuffer& buffer, Visit&& visit) noexcept
{
    detail::walkMidiBytesWhile (buffer.data.begin(), buffer.data.end(), visit);
}

namespace detail
{
    constexpr int allNotesOffChannels = 16, allNotesOffNotes = 128, allNotesOffEventBytes = 9;
    using AllNotesOffBytes =
        std::array<juce::uint8, (size_t) (allNotesOffChannels* allNotesOffNotes* allNotesOffEventBytes)>;

    constexpr AllNotesOffBytes makeAllNotesOff() noexcept
    {
        AllNotesOffBytes bytes{};
        size_t i = 0;
        for (int channel = 0; channel < allNotesOffChannels; ++channel)
            for (int note = 0; note < allNotesOffNotes; ++note)
            {
                i += sizeof (juce::int32); // the time, 0
#if JUCE_LITTLE_ENDIAN
                bytes[i++] = 3;
                bytes[i++] = 0;
#else
                bytes[i++] = 0;
                bytes[i++] = 3;
#endif
                bytes[i++] = (juce::uint8) (0x80 | channel);
                bytes[i++] = (juce::uint8) note;
                bytes[i++] = 0;
            }
        return bytes;
    }
} // namespace detail

/** A note-off (velocity 0) at time 0 for every note of every channel, channel by channel and note
    by note, in the buffer's own layout: the all-channels panic, built when compiled, so that it
    is appended in one copy and recognised by one comparison. */
struct AllNotesOff
{
    static constexpr int numChannels = detail::allNotesOffChannels;
    static constexpr int numBytes = (int) std::tuple_size_v<detail::AllNotesOffBytes>;
    static constexpr detail::AllNotesOffBytes bytes = detail::makeAllNotesOff();

    /** Whether the buffer begins with these note-offs. */
    static bool begins (const juce::MidiBuffer& buffer) noexcept
    {
        return buffer.data.size() >= numBytes &&
               std::memcmp (buffer.data.begin(), bytes.data(), (size_t) numBytes) == 0;
    }
};

/** The walk above for a buffer that may begin with the all-channels note-offs: those make one call
    of allNotesOff, which must do what the 2,048 visits would, and the walk goes on after them. */
template <typename AllNotesOffVisit, typename Visit>
inline void forEachMidiEvent (const juce::MidiBuffer& buffer, AllNotesOffVisit&& allNotesOff, Visit&& visit) noexcept
{
    if (! AllNotesOff::begins (buffer))
    {
        forEachMidiEvent (buffer, visit);
        return;
    }

    allNotesOff();
    detail::walkMidiBytes (buffer.data.begin() + AllNotesOff::numBytes, buffer.data.end(), visit);
}

} // namespace harvex
