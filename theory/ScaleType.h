#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    One entry of the scale catalogue: a formula of degree tokens with its names, mode family,
    mood words and priority. Never changes after construction, so it needs no lock.
*/
class ScaleType
{
public:
    ScaleType (int id, const juce::String& name, const juce::StringArray& formula, int priority,
               const juce::StringArray& altNames, const juce::String& style, int degree,
               const juce::String& parentScale, const juce::String& modDisplayName, const juce::Uuid& uuid);

    /** The family and mode number, e.g. "Harmonic minor  5th". */
    const juce::String& getModeText() const noexcept { return modeText; }

    const int id;
    const juce::String name;
    const juce::StringArray formula;
    const int priority;
    const std::vector<int> semitones;
    const juce::StringArray altNames;
    const juce::String style;
    const int degree;
    /** The family name, lower case as the catalogue loader stores it. */
    const juce::String parentScale;
    const juce::String modDisplayName;
    const bool hasStyle;
    const juce::StringArray numerals;
    const juce::Uuid uuid;
    const juce::String modeText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType)
};

using ScaleTypePtr = std::shared_ptr<const ScaleType>;

//==============================================================================
/** Semitones of each formula token; unknown tokens count 0. */
std::vector<int> formulaToIntervals (const juce::StringArray& formula);

/** Semitones of one formula token; an unknown token counts 0 (the table is not changed). */
int degreeToSemitones (const juce::String& token);

/** The degree digit of a token: its last character, or the whole token when it is one character ("b3" gives 3). */
int degreeDigitOf (const juce::String& token);

/** The ordering of formula tokens used to sort extension tones. */
bool toneLess (const juce::String& a, const juce::String& b);

/** The English ordinal of a positive number: "1st", "2nd", "3rd", "11th", ... */
juce::String ordinalOf (int number);

/** A scale type's family name with its first character upper-cased ("harmonic minor" gives "Harmonic minor"). */
juce::String capitaliseFirstLetter (const ScaleType& type);

} // namespace harvex
