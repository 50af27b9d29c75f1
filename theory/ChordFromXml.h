#pragma once

#include "theory/Chord.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    The chord of a stored "CHORD" element (recorded items and progressions of older documents);
    the tag is matched ignoring case. The type comes by name ("Rest" for the rest type), or from
    the analysis of the stored notes and intervals when the name is "?" or unknown.

    Empty for another tag and for an element that gives no root or no type; those are logged and
    callers skip them. An element without a voicing gets a "chord" voicing of its intervals on
    its root, so that it sounds its own notes.
*/
ChordPtr chordFromXml (const juce::XmlElement& element);

} // namespace harvex
