#pragma once

#include "theory/Chord.h"

#include <vector>

namespace harvex
{

/**
    Names any set of played or computed MIDI pitches as a chord that sounds exactly those pitches:
    the catalogue chord when identification finds one; otherwise one pitch is a unison and two
    are named by their interval; three or more are a triad on the bass with the other notes
    named as extensions ("maj  b9 #11"), or the unidentified type "?" when no triad stands on it.

    The pitches are ascending with the bass first; notes are the distinct Notes of their pitch
    classes, bass first, and bass the Note of the first pitch. Empty for no pitches.

    Stateless and lock-free apart from the chord cache's shared lock; runs on the message thread,
    the audio thread and the detection thread. The search itself allocates nothing and builds no
    text: a call allocates only its result (the chord, its voicing and note lists, its note map
    and, for a chord the catalogue does not name, the ad hoc type and its name).
*/
ChordPtr analyseChord (const std::vector<NotePtr>& notes, const NotePtr& bass, const std::vector<int>& pitches);

//==============================================================================
/**
    What analyseChord finds for a set of pitches, as plain values: the search that fills it
    allocates nothing and builds no text, so the audio thread can ask what a set of pitches is
    and leave the chord object, with its voicing and name, to whoever needs one.
*/
struct ChordShape
{
    enum class Kind
    {
        none,                /**< no pitches */
        catalogue,           /**< catalogueChord, sounding the pitches */
        interval,            /**< a unison, an interval or an octave: intervalIndex 0..12 on rootPitchClass */
        triadWithExtensions, /**< triad on the bass with the extensions of extensionBits */
        unidentified         /**< no triad stands on the bass: "?" */
    };

    Kind kind = Kind::none;
    /** More notes than pitch classes: the general naming path is asked first, and the kind is
        what stands when it finds nothing. */
    bool generalNamingFirst = false;
    ConstChordPtr catalogueChord;
    ChordTypePtr triad;
    int extensionBits = 0;
    int intervalIndex = 0;
    int rootPitchClass = 0;
};

/** The search of analyseChord: fills shape and returns true, or false for no pitches. Allocates
    nothing; takes only the chord cache's shared lock. */
bool analyseChordShape (const std::vector<NotePtr>& notes, const NotePtr& bass, const std::vector<int>& pitches,
                        ChordShape& shape);

/** analyseChordShape as analyseChordFromPitches asks it: notes is the caller's scratch list, filled
    with the pitches' distinct notes (room for 12 keeps it from allocating). */
bool analyseChordShapeFromPitches (const std::vector<int>& pitches, std::vector<NotePtr>& notes, ChordShape& shape);

/** analyseChordShapeFromPitches without the notes: the search works on the pitch classes alone,
    keys its lookups by integers and builds no text. */
bool analyseChordShapeFromPitches (const std::vector<int>& pitches, ChordShape& shape) noexcept;

/** The name of the chord analyseChordFromPitches makes of the pitches, for the shape found for
    them: a catalogue chord's own name, any other built only now. */
juce::String getAnalysedChordName (const ChordShape& shape, const std::vector<int>& pitches);

/** The chord analyseChord returns for a shape that analyseChordShape found for the same arguments. */
ChordPtr makeAnalysedChord (const ChordShape& shape, const std::vector<NotePtr>& notes, const NotePtr& bass,
                            const std::vector<int>& pitches);

/** analyseChord with the distinct Notes of the pitches' pitch classes in order of first
    occurrence and the first pitch's Note as the bass. Empty for no pitches. */
ChordPtr analyseChordFromPitches (const std::vector<int>& pitches);

} // namespace harvex
