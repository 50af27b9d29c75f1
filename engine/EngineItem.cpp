/*
 * Holds a run of notes ordered by pitch, with a chord name and a sample position beside them, and
 * writes it out as MIDI events. addNote sets the order that the distinct-pitch methods rely on;
 * removal and truncation close gaps without disturbing it. Notes refused at full capacity are only
 * counted. The item also converts from and to PlayableItem, carrying the two properties known
 * here.
 */
#include "engine/EngineItem.h"

#include "theory/PlayableItem.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace harvex
{

namespace
{
    juce::uint8 statusFor (int base, int channel) noexcept
    {
        // Channels count from 1 but the low nibble from 0: 0x90 on channel 10 gives 0x99. Channels
        // outside 1 to 16 are pinned to the nearest.
        return (juce::uint8) (base | juce::jlimit (0, 15, channel - 1));
    }

    juce::uint8 velocityByte (float velocity) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 127, (int) (velocity * 127.0f));
    }

    int tickOf (double time) noexcept
    {
        // Positions are signed 32-bit ticks; anything beyond is pinned rather than wrapped.
        constexpr double limit = (double) std::numeric_limits<int>::max();
        return (int) juce::jlimit (-limit, limit, std::trunc (time));
    }

    const juce::String chordNameKey{"chordName"};
    const juce::String samplePositionKey{"originalSamplePosition"};
} // namespace

void EngineItem::copyFrom (const EngineItem& other) noexcept
{
    std::copy (other.notes.begin(), other.notes.begin() + other.count, notes.begin());
    count = other.count;
    dropped = other.dropped;
    copyPropertiesFrom (other);
}

void EngineItem::addNote (int pitch, float velocity, double start, double duration) noexcept
{
    // Written as a negated range so that a NaN velocity fails it too. A note refused here is not
    // counted in dropped.
    if (pitch < 0 || pitch > 127 || ! (velocity >= 0.0f && velocity <= 1.0f))
        return;

    if (count >= capacity)
    {
        ++dropped;
        return;
    }

    // After every note of the same or a lower pitch: keys ascending, adding order within a key.
    int at = count;
    // With 60, 64, 67 held, another 64 moves 67 up one slot and lands behind the first 64.
    while (at > 0 && notes[(size_t) at - 1].pitch > pitch)
    {
        notes[(size_t) at] = notes[(size_t) at - 1];
        --at;
    }

    notes[(size_t) at] = MidiNote (pitch, velocity, start, duration);
    ++count;
}

void EngineItem::addMidiNote (const MidiNote& note) noexcept
{
    addNote (note.pitch, note.velocity, note.getStart(), note.getDuration());
}

void EngineItem::addNotesFrom (const EngineItem& other) noexcept
{
    for (int i = 0; i < other.count; ++i)
        addMidiNote (other.notes[(size_t) i]);
}

void EngineItem::removeNote (int pitch) noexcept
{
    // Searching from the top finds the last added of several notes at the pitch, and one call
    // removes one note.
    for (int i = count; --i >= 0;)
    {
        if (notes[(size_t) i].pitch == pitch)
        {
            std::copy (notes.begin() + i + 1, notes.begin() + count, notes.begin() + i);
            --count;
            return;
        }
    }
}

void EngineItem::removeNotesOf (const EngineItem& other) noexcept
{
    // Removal goes by pitch alone: two notes at 60 in other take away up to two at 60 here,
    // whatever their times or velocities.
    for (int i = 0; i < other.count; ++i)
        removeNote (other.notes[(size_t) i].pitch);
}

void EngineItem::clear() noexcept
{
    count = 0;
    dropped = 0;
    clearProperties();
}

void EngineItem::truncateAt (double t) noexcept
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        auto note = notes[(size_t) i];
        // A note starting exactly at t is dropped; one ending exactly at t stays as it is. kept
        // never runs ahead of i, so packing in place overwrites no unread note.
        if (note.getStart() >= t)
            continue;

        if (note.getEnd() > t)
            note.setEnd (t);

        notes[(size_t) kept++] = note;
    }
    count = kept;
}

int EngineItem::getNoteCount (bool countAllNotes) const noexcept
{
    if (countAllNotes)
        return count;

    int distinct = 0;
    // Equal pitches are neighbours, so comparing with the previous note is enough: 60, 60, 64
    // counts 2 here and 3 with countAllNotes.
    for (int i = 0; i < count; ++i)
        if (i == 0 || notes[(size_t) i].pitch != notes[(size_t) i - 1].pitch)
            ++distinct;

    return distinct;
}

MidiNote EngineItem::getMidiNoteAt (int n) const noexcept
{
    if (n < 0 || n >= count)
        return {};

    return notes[(size_t) n];
}

