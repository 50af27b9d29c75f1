#include "engine/transformer/MidiSequenceOps.h"

#include "core/state/MidiEventWalk.h"

#include <array>
#include <cmath>
#include <cstring>

namespace harvex
{

namespace
{
    constexpr int noteCount = 128;
    using NoteFlags = std::array<bool, (size_t) noteCount>;

    bool isNoteOn (const juce::MidiMessageMetadata& m) noexcept
    {
        return m.numBytes >= 3 && (m.data[0] & 0xf0) == 0x90 && m.data[2] > 0 && m.data[1] < noteCount;
    }

    bool isNoteOff (const juce::MidiMessageMetadata& m) noexcept
    {
        if (m.numBytes < 3 || m.data[1] >= noteCount)
            return false;

        const auto type = m.data[0] & 0xf0;
        return type == 0x80 || (type == 0x90 && m.data[2] == 0);
    }

    int toTick (double t) noexcept
    {
        // Truncated toward zero and kept inside what a buffer position can hold.
        return (int) juce::jlimit (-2147483648.0, 2147483647.0, std::trunc (t));
    }

    void addNoteOff (juce::MidiBuffer& buffer, const juce::MidiMessageMetadata& m, int tick) noexcept
    {
        const juce::uint8 bytes[] = {(juce::uint8) (0x80 | (m.data[0] & 0x0f)), m.data[1], m.data[2]};
        buffer.addEvent (bytes, 3, tick);
    }

