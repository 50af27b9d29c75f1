#pragma once

#include "theory/AnalyseResult.h"

#include <vector>

namespace harvex
{

/** Adds a result for every scale of the database holding one of the notes and sorts all results
    best first (see AnalyseResult::isBetter). */
void rankScales (const std::vector<NotePtr>& notes, const std::vector<ChordPtr>& chords,
                 std::vector<AnalyseResultPtr>& results);

/** The scales that fit the notes of the chords (each note once, in chord order), best first. */
std::vector<AnalyseResultPtr> rankScalesOfChords (const std::vector<ChordPtr>& chords);

/** The scales that fit the notes, best first. */
std::vector<AnalyseResultPtr> rankScalesOfNotes (const std::vector<NotePtr>& notes);

} // namespace harvex
