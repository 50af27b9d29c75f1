/*
 * Runs small items through HumanizeTransform and checks where the notes land, how long they last
 * and how loud they are. setProfileId picks the behaviour: numbered quantise and swing grids, or
 * random draws on velocity, timing or both. The last argument of apply is a limit in ticks.
 * Positions are ticks at 960 to the beat.
 */
#include "engine/transforms/HumanizeTransform.h"
#include "TransformTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace harvex;

TEST (Humanize, QuantizeAndSwingMovePositionsOnStraightAndTripletGrids)
{
    struct Case
    {
        int id;
        double start, expected;
    };
    // For 1033 and 9025 a start of 300 tells the fallback grid from the one the thousands name: on
    // a step of 960 the nearest line is 0, on a step of 480 it is 480.
    const Case cases[] = {
        {2050, 100, 50},                                          // "QUANTIZE  8th  50%": nearest line 0, half way
        {10080, 470, 608},                                        // "SWING  8th 80%": 480 + 160 x 0.8
        {1100, 500, 960},                                         // past the middle of a beat
        {1100, 480, 0},                                           // a tie goes down on straight grids
        {1025, 400, 300},                                         // a quarter of the way
        {5100, 320, 640},                                         // triplet grid 640: a tie goes up
        {5100, 300, 0},      {8100, 50, 80},                      // triplet grid 80
        {9100, 1060, 1280},                                       // "SWING  4th 100%": the second beat late by 320
        {9100, 100, 0},                                           // the first line stays
        {13100, 700, 852},                                        // "TRIPLET SWING  6th 100%": line 1 of 3 late by 212
        {13100, 1300, 1280}, {1033, 300, 480},                    // a strength not offered quantises fully to 1/2 beat
        {9025, 300, 480},    {9025, 100, 0},   {17000, 100, 100}, // no grid at all
        {999, 100, 100},
    };

    test::TransformTestHost host;
    HumanizeTransform humanize (host);

    for (const auto& c : cases)
    {
        humanize.setProfileId (c.id);
        EngineItem item, result;
        item.addNote (40, 0.5f, 0.0, 500.0); // the earliest note, on a line of every grid
        item.addNote (60, 0.5f, c.start, 500.0);
        humanize.apply (item, result, 0.0f);

        ASSERT_EQ (result.getNoteCount (true), 2);
        EXPECT_DOUBLE_EQ (result[0].getStart(), 0.0) << "id " << c.id;
        EXPECT_NEAR (result[1].getStart(), c.expected, 1.0e-6) << "id " << c.id << " at " << c.start;
        EXPECT_NEAR (result[1].getDuration(), 500.0, 1.0e-6) << "id " << c.id;
        EXPECT_FLOAT_EQ (result[1].velocity, 0.5f);
    }
}

TEST (Humanize, GridHelpersMatchTheirDefinitions)
{
    // Step, then delay. A straight step is delayed by an exact third, 960 / 3 = 320. The triplet
    // values lie just below it: 640 gives 212, where integer division by 3 would give 213.
    const int swings[][2] = {{960, 320}, {480, 160}, {240, 80}, {120, 40}, {640, 212}, {320, 106}, {160, 52}, {80, 26}};
    for (const auto& s : swings)
        EXPECT_EQ (swingAmount (s[0]), s[1]);

    // Columns are id, step and triplet flag. The ids from 9050 on have the step of the id 8000
    // below them, with swing added: 5050 and 13050 both give 640.
    const int grids[][3] = {{1050, 960, 0}, {2050, 480, 0},  {3050, 240, 0},  {4050, 120, 0},
                            {5050, 640, 1}, {6050, 320, 1},  {7050, 160, 1},  {8050, 80, 1},
                            {9050, 960, 0}, {12050, 120, 0}, {13050, 640, 1}, {16050, 80, 1}};
    for (const auto& g : grids)
    {
        const auto grid = getHumanizeGrid (g[0], 960);
        EXPECT_TRUE (grid.isGrid);
        EXPECT_EQ (grid.step, g[1]) << g[0];
        EXPECT_EQ (grid.triplet, g[2] == 1) << g[0];
        EXPECT_EQ (grid.swing, g[0] >= 9000) << g[0];
        EXPECT_FLOAT_EQ (grid.strength, 0.5f);
    }
    EXPECT_FALSE (getHumanizeGrid (3, 960).isGrid);
    EXPECT_FALSE (getHumanizeGrid (16101, 960).isGrid);
}

