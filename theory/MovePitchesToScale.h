#pragma once

#include "theory/Scale.h"

#include <vector>

namespace harvex
{

/**
    Moves MIDI pitches from one scale into another by degree: each pitch keeps its octave and its
    degree and takes the destination type's note of that degree, compared on the two types rooted
    on C; then everything moves from the source root to the destination root. A pitch outside the
    source scale is only transposed; one whose degree the destination lacks is dropped.

    The result is ascending, without repeats. With moveWithinTritone the root move lies within
    -6..+6 semitones, otherwise it goes up from the source root. A missing scale moves nothing.

    Holds each scale's lock only while reading its type and root; safe on any thread.
*/
std::vector<int> movePitchesToScale (const std::vector<int>& pitches, const ScalePtr& from, const ScalePtr& to,
                                     bool moveWithinTritone);

} // namespace harvex
