#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"

namespace harvex
{

class TransformerHost;

/** The step length of an arpeggio timing id in ticks: 1..18 are "1/1", "1/1d", "1/1t", "1/2" ...
    "1/32t" (a dotted value x 1.5, a triplet x 2/3); ids below 1 take the whole note. */
float getArpeggioNoteLength (int timingId, int ticksPerBeat) noexcept;

/** The number of steps of an arpeggio order on n notes; 0 for no notes. Pattern ids 1 "Up", 2 "Down",
    3 "Up/Down", 4 "Up/Down Repeat", 5 "Down/Up", 6 "Down/Up Repeat", 7 "Doubled Up", 8 "Doubled Down";
    any other plays as "Up". */
int getArpeggioOrderLength (int n, int patternId) noexcept;

/** The note (0 = lowest) that the order plays at a step 0 .. getArpeggioOrderLength - 1. */
int getArpeggioOrderEntry (int n, int patternId, int step) noexcept;

/** Plays the notes of a chord one after another in an order, one note per step from tick 0; the
    pattern does not repeat (the players repeat it). */
class ArpeggioTransform : public NoteTransform
{
public:
    explicit ArpeggioTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the arpeggio into result (without a property map); result must not be input. Every
        note of the input counts, two notes of one pitch too; each sounds durationPercentage of a step. */
    void apply (const EngineItem& input, EngineItem& result, int patternId, int durationPercentage,
                int timingId) const noexcept;

    /** Steps of the order x the step length, in ticks. */
    float getPatternLength (int noteCount, int patternId, int timingId) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
