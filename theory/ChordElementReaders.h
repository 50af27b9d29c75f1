#pragma once

#include "theory/Note.h"
#include "theory/Voicing.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

// Readers of the parts of a stored CHORD element. Tags are matched ignoring case, attribute
// names exactly. Integer attributes read 0 when missing or not numeric; numbers of a size no
// chord can have are limited so that pitch arithmetic on them cannot overflow, and lists stop
// at the number of MIDI pitches.

/** The Note a "NOTE" element names by its "pitch": -1 the silent note, 0..11 that pitch class;
    empty for another tag or any other pitch. */
NotePtr noteFromPitch (const juce::XmlElement& element);

/** The Notes of the "NOTE" children of a "NOTES" or "VOICINGNOTES" element, in document order.
    A "NOTE" that names no note is dropped (and logged). Empty for another tag. */
std::vector<NotePtr> notesFromXml (const juce::XmlElement& element);

/** A "VOICING" element: kind from "type", "relativePitch", transposition 0, and the intervals of
    every "INTERVALS" child in turn, held in attributes named "0", "1", ... Empty for another tag. */
VoicingPtr voicingFromXml (const juce::XmlElement& element);

/** An "INTERVALS" element's attributes "note0", "note1", ..., as many as it has attributes,
    0 for a missing one. Empty for another tag. */
std::vector<int> intervalsFromXml (const juce::XmlElement& element);

/** The integer attribute as chord documents read it (see above). */
int readChordDocumentInt (const juce::XmlElement& element, const juce::String& attributeName);

} // namespace harvex