bool EngineItem::containsPitch (int pitch) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (notes[(size_t) i].pitch == pitch)
            return true;

    return false;
}

int EngineItem::getDistinctPitches (std::array<int, 128>& out) const noexcept
{
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto pitch = notes[(size_t) i].pitch;
        // Pitches lie within 0 to 127 and ascend, so at most 128 distinct values are written.
        // Entries past the returned number are left untouched.
        if (n == 0 || out[(size_t) n - 1] != pitch)
            out[(size_t) n++] = pitch;
    }
    return n;
}

float EngineItem::getAverageVelocity() const noexcept
{
    // NaN marks the empty item; it compares unequal even to itself, so test for it with
    // std::isnan.
    if (count == 0)
        return std::numeric_limits<float>::quiet_NaN();

    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += notes[(size_t) i].velocity;

    return (float) (sum / count);
}

//==============================================================================
void EngineItem::clearProperties() noexcept
{
    propertiesPresent = false;
    hasSamplePosition = false;
    originalSamplePosition = 0;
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
    propertiesPresent = true;
    if (utf8 == nullptr)
    {
        chordName[0] = 0;
        return;
    }

    size_t length = std::strlen (utf8);
    if (length > (size_t) maxChordNameBytes)
    {
        // utf8[length] is the first byte left out. If the limit splits a two-byte character, that
        // byte is a continuation byte, so length drops by one and the lead byte goes too.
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
    hasSamplePosition = true;
    originalSamplePosition = samplePosition;
}

//==============================================================================
void EngineItem::addNoteOnsTo (juce::MidiBuffer& buffer, int channel, float timeScale, double offset) const noexcept
{
    const auto status = statusFor (0x90, channel);
    for (int i = 0; i < count; ++i)
    {
        const auto& note = notes[(size_t) i];
        const juce::uint8 bytes[] = {status, (juce::uint8) note.pitch, velocityByte (note.velocity)};
        // The note's own time is scaled, the offset is not: start 480 at scale 0.5 with offset 960
        // lands on tick 1200.
        buffer.addEvent (bytes, 3, tickOf (note.getStart() * timeScale + offset));
    }
}

void EngineItem::addNoteOffsAt (juce::MidiBuffer& buffer, int channel, double tick) const noexcept
{
    const auto status = statusFor (0x80, channel);
    for (int i = 0; i < count; ++i)
    {
        const juce::uint8 bytes[] = {status, (juce::uint8) notes[(size_t) i].pitch, 0};
        buffer.addEvent (bytes, 3, tickOf (tick));
    }
}

void EngineItem::toMidiMessageSequence (juce::MidiBuffer& buffer, int channel, float timeScale,
                                        double offset) const noexcept
{
    const auto onStatus = statusFor (0x90, channel);
    const auto offStatus = statusFor (0x80, channel);
    for (int i = 0; i < count; ++i)
    {
        const auto& note = notes[(size_t) i];
        const juce::uint8 on[] = {onStatus, (juce::uint8) note.pitch, velocityByte (note.velocity)};
        const juce::uint8 off[] = {offStatus, (juce::uint8) note.pitch, 0};
        // The on goes in before the off, and MidiBuffer keeps adding order at an equal position,
        // so a note whose two ticks coincide still starts before it stops.
        buffer.addEvent (on, 3, tickOf (note.getStart() * timeScale + offset));
        buffer.addEvent (off, 3, tickOf (note.getEnd() * timeScale + offset));
    }
}

//==============================================================================
EngineItem EngineItem::fromPlayableItem (const PlayableItem& item)
{
    EngineItem result;
    for (const auto& [pitch, list] : item.getNotes())
        for (const auto& note : list)
            result.addMidiNote (note);

    const auto& properties = item.getProperties();
    if (! properties.empty())
    {
        // Set for a non-empty map even if it holds neither known key; other keys are not carried
        // over.
        result.propertiesPresent = true;
        if (auto it = properties.find (chordNameKey); it != properties.end())
            result.setChordName (it->second);
        if (auto it = properties.find (samplePositionKey); it != properties.end())
            result.setOriginalSamplePosition (it->second.getIntValue());
    }

    return result;
}

PlayableItem EngineItem::toPlayableItem() const
{
    PlayableItem item;
    for (int i = 0; i < count; ++i)
        item.addMidiNote (notes[(size_t) i]);

    if (hasChordName())
        item.setProperty (chordNameKey, juce::String::fromUTF8 (chordName.data()));
    if (hasSamplePosition)
        item.setProperty (samplePositionKey, juce::String (originalSamplePosition));

    return item;
}

} // namespace harvex
