#pragma once

#include "theory/Chord.h"

#include <utility>
#include <vector>

namespace harvex
{

class Scale;

/** (octave, letter) of a pitch read as a scale degree: octave = pitch div 12 rounded down, letter
    1..7 with a black key taking the letter above (61 gives 5, 2; -1 gives -1, 7). */
std::pair<int, int> pitchToOctaveAndLetter (int pitch);

/** A voicing's tones as pitch classes, offset by its relative pitch and transposition. */
std::vector<NotePtr> chordPitchClassNotes (const VoicingPtr& voicing, bool withRepeats);

/** A voicing's tones read as degrees of a scale; tones whose numeral the scale lacks add nothing. */
std::vector<NotePtr> spellNotesInScale (const VoicingPtr& voicing, const std::shared_ptr<Scale>& scale,
                                        bool withRepeats);

/** Every catalogue chord that distinct notes make, one per fitting root: the chord rooted on
    the last note first, on the first note last. */
std::vector<ChordPtr> identifyChordType (const std::vector<NotePtr>& notes);

/** The candidate to keep: for three notes the three-tone types if any, then the root nearest
    to the bass (by plain pitch-class difference; earlier wins a tie). Empty when there is none. */
ChordPtr chooseIdentifiedChord (const std::vector<ChordPtr>& candidates, size_t numNotes, const NotePtr& bass);

/** The catalogue chord of a voicing's pitch classes, chosen with its first tone as the bass. */
ChordPtr spellChordPlain (const VoicingPtr& voicing);

/** The same with the voicing's tones read as degrees of the scale. */
ChordPtr spellChordInScale (const VoicingPtr& voicing, const std::shared_ptr<Scale>& scale);

} // namespace harvex
