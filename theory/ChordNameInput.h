#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/** What the chord editor's typed-name search found: a root at the start of the text and the
    catalogue chord-type names that fit the rest, in catalogue order. */
struct ChordNameInput
{
    juce::String rootText;
    juce::StringArray typeNames;
};

/** The root at the start of a typed text ("Db" for dbmaj, "C" for Cm), preferring a flat or sharp
    spelling to the bare letter; empty when the text starts with no note letter. */
juce::String findRootPrefix (const juce::String& text);

/** The typed-name search. A root whose removal leaves a text that fits no name is given up as
    soon as the whole text fits one instead ("dim" names a type, not a chord on D). */
ChordNameInput parseChordNameInput (const juce::String& text);

} // namespace harvex
