/*
 * Strums chords through StrummingTransform and checks the onsets, ends and velocities of the notes
 * it spreads out. The third argument of apply is the direction (1 alternates, 2 starts at the
 * lowest note, 3 at the highest, 4 picks at random), the fourth the profile that sets the speed.
 * Alternation depends on earlier calls to the same transform, so the order of calls matters in
 * that test.
 */
#include "engine/transforms/StrummingTransform.h"
#include "TransformTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace harvex;

namespace
{
struct Strummed
{
    int pitch;
    double start, end;
    float velocity;
};

// Sorts by start because the item's own order need not be the playing order. The notes are copies,
// so the item can be strummed into again afterwards.
std::vector<Strummed> inTimeOrder (const EngineItem& item)
{
    std::vector<Strummed> notes;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        notes.push_back ({item[i].pitch, item[i].getStart(), item[i].getEnd(), item[i].velocity});
    std::stable_sort (notes.begin(), notes.end(), [] (auto& a, auto& b) { return a.start < b.start; });
    return notes;
}
} // namespace

TEST (Strumming, EachProfileSpacesItsNotesAt120BpmAndEndsThemTogether)
{
    struct Case
    {
        int profile;
        double base, factor;
    };
    // The base is the first gap in milliseconds, the factor scales each following gap. At 120 BPM
    // a beat of 960 ticks lasts 500 ms, so profile 1 opens with 960 x 24 / 500 = 46.08 ticks, and
    // the next gap is 46.08 x 1.06 = 48.84.
    const Case cases[] = {{1, 24, 1.06}, {2, 14, 1.02}, {3, 10, 0.8}, {4, 48, 0.92}, {5, 96, 0.92}};

    test::TransformTestHost host (120.0);
    StrummingTransform strum (host);
    const auto chord = test::makeItem ({48, 55, 60, 64});

    for (const auto& c : cases)
    {
        for (const int direction : {2, 3})
        {
            EngineItem result;
            strum.apply (chord, result, direction, c.profile);
            const auto notes = inTimeOrder (result);
            ASSERT_EQ (notes.size(), 4u);
            EXPECT_FALSE (result.hasProperties());

            // Highest note first plays a fifth faster.
            auto spacing = 960.0 * c.base / 500.0 * (direction == 3 ? 0.8 : 1.0);
            double start = 0.0;
            for (size_t k = 0; k < notes.size(); ++k)
            {
                EXPECT_NEAR (notes[k].start, start, 0.01) << "profile " << c.profile << " note " << k;
                EXPECT_DOUBLE_EQ (notes[k].end, 1920.0);
                EXPECT_EQ (notes[k].pitch, direction == 2 ? chord[(int) k].pitch : chord[3 - (int) k].pitch);
                start += spacing;
                spacing *= c.factor;
            }
        }
    }
}

