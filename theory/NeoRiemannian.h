#pragma once

#include "theory/Chord.h"

#include <vector>

namespace harvex
{

/** The five results of a chord, for "P", "L", "R", "N" and "S" in this order; empty for an empty
    source. Each result is spelled from the source as written (its own spelling, else the key's)
    by the letters its voice-leading keeps. */
std::vector<ChordPtr> getNeoRiemannianTransforms (const ChordPtr& source, bool keepVoicing, const Scale* key = nullptr);

/** One transformation by its letter ("P", "L", "R", "N" = R then L then P, "S" = L then P then R)
    of the source reduced to a triad; any other letter gives the reduced triad. With keepVoicing the
    result is laid out after the source's own voicing shape, and spelled as getNeoRiemannianTransforms
    spells it. The source is never changed. */
ChordPtr applyNeoRiemannianTransform (const ChordPtr& source, const juce::String& letter, bool keepVoicing,
                                      const Scale* key = nullptr);

/** The major or minor triad of a chord at its octave and inversion: its first root, third and
    perfect fifth in formula order, completed by a root, a third (minor when there is a #9) and a fifth. */
ChordPtr reduceToTriad (const ChordPtr& source);

/** Parallel: the third moves a semitone (down in major, up in minor). */
ChordPtr neoRiemannianP (const ChordPtr& triad);
/** Leading-tone exchange: the root down a semitone in major, the fifth up one in minor. */
ChordPtr neoRiemannianL (const ChordPtr& triad);
/** Relative: the fifth up a tone in major, the root down one in minor. */
ChordPtr neoRiemannianR (const ChordPtr& triad);
/** R, then L, then P. */
ChordPtr neoRiemannianN (const ChordPtr& triad);
/** L, then P, then R. */
ChordPtr neoRiemannianS (const ChordPtr& triad);

} // namespace harvex
