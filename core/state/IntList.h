#pragma once

#include <juce_core/juce_core.h>

/** A list of integers kept in the state as text (see IntListText.h), such as the notes of a chord
    before it was edited. */
struct IntList
{
    juce::Array<int> values;

    static juce::var toVar (const IntList& list);
    static IntList fromVar (const juce::var& value);

    bool operator== (const IntList& other) const noexcept { return values == other.values; }
    bool operator!= (const IntList& other) const noexcept { return ! operator== (other); }
};
