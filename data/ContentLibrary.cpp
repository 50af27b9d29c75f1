#include "data/ContentLibrary.h"

#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"

namespace harvex
{

ContentLibrary::ContentLibrary()
{
    loadChordSetsFromJson (chordSets);
    loadExpressions (expressions);
    loadTunings (tunings);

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
