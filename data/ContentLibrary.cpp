#include "data/ContentLibrary.h"

#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"

#include <future>

namespace harvex
{

ContentLibrary::ContentLibrary()
    : phrasesRead (std::async (std::launch::async, [] { return readExpressions(); }))
{
    // The chord sets read the finished music database while the phrases are still being read;
    // the phrases' scales then come from the database too.
    loadChordSetsFromJson (chordSets);
    loadTunings (tunings);
    fileExpressions (expressions, phrasesRead.get());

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
