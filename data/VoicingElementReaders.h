#pragma once

#include "theory/Note.h"
#include "theory/Voicing.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

// Readers of the chord elements of the older XML layouts (progressions, detection items and
// version-1 chord-set files). Element names match ignoring case, attribute names exactly; a
// missing attribute reads its default and a text that is not a number reads 0. None of them
// changes the element.

/** An attribute read as a decimal integer: leading blanks, an optional sign, the leading digits;
    0 when the text has no leading digits, the default when the attribute is missing. */
int integerAttribute (const juce::XmlElement& element, const juce::String& name, int defaultValue);

/** A "VOICING" element: kind from "type", root value from "relativePitch", the relative pitches
    of every "INTERVALS" child (attributes "0", "1", ...) in document order. Empty for another element. */
VoicingPtr voicingFromXml (const juce::XmlElement& element);

/** The notes of the "NOTE" children of a "NOTES" or "VOICINGNOTES" element, in document order.
    A "NOTE" whose pitch names no note is left out. Empty for another element. */
std::vector<NotePtr> notesFromXml (const juce::XmlElement& element);

/** A "NOTE" element's "pitch": -1 gives the silent note, 0..11 that note of the music database.
    Empty for another element or any other pitch. */
NotePtr noteFromPitch (const juce::XmlElement& element);

/** An "INTERVALS" element of a version-1 chord set: one value per attribute, read from the
    attributes "note0", "note1", ... (0 where that name is missing). Empty for another element. */
std::vector<int> intervalsFromXml (const juce::XmlElement& element);

} // namespace harvex
