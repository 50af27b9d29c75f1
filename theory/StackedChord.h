#pragma once

#include "theory/Note.h"

#include <vector>

namespace harvex
{

/** Chord tones stacked in thirds from a scale degree: the tones bass first, with strictly rising
    MIDI pitches, one per tone. */
struct StackedChord
{
    std::vector<NotePtr> notes;
    std::vector<int> pitches;
};

} // namespace harvex
