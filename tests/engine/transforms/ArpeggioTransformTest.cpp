/*
 * Pins down the arpeggio in layers: the step length for a timing id, the order of note indices for
 * a pattern, then the transform that lays a chord out on that grid. Results are read through
 * helpers that sort by start time, so the expected pitches stand in playing order. The last test
 * runs the octave step before the arpeggio, because the copies must be in the item when the order
 * is built. Lengths are in ticks, 960 to the quarter note.
 */
#include "engine/transforms/ArpeggioTransform.h"
#include "TransformTestHost.h"
#include "engine/transforms/ExtraOctavesTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace harvex;

namespace
{
struct Step
{
    int pitch;
    double start, duration;
};

// The notes of an item in playing order.
std::vector<Step> stepsOf (const EngineItem& item)
{
    std::vector<Step> steps;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        steps.push_back ({item[i].pitch, item[i].getStart(), item[i].getDuration()});
    // The sort is stable, so notes that start together keep their order in the item.
    std::stable_sort (steps.begin(), steps.end(), [] (const Step& a, const Step& b) { return a.start < b.start; });
    return steps;
}

std::vector<int> pitchesOf (const EngineItem& item)
{
    std::vector<int> pitches;
    for (const auto& s : stepsOf (item))
        pitches.push_back (s.pitch);
    return pitches;
}

std::vector<int> orderOf (int n, int pattern)
{
    std::vector<int> order;
    for (int i = 0; i < getArpeggioOrderLength (n, pattern); ++i)
        order.push_back (getArpeggioOrderEntry (n, pattern, i));
    return order;
}
} // namespace

TEST (Arpeggio, EveryTimingIdHasItsStepLength)
{
    // Ids run in threes of plain, dotted and triplet, and each group is half the one before: ids 1
    // to 3 give 3840, 5760 (times 3/2) and 2560 (times 2/3), and id 10 gives 480.
    const float expected[] = {3840, 5760, 2560, 1920, 2880, 1280, 960, 1440, 640,
                              480,  720,  320,  240,  360,  160,  120, 180,  80};
    for (int id = 1; id <= 18; ++id)
        EXPECT_NEAR (getArpeggioNoteLength (id, 960), expected[id - 1], 0.01f) << "timing " << id;

    // Outside the panel's ids the arithmetic still gives the whole note.
    EXPECT_NEAR (getArpeggioNoteLength (-1, 960), 3840.0f, 0.01f);
    EXPECT_NEAR (getArpeggioNoteLength (0, 960), 2560.0f, 0.01f);
}

