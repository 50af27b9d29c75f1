#pragma once

#include "theory/Chord.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace harvex
{

class Scale;

/** The first lines of the "Common Tones" and "Modal Interchange" lists, kept as the menu shows them. */
struct ChordItemMenu
{
    juce::PopupMenu menu;
    /** Ids 1000.. and 3000.. are positions in these lists; ids 4000.. in the scales. */
    std::vector<ChordPtr> commonToneChords, modalInterchangeChords;
    std::vector<std::shared_ptr<Scale>> exploreScales;
};

} // namespace harvex
