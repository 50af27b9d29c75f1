#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transformer/RandomSource.h"
#include "engine/transforms/Transform.h"

#include <atomic>

namespace harvex
{

class TransformerHost;

/** What a grid humanize id asks for: quantise or swing, on a grid step in ticks, at a strength 0..1. */
struct HumanizeGrid
{
    bool isGrid = false;
    bool swing = false;
    bool triplet = false;
    int step = 0;
    float strength = 0.0f;
};

/** The grid of a humanize profile id: 1010..8100 quantise, 9010..16100 swing (thousands 1..4 and
    9..12 straight grids of 1, 1/2, 1/4 and 1/8 beat; 5..8 and 13..16 the triplet grids of
    floor (2 x ticks per beat / 3) and its halves); the last three digits are the strength in percent.
    An id in 1010..16100 with a strength its kind does not offer quantises fully to 1/2 beat. */
HumanizeGrid getHumanizeGrid (int profileId, int ticksPerBeat) noexcept;

/** The grid line nearest a position (a tie goes to the line below on straight grids, above on triplet ones). */
int quantizeToGrid (int position, int step, bool triplet) noexcept;
/** Where swing puts a position: snapped to the nearest line, every second line (every third line of
    index 1 mod 3 on triplet grids) late by swingAmount. */
int swingTarget (int position, int step, bool triplet) noexcept;
/** 2 x floor (2 x step / 3) - step. */
int swingAmount (int step) noexcept;

/** Randomises velocities and start times slightly, or quantises or swings the notes to a grid. */
class HumanizeTransform : public NoteTransform
{
public:
    static constexpr int velocityId = 1, timingId = 2, bothId = 3;

    explicit HumanizeTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the humanized notes into result (without a property map); result must not be input.
        A limit above 0 (ticks) cuts the notes that would end after it. Any thread. */
    void apply (const EngineItem& input, EngineItem& result, float limit) const noexcept;

    /** HumanizeState.humanizeProfileId, mirrored by the message thread. */
    void setProfileId (int id) noexcept { profileId.store (id, std::memory_order_relaxed); }
    int getProfileId() const noexcept { return profileId.load (std::memory_order_relaxed); }

    /** The velocity plus a uniform draw in -range..range, kept within the lowest and highest velocity. */
    float randomVelocity (float velocity) const noexcept;
    /** 0 for the first note; else a uniform draw in -range..range that moves no note before 0. */
    double randomTimingOffset (int noteIndex, double start) const noexcept;

    /** Repeats the random sequence, for tests. */
    void setSeed (std::uint64_t seed) noexcept { random.setSeed (seed); }

private:
    TransformerHost* host;
    std::atomic<int> profileId{1};
    mutable RandomSource random;
};

} // namespace harvex
