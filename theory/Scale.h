#pragma once

#include "theory/Chord.h"
#include "theory/Note.h"
#include "theory/ScaleId.h"
#include "theory/ScaleType.h"
#include "theory/StackedChord.h"

#include <juce_events/juce_events.h>

#include <array>
#include <map>

namespace harvex
{

/**
    A scale type on a root note. The music database builds one for every root and type, and
    every instance in the process shares those objects; nothing else constructs scales.

    The notes, numerals and type never change after construction, so everything that reads only
    them takes no lock: scale lock reads them on the audio thread, where a lock that every
    instance shares could block behind the message thread. The two mutable parts, the root
    spelling (toggled by the message thread) and the chords on each note (filled on first use),
    are read and written under the scale's own re-entrant lock. Results are handed out as copies.
*/
class Scale : public juce::ChangeBroadcaster
{
public:
    Scale (NotePtr rootNote, ScaleTypePtr scaleType);
    ~Scale() override;

    //==============================================================================
    NotePtr getRootNote() const;
    ScaleTypePtr getScaleType() const;
    std::vector<NotePtr> getNotes() const;
    /** How the root is written: "Db" or "C#" for a black key, the name for a white key. */
    juce::String getRootSpelling() const;
    juce::String getAlternativeRootSpelling() const;
    juce::String getSpellingLetter() const;

    /** The root note's and the scale type's uuids. */
    ScaleId getScaleId() const;

    /** The root's name, a blank and the type's name: "C#/Db Major scale", the key of scalesByName. */
    juce::String getName() const;
    /** The same with the root's sharp spelling ("C# Major scale", "B# Major scale"). */
    juce::String getSharpName() const;
    /** The same with the root's flat spelling ("Db Major scale", "Dbb Major scale"). */
    juce::String getFlatName() const;

    /** The lock that guards the root spelling and the chords on each note; hold it to read
        several of those consistently. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    //==============================================================================
    bool containsNote (const NotePtr& note) const;
    bool containsPitchClass (int pitchClass) const;
    /** False for an empty list. */
    bool containsAllNotes (const std::vector<NotePtr>& notes) const;
    /** The number of MIDI pitches whose pitch class is in the scale. */
    int countNotesInScale (const std::vector<int>& pitches) const;

    //==============================================================================
    int indexOfNote (int pitchClass) const;
    int getDegreeOfNote (int pitchClass) const;
    juce::String getRomanNumeralOfNote (int pitchClass) const;
    juce::String getDegreeNameOfNote (int pitchClass) const;
    bool hasNumeral (const juce::String& numeral) const;
    NotePtr getNoteForNumeral (const juce::String& numeral) const;
    bool hasDegree (const juce::String& digitText) const;
    bool hasWhiteKeyDegree (int pitchClass) const;

    //==============================================================================
    /** The note names of the scale spelled from a letter, one per scale note. */
    juce::StringArray spellFromLetter (const juce::String& letter) const;
    /** The spelled name of a scale note; empty when the pitch class is not in the scale. */
    juce::String getSpelledNoteName (int pitchClass) const;
    /** Swaps a black-key root's two spellings and tells the change listeners; white keys stay. */
    void toggleEnharmonicSpelling();

    //==============================================================================
    /** Scale lock: the white keys of an octave play the scale's seven degrees rising from the root.
        Takes no lock and allocates nothing. */
    int getNoteForWhiteKey (int midiNote) const;
    /** Scale lock: the scale note nearest to a key, or -1. Takes no lock and allocates nothing. */
    int getNearestScaleNote (int midiNote) const;

    //==============================================================================
    /** The MIDI pitches from the root at 60..71 up to and including its octave. */
    std::vector<int> getScalePitches() const;
    NotePtr getTritoneNote() const;
    /** Decided by the first formula token holding a 3: minor when it is exactly "b3". */
    bool isMinor() const;
    /** The next mode of the family on the same root; after the last the first. */
    std::shared_ptr<Scale> getNextModeScale() const;

    //==============================================================================
    // Facts fixed by the constructor and never changed, so read without the lock: scale lock and
    // the ranking of detected scales read them for every scale many times over.

