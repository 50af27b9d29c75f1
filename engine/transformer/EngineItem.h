#pragma once

#include "theory/MidiNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <new>

namespace harvex
{

class PlayableItem;

/**
    The audio thread's form of a PlayableItem: the same notes in pitch order (keys ascending, and
    within one key the order of adding) and the two properties the engine reads, in fixed storage,
    so that building, copying and transforming items allocates nothing.

    Every adding operation keeps 0 <= pitch <= 127 and 0 <= velocity <= 1; a note that does not fit
    (more than `capacity`) is dropped and counted in getDroppedCount, never written past the end.
    Copies move only the notes in use.

    The chord name is kept as fixed UTF-8 text; an item "without a property map" (what the timing
    transforms return) has hasProperties() false.
*/
class EngineItem
{
public:
    static constexpr int capacity = 512;
    static constexpr int maxChordNameBytes = 95;

    // User-provided, so that even a value-initialised item leaves its note slots unwritten.
    EngineItem() noexcept {}
    EngineItem (const EngineItem& other) noexcept { copyFrom (other); }
    EngineItem& operator= (const EngineItem& other) noexcept
    {
        if (this != &other)
            copyFrom (other);
        return *this;
    }

    //==============================================================================
    /** Ignored when the pitch lies outside 0..127 or the velocity outside 0..1. */
    void addNote (int pitch, float velocity, double start = 0.0, double duration = 500.0) noexcept;
    void addMidiNote (const MidiNote& note) noexcept;
    void addNotesFrom (const EngineItem& other) noexcept;
    /** Takes away the last added note of the pitch. */
    void removeNote (int pitch) noexcept;
    /** Each note of the other item takes away one note of the same pitch here. */
    void removeNotesOf (const EngineItem& other) noexcept;
    void clearNotes() noexcept { count = 0; }
    /** Notes and properties. */
    void clear() noexcept;
    /** Removes the notes starting at or after t and cuts those sounding across t. */
    void truncateAt (double t) noexcept;

    //==============================================================================
    bool isEmpty() const noexcept { return count == 0; }
    /** All notes with true; the distinct pitches with false. */
    int getNoteCount (bool countAllNotes) const noexcept;
    const MidiNote& operator[] (int index) const noexcept { return slots[(size_t) index].note; }
    MidiNote& operator[] (int index) noexcept { return slots[(size_t) index].note; }
    /** The n-th note in pitch order, or the default note (pitch -1) when there is none. */
    MidiNote getMidiNoteAt (int n) const noexcept;
    bool containsPitch (int pitch) const noexcept;
    /** Writes the distinct pitches ascending into `out` (room for 128); returns how many. */
    int getDistinctPitches (std::array<int, 128>& out) const noexcept;
    /** Not a number for an item without notes. */
    float getAverageVelocity() const noexcept;
    /** Notes that did not fit since the last clear. */
    int getDroppedCount() const noexcept { return dropped; }

    //==============================================================================
    bool hasProperties() const noexcept { return propertiesPresent; }
    /** Drops the property map: what the timing transforms return. */
    void clearProperties() noexcept;
    void copyPropertiesFrom (const EngineItem& other) noexcept;

    /** Text longer than maxChordNameBytes is cut at a character boundary. */
    void setChordName (const char* utf8) noexcept;
    void setChordName (const juce::String& name) noexcept { setChordName (name.toRawUTF8()); }
    const char* getChordName() const noexcept { return chordName.data(); }
    bool hasChordName() const noexcept { return chordName[0] != 0; }

    void setOriginalSamplePosition (int samplePosition) noexcept;
    bool hasOriginalSamplePosition() const noexcept { return hasSamplePosition; }
    int getOriginalSamplePosition() const noexcept { return originalSamplePosition; }

    //==============================================================================
    /** The MIDI builders write into a buffer the caller reserved; positions are
        trunc (time x scale + offset), velocity x 127 clamped to 0..127. */
    void addNoteOnsTo (juce::MidiBuffer& buffer, int channel, float timeScale, double offset) const noexcept;
    void addNoteOffsAt (juce::MidiBuffer& buffer, int channel, double tick) const noexcept;
    /** Every note on at its start and off at its end. */
    void toMidiMessageSequence (juce::MidiBuffer& buffer, int channel, float timeScale, double offset) const noexcept;

    //==============================================================================
    /** Message-thread conversions: the notes, "chordName" and "originalSamplePosition". */
    static EngineItem fromPlayableItem (const PlayableItem& item);
    /** The same in place, allocating nothing: the audio thread's reading of a chord it holds. */
    void assignFrom (const PlayableItem& item) noexcept;
    PlayableItem toPlayableItem() const;

private:
    void copyFrom (const EngineItem& other) noexcept;

    /** A note place that its item writes before it reads: slots at or past count are never read. */
    union NoteSlot
    {
        NoteSlot() noexcept {}
        MidiNote note;
    };

    const MidiNote& noteAt (int index) const noexcept { return slots[(size_t) index].note; }
    /** Starts the slot's note afresh, whether or not one lived there. */
    void put (int index, const MidiNote& n) noexcept { new (&slots[(size_t) index].note) MidiNote (n); }

    int count = 0;
    int dropped = 0;
    bool propertiesPresent = false;
    bool hasSamplePosition = false;
    int originalSamplePosition = 0;
    std::array<char, (size_t) maxChordNameBytes + 1> chordName{};
    // Last and unwritten until notes arrive, so that a table of items costs memory pages only as
    // its items fill; the pages of a fresh allocation come zeroed from the system untouched.
    std::array<NoteSlot, (size_t) capacity> slots;
};

} // namespace harvex