TEST (Strumming, SoftensTheLowHalfOfChordsOfMoreThanThreeNotes)
{
    test::TransformTestHost host;
    StrummingTransform strum (host);
    EngineItem result;

    // "Fast": velocity base 1.1 rising by 0.05, the lowest note at 0.85 rising to 1 at the middle.
    strum.apply (test::makeItem ({48, 55, 60, 64}, 0.5f), result, 2, 2);
    auto notes = inTimeOrder (result);
    // The chord velocity of 0.5 times 1.1, 1.15, 1.2 and 1.25 gives 0.55 to 0.625. The low half is
    // then softened by 0.85 and 0.925, in steps of 0.15 / 2.
    const float fourNotes[] = {0.55f * 0.85f, 0.575f * 0.925f, 0.6f, 0.625f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (notes[k].velocity, fourNotes[k], 1.0e-5f) << k;

    // Highest first: the factor starts at 1 at the middle and falls on each lower note.
    strum.apply (test::makeItem ({48, 55, 60, 64}, 0.5f), result, 3, 2);
    notes = inTimeOrder (result);
    // In playing order these are 64, 60, 55 and 48, so the softening falls on the last entries: 55
    // still gets the factor 1, 48 gets 0.925.
    const float downwards[] = {0.55f, 0.575f, 0.6f * 1.0f, 0.625f * 0.925f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (notes[k].velocity, downwards[k], 1.0e-5f) << k;

    strum.apply (test::makeItem ({48, 55, 60}, 0.5f), result, 2, 2);
    notes = inTimeOrder (result);
    const float threeNotes[] = {0.55f, 0.575f, 0.6f};
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR (notes[k].velocity, threeNotes[k], 1.0e-5f) << k;

    // A full velocity is kept at 1.
    strum.apply (test::makeItem ({60}, 1.0f), result, 2, 3);
    ASSERT_EQ (result.getNoteCount (true), 1);
    EXPECT_FLOAT_EQ (result[0].velocity, 1.0f);
    EXPECT_DOUBLE_EQ (result[0].getStart(), 0.0);
    EXPECT_DOUBLE_EQ (result[0].getEnd(), 1920.0);
}

TEST (Strumming, AlternateStartsHighestFirstAndAlternatesAcrossChords)
{
    test::TransformTestHost host;
    StrummingTransform strum (host);
    const auto chord = test::makeItem ({60, 64, 67});
    EngineItem result;

    const int firstPitches[] = {67, 60, 67, 60};
    for (const int expected : firstPitches)
    {
        strum.apply (chord, result, 1, 1);
        EXPECT_EQ (inTimeOrder (result).front().pitch, expected);
    }

    // A fixed direction in between also counts for the alternation.
    strum.apply (chord, result, 2, 1);
    strum.apply (chord, result, 1, 1);
    EXPECT_EQ (inTimeOrder (result).front().pitch, 67);

    // 64 draws make it very unlikely that an even choice misses one direction. The middle note,
    // 64, must never come first.
    std::set<int> randomFirst;
    for (int i = 0; i < 64; ++i)
    {
        strum.apply (chord, result, 4, 1);
        randomFirst.insert (inTimeOrder (result).front().pitch);
    }
    EXPECT_EQ (randomFirst, (std::set<int>{60, 67}));
}

TEST (Strumming, RandomProfileDrawsOnlyMediumFastAndFaster)
{
    test::TransformTestHost host (120.0);
    host.table.getRandom().setSeed (7);
    StrummingTransform strum (host);
    const auto chord = test::makeItem ({60, 64});
    EngineItem result;

    // The second onset tells the profile: 960 x base / 500.
    std::set<int> onsets;
    for (int i = 0; i < 300; ++i)
    {
        strum.apply (chord, result, 2, 6);
        // Hundredths of a tick, rounded to whole numbers, keep tiny floating point differences
        // from adding entries to the set. The bases 24, 14 and 10 give 4608, 2688 and 1920; the
        // slower profiles 4 and 5 would show up as 9216 and 18432.
        onsets.insert ((int) std::lround (inTimeOrder (result)[1].start * 100.0));
    }
    EXPECT_EQ (onsets, (std::set<int>{4608, 2688, 1920}));

    // An id the panels never offer plays as "Medium".
    strum.apply (chord, result, 2, 99);
    EXPECT_NEAR (inTimeOrder (result)[1].start, 46.08, 0.01);
}

TEST (Strumming, ANoteStartingAfterTheCommonEndNeverEndsBeforeItStarts)
{
    test::TransformTestHost host (300.0);
    StrummingTransform strum (host);
    EngineItem result;
    // At 300 BPM a beat lasts 200 ms, so profile 5 opens with a gap of 960 x 96 / 200 = 460.8
    // ticks. Shrinking by 0.92 each time, the gaps carry the sixth note to about 1964 and the
    // twelfth to about 3458, past the common end of 1920. At 120 BPM the last onset would stay
    // near 1383.
    strum.apply (test::makeItem ({40, 43, 47, 50, 53, 57, 60, 64, 67, 71, 74, 77}), result, 2, 5);

    const auto notes = inTimeOrder (result);
    ASSERT_EQ (notes.size(), 12u);
    EXPECT_GT (notes.back().start, 1920.0);
    for (const auto& n : notes)
    {
        EXPECT_GE (n.end, n.start);
        EXPECT_GE (n.end, 1920.0);
    }
}
