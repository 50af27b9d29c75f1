#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/** One tuning of the fretboard view: the open-string pitches of six string positions. Copied by value. */
struct GuitarTuning
{
    juce::String name;
    juce::String category;
    /** Made afresh at every load; the document carries none. */
    juce::Uuid uuid;
    int id = 0;
    /** MIDI pitch of each open string from the sixth string to the first; -1 where the instrument has none. */
    std::vector<int> openStringPitches;
};

class GuitarTunings;

/** Empties the table and loads the compiled-in tuning document into it. Message thread. */
void loadTunings (GuitarTunings& table);

/** The same from the text of a tuning document. A text that is not a JSON array leaves the table
    empty; an entry without a numeric id is skipped. Both are logged. A repeated id replaces the earlier entry. */
void loadTunings (GuitarTunings& table, const juce::String& documentText);

/** The tuning of an id in the live table; an empty record (id 0, no strings) when the table has none. Never inserts. */
GuitarTuning getTuning (int id);

} // namespace harvex
