#pragma once

#include "data/GuitarTuning.h"

#include <map>

namespace harvex
{

/**
    The tunings of the fretboard view, filled by loadTunings (data/GuitarTuning.h).

    One table is live per process, the content library's (data/ContentLibrary.h); getTuning and
    everyone else read it through get(). It is written only on the message thread.
*/
class GuitarTunings
{
public:
    GuitarTunings() = default;
    ~GuitarTunings() = default;

    /** The live table; an empty one while none is. */
    static const GuitarTunings& get() noexcept;

    /** Makes a table the live one, or none with nullptr. Only its owner calls it. */
    static void setLive (const GuitarTunings* table) noexcept;

    void clear() { tunings.clear(); }

    /** The tunings by id, ascending. */
    std::map<int, GuitarTuning> tunings;

private:
    // No leak detector: get() keeps an empty table until the process ends.
    JUCE_DECLARE_NON_COPYABLE (GuitarTunings)
};

} // namespace harvex
