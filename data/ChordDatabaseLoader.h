#pragma once

#include "theory/MusicDatabase.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/** Empties the chord-type list and fills it, the types by name and the types by id from the compiled-in chords
 * document. */
void loadChordTypesFromJson (MusicDatabase& db);

/**
    The same from the text of a chords document. A document that does not parse into an object
    leaves the list empty; an entry with a missing or mistyped field is skipped. Both are logged.
*/
void loadChordTypesFromJson (MusicDatabase& db, const juce::String& documentText);

/** Empties the chords by note and builds the chord of every chord type on every note (through the chord cache). */
void buildChordsByNote (MusicDatabase& db);

/** Builds the chord-shape dictionary from the recognition shapes of every chord type. */
void buildChordShapeDictionary (const MusicDatabase& db);

} // namespace harvex
