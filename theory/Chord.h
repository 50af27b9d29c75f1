#pragma once

#include "theory/ChordSpelling.h"
#include "theory/ChordType.h"
#include "theory/Note.h"
#include "theory/PlayableItem.h"
#include "theory/Voicing.h"

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class Scale;

/**
    A root note, a chord type and a voicing, at an octave, inversion and semitone transposition.
    A chord is playable: its note map always holds the pitches it sounds (one note per voiced
    pitch, velocity 0.7), rebuilt whenever one of those settings changes.

    Chords have no lock. They are values: shared chords (the cached ones, the catalogue chords
    on every root, the rest chord) are never changed, and whoever needs a changed chord works on
    a copy. A copy shares its source's voicing; a chord that changes its layout takes a voicing
    of its own, so that a change never reaches a chord it was copied from or to.
*/
class Chord : public PlayableItem
{
public:
    /** Every member given; the notes are rebuilt and the chord named from root and type. */
    Chord (NotePtr root, ChordTypePtr type, std::vector<NotePtr> chordNotes, std::vector<NotePtr> voicingNotes,
           VoicingPtr voicing, std::vector<int> intervals, int octave, int inversion, int transposition);

    /** The source's members (and its voicing object), sounding with the source's velocities key by
        key; other properties are not copied. */
    Chord (const Chord& source);

    /** The type's tones on the root, as a voicing of kind "chord". */
    Chord (NotePtr root, ChordTypePtr type, int octave = 3, int inversion = 0);

    /** The chord a voicing sounds, identified from its pitch classes or named by its interval or "?".
        A voicing without tones gives a chord without root, type or name. */
    explicit Chord (VoicingPtr voicing, int octave = 3, int inversion = 0);

    /** A voicing read in a scale: chord-set kinds as pitches, every other kind as scale degrees. */
    Chord (const std::shared_ptr<Scale>& scale, VoicingPtr voicing, int octave, int inversion);

    Chord& operator= (const Chord&) = delete;

    //==============================================================================
    /** The MIDI pitches at an octave with the current inversion, ascending. */
    std::vector<int> getVoicedPitches (int octave) const;

    /** Sorts the intervals and replaces the notes by the voiced pitches at velocity 0.7. */
    void rebuildNotes();

    /** A new layout; root, type, note lists and name stay. */
    void setVoicing (VoicingPtr newVoicing);

    /** Moves root, notes, name and sound by the difference to the current transposition. */
    void setSemitoneTransposition (int newTransposition);

    int getOctave() const noexcept { return octave; }
    int getInversion() const noexcept { return inversion; }
    int getTransposition() const noexcept { return transposition; }
    void setOctave (int newOctave);
    void setInversion (int newInversion);
    void setOctaveAndInversion (int newOctave, int newInversion);

    //==============================================================================
    const NotePtr& getRoot() const noexcept { return root; }
    const ChordTypePtr& getType() const noexcept { return type; }
    const std::vector<NotePtr>& getChordNotes() const noexcept { return chordNotes; }
    const std::vector<NotePtr>& getVoicingNotes() const noexcept { return voicingNotes; }
    const VoicingPtr& getVoicing() const noexcept { return voicing; }
    const std::vector<int>& getIntervals() const noexcept { return intervals; }

    /** One note per voicing tone, in voicing order. */
    void setVoicingNotes (std::vector<NotePtr> newNotes) { voicingNotes = std::move (newNotes); }

    /** The "chordName" property: root name, a blank, type name. */
    juce::String getChordName() const;

    /** The display name: root text, a blank and the type's name, then " / " and the bass when a
        chord of three or more distinct pitches has a bass other than its root and withBass is set. */
    juce::String getName (bool withBass) const;

    /** The display name as the chord's own spelling writes it, else as the scale writes it
        (writeChordRoot, writeChordTone); no spelling and no scale give the plain name. */
    juce::String getNameInScale (const std::shared_ptr<Scale>& scale, bool withBass) const;

