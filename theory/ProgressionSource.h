#pragma once

#include "theory/Chord.h"

#include <vector>

namespace harvex
{

/** What the harmony engine reads of the progression: the selected tab's chords. The progression
    model implements it; the engine may ask from any thread. */
class ProgressionSource
{
public:
    virtual ~ProgressionSource() = default;

    /** True when the selected tab holds no chord; a rest counts as a chord. */
    virtual bool isSelectedTabEmpty() = 0;

    /** The chords of the selected tab's filled slots, in slot order. */
    virtual std::vector<ChordPtr> getSelectedTabChords() = 0;
};

} // namespace harvex
