/*
 * Keeps a chord's notes sorted by pitch in fixed slots and turns them into raw MIDI events in a
 * juce::MidiBuffer. Notes come in through addNote, which checks range and room and finds the
 * sorted place; the counting and distinct-pitch queries rely on that order, comparing neighbours
 * only. The MIDI builders collect events in a local array, sort them by tick and hand them to one
 * helper, which appends them or inserts them latest first. Conversions from and to PlayableItem
 * sit at the end and carry the notes with a chord name and a sample position.
 */
#include "engine/transformer/EngineItem.h"

#include "theory/PlayableItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace harvex
{

namespace
{
    // Channels count from 1 and the status byte's low four bits from 0: base 0x90 with channel 3
    // gives 0x92. Channels outside 1 to 16 are pinned to the nearest end, so they cannot spill
    // into the message type bits.
    juce::uint8 statusFor (int base, int channel) noexcept
    {
        return (juce::uint8) (base | juce::jlimit (0, 15, channel - 1));
    }

    // The cast cuts the fraction off instead of rounding: 0.5 x 127 = 63.5 becomes 63, and only a
    // full 1.0 reaches 127.
    juce::uint8 velocityByte (float velocity) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 127, (int) (velocity * 127.0f));
    }

    // Truncation goes towards zero, so 10.9 becomes 10 and -0.5 becomes 0.
    int tickOf (double time) noexcept
    {
        // Positions are signed 32-bit ticks; anything beyond is pinned rather than wrapped.
        constexpr double limit = (double) std::numeric_limits<int>::max();
        return (int) juce::jlimit (-limit, limit, std::trunc (time));
    }

    struct PendingEvent
    {
        // Order is the event's place in the making; it decides between events of one tick, because
        // std::sort alone does not keep equal elements in sequence.
        int tick, order;
        juce::uint8 bytes[3];
    };

    // An event at the buffer's end, in the buffer's own layout (time, size, bytes), in one copy.
    void appendEvent (juce::MidiBuffer& buffer, const juce::uint8 (&bytes)[3], int tick) noexcept
    {
        // The type matters as much as the value: the size field is copied as two raw bytes, so one
        // event takes 4 + 2 + 3 = 9 bytes.
        constexpr auto size = (juce::uint16) 3;
        juce::uint8 event[sizeof (juce::int32) + sizeof (juce::uint16) + size];
        std::memcpy (event, &tick, sizeof (juce::int32));
        std::memcpy (event + sizeof (juce::int32), &size, sizeof (juce::uint16));
        std::memcpy (event + sizeof (juce::int32) + sizeof (juce::uint16), bytes, size);
        buffer.data.addArray (static_cast<const juce::uint8*> (event), (int) sizeof (event));
    }

    // Whether events from the tick on go behind everything in the buffer, as addEvent would put them.
    bool endsBy (const juce::MidiBuffer& buffer, int tick) noexcept
    {
        // An equal tick still counts as the end, since addEvent places a new event behind those
        // already at its tick.
        return buffer.isEmpty() || buffer.getLastEventTime() <= tick;
    }

    // MidiBuffer::addEvent walks the buffer from its start to find the place of every event, so a
    // pattern built in time order costs the square of its length. Added latest first, each event
    // finds its place at once; events of one tick keep the order they were made in. Behind the
    // buffer's last event they are simply appended in that order.
    template <size_t N>
    void addInTimeOrder (juce::MidiBuffer& buffer, std::array<PendingEvent, N>& events, int count) noexcept
    {
        std::sort (events.begin(), events.begin() + count,
                   [] (const PendingEvent& a, const PendingEvent& b)
                   { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });

        // After the sort events[0] is the earliest, so if it fits behind the buffer's last event,
        // the others do too.
        if (count > 0 && endsBy (buffer, events[0].tick))
        {
            for (int i = 0; i < count; ++i)
                appendEvent (buffer, events[(size_t) i].bytes, events[(size_t) i].tick);
            return;
        }

        for (int groupEnd = count; groupEnd > 0;)
        {
            // Finds the run of events sharing the last unhandled tick. With ticks 0, 0, 10 the
            // first round inserts index 2, the second indices 0 and 1 in that order.
            auto groupStart = groupEnd - 1;
            while (groupStart > 0 && events[(size_t) groupStart - 1].tick == events[(size_t) groupEnd - 1].tick)
                --groupStart;

            for (int i = groupStart; i < groupEnd; ++i)
                buffer.addEvent (events[(size_t) i].bytes, 3, events[(size_t) i].tick);

            groupEnd = groupStart;
        }
    }

    const juce::String chordNameKey{"chordName"};
    const juce::String samplePositionKey{"originalSamplePosition"};
} // namespace