TEST (Arpeggio, EveryOrderOnATriadAndOnASingleNote)
{
    struct Case
    {
        int pattern;
        std::vector<int> triad, single;
    };
    // Pattern 3 does not repeat the ends, so n notes give 2n - 2 steps, yet a single note still
    // gives one step, not none. Pattern 4 repeats both ends and gives 2n. Ids 0 and 42 fall back
    // to the rising order.
    const Case cases[] = {
        {1, {0, 1, 2}, {0}},
        {2, {2, 1, 0}, {0}},
        {3, {0, 1, 2, 1}, {0}},
        {4, {0, 1, 2, 2, 1, 0}, {0, 0}},
        {5, {2, 1, 0, 1}, {0}},
        {6, {2, 1, 0, 0, 1, 2}, {0, 0}},
        {7, {0, 0, 1, 1, 2, 2}, {0, 0}},
        {8, {2, 2, 1, 1, 0, 0}, {0, 0}},
        {0, {0, 1, 2}, {0}},
        {42, {0, 1, 2}, {0}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (orderOf (3, c.pattern), c.triad) << "pattern " << c.pattern;
        EXPECT_EQ (orderOf (1, c.pattern), c.single) << "pattern " << c.pattern;
        EXPECT_TRUE (orderOf (0, c.pattern).empty());
    }
    EXPECT_EQ (orderOf (2, 3), (std::vector<int>{0, 1}));
}

TEST (Arpeggio, PlaysTheOrderOnTheStepGrid)
{
    test::TransformTestHost host;
    ArpeggioTransform arpeggio (host);
    auto triad = test::makeItem ({60, 64, 67});
    triad.setChordName ("C maj");

    EngineItem result;
    // Pattern 3 at timing 10 makes four steps of 480 ticks, and the 50 is a percentage that
    // shortens each note to 240. The pattern length counts whole steps, 4 * 480 = 1920.
    arpeggio.apply (triad, result, 3, 50, 10);
    const auto steps = stepsOf (result);
    ASSERT_EQ (steps.size(), 4u);
    const int pitches[] = {60, 64, 67, 64};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ (steps[i].pitch, pitches[i]);
        EXPECT_DOUBLE_EQ (steps[i].start, 480.0 * (double) i);
        EXPECT_DOUBLE_EQ (steps[i].duration, 240.0);
    }
    EXPECT_FALSE (result.hasProperties());
    EXPECT_FLOAT_EQ (arpeggio.getPatternLength (3, 3, 10), 1920.0f);

    // Timing 18 is a step of 80 ticks, so the sixth note starts at 5 * 80 = 400. The reused result
    // holds just the new notes.
    arpeggio.apply (triad, result, 4, 100, 18);
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{60, 64, 67, 67, 64, 60}));
    EXPECT_DOUBLE_EQ (stepsOf (result)[5].start, 400.0);

    // Two notes of one pitch are two steps.
    auto doubled = test::makeItem ({60, 60});
    arpeggio.apply (doubled, result, 7, 100, 10);
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{60, 60, 60, 60}));
    EXPECT_FLOAT_EQ (arpeggio.getPatternLength (2, 7, 10), 1920.0f);

    arpeggio.apply (EngineItem(), result, 1, 100, 10);
    EXPECT_TRUE (result.isEmpty());
    EXPECT_FLOAT_EQ (arpeggio.getPatternLength (0, 1, 10), 0.0f);
}

TEST (Arpeggio, OctaveRangesAddTheCopiesAbove)
{
    struct Case
    {
        int range;
        std::vector<int> pitches;
    };
    // The range counts the original octave too: 2 adds one copy 12 semitones up, 4 adds three
    // copies. Ranges 0 and 1 add nothing, and 9 gives the same as 4.
    const Case cases[] = {
        {0, {60, 64, 67}},
        {1, {60, 64, 67}},
        {2, {60, 64, 67, 72, 76, 79}},
        {3, {60, 64, 67, 72, 76, 79, 84, 88, 91}},
        {4, {60, 64, 67, 72, 76, 79, 84, 88, 91, 96, 100, 103}},
        {9, {60, 64, 67, 72, 76, 79, 84, 88, 91, 96, 100, 103}},
    };

    test::TransformTestHost host;
    ExtraOctavesTransform octaves (host);
    ArpeggioTransform arpeggio (host);
    auto triad = test::makeItem ({60, 64, 67});
    triad.setChordName ("C maj");

    for (const auto& c : cases)
    {
        EngineItem merged, result;
        octaves.apply (triad, merged, c.range);
        EXPECT_STREQ (merged.getChordName(), "C maj");
        arpeggio.apply (merged, result, 1, 100, 10);
        EXPECT_EQ (pitchesOf (result), c.pitches) << "range " << c.range;
        EXPECT_EQ (countExtraOctaveNotes (triad, c.range), (int) c.pitches.size() - 3);
    }

    // The free step gives only the copies, and none above 127.
    EngineItem copies;
    // 100 gives 112 and 124 but not 136, and 120 gives nothing because 132 is already too high.
    // The count must respect the same limit.
    addExtraOctaves (test::makeItem ({100, 120}), copies, 4);
    std::vector<int> pitches;
    for (int i = 0; i < copies.getNoteCount (true); ++i)
        pitches.push_back (copies[i].pitch);
    EXPECT_EQ (pitches, (std::vector<int>{112, 124}));
    EXPECT_EQ (countExtraOctaveNotes (test::makeItem ({100, 120}), 4), 2);
}
