/*
 * Changes the velocities and start times of an item's notes, by random draws or by pulling them to
 * a grid. The profile id decides which: 1 to 3 draw at random, and ids in the grid range are
 * decoded into a step, a strength and a straight or triplet, quantise or swing form. Each note
 * passes through velocity, timing, grid, the bound at the earliest start and the limit, in that
 * order, before it joins the result.
 */
#include "engine/transforms/HumanizeTransform.h"

#include "engine/transforms/HumanizeSupport.h"
#include "engine/transformer/TransformerHost.h"

#include <cmath>
#include <cstdlib>

namespace harvex
{

namespace
{
    bool isOneOf (int value, std::initializer_list<int> values) noexcept
    {
        for (auto v : values)
            if (v == value)
                return true;
        return false;
    }
} // namespace

HumanizeGrid getHumanizeGrid (int id, int ticksPerBeat) noexcept
{
    HumanizeGrid grid;
    if (id < 1010 || id > 16100)
        return grid;

    grid.isGrid = true;
    // Id 6075 splits into kind 6 and 75 percent.
    const int kind = id / 1000;
    const int percent = id - 1000 * kind;
    const bool swing = kind >= 9;
    const bool offered = swing ? isOneOf (percent, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100})
                               : isOneOf (percent, {10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90, 100});

    if (! offered)
    {
        grid.step = ticksPerBeat / 2;
        grid.strength = 1.0f;
        return grid;
    }

    const int within = (kind - 1) % 8; // 0..3 straight, 4..7 triplet
    grid.swing = swing;
    grid.triplet = within >= 4;
    const int base = grid.triplet ? (2 * ticksPerBeat) / 3 : ticksPerBeat;
    // At 960 ticks per beat, kind 6 has within 5: the base is 640 and one halving gives a step of
    // 320.
    grid.step = base >> (within % 4);
    grid.strength = (float) percent / 100.0f;
    return grid;
}

int quantizeToGrid (int position, int step, bool triplet) noexcept
{
    // A step of 0 would divide by zero below, so the position is kept.
    if (step <= 0)
        return position;

    const int below = (position / step) * step;
    const int above = below + step;
    const int rem = position - below, gap = above - position;

    if (triplet)
        return std::abs (rem) < std::abs (gap) ? below : above;

    return rem > gap ? above : below;
}

int swingAmount (int step) noexcept
{
    // A step of 240 gives 2 x 160 - 240 = 80 ticks.
    return 2 * ((2 * step) / 3) - step;
}

int swingTarget (int position, int step, bool triplet) noexcept
{
    if (step <= 0)
        return position;

    const int index = position / step;
    const int below = index * step;
    const int above = below + step;
    const int rem = position - below, gap = above - position;
    const int amount = swingAmount (step);

    // The parity is that of the line below, so rounding up from an even index reaches an odd line,
    // which is late. With step 240, positions 230 and 250 both go to 240 + 80 = 320.
    if (! triplet)
        return rem > gap ? above + (index % 2 == 0 ? amount : 0) : below + (index % 2 != 0 ? amount : 0);

    // The late line is reached from two sides: rounding up from index 0 mod 3, or down within
    // index 1 mod 3.
    switch (index % 3)
    {
        case 0:
            return rem < gap ? below : above + amount;
        case 1:
            return rem < gap ? below + amount : above;
        default:
            return rem < gap ? below : above;
    }
}

float HumanizeTransform::randomVelocity (float velocity) const noexcept
{
    const auto& settings = host->getHumanizeSupport();
    // The range of the velocity draw is timingAmount: at 0.25, a velocity of 0.9 could reach 1.15
    // and is held at 0.99.
    const auto v = velocity + (float) random.nextSymmetric (settings.timingAmount);
    return juce::jlimit (settings.minimumFactor, settings.maximumFactor, v);
}

double HumanizeTransform::randomTimingOffset (int noteIndex, double start) const noexcept
{
    if (noteIndex == 0)
        return 0.0;

    const auto range = host->getHumanizeSupport().rangeMs;
    // The lower bound is the nearer to 0 of -range and -start: a start of 4 with a range of 10
    // moves back by 4 at most.
    return juce::jlimit (juce::jmax (-range, -start), range, random.nextSymmetric (range));
}

void HumanizeTransform::apply (const EngineItem& input, EngineItem& result, float limit) const noexcept
{
    // Read once, so that a change from another thread cannot mix two profiles within one item.
    const int id = getProfileId();
    const auto grid = getHumanizeGrid (id, host->getTicksPerBeat());
    const int count = input.getNoteCount (true);

    result.clear();
    double earliest = 0.0;
    for (int i = 0; i < count; ++i)
        earliest = i == 0 ? input[i].getStart() : juce::jmin (earliest, input[i].getStart());

    for (int k = 0; k < count; ++k)
    {
        auto note = input[k];

        if (id == velocityId || id == bothId)
            note.velocity = randomVelocity (note.velocity);

        if (id == timingId || id == bothId)
            note.setStart (note.getStart() + (float) randomTimingOffset (k, note.getStart()));

        if (grid.isGrid)
        {
            const auto start = note.getStart();
            const auto position = (int) start;
            const auto line = quantizeToGrid (position, grid.step, grid.triplet);
            // Swing first snaps fully to the line, then goes the strength's share of the way to
            // the swing target; quantising goes only that share of the way to the line. From 250
            // with step 240 and strength 0.5, swing gives 240 + 40 = 280 and quantising 245.
            const auto shift =
                grid.swing ? (swingTarget (position, grid.step, grid.triplet) - line) * grid.strength + (line - start)
                           : (line - start) * grid.strength;
            note.setStart (start + shift);
        }

        // Nothing moves before the item's first note; what still ends after it starts there instead.
        if (note.getStart() < earliest && (note.getEnd() >= earliest || limit == 0.0f))
            note = MidiNote (note.pitch, note.velocity, earliest, note.getEnd() - earliest);

        // A note that starts past the limit is left alone, since cutting it would put its end
        // before its start.
        if (limit != 0.0f && note.getEnd() > limit && note.getStart() <= limit)
            note.setEnd (limit);

        result.addMidiNote (note);
    }
}

} // namespace harvex
