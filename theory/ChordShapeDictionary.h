#pragma once

#include "theory/ChordType.h"

#include <string>
#include <utility>
#include <vector>

namespace harvex
{

/**
    The process-wide dictionary from interval key texts ("0-4-7") to chord-type ids with which
    chords are recognised from their notes. The music database builds it once, from the sorted
    shape keys of every catalogue type, and empties it on teardown; in between it is read
    without locks from any thread.

    The keys of distinct intervals within an octave are kept a second time as 12-bit sets, so that
    the analysis finds a shape by an integer instead of a text; and what the analysis asks of each
    type (its type as the lookup by name resolves it, and whether that one is a triad it accepts)
    is looked up once, when the dictionary is built.
*/
class ChordShapeDictionary
{
public:
    /** A key text and the id of the chord type whose shape it is. */
    using Entry = std::pair<std::string, int>;

    /** Replaces the dictionary. The entries must be sorted by key text; of several equal keys
        the last one decides the id. Empty keys and negative ids are left out. */
    static void build (const std::vector<Entry>& sortedEntries);

    /** Empties the dictionary. */
    static void clear();

    /** The catalogue type stored under the exact key; empty when the key is absent. */
    static ChordTypePtr lookup (const juce::String& key);

    /** The type of an interval list, through its key text. */
    static ChordTypePtr find (const std::vector<int>& intervals);

    /** The id stored under the key, or -1. */
    static int lookupId (const std::string& key);

    /** The same for key text held elsewhere; allocates nothing. */
    static int lookupId (const char* key, size_t length) noexcept;

    /** Writes the key of the intervals above a root ("0-4-7"): counts[c] is how often pitch class c
        occurs. Returns the key's length, or 0 when it does not fit in capacity (at most three
        characters per interval) or no pitch class occurs. Allocates nothing. */
    static size_t writeKey (const int* counts, int rootPitchClass, char* out, size_t capacity) noexcept;

    /** The id stored under the key of the distinct intervals 0..11 whose bit is set (bit i for
        interval i): the id lookupId finds for that key's text; -1 when there is none. */
    static int lookupIdOfIntervalBits (int bits) noexcept;

    /** What the analysis reads of a type, found once per id when the dictionary is built. */
    struct TypeFacts
    {
        /** The type of the id's name, as getChordTypeByName resolves it (the first of that name). */
        ChordTypePtr byName;
        /** byName has a formula of three tones. */
        bool threeTones = false;
        /** byName is a triad: 1, then b3 or 3, then b5, 5 or #5. */
        bool acceptedTriad = false;
    };

    /** The facts of a type id the dictionary holds; nullptr for any other id or a type the
        database lacks. */
    static const TypeFacts* getTypeFacts (int id) noexcept;

    /** The number of distinct keys of the last build. */
    static int getNumKeys();

private:
    ChordShapeDictionary() = delete;
    static void clearTables();
};

//==============================================================================
/** The integers in list order joined by "-": 0, 4, 7 gives "0-4-7"; an empty list gives empty text. */
juce::String intervalsToKey (const std::vector<int>& intervals);

/** The same as a byte string, for building and looking up the dictionary. */
std::string intervalsToKeyBytes (const std::vector<int>& intervals);

/** Ascending code-point order of key texts. */
bool shapeKeyLess (const std::string& a, const std::string& b);

} // namespace harvex