void EngineItem::copyFrom (const EngineItem& other) noexcept
{
    for (int i = 0; i < other.count; ++i)
        put (i, other.noteAt (i));
    count = other.count;
    dropped = other.dropped;
    copyPropertiesFrom (other);
}

void EngineItem::addNote (int pitch, float velocity, double start, double duration) noexcept
{
    // The velocity test is written as a negated range so that NaN, which fails every comparison,
    // is refused too. Notes refused here do not count as dropped.
    if (pitch < 0 || pitch > 127 || ! (velocity >= 0.0f && velocity <= 1.0f))
        return;

    if (count >= capacity)
    {
        ++dropped;
        return;
    }

    // After every note of the same or a lower pitch: keys ascending, adding order within a key.
    int at = count;
    // Shifts higher pitches up one slot, starting at the end. Adding 64 to 60, 64, 67 moves 67 to
    // index 3 and puts the new note at index 2, behind the older 64. The slot at count may never
    // have held a note, so put constructs there instead of assigning.
    while (at > 0 && noteAt (at - 1).pitch > pitch)
    {
        put (at, noteAt (at - 1));
        --at;
    }

    put (at, MidiNote (pitch, velocity, start, duration));
    ++count;
}

void EngineItem::addMidiNote (const MidiNote& note) noexcept
{
    addNote (note.pitch, note.velocity, note.getStart(), note.getDuration());
}

void EngineItem::addNotesFrom (const EngineItem& other) noexcept
{
    for (int i = 0; i < other.count; ++i)
        addMidiNote (other.noteAt (i));
}

void EngineItem::removeNote (int pitch) noexcept
{
    // Searching from the back finds the latest added note of the pitch; closing the gap keeps the
    // order. A pitch that is not present changes nothing.
    for (int i = count; --i >= 0;)
    {
        if (noteAt (i).pitch == pitch)
        {
            for (int j = i + 1; j < count; ++j)
                put (j - 1, noteAt (j));
            --count;
            return;
        }
    }
}

void EngineItem::removeNotesOf (const EngineItem& other) noexcept
{
    // Works note by note, not pitch by pitch: 60, 60, 64 minus a single 60 leaves 60, 64.
    for (int i = 0; i < other.count; ++i)
        removeNote (other.noteAt (i).pitch);
}

void EngineItem::clear() noexcept
{
    count = 0;
    dropped = 0;
    clearProperties();
}

void EngineItem::truncateAt (double t) noexcept
{
    // Compacts in place: kept never passes i, so no unread note is overwritten, and pitch order
    // survives. With t = 480 a note from 0 to 600 ends at 480, and one starting at 480 goes.
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        auto note = noteAt (i);
        if (note.getStart() >= t)
            continue;

        if (note.getEnd() > t)
            note.setEnd (t);

        put (kept++, note);
    }
    count = kept;
}

int EngineItem::getNoteCount (bool countAllNotes) const noexcept
{
    if (countAllNotes)
        return count;

    int distinct = 0;
    // Equal pitches are adjacent, so a note counts when it differs from its predecessor: 60, 60,
    // 64 gives 2. Code that changes pitches through operator[] must keep them ascending for this
    // to hold.
    for (int i = 0; i < count; ++i)
        if (i == 0 || noteAt (i).pitch != noteAt (i - 1).pitch)
            ++distinct;

    return distinct;
}

MidiNote EngineItem::getMidiNoteAt (int n) const noexcept
{
    if (n < 0 || n >= count)
        return {};

    return noteAt (n);
}

bool EngineItem::containsPitch (int pitch) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (noteAt (i).pitch == pitch)
            return true;

    return false;
}

int EngineItem::getDistinctPitches (std::array<int, 128>& out) const noexcept
{
    // Entries of out from the returned count on are left unwritten. Pitches of 0 to 127 in
    // ascending order can fill at most its 128 places.
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto pitch = noteAt (i).pitch;
        if (n == 0 || out[(size_t) n - 1] != pitch)
            out[(size_t) n++] = pitch;
    }
    return n;
}

float EngineItem::getAverageVelocity() const noexcept
{
    if (count == 0)
        return std::numeric_limits<float>::quiet_NaN();

    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += noteAt (i).velocity;

    return (float) (sum / count);
}

//==============================================================================
void EngineItem::clearProperties() noexcept
{
    propertiesPresent = false;
    hasSamplePosition = false;
    originalSamplePosition = 0;
    // Ending the text at its first byte is enough, as readers stop at the terminator.
    chordName[0] = 0;
}

void EngineItem::copyPropertiesFrom (const EngineItem& other) noexcept
{
    propertiesPresent = other.propertiesPresent;
    hasSamplePosition = other.hasSamplePosition;
    originalSamplePosition = other.originalSamplePosition;
    chordName = other.chordName;
}

