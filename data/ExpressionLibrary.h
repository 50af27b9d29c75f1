#pragma once

#include "data/ExpressionSet.h"
#include "data/ExpressionTables.h"
#include "theory/Scale.h"

#include <vector>

// The expression library: the phrases of the compiled-in archive, read into ExpressionTables.
// The content library fills its tables once per process; the lookups read the live tables.

namespace harvex
{

//==============================================================================
/** Reads the compiled-in phrase archive into the tables. */
void loadExpressions (ExpressionTables& tables);

/**
    Reads a phrase archive (a zip file in memory) into the tables. An archive that does not open
    or lacks its index loads nothing; a phrase that is missing, does not parse, lacks a member or
    breaks the timing rules is skipped and takes no id. Each problem is logged.
*/
void loadExpressions (ExpressionTables& tables, const void* archiveData, size_t archiveSize);

/**
    The first half of loadExpressions, which needs no music database: the phrases of an archive
    that read whole, in archive order, without their scales. Safe on any thread.
*/
std::vector<ExpressionSet> readExpressions (const void* archiveData, size_t archiveSize);
/** The phrases of the compiled-in archive, read as above. */
std::vector<ExpressionSet> readExpressions();

/** The second half: chooses each phrase's scale from the live music database and files the
    phrases into the tables, numbered from 1 in their order. */
void fileExpressions (ExpressionTables& tables, std::vector<ExpressionSet> sets);

/** The second half in its two steps: the scales, which only read the live music database and so
    may be chosen on any thread once it is built, */
void choosePhraseScales (std::vector<ExpressionSet>& sets);
/** then the filing of phrases whose scales are chosen. */
void fileChosenExpressions (ExpressionTables& tables, std::vector<ExpressionSet> sets);

/** Empties the tables, then reads the compiled-in archive into them. */
void reloadExpressions (ExpressionTables& tables);

//==============================================================================
// The lookups read the live tables.

/** The set of a uuid; empty when there is none. */
ConstExpressionSetPtr getExpressionSetByUuid (const juce::Uuid& uuid);

/** The set of a menu item id; empty when there is none. */
ConstExpressionSetPtr getExpressionSetById (int id);

/** The set of an exact, case-sensitive name key; empty when there is none. */
ConstExpressionSetPtr getExpressionSetByName (const juce::String& nameKey);

/** A new set holding copies of every field of the given one; empty for an empty pointer. */
ExpressionSetPtr copyExpressionSet (const ConstExpressionSetPtr& set);

//==============================================================================
/**
    The scale a phrase is written in, from the scales that fit its notes, best first: among the
    first 11, C Major scale or A Minor scale, whichever ranks higher, else the best one. A set
    named in the bass scale table takes the scale the table gives it instead. An empty ranking
    gives the all-zero id, whatever the name.
*/
ScaleId choosePhraseScale (const std::vector<ScalePtr>& rankedScales, const juce::String& setName);

/** The full scale name the bass scale table gives a set name ("Jazz 7": "C Minor scale"); empty
    for a name the table does not hold. */
juce::String getBassScaleName (const juce::String& setName);

} // namespace harvex
