#pragma once

#include "data/GuitarTuning.h"
#include "theory/ChordSet.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ScaleId.h"

#include <map>
#include <mutex>

namespace harvex
{

/**
    The process-wide store of the content that every instance in one host process shares: the
    built-in and the user's chord sets, the expression phrases and the guitar tunings. Like MusicDatabase it holds no
    data of its own: its constructor loads the tables below and its destructor empties them.

    It is held through a juce::SharedResourcePointer, whose spin lock serialises the load and
    the teardown: the first holder of the process loads, the last one frees, and a holder
    constructed meanwhile waits in the lock and then shares the finished load. The chord-set
    loader builds chords and ranks scales in the music database, so the library holds the
    database for as long as it lives (acquired first, released last); the two locks are always
    taken in the order library, then database.

    The library reads no settings, so the user's sets come in afterwards: the first hub of the
    process hands in the folder its settings name (loadUserSetsOnce).

    After the load the tables are read without locks on the message thread. The chord-set tables
    are rebuilt on that thread while instances run (loadChordSets, loadUserChordSets); a reader
    that keeps a shared ChordSet keeps it alive across a rebuild.
*/
class ContentLibrary
{
public:
    ContentLibrary();
    ~ContentLibrary();

    /** Scans the sets folder into the user-set tables the first time a holder of this load asks;
        later calls return at once (a holder asking meanwhile waits for the scan). */
    void loadUserSetsOnce (const juce::File& setsFolder);

private:
    MusicDatabaseHolder musicDatabase;
    std::once_flag userSetsLoaded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentLibrary)
};

using ContentLibraryHolder = juce::SharedResourcePointer<ContentLibrary>;

/** The load sequence: the built-in chord sets (the user sets empty), the expression phrases, the tunings. */
void loadContentLibrary();

/** The emptying sequence: the chord sets, the expression phrases, the tunings. */
void clearContentLibrary();

//==============================================================================
// The chord-set tables, keyed by set index. Read them with find (never operator[], which would insert).

/** "Song Sets". */
extern std::map<int, ChordSetPtr> songSets;
/** "Artist Sets" and "Community" together. */
extern std::map<int, ChordSetPtr> artistSets;
/** "Voicings". */
extern std::map<int, ChordSetPtr> voicingSets;
/** The first-ranked scale of each voicing set's chords; all zero when no scale holds any of them. */
extern std::map<int, ScaleId> voicingSetScales;
/** The user's chord-set files, from index 10000. */
extern std::map<int, ChordSetPtr> userSets;

/** Set index by set uuid, one index per table above. */
extern std::map<juce::Uuid, int> songSetsByUuid;
extern std::map<juce::Uuid, int> artistSetsByUuid;
extern std::map<juce::Uuid, int> voicingSetsByUuid;
extern std::map<juce::Uuid, int> userSetsByUuid;

} // namespace harvex
