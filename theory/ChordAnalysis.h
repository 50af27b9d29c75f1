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

/** analyseChord with the distinct Notes of the pitches' pitch classes in order of first
    occurrence and the first pitch's Note as the bass. Empty for no pitches. */
ChordPtr analyseChordFromPitches (const std::vector<int>& pitches);

} // namespace harvex
