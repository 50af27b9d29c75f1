/*
 * Converts an IntList to and from its stored text through the shared text functions: 60, 64, 67
 * becomes "60-64-67".
 */
#include "core/state/IntList.h"

#include "core/state/IntListText.h"

juce::var IntList::toVar (const IntList& list)
{
    return harvex::writeIntListText (list.values.begin(), (size_t) list.values.size());
}

IntList IntList::fromVar (const juce::var& value)
{
    const auto numbers = harvex::readIntListText (value);
    IntList list;
    list.values.addArray (numbers.data(), (int) numbers.size());
    return list;
}
