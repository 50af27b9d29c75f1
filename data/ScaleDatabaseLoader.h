#pragma once

#include "theory/MusicDatabase.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/** Fills the note-name index (name, flat and sharp spelling of each note) and the notes by pitch class. */
void buildNoteNameIndex (MusicDatabase& db);

/** Empties the scale-type list and fills it, the types by name and the modes by family from the compiled-in scales
 * document. */
void loadScaleTypesFromJson (MusicDatabase& db);

/**
    The same from the text of a scales document. A document that does not parse into an object
    leaves the list empty; an entry with a missing or mistyped field is skipped. Both are logged.
*/
void loadScaleTypesFromJson (MusicDatabase& db, const juce::String& documentText);

/** Empties the scale list and builds every scale type on every root, with the scales by id and by name. */
void buildScales (MusicDatabase& db);

} // namespace harvex
