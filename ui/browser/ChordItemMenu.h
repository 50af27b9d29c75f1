#pragma once

#include "theory/Chord.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace harvex
{

class Scale;

/** A tile's context menu, each item added with its action, and the lists its numbered ranges offer. */
struct ChordItemMenu
{
    /** The item ids are fixed: callers and tests choose items by them, and the lists below are
        numbered from their range's first id in the order the menu shows them. */
    enum Id : int
    {
        removeId = 1,
        editChordId = 2,
        addToSelectionId = 3,
        unselectId = 4,
        unselectAllId = 5,
        replaceByRestId = 6,
        extractVoicingId = 7,
        extractOriginalVoicingId = 8,
        applyVoicingId = 9,
        copyPerformancesId = 10,
        pastePerformancesId = 11,
        resetPerformancesId = 12,
        previewId = 99,
        firstCommonToneId = 1000,
        lastCommonToneId = 2999,
        firstModalInterchangeId = 3000,
        lastModalInterchangeId = 3999,
        firstExploreScaleId = 4000,
        lastExploreScaleId = 4999,
        parallelHarmonyId = 5000,
        addToCurrentPatternId = 6000,
        firstSpecificPatternId = 6001, // + the pattern's index; at most 7 patterns stay below 6010
        addToNewPatternId = 6010,
        copyNamesId = 7000,
        detectId = 7010
    };

    juce::PopupMenu menu;
    std::vector<ChordPtr> commonToneChords, modalInterchangeChords;
    std::vector<std::shared_ptr<Scale>> exploreScales;
};

} // namespace harvex
