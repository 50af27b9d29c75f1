#pragma once

#include "theory/Chord.h"
#include "theory/RecordedItem.h"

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

/** The catalogue chord of distinct notes, chosen by the bass, sounding exactly the given pitches
    (a "named" voicing at the octave of the reference pitch); empty when the catalogue has none.
    Root, type, chord notes and name stay those of the catalogue chord. */
ChordPtr nameChordFromNotes (const std::vector<NotePtr>& notes, const NotePtr& bass, int referencePitch,
                             const std::vector<int>& pitches);

//==============================================================================
/** The Note of each note's pitch class, in pitch order, repeats kept. */
std::vector<NotePtr> notesOfItem (const PlayableItem& item);

/** The Note of a MIDI note's pitch class; empty for a note without a pitch. */
NotePtr noteOfMidiNote (const MidiNote& note);

/** The chord that an item of at least two distinct pitches makes, sounding what was played
    with the played velocities; empty otherwise. */
ChordPtr identifyChordFromNotes (const PlayableItem& item);

/** A "notes" item for one distinct pitch, a "chord" item for more; empty for an item without
    notes or one whose chord cannot be named. */
RecordedItemPtr recordedItemFromPlayableItem (const PlayableItem& item);

/** The items played in a MIDI track (time stamps in ticks, in time order): the held notes are
    closed into an item whenever an event comes more than 80 ticks after the one before it, and
    once more after the last event. */
std::vector<RecordedItemPtr> recordedItemsFromMidiEvents (const juce::MidiMessageSequence& events);

} // namespace harvex
