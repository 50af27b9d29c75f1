#pragma once

#include "data/ChordSetTables.h"
#include "data/JsonTree.h"
#include "theory/Chord.h"
#include "theory/ChordSet.h"
#include "theory/Scale.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace harvex
{

/** Rebuilds every chord-set table: the built-in sets, then the user's sets folder. The caller names
    the folder ("setsFolderPath" as its settings hold it now, saved or not). Message thread. */
void loadChordSets (ChordSetTables& tables, const juce::File& setsFolder);

/** Empties every chord-set table and loads the compiled-in chord-set document. */
void loadChordSetsFromJson (ChordSetTables& tables);

/**
    The same from the text of a chord-set document. A text that does not parse into an object
    leaves the tables empty (logged). Sets are numbered from 1 in document order; a voicing
    without intervals is dropped, and a set left without voicings takes no index.
*/
void loadChordSetsFromJson (ChordSetTables& tables, const juce::String& documentText);

/** The compiled-in chord-set document, parsed: the half of its load that needs no music database.
    Safe on any thread. */
std::unique_ptr<JsonTree> readChordSetsDocument();

/** The other half: empties every chord-set table and files the sets of a parsed document, as
    loadChordSetsFromJson does. */
void fileChordSets (ChordSetTables& tables, const JsonTree& document);

/** The song, artist or user set of that uuid in the live tables (the table's own object), or
    empty. Voicing sets are not found here. */
ChordSetPtr getChordSetByUuid (const juce::Uuid& uuid);

/** One chord per voicing of the set, in order, at the octave and inversion 0. */
std::vector<ChordPtr> makeChordsOfSet (const std::shared_ptr<const ChordSet>& set, int octave);

/**
    The set's chords moved from the scale they are written in into another: each voicing read in
    the source scale at the octave, its pitches moved degree by degree into the target scale
    (with nearest, the move of the root stays within six semitones) and named again. A voicing
    whose moved pitches name no chord gives none, so the list may be shorter than the set.
*/
std::vector<ChordPtr> makeChordsOfSetInScale (const std::shared_ptr<const ChordSet>& set, const ScalePtr& source,
                                              const ScalePtr& target, int octave, bool nearest);

} // namespace harvex
