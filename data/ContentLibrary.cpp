#include "data/ContentLibrary.h"

#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"

#include <utility>

namespace harvex
{

std::map<int, ChordSetPtr> songSets;
std::map<int, ChordSetPtr> artistSets;
std::map<int, ChordSetPtr> voicingSets;
std::map<int, ScaleId> voicingSetScales;
std::map<int, ChordSetPtr> userSets;
std::map<juce::Uuid, int> songSetsByUuid;
std::map<juce::Uuid, int> artistSetsByUuid;
std::map<juce::Uuid, int> voicingSetsByUuid;
std::map<juce::Uuid, int> userSetsByUuid;

//==============================================================================
ContentLibrary::ContentLibrary()
{
    loadContentLibrary();
}

ContentLibrary::~ContentLibrary()
{
    clearContentLibrary();
}

void ContentLibrary::loadUserChordSetsOnce (const juce::File& setsFolder)
{
    const juce::ScopedLock sl (userSetsLock);

    if (! std::exchange (userSetsLoaded, true))
        loadUserChordSets (setsFolder);
}

void loadContentLibrary()
{
    loadChordSetsFromJson();
    clearExpressions();
    loadExpressions();
    loadTunings();
}

void clearContentLibrary()
{
    clearChordSets();
    clearExpressions();
    clearTunings();
}

} // namespace harvex
