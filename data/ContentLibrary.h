#pragma once

#include "data/ChordSetTables.h"
#include "data/ExpressionSet.h"
#include "data/ExpressionTables.h"
#include "data/GuitarTunings.h"
#include "data/JsonTree.h"
#include "data/SharedMusicDatabase.h"

#include <future>
#include <mutex>

namespace harvex
{

/**
    The process-wide store of the content that every instance in one host process shares: the
    built-in and the user's chord sets, the expression phrases and the guitar tunings. It owns one
    table object per catalogue: its constructor loads them and makes them the live ones, its
    destructor takes them out of use before they go.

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

    /** The chord-set tables, for the loaders that rebuild them. Message thread. */
    ChordSetTables& getChordSets() noexcept { return chordSets; }

private:
    // Before the music database: the phrases and the chord-set document are read while the
    // database builds, since only what is filed from them needs it.
    std::future<std::vector<ExpressionSet>> phrasesRead;
    std::future<std::unique_ptr<JsonTree>> chordSetsRead;
    // Built before the tables load and freed after they go.
    MusicDatabaseHolder musicDatabase;
    ChordSetTables chordSets;
    ExpressionTables expressions;
    GuitarTunings tunings;
    std::once_flag userSetsLoaded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentLibrary)
};

using ContentLibraryHolder = juce::SharedResourcePointer<ContentLibrary>;

} // namespace harvex
