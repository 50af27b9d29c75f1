#pragma once

#include "theory/ChordSet.h"
#include "theory/ScaleId.h"

#include <map>

namespace harvex
{

/**
    The chord-set tables, keyed by set index: the built-in sets of the compiled-in document and the
    user's chord-set files. The loaders of data/ChordSetLoader.h and data/UserChordSets.h fill them.

    One set of tables is live per process, the content library's (data/ContentLibrary.h); the
    lookups and everyone else read it through get(). The tables are written and read on the
    message thread; a reader that keeps a shared ChordSet keeps it alive across a rebuild. Read
    them with find (never operator[], which would insert).
*/
class ChordSetTables
{
public:
    ChordSetTables() = default;
    ~ChordSetTables() = default;

    /** The live tables; empty ones while none are. */
    static const ChordSetTables& get() noexcept;

    /** Makes tables the live ones, or none with nullptr. Only their owner calls it. */
    static void setLive (const ChordSetTables* tables) noexcept;

    /** Empties every table below. */
    void clear();

    //==============================================================================
    /** "Song Sets". */
    std::map<int, ChordSetPtr> songSets;
    /** "Artist Sets" and "Community" together. */
    std::map<int, ChordSetPtr> artistSets;
    /** "Voicings". */
    std::map<int, ChordSetPtr> voicingSets;
    /** The first-ranked scale of each voicing set's chords; all zero when no scale holds any of them. */
    std::map<int, ScaleId> voicingSetScales;
    /** The user's chord-set files, from index 10000. */
    std::map<int, ChordSetPtr> userSets;

    /** Set index by set uuid, one index per table above. */
    std::map<juce::Uuid, int> songSetsByUuid;
    std::map<juce::Uuid, int> artistSetsByUuid;
    std::map<juce::Uuid, int> voicingSetsByUuid;
    std::map<juce::Uuid, int> userSetsByUuid;

private:
    // No leak detector: get() keeps empty tables until the process ends.
    JUCE_DECLARE_NON_COPYABLE (ChordSetTables)
};

} // namespace harvex
