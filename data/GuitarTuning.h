#pragma once

#include <juce_core/juce_core.h>

#include <map>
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

/** The tunings by id, ascending. Written only by loadTunings and clearTunings, on the message thread. */
extern std::map<int, GuitarTuning> tunings;

/** Empties the tunings and loads the compiled-in tuning document. */
void loadTunings();

/** The same from the text of a tuning document. A text that is not a JSON array leaves the table
    empty; an entry without a numeric id is skipped. Both are logged. A repeated id replaces the earlier entry. */
void loadTunings (const juce::String& documentText);

void clearTunings();

/** The tuning of an id; an empty record (id 0, no strings) when the table has none. Never inserts. */
GuitarTuning getTuning (int id);

} // namespace harvex
