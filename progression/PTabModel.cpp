/*
 * Builds a pattern and its slots in the initializer list, because the slot list is const; each
 * slot gets its position and the tab's starting index.
 */
#include "progression/PTabModel.h"

namespace harvex
{

namespace
{
    std::vector<std::shared_ptr<PSlot>> makeSlots (int tabIdx)
    {
        std::vector<std::shared_ptr<PSlot>> slots;
        slots.reserve (PTabModel::numSlots);

        for (int i = 0; i < PTabModel::numSlots; ++i)
            slots.push_back (std::make_shared<PSlot> (i, tabIdx));

        return slots;
    }
} // namespace

PTabModel::PTabModel (int index, const juce::String& name)
    : tabIdx (index)
    , tabName (name)
    , slots (makeSlots (index))
{
}

} // namespace harvex