    /** The root written by the chord's own spelling, else by the scale (writeChordRoot). */
    juce::String getRootNameInScale (const std::shared_ptr<Scale>& scale) const;

    /** How the chord is written where it is shown; copies carry it, nothing stores it. */
    const ChordSpelling& getSpelling() const noexcept { return spelling; }
    void setSpelling (const ChordSpelling& newSpelling) noexcept { spelling = newSpelling; }

    /** Replaces the type; root, notes and the "chordName" property stay. */
    void setType (ChordTypePtr newType) { type = std::move (newType); }

    /** A new octave and layout with one rebuild of the notes; root, type, note lists and name stay. */
    void setOctaveAndVoicing (int newOctave, VoicingPtr newVoicing);

    /** True when the type is the rest type (by identity). */
    bool isRest() const noexcept;

    /** The name of the property that holds the chord's name. */
    static const juce::String& chordNameProperty();

    /** A copy of a chord whose notes are its voiced pitches and whose only property is its name
        (as every cached chord is): the same result as the copy constructor, without rebuilding. */
    static std::shared_ptr<Chord> copyOfPristine (const Chord& source);

private:
    struct PristineCopy
    {
    };

public:
    /** Used by copyOfPristine only; the tag cannot be named elsewhere. */
    Chord (const Chord& source, PristineCopy);

private:
    friend std::shared_ptr<Chord> makeChordFromPitches (const std::vector<int>& pitches);

    void updateName();
    juce::String composeName (const juce::String& rootText, bool withBass,
                              const std::function<juce::String (int)>& writeBass) const;
    void takeRootAndTypeFrom (const std::shared_ptr<Chord>& identified);

    NotePtr root;
    ChordTypePtr type;
    std::vector<NotePtr> chordNotes;
    std::vector<NotePtr> voicingNotes;
    VoicingPtr voicing;
    std::vector<int> intervals;
    int inversion = 0;
    int octave = 3;
    int transposition = 0;
    ChordSpelling spelling;

    JUCE_LEAK_DETECTOR (Chord)
};

using ChordPtr = std::shared_ptr<Chord>;
using ConstChordPtr = std::shared_ptr<const Chord>;

//==============================================================================
/** A new copy of the chord named by a root text and a type (or interval) name, built and cached
    first when needed; empty for "?", an unknown root text or an unknown type name. */
ChordPtr getChordByName (const juce::String& rootText, const juce::String& typeText);

/** The cached chord itself that getChordByName copies, for readers that only look at it. */
ConstChordPtr getCachedChordByName (const juce::String& rootText, const juce::String& typeText);

/** The cached chords of many (root, type) name pairs, in their order: what a getCachedChordByName
    call per pair gives, in that order, with the chords built on a few threads at once. */
std::vector<ConstChordPtr> getCachedChordsByName (const std::vector<std::pair<juce::String, juce::String>>& names);

/** The cached catalogue chord of a root pitch class 0..11 and a chord-type id, the object that
    getCachedChordByName finds for it; empty when it is not cached (the database build caches every
    catalogue type on every root). Builds nothing, allocates nothing: for the audio thread. */
ConstChordPtr getCachedChordByIds (int rootPitchClass, int chordTypeId) noexcept;

/** A copy of the cached chord of the whole text, else getChordByName of its two halves split at
    the first blank. */
ChordPtr getSharedChordByName (const juce::String& chordText);

/** A chord that sounds exactly the given MIDI pitches, with the unidentified type "?" and the
    name that identification found; empty for an empty list. */
ChordPtr makeChordFromPitches (const std::vector<int>& pitches);

/** The process-wide rest chord, the same object on every call; never change it. */
ChordPtr getRestChord();

/** A pitch class 0..11 as the scale writes it (letterInKey), or its sharp spelling without a
    scale; empty for any other value. */
juce::String getPitchClassNameInScale (int pitchClass, const std::shared_ptr<Scale>& scale);

} // namespace harvex
