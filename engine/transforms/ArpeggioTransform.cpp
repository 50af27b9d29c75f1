/*
 * Turns a chord into one pass of an arpeggio. A timing id gives the length of a step, a pattern id
 * gives the note played at each step, and apply joins the two into notes. getPatternLength relies
 * on the same two functions, so the period used for repeating agrees with the notes written.
 */
#include "engine/transforms/ArpeggioTransform.h"

#include "engine/transformer/TransformerHost.h"

namespace harvex
{

float getArpeggioNoteLength (int timingId, int ticksPerBeat) noexcept
{
    const float fraction = timingId <= 3    ? 1.0f
                           : timingId <= 6  ? 0.5f
                           : timingId <= 9  ? 0.25f
                           : timingId <= 12 ? 0.125f
                           : timingId <= 15 ? 0.0625f
                                            : 0.03125f;
    float factor = 1.0f;
    // The ids come in threes, and the remainder picks the variant: id 5 at 480 ticks per beat
    // gives 0.5 * 1.5 * 4 = 3 beats, or 1440 ticks.
    if (timingId % 3 == 0)
        factor = 0.6666667f;
    else if (timingId % 3 == 2)
        factor = 1.5f;

    return (float) ticksPerBeat * (fraction * factor * 4.0f);
}

int getArpeggioOrderLength (int n, int patternId) noexcept
{
    if (n <= 0)
        return 0;

    switch (patternId)
    {
        case 3:
        case 5:
            // The turning notes are not doubled: four notes play 0 1 2 3 2 1, and the next pass
            // goes on with 0. For one note the formula would give 0 steps.
            return n == 1 ? 1 : 2 * n - 2;
        case 4:
        case 6:
        case 7:
        case 8:
            return 2 * n;
        default:
            return n;
    }
}

int getArpeggioOrderEntry (int n, int patternId, int step) noexcept
{
    switch (patternId)
    {
        case 2:
            return n - 1 - step;
        case 3:
            return step < n ? step : 2 * n - 2 - step;
        case 4:
            // Here the top note sounds twice: with four notes, steps 3 and 4 both give 3.
            return step < n ? step : 2 * n - 1 - step;
        case 5:
            return step < n ? n - 1 - step : step - n + 1;
        case 6:
            return step < n ? n - 1 - step : step - n;
        case 7:
            return step / 2;
        case 8:
            return n - 1 - step / 2;
        default:
            return step;
    }
}

void ArpeggioTransform::apply (const EngineItem& input, EngineItem& result, int patternId, int durationPercentage,
                               int timingId) const noexcept
{
    const auto step = (double) getArpeggioNoteLength (timingId, host->getTicksPerBeat());
    // Above 100 percent, a note overlaps the next step.
    const auto length = (double) durationPercentage / 100.0 * step;
    const int n = input.getNoteCount (true);
    const int steps = getArpeggioOrderLength (n, patternId);

    result.clear();
    for (int i = 0; i < steps; ++i)
    {
        const auto note = input.getMidiNoteAt (getArpeggioOrderEntry (n, patternId, i));
        result.addNote (note.pitch, note.velocity, i * step, length);
    }
}

float ArpeggioTransform::getPatternLength (int noteCount, int patternId, int timingId) const noexcept
{
    return (float) getArpeggioOrderLength (noteCount, patternId) *
           getArpeggioNoteLength (timingId, host->getTicksPerBeat());
}

} // namespace harvex
