#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace harvex
{

/** The letters C D E F G A B. */
const juce::StringArray& noteLetters();
/** "1" to "7". */
const juce::StringArray& degreeNumbers();
/** "Tonic" to "Leading tone". */
const juce::StringArray& degreeNames();
/** "I" to "VII". */
const juce::StringArray& romanNumerals();
/** Interval names by semitones 0..12, "Unison" to "Octave". */
const juce::StringArray& intervalNames();
/** A degree's numeral to the numerals whose chords share tones with it. */
const std::map<juce::String, juce::StringArray>& commonToneNumerals();
/** Formula token to semitones above the root. */
const std::map<juce::String, int>& semitonesBySpelling();
/** A formula token's semitones above the root, 0 for a token the table does not know. */
int semitonesOfToken (const juce::String& token);
/** Semitones above the root to the tone name used when naming a chord built from pitches. */
const std::map<int, juce::String>& toneNameBySemitones();

} // namespace harvex
