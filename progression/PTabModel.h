#pragma once

#include "progression/PSlot.h"

#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

/**
    One pattern of the progression: its index (its position in the model's list), its name and
    exactly eight slots. The slot list is fixed at construction, so a reader that holds the tab
    may walk it without the model's lock; only the slots' contents change.
*/
struct PTabModel
{
    static constexpr int numSlots = 8;

    /** Eight new, empty slots with indices 0 to 7 and this tab's index. */
    PTabModel (int tabIdx, const juce::String& name);

    /** Always equal to the tab's position in the model's list; renumbered by the model. */
    std::atomic<int> tabIdx;

    /** The name shown on the pattern tab; message thread. */
    juce::String tabName;

    const std::vector<std::shared_ptr<PSlot>> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PTabModel)
};

} // namespace harvex
