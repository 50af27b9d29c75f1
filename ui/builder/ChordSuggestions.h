#pragma once

#include "theory/Chord.h"

#include <functional>
#include <vector>

namespace harvex
{

/** The chord-type names the chord editor offers from played keys, in order: "maj" first. */
const juce::StringArray& makeSuggestionTypeNames();

/** The chords whose count of distinct notes c satisfies predicate (c, limit), in their order. */
std::vector<ChordPtr> filterChordsByNoteCount (const std::vector<ChordPtr>& chords,
                                               const std::function<bool (int, int)>& predicate, int limit);

/** The chords that satisfy the predicate, in their order. */
std::vector<ChordPtr> filterChords (const std::vector<ChordPtr>& chords,
                                    const std::function<bool (const Chord&)>& predicate);

/** Fresh copies of the catalogue chords on a note, at an octave; the catalogue's own stay as
    they are, so a row may move its copies without reaching a slot or another row. */
std::vector<ChordPtr> copyCatalogueChordsOn (const NotePtr& root, int octave);

/**
    The editor's note suggestions for its keys (ascending MIDI pitches) and its working chord (may
    be null): the admitted types on the working chord's root (else the lowest key's), whose size
    is close to the number of distinct keys, smallest first, without the working chord's own type,
    at the working chord's octave (else the lowest key's). Each is a chord of its own.
*/
std::vector<ChordPtr> suggestChordsFromNotes (const std::vector<int>& keys, const ChordPtr& workingChord);

/** Every catalogue chord on a pitch class whose type's minor flag matches, in catalogue order,
    at an octave; empty for a pitch class outside 0..11. */
std::vector<ChordPtr> suggestChordsForKey (int pitchClass, bool minor, int octave);

/** The chords a typed chord name finds ("C min7", "maj7", "E#maj"): roots in pitch-class order,
    types in catalogue order, at an octave; empty when the text names nothing. */
std::vector<ChordPtr> searchChordsByName (const juce::String& text, int octave);

} // namespace harvex
