#include "data/ContentLibrary.h"

#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"

#include <future>

namespace harvex
{

ContentLibrary::ContentLibrary()
    : phrasesRead (std::async (std::launch::async, [] { return readExpressions(); }))
    , chordSetsRead (std::async (std::launch::async, [] { return readChordSetsDocument(); }))
{
    // The database is built: the phrases' scales rank on a thread of their own while the chord
    // sets are filed here, since both only read it.
    auto phrasesWithScales = std::async (std::launch::async,
                                         [this]
                                         {
                                             auto sets = phrasesRead.get();
                                             choosePhraseScales (sets);
                                             return sets;
                                         });
    fileChordSets (chordSets, *chordSetsRead.get());
    loadTunings (tunings);
    fileChosenExpressions (expressions, phrasesWithScales.get());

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
