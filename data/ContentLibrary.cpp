#include "data/ContentLibrary.h"

#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"

#include <future>

namespace harvex
{

ContentLibrary::ContentLibrary()
{
    // The phrases and the chord sets only read the finished music database and fill tables of their
    // own, so they load side by side; the first instance of the process waits for the longer.
    auto phrasesLoaded = std::async (std::launch::async, [this] { loadExpressions (expressions); });
    loadChordSetsFromJson (chordSets);
    loadTunings (tunings);
    phrasesLoaded.get();

    ChordSetTables::setLive (&chordSets);
    ExpressionTables::setLive (&expressions);
    GuitarTunings::setLive (&tunings);
}

ContentLibrary::~ContentLibrary()
{
    ChordSetTables::setLive (nullptr);
    ExpressionTables::setLive (nullptr);
    GuitarTunings::setLive (nullptr);
}

void ContentLibrary::loadUserSetsOnce (const juce::File& setsFolder)
{
    std::call_once (userSetsLoaded, [this, &setsFolder] { loadUserChordSets (chordSets, setsFolder); });
}

} // namespace harvex
