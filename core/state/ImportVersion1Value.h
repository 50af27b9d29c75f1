#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace harvex
{

/** Moves one value of a first-generation state tree into a cached value: the "value" of the first
    child with that "id" inside the first section child with that "name". A missing section or item
    leaves the target as it is; a missing "value" counts as false, 0 or the empty text. */
void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<bool>& target);
void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<int>& target);
void importVersion1Value (const juce::ValueTree& source, const juce::String& section, const juce::String& item,
                          juce::CachedValue<juce::String>& target);

} // namespace harvex