TEST (Humanize, VelocityStaysInsideItsRangeEvenAtFullVelocity)
{
    test::TransformTestHost host;
    HumanizeTransform humanize (host);
    humanize.setProfileId (HumanizeTransform::velocityId);

    struct Case
    {
        float velocity, lowest, highest;
    };
    // A draw in -0.25..0.25, kept within 0.01..0.99.
    for (const auto& c : {Case{1.0f, 0.75f, 0.99f}, Case{0.0f, 0.01f, 0.25f}, Case{0.5f, 0.25f, 0.75f}})
    {
        // Both start at the wrong end so that the draws replace them. At velocity 1 a draw could
        // reach 1.25 but is cut to 0.99; at velocity 0 the lowest ones are raised to 0.01.
        auto low = 1.0f, high = 0.0f;
        for (int i = 0; i < 400; ++i)
        {
            EngineItem result;
            humanize.apply (test::makeItem ({60, 64, 67}, c.velocity), result, 0.0f);
            for (int k = 0; k < 3; ++k)
            {
                low = std::min (low, result[k].velocity);
                high = std::max (high, result[k].velocity);
                EXPECT_DOUBLE_EQ (result[k].getStart(), 0.0);
            }
        }
        EXPECT_GE (low, c.lowest - 1.0e-6f) << c.velocity;
        EXPECT_LE (high, c.highest + 1.0e-6f) << c.velocity;
        // Spread over the range, not pinned at one end.
        EXPECT_LT (low, c.lowest + 0.05f) << c.velocity;
        EXPECT_GT (high, c.highest - 0.05f) << c.velocity;
    }
}

TEST (Humanize, TimingKeepsTheLowestNoteAndNothingMovesBeforeTheFirstNote)
{
    test::TransformTestHost host;
    HumanizeTransform humanize (host);
    humanize.setProfileId (HumanizeTransform::bothId);
    humanize.setSeed (3);

    double low = 1.0e9, high = -1.0e9;
    for (int i = 0; i < 300; ++i)
    {
        EngineItem item, result;
        // Offsets reach 10 ticks either way. The note at 104 could land on 94 but is held at 100,
        // where the first note starts, so its range is 100..114. The note at 200 is far enough
        // away to use the full 190..210.
        item.addNote (60, 0.5f, 100.0, 400.0);
        item.addNote (64, 0.5f, 104.0, 400.0);
        item.addNote (67, 0.5f, 200.0, 400.0);
        humanize.apply (item, result, 0.0f);

        EXPECT_DOUBLE_EQ (result[0].getStart(), 100.0);
        EXPECT_GE (result[1].getStart(), 100.0);
        EXPECT_LE (result[1].getStart(), 114.0);
        low = std::min (low, result[2].getStart());
        high = std::max (high, result[2].getStart());
        // The end moves with the start, except where the start is held at the first note.
        EXPECT_NEAR (result[2].getDuration(), 400.0, 1.0e-3);
        EXPECT_LE (result[1].getEnd(), 514.0);
    }
    EXPECT_GE (low, 190.0);
    EXPECT_LE (high, 210.0);
    EXPECT_LT (low, 192.0);
    EXPECT_GT (high, 208.0);

    // The seed repeats the draws.
    auto draw = [&humanize]
    {
        EngineItem result;
        humanize.apply (test::makeItem ({60, 64, 67}), result, 0.0f);
        return std::vector<float>{result[1].velocity, result[2].velocity};
    };
    humanize.setSeed (11);
    const auto first = draw();
    humanize.setSeed (11);
    EXPECT_EQ (draw(), first);
}

TEST (Humanize, ANoteSwungPastTheLimitIsCutThere)
{
    test::TransformTestHost host;
    HumanizeTransform humanize (host);
    humanize.setProfileId (9100);

    EngineItem item, result;
    item.addNote (60, 0.5f, 0.0, 400.0);
    item.addNote (64, 0.5f, 1000.0, 400.0); // swings to 1280 .. 1680

    humanize.apply (item, result, 1600.0f);
    EXPECT_DOUBLE_EQ (result[1].getStart(), 1280.0);
    EXPECT_DOUBLE_EQ (result[1].getEnd(), 1600.0);
    EXPECT_FALSE (result.hasProperties());

    // A limit of 0 cuts nothing. The result is reused, so apply has to replace its notes: appended
    // ones would leave result[1] ending at 1600.
    humanize.apply (item, result, 0.0f);
    EXPECT_DOUBLE_EQ (result[1].getEnd(), 1680.0);
}
