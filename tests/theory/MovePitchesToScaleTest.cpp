/*
 * Checks how a set of pitches is carried from one scale to another. A pitch in the source scale
 * moves with the root and then takes the target's note of the same degree; a pitch outside it is
 * only transposed. Results come back ascending and without repeats, and one parameterised test
 * runs the table of cases.
 */
#include "theory/MovePitchesToScale.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

struct MoveRow
{
    Pitches pitches;
    const char* from;
    const char* to;
    // When true, a root distance beyond 6 semitones is taken the other way round: C to A is 9 up,
    // so it becomes 3 down.
    bool moveWithinTritone;
    Pitches expected;
    const char* why;
};

class MovePitchesToScaleTest : public ::testing::TestWithParam<MoveRow>
{
protected:
    MusicDatabaseHolder database;
};
} // namespace

TEST_P (MovePitchesToScaleTest, MovesEachPitchByItsDegree)
{
    const auto& row = GetParam();
    const auto from = getScaleByName (row.from);
    const auto to = getScaleByName (row.to);
    // A missing scale means "no move" to the function under test, so a misspelt name must stop
    // here instead of giving a misleading mismatch.
    ASSERT_NE (from, nullptr);
    ASSERT_NE (to, nullptr);
    EXPECT_EQ (movePitchesToScale (row.pitches, from, to, row.moveWithinTritone), row.expected) << row.why;
}

// In the second row E (64) goes down 3 to 61 and then to 60, because the third degree of A minor
// is C. In the pentatonic row A keeps its place as degree VI although the scale has only five
// notes, so degrees are matched by number, not by position.
INSTANTIATE_TEST_SUITE_P (
    Rows, MovePitchesToScaleTest,
    ::testing::Values (
        MoveRow{{60, 64, 67}, "C Major scale", "C Minor scale", true, {60, 63, 67}, "E (III) becomes Eb"},
        MoveRow{{60, 64, 67}, "C Major scale", "A Minor scale", true, {57, 60, 64}, "9 up is more than 6: 3 down"},
        MoveRow{{60, 64, 67}, "C Major scale", "A Minor scale", false, {69, 72, 76}, "up 9"},
        MoveRow{{67, 71, 74, 77}, "C Major scale", "C Minor scale", true, {67, 70, 74, 77}, "B (VII) becomes Bb"},
        MoveRow{{61, 64}, "C Major scale", "C Minor scale", true, {61, 63}, "C# is outside: kept"},
        MoveRow{{61}, "C Major scale", "D Major scale", true, {63}, "outside: only transposed"},
        MoveRow{{65, 69, 72}, "C Major scale", "C Major Pentatonic scale", true, {69, 72}, "F (IV) has no note"},
        MoveRow{{64, 63}, "C Major scale", "C Minor scale", true, {63}, "E and Eb both land on Eb: merged"},
        MoveRow{{76, 60, 67, 60}, "C Major scale", "C Major scale", true, {60, 67, 76}, "ascending, no repeats"},
        MoveRow{{69, 72, 76}, "A Minor scale", "C Major scale", true, {72, 76, 79}, "A min to C maj, 3 up"},
        MoveRow{{66, 70, 73}, "F#/Gb Major scale", "C Major scale", true, {60, 64, 67}, "-6 stays within"},
        MoveRow{{-3, 0}, "C Major scale", "D Major scale", true, {-1, 2}, "a negative pitch is only moved"}));

TEST (MovePitchesToScale, AMissingScaleMovesNothing)
{
    MusicDatabaseHolder database;
    const auto c = getScaleByName ("C Major scale");
    // Even without a move the result is sorted and stripped of repeats.
    EXPECT_EQ (movePitchesToScale ({67, 60, 60}, c, nullptr, true), (Pitches{60, 67}));
    EXPECT_EQ (movePitchesToScale ({67}, nullptr, c, false), (Pitches{67}));
    EXPECT_TRUE (movePitchesToScale ({}, c, c, true).empty());
}