    /** Bit p set for every pitch class p of the scale. */
    juce::uint16 getPitchClassMask() const noexcept { return pitchClassMask; }
    int getRootPitchClass() const noexcept { return rootPitchClass; }
    /** The pitch class of the fifth note in scale order; -1 for a scale of fewer than five notes. */
    int getFifthDegreePitchClass() const noexcept { return fifthDegreePitchClass; }
    int getPriority() const noexcept { return priority; }

    //==============================================================================
    /** False for a chord without notes; otherwise whether every distinct note of the chord is a scale note. */
    bool containsChord (const ConstChordPtr& chord) const;

    /** The scale's own thirds stacked from a degree note, shape tones deep (3 a triad, 4 a seventh,
        5 a ninth) from octave o at pitch 12 o + 24. A numeral the scale lacks uses up a step and
        adds nothing; a note outside the scale gives nothing. */
    StackedChord stackThirdsOnDegree (const NotePtr& degreeNote, int shape, int octave) const;

    /** The named chord of the stacked thirds, sounding exactly the stacked pitches; empty when the
        scale cannot supply every tone or the tones name no chord. */
    ChordPtr buildChordOnDegree (const NotePtr& degreeNote, int shape, int octave) const;

    /** One chord per scale note that yields one; chords rooted below the scale's root move up an octave. */
    std::vector<ChordPtr> getDiatonicChords (int shape, int octave) const;

    /** The triads on every scale note that yields one, none moved. */
    std::vector<ChordPtr> getDiatonicTriads (int octave) const;

    /** Fills, once, the catalogue chords on every scale note that lie wholly in the scale (the
        scale's own copies). */
    void buildChordsOnNotes() const;

    /** The scale's catalogue chords on a note (filled on first use); empty for a note outside it. */
    std::vector<ChordPtr> getChordsOnNote (const NotePtr& note) const;

    /** The chords on a numeral's note that share at least two of the chord's notes (three when
        it has four or more), most shared first. Empty when the chord's root is outside the
        scale or the scale lacks the numeral. */
    std::vector<ChordPtr> getChordsOnNumeralSharingNotes (const ConstChordPtr& chord,
                                                          const juce::String& numeral) const;

    /** The chords sharing notes with the chord on the degrees related to its root's degree. */
    std::vector<ChordPtr> getChordVariations (const ConstChordPtr& chord) const;

private:
    juce::CriticalSection lock;
    // Swapped by toggleEnharmonicSpelling: read and written under the lock.
    juce::String spellingLetter;
    juce::String preferredRootSpelling;
    juce::String alternativeRootSpelling;
    // Fixed by the constructor: read without the lock.
    NotePtr rootNote;
    ScaleTypePtr scaleType;
    std::vector<NotePtr> notes;
    std::map<juce::String, NotePtr> noteByNumeral;
    // The same by numeral index (I = 0): scale lock reads it on the audio thread without
    // building numeral texts, which would allocate.
    std::array<NotePtr, 7> noteByNumeralIndex;

    juce::uint16 pitchClassMask = 0;
    int rootPitchClass = 0;
    int fifthDegreePitchClass = -1;
    int priority = 0;

    // Filled once on first use, under the lock.
    mutable bool chordsBuilt = false;
    mutable std::map<NotePtr, std::vector<ChordPtr>> chordsOnNote;

    NotePtr noteForNumeralIndex (int index) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Scale)
};

using ScalePtr = std::shared_ptr<Scale>;

/** The distinct notes of a chord in its order; empty for an empty pointer. */
std::vector<NotePtr> distinctNotesOf (const ConstChordPtr& chord);

/** Whether chord a has more of the given notes than chord b (by object identity). */
bool moreSharedNotes (const std::vector<NotePtr>& notes, const ConstChordPtr& a, const ConstChordPtr& b);

/** The white-key degree of a pitch class as text ("1" for C .. "7" for B); empty for black keys and negatives. */
juce::String getWhiteKeyDegreeNumber (int pitchClass);

} // namespace harvex