void EngineItem::setChordName (const char* utf8) noexcept
{
    // Set even for null text: the item then has properties but no chord name.
    propertiesPresent = true;
    if (utf8 == nullptr)
    {
        chordName[0] = 0;
        return;
    }

    size_t length = std::strlen (utf8);
    if (length > (size_t) maxChordNameBytes)
    {
        // utf8[length] is the first byte left out. If a three-byte character covers bytes 94 to
        // 96, byte 95 is a continuation byte, so length drops to 94 and the whole character goes.
        length = (size_t) maxChordNameBytes;
        // Step back over continuation bytes so that a character is never cut in half.
        while (length > 0 && (static_cast<unsigned char> (utf8[length]) & 0xc0) == 0x80)
            --length;
    }

    std::memcpy (chordName.data(), utf8, length);
    chordName[length] = 0;
}

void EngineItem::setOriginalSamplePosition (int samplePosition) noexcept
{
    propertiesPresent = true;
    // A separate flag, because 0 is a valid position and cannot stand for "not set".
    hasSamplePosition = true;
    originalSamplePosition = samplePosition;
}

//==============================================================================
void EngineItem::addNoteOnsTo (juce::MidiBuffer& buffer, int channel, float timeScale, double offset) const noexcept
{
    const auto status = statusFor (0x90, channel);
    std::array<PendingEvent, (size_t) capacity> events;
    for (int i = 0; i < count; ++i)
    {
        const auto& note = noteAt (i);
        // A start of 240 at scale 2 with offset 960 lands on tick 1440. The index as order makes
        // notes of one tick go out from low to high pitch.
        events[(size_t) i] = {tickOf (note.getStart() * timeScale + offset),
                              i,
                              {status, (juce::uint8) note.pitch, velocityByte (note.velocity)}};
    }
    addInTimeOrder (buffer, events, count);
}

void EngineItem::addNoteOffsAt (juce::MidiBuffer& buffer, int channel, double tick) const noexcept
{
    const auto status = statusFor (0x80, channel);
    const auto at = tickOf (tick);
    // Tested once for the whole loop: every event shares this tick, so appending one keeps the
    // condition true for the next.
    const bool append = endsBy (buffer, at);
    for (int i = 0; i < count; ++i)
    {
        const juce::uint8 bytes[] = {status, (juce::uint8) noteAt (i).pitch, 0};
        if (append)
            appendEvent (buffer, bytes, at);
        else
            buffer.addEvent (bytes, 3, at);
    }
}

void EngineItem::toMidiMessageSequence (juce::MidiBuffer& buffer, int channel, float timeScale,
                                        double offset) const noexcept
{
    const auto onStatus = statusFor (0x90, channel);
    const auto offStatus = statusFor (0x80, channel);
    std::array<PendingEvent, (size_t) capacity * 2> events;
    for (int i = 0; i < count; ++i)
    {
        const auto& note = noteAt (i);
        // Even orders for ons and odd for offs put a zero-length note's on before its off. If note
        // 0 ends on the tick where note 1 starts, its off (order 1) precedes that on (order 2).
        events[(size_t) i * 2] = {tickOf (note.getStart() * timeScale + offset),
                                  i * 2,
                                  {onStatus, (juce::uint8) note.pitch, velocityByte (note.velocity)}};
        events[(size_t) i * 2 + 1] = {
            tickOf (note.getEnd() * timeScale + offset), i * 2 + 1, {offStatus, (juce::uint8) note.pitch, 0}};
    }
    addInTimeOrder (buffer, events, count * 2);
}

//==============================================================================
EngineItem EngineItem::fromPlayableItem (const PlayableItem& item)
{
    EngineItem result;
    result.assignFrom (item);
    return result;
}

void EngineItem::assignFrom (const PlayableItem& item) noexcept
{
    // Clearing first also resets the dropped count, so afterwards it covers this item's notes
    // alone.
    clear();
    for (const auto& [pitch, list] : item.getNotes())
        for (const auto& note : list)
            addMidiNote (note);

    const auto& properties = item.getProperties();
    if (! properties.empty())
    {
        // Any property marks the map as present, even when neither key read below is in it.
        propertiesPresent = true;
        if (auto it = properties.find (chordNameKey); it != properties.end())
            setChordName (it->second);
        if (auto it = properties.find (samplePositionKey); it != properties.end())
            setOriginalSamplePosition (it->second.getIntValue());
    }
}

PlayableItem EngineItem::toPlayableItem() const
{
    PlayableItem item;
    for (int i = 0; i < count; ++i)
        item.addMidiNote (noteAt (i));

    // Only values that are set become properties, so an item with neither adds none here, whatever
    // hasProperties says.
    if (hasChordName())
        item.setProperty (chordNameKey, juce::String::fromUTF8 (chordName.data()));
    if (hasSamplePosition)
        item.setProperty (samplePositionKey, juce::String (originalSamplePosition));

    return item;
}

} // namespace harvex