    /** The window walk; `includeEnd` false leaves the events exactly at `to` to the next window. */
    void slice (const juce::MidiBuffer& sequence, double from, double to, bool carryIn, bool closeAtEnd,
                bool includeEnd, juce::MidiBuffer& result) noexcept
    {
        result.clear();

        NoteFlags held{}, startedLate{};
        // Read only where held is set, which writes it first: it needs no clearing.
        std::array<std::array<juce::uint8, 3>, (size_t) noteCount> heldOn;

        for (const auto m : sequence)
        {
            const auto t = (double) m.samplePosition;
            const bool on = isNoteOn (m), off = ! on && isNoteOff (m);
            const auto note = on || off ? (size_t) m.data[1] : 0;

            if (carryIn)
            {
                if (on && t < from)
                {
                    held[note] = true;
                    heldOn[note] = {m.data[0], m.data[1], m.data[2]};
                }
                else if (off && t <= from)
                {
                    held[note] = false;
                }
            }

            if (from <= t && (t < to || (t == to && includeEnd)))
            {
                const bool lateStart = on && t == to && closeAtEnd;
                const bool carriedEnd = off && t == from && carryIn;
                if (! lateStart && ! carriedEnd)
                    result.addEvent (m.data, m.numBytes, m.samplePosition);
            }

            if (closeAtEnd)
            {
                if (on && t >= to)
                    startedLate[note] = true;
                else if (off && t > to && ! startedLate[note])
                    addNoteOff (result, m, toTick (to));
            }
        }

        if (carryIn)
            for (size_t note = 0; note < (size_t) noteCount; ++note)
                if (held[note])
                    result.addEvent (heldOn[note].data(), 3, toTick (from));
    }
} // namespace

//==============================================================================
void appendInOrder (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int time) noexcept
{
    if (numBytes <= 0 || numBytes > 0xffff)
        return;

    // A MidiBuffer event: its time, its size, then its bytes; a short one goes in one copy.
    constexpr int headerSize = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    juce::uint8 event[headerSize + 10];
    const auto size = (juce::uint16) numBytes;
    std::memcpy (event, &time, sizeof (juce::int32));
    std::memcpy (event + sizeof (juce::int32), &size, sizeof (juce::uint16));
    if (numBytes == 3)
    {
        // The common channel message: a copy of a size known here is a few moves, not a call.
        std::memcpy (event + headerSize, data, 3);
        buffer.data.addArray (static_cast<const juce::uint8*> (event), headerSize + 3);
        return;
    }
    if (numBytes <= (int) sizeof (event) - headerSize)
    {
        std::memcpy (event + headerSize, data, (size_t) numBytes);
        buffer.data.addArray (static_cast<const juce::uint8*> (event), headerSize + numBytes);
        return;
    }
    buffer.data.addArray (static_cast<const juce::uint8*> (event), headerSize);
    buffer.data.addArray (data, numBytes);
}

void mergeInOrder (const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& result) noexcept
{
    result.clear();
    auto a = first.cbegin(), b = second.cbegin();
    const auto aEnd = first.cend(), bEnd = second.cend();
    while (a != aEnd || b != bEnd)
    {
        if (b == bEnd || (a != aEnd && (*a).samplePosition <= (*b).samplePosition))
        {
            const auto m = *a;
            appendInOrder (result, m.data, m.numBytes, m.samplePosition);
            ++a;
        }
        else
        {
            const auto m = *b;
            appendInOrder (result, m.data, m.numBytes, m.samplePosition);
            ++b;
        }
    }
}

void scaleTimes (const juce::MidiBuffer& sequence, double factor, double offset, juce::MidiBuffer& result) noexcept
{
    result.clear();
    for (const auto m : sequence)
        result.addEvent (m.data, m.numBytes, toTick (m.samplePosition * factor + offset));
}

void appendShiftedCopy (const juce::MidiBuffer& sequence, double shift, juce::MidiBuffer& result) noexcept
{
    // The copies come from the input, never from the result, so each event is copied once.
    result.clear();
    result.addEvents (sequence, 0, -1, 0);
    for (const auto m : sequence)
        result.addEvent (m.data, m.numBytes, toTick (m.samplePosition + shift));
}

void sliceWindow (const juce::MidiBuffer& sequence, double from, double to, bool carryIn, bool closeAtEnd,
                  juce::MidiBuffer& result) noexcept
{
    slice (sequence, from, to, carryIn, closeAtEnd, true, result);
}

void joinTied (const juce::MidiBuffer& first, const juce::MidiBuffer& second, float at, juce::MidiBuffer& result,
               juce::MidiBuffer& scratchFirst, juce::MidiBuffer& scratchSecond) noexcept
{
    const double join = at;
    const double a = first.isEmpty() ? 0.0 : (double) first.getFirstEventTime();
    const double b = second.isEmpty() ? 0.0 : (double) second.getLastEventTime();

    sliceWindow (first, a, join, true, true, scratchFirst);
    if (join == b)
        scratchSecond.clear();
    else
        sliceWindow (second, join, b, true, true, scratchSecond);

    NoteFlags ends{}, starts{};
    for (const auto m : scratchFirst)
        if (m.samplePosition == join && isNoteOff (m))
            ends[m.data[1]] = true;
    for (const auto m : scratchSecond)
        if (m.samplePosition == join && isNoteOn (m))
            starts[m.data[1]] = true;

    result.clear();
    for (const auto m : scratchFirst)
        if (! (m.samplePosition == join && isNoteOff (m) && starts[m.data[1]]))
            result.addEvent (m.data, m.numBytes, m.samplePosition);
    for (const auto m : scratchSecond)
        if (! (m.samplePosition == join && isNoteOn (m) && ends[m.data[1]]))
            result.addEvent (m.data, m.numBytes, m.samplePosition);
}

void loopWindow (const juce::MidiBuffer& sequence, double position, double length, double loopLength, double offset,
                 bool closeAtEnd, juce::MidiBuffer& result, juce::MidiBuffer& scratch) noexcept
{
    loopWindowBetween (sequence, position, position + length, loopLength, offset, closeAtEnd, result, scratch);
}

void loopWindowBetween (const juce::MidiBuffer& sequence, double from, double to, double loopLength, double offset,
                        bool closeAtEnd, juce::MidiBuffer& result, juce::MidiBuffer& scratch) noexcept
{
    result.clear();
    if (! (loopLength > 0.0) || ! std::isfinite (from) || ! std::isfinite (to) || sequence.isEmpty())
        return;

    // A window that begins before the pattern's start holds nothing before it.
    const auto position = juce::jmax (0.0, from);
    if (! (to >= position))
        return;

    // The end is measured from the window's own end, not added to its start, so that it is the
    // very tick the next window starts at.
    const auto loops = std::floor (position / loopLength);
    const auto rest = juce::jmax (0.0, position - loops * loopLength);
    const auto end = juce::jmax (rest, to - loops * loopLength);

    // As many copies as the window reaches into: a block can span several short loops. From the
    // second loop on, the previous loop's events at or past the loop's end (a last note that ends
    // exactly there) belong here too, since a window ending exactly on the loop end left them out.
    scratch.clear();
    const auto lastCopy = (int) juce::jmin (1.0e6, std::floor (end / loopLength));
    for (int copy = loops >= 1.0 ? -1 : 0; copy <= lastCopy; ++copy)
    {
        const auto shift = copy * loopLength;
        forEachMidiEventWhile (sequence,
                               [&] (const juce::uint8* data, int numBytes, int time)
                               {
                                   // Without carrying in, what lies before the window's start plays no part.
                                   const auto t = time + shift;
                                   // Unless the window closes, what lies at or past its end plays no part
                                   // either; the sequence is in time order, so neither does anything after it.
                                   const bool beforeEnd = closeAtEnd || toTick (t) < end;
                                   if (t >= rest && beforeEnd)
                                       scratch.addEvent (data, numBytes, toTick (t));
                                   return beforeEnd;
                               });
    }

    // Without closing, the event exactly at the window's end belongs to the next window, so
    // that consecutive windows never play it twice.
    slice (scratch, rest, end, false, closeAtEnd, closeAtEnd, result);

    if (loops != 0.0 || offset != 0.0)
    {
        const auto shift = loops * loopLength + offset;
        scratch.clear();
        for (const auto m : result)
            scratch.addEvent (m.data, m.numBytes, toTick (m.samplePosition + shift));
        result.swapWith (scratch);
    }
}

void cutAt (const juce::MidiBuffer& sequence, int at, bool keepEarlier, int shift, juce::MidiBuffer& result) noexcept
{
    result.clear();
    NoteFlags startedAfter{};

    for (const auto m : sequence)
    {
        if (m.samplePosition < at)
        {
            if (keepEarlier)
                result.addEvent (m.data, m.numBytes, m.samplePosition + shift);
        }
        else if (isNoteOn (m))
        {
            startedAfter[m.data[1]] = true;
        }
        else if (isNoteOff (m) && ! startedAfter[m.data[1]])
        {
            result.addEvent (m.data, m.numBytes, at + shift);
        }
    }
}

void cutAtShifted (const juce::MidiBuffer& sequence, int at, int shift, juce::MidiBuffer& result) noexcept
{
    cutAt (sequence, at, false, shift, result);
}

} // namespace harvex
