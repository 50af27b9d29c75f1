/*
 * Checks how a chord becomes concrete pitches under a numbered voicing profile, and the helpers
 * beneath that step: canonical layouts and chords, stored ranges, and fitting pitches into a
 * range. A parameterised table covers the profiles, taking a chord by name or from raw pitches and
 * comparing the result as text, order included. The allocation-free layout reading is checked
 * against the chord objects that getCanonicalChord builds. Voicing into a caller's vector is
 * checked to allocate nothing once that vector has room.
 */
#include "theory/VoicingProfiles.h"
#include "data/SharedMusicDatabase.h"
#include "support/AllocationCounter.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

#include <limits>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

// Key centre passed when no scale is selected; being a C, it equals the centre of a C scale.
constexpr int noScale = 60;

/** A chord by name ("C maj") or, for "pitches", the unidentified chord of the given pitches. */
ChordPtr chordNamed (const char* name)
{
    return getSharedChordByName (name);
}

using harvex::test::text;

class VoicingProfilesTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};

//==============================================================================
struct ProfileCase
{
    const char* what;
    int profile;
    int lowest;
    int highest;
    int keyCentre;
    const char* chord;
    Pitches chordPitches; // used when chord is nullptr
    Pitches expected;
};

// Joins the fixture with the parameter interface, so the database exists while a row runs.
class VoicingProfileCases : public VoicingProfilesTest, public ::testing::WithParamInterface<ProfileCase>
{
};

TEST_P (VoicingProfileCases, VoicesTheChord)
{
    const auto& c = GetParam();
    const auto chord = c.chord != nullptr ? chordNamed (c.chord) : makeChordFromPitches (c.chordPitches);
    ASSERT_NE (chord, nullptr);

    // The shape is left empty because no row uses profile 5, which has a test of its own.
    const auto result = voiceChordWithProfile (chord, {}, {c.profile, c.lowest, c.highest, c.keyCentre});
    EXPECT_EQ (text (result), text (c.expected)) << c.what;
}

// Some rows traced: drop-2 turns 60 64 67 70 into 60 64 55 70, lowering the second tone from the
// top without moving it in the list. Fitted A min starts as 69 72 76, and the two tones above 71
// drop to 60 and 64. In 60..66 the tones 67 and 71 drop to 55 and 59, below the range. With five
// tones the limit is 72 + 6 = 78, so 74 stays. In the first grouping row 48 takes 60, which pushes
// the original 60 up to 72.
INSTANTIATE_TEST_SUITE_P (
    Table, VoicingProfileCases,
    ::testing::Values (
        // G major selected: C is below the key's pitch class, so the layout starts at octave 4.
        ProfileCase{"dynamic in G", 1, 61, 73, 67, "C maj", {}, {48, 64, 67, 72}},
        ProfileCase{"dynamic without scale", 1, 60, 71, noScale, "C maj", {}, {36, 55, 60, 64}},
        // The fifth is more than six from the key centre and drops; the gap above the bass stays.
        ProfileCase{"dynamic +1 octave", 101, 72, 83, noScale, "C maj", {}, {48, 67, 72, 76}},
        ProfileCase{"dynamic +2 octaves", 102, 84, 95, noScale, "C maj", {}, {60, 79, 84, 88}},
        ProfileCase{"open +1 octave, C maj", 111, 0, 127, noScale, "C maj", {}, {60, 67, 72, 76}},
        ProfileCase{"open +1 octave, C 7 (last degree 7)", 111, 0, 127, noScale, "C 7", {}, {60, 67, 70, 72, 76}},
        ProfileCase{"open", 110, 0, 127, noScale, "C maj", {}, {48, 55, 60, 64}},
        ProfileCase{"drop-2 keeps its order", 3, 0, 127, noScale, "C 7", {}, {60, 64, 55, 70}},
        ProfileCase{"drop-2 with a bass", 4, 0, 127, noScale, "C 7", {}, {48, 60, 64, 55, 70}},
        ProfileCase{"fitted", 2, 60, 71, noScale, "A min", {}, {69, 60, 64}},
        ProfileCase{"fitted with a bass, four tones", 0, 60, 66, noScale, "C maj7", {}, {36, 60, 64, 67 - 12, 71 - 12}},
        // Five tones may reach six above the range.
        ProfileCase{"fitted with a bass, five tones", 0, 60, 72, noScale, "C maj9", {}, {36, 60, 64, 67, 71, 74}},
        ProfileCase{"grouping C3-B4", 9, 60, 83, noScale, nullptr, {48, 60, 64, 67}, {60, 64, 67, 72}},
        ProfileCase{"grouping C1-B2", 7, 36, 59, noScale, "C maj", {}, {48, 52, 55}},
        ProfileCase{"profile 6 voices nothing", 6, 0, 127, noScale, "C maj", {}, {}},
        ProfileCase{"unknown id voices nothing", 42, 0, 127, noScale, "C maj", {}, {}}));

//==============================================================================
TEST_F (VoicingProfilesTest, AChordWithoutCanonicalLayoutKeepsItsPitches)
{
    // A type that neither the catalogue nor the interval names know, as analysis names triads with extensions.
    const auto root = getNoteByName ("C");
    const Pitches pitches{60, 61, 64, 66, 67};
    const auto type = std::make_shared<const ChordType> ("maj  b9 #11", pitches, 0);
    const auto chord = std::make_shared<Chord> (root, type);
    chord->replaceNotes (pitches, 0.7f);

    // Every profile listed returns the held pitches unchanged, even 6, which gives nothing for C
    // maj above.
    for (const auto profile : {0, 1, 5, 9, 6})
        EXPECT_EQ (text (voiceChordWithProfile (chord, {}, {profile, 60, 72, 60})), text (pitches)) << profile;

    EXPECT_TRUE (voiceChordWithProfile (nullptr, {}, {}).empty());
}

TEST_F (VoicingProfilesTest, ExtractedProfileAppliesTheShape)
{
    // An entry pairs an interval above the root with the octaves to play it in. F in octave 3 is
    // 65, so interval 0 in octaves 2 and 4 gives 53 and 77, interval 4 in octave 3 gives 69, and
    // interval 7 gives 72.
    const VoicingShape shape{{0, {2, 4}}, {4, {3}}, {7, {3}}};
    EXPECT_EQ (text (voiceChordWithProfile (chordNamed ("F maj"), shape, {5, 0, 127, 60})), text ({72, 53, 77, 69}));
}

// The layout is read in place for catalogue and unidentified chords; it must always be what
// getCanonicalChord's chord holds at the same octave.
TEST_F (VoicingProfilesTest, CanonicalLayoutIsTheCanonicalChords)
{
    // Builds the canonical chord as the reference and compares pitches, degrees and note count
    // with the layout. The ASSERTs leave just this lambda, so the loops below go on with the next
    // chord.
    const auto expectSameLayout = [] (const ChordPtr& chord, std::optional<int> octave, const std::string& what)
    {
        const auto canonical = getCanonicalChord (chord);
        ASSERT_NE (canonical, nullptr) << what;

        // Without an octave the canonical chord stays in the octave it was created with.
        if (octave.has_value())
            canonical->setOctave (*octave);

        Pitches degrees;

        // Strips accidentals to leave the degree number: b7 becomes 7, #11 becomes 11.
        for (const auto& token : canonical->getType()->formula)
            degrees.push_back (token.trimCharactersAtStart ("b#").getIntValue());

        CanonicalLayout layout;
        ASSERT_TRUE (getCanonicalLayout (chord, octave, layout)) << what;
        // Only the first numPitches entries of the layout array are meaningful; numDegrees does
        // the same for the degrees.
        EXPECT_EQ (text (Pitches (layout.pitches.begin(), layout.pitches.begin() + layout.numPitches)),
                   text (canonical->getPitches (true)))
            << what;
        EXPECT_EQ (text (Pitches (layout.degrees.begin(), layout.degrees.begin() + layout.numDegrees)), text (degrees))
            << what;
        EXPECT_EQ (layout.numChordNotes, (int) canonical->getChordNotes().size()) << what;
    };

    const std::optional<int> octaves[] = {3, 4, std::nullopt};

    for (const auto& octave : octaves)
    {
        for (const auto& note : allNotes())
        {
            for (const auto& type : MusicDatabase::get().chordTypes)
            {
                const auto chord = getChordByName (note->name, type->name);
                // An octave and inversion that the canonical layout has to ignore.
                chord->setOctaveAndInversion (5, 1);
                expectSameLayout (chord, octave, (note->name + " " + type->name).toStdString());
            }
        }

        // Played notes that name nothing, with repeats, octave doublings and wide spans.
        juce::Random random (4711);

        // The generator starts from a fixed seed for each octave setting, so the same 300 chords
        // of 1 to 9 pitches in 0..127 are tried on every run.
        for (int n = 0; n < 300; ++n)
        {
            Pitches pitches;
            const auto count = 1 + random.nextInt (9);

            for (int k = 0; k < count; ++k)
                pitches.push_back (random.nextInt (128));

            std::sort (pitches.begin(), pitches.end());
            expectSameLayout (makeChordFromPitches (pitches), octave, text (pitches));
        }

        expectSameLayout (getSharedChordByName ("D maj third"), octave, "an interval chord");
    }

    // Neither a null chord nor a rest has a layout, which is reported by false.
    CanonicalLayout layout;
    EXPECT_FALSE (getCanonicalLayout (nullptr, 3, layout));
    EXPECT_FALSE (getCanonicalLayout (getRestChord(), 3, layout));
}

TEST_F (VoicingProfilesTest, VoicingAllocatesNothingWithReservedStorage)
{
    const VoicingShape shape{{0, {2, 4}}, {4, {3}}, {7, {3}}};
    std::vector<int> out;
    // Reserved before counting starts, so storing the result does not need to grow the vector.
    out.reserve (32);

    for (const auto& chord : {chordNamed ("D min7"), makeChordFromPitches ({60, 61, 62, 63})})
    {
        for (const auto profile : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 101, 102, 110, 111})
        {
            // A fresh counter per profile, started after the chords exist, so a failure points to
            // one profile and building the chords is not counted.
            test::ScopedAllocationCounter counter;
            voiceChordWithProfile (chord, shape, {profile, 48, 84, 67}, out);
            EXPECT_EQ (counter.getCount(), 0u) << chord->getChordName() << ", profile " << profile;
        }
    }
}

//==============================================================================
TEST_F (VoicingProfilesTest, StoredRanges)
{
    // A missing key centre means no scale is selected, and a missing expected range means the
    // profile stores none.
    struct Row
    {
        int profile;
        std::optional<int> keyCentre;
        std::optional<VoicingRange> expected;
    };

    // The dynamic range reaches six semitones either side of the key centre: 67 gives 61..73.
    // Profile 101 adds an octave: 62 gives 56..68, then 68..80. Without a centre it is the plain
    // octave 60..71. The other rows that pass 67 show profiles whose result does not follow the
    // centre.
    const Row rows[] = {
        {1, std::nullopt, VoicingRange{60, 71}},
        {1, 67, VoicingRange{61, 73}},
        {101, std::nullopt, VoicingRange{72, 83}},
        {102, std::nullopt, VoicingRange{84, 95}},
        {101, 62, VoicingRange{68, 80}},
        {7, 67, VoicingRange{36, 59}},
        {8, std::nullopt, VoicingRange{48, 71}},
        {9, std::nullopt, VoicingRange{60, 83}},
        {2, 67, VoicingRange{60, 71}},
        {3, std::nullopt, VoicingRange{0, 127}},
        {5, std::nullopt, VoicingRange{0, 127}},
        {110, 67, VoicingRange{0, 127}},
        {0, 67, std::nullopt},
        {6, std::nullopt, std::nullopt},
    };

    for (const auto& row : rows)
        EXPECT_EQ (getVoicingProfileRange (row.profile, row.keyCentre), row.expected) << row.profile;
}

TEST_F (VoicingProfilesTest, PanelProfiles)
{
    juce::StringArray entries;

    // Order and wording are both part of the check. The panel offers a subset: 0, 2, 3, 4 and 6
    // are valid in other tests here but are not listed.
    for (const auto& entry : voicingPanelProfiles())
        entries.add (juce::String (entry.id) + ":" + entry.text);

    EXPECT_EQ (entries.joinIntoString (", "),
               "1:Dynamic, 101:Dynamic +1 Oct, 102:Dynamic +2 Oct, 7:Grouping C1-B2, 8:Grouping C2-B3, "
               "9:Grouping C3-B4, 110:Open Voicing, 111:Open Voicing +1 Oct, 5:Extracted");
}

//==============================================================================
TEST_F (VoicingProfilesTest, CanonicalChords)
{
    // An identified chord: the catalogue chord of its root and type, at octave 3, inversion 0.
    const auto inverted = chordNamed ("E min7");
    inverted->setOctaveAndInversion (5, 2);
    const auto plain = getCanonicalChord (inverted);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (text (plain->getPitches (true)), text ({64, 67, 71, 74}));
    // It must be a separate object, since callers may set its octave, as the layout test does,
    // without changing the chord they passed in.
    EXPECT_NE (plain, inverted);

    // Unidentified: the pitch classes restacked upward from 24.
    const auto restacked = getCanonicalChord (makeChordFromPitches ({72, 76, 91}));
    ASSERT_NE (restacked, nullptr);
    // 72, 76 and 91 have pitch classes 0, 4 and 7, and so do 36, 52 and 67: the played octaves are
    // dropped while the order from the bass is kept.
    EXPECT_EQ (text (restacked->getPitches (true)), text ({36, 52, 67}));

    // A repeated pitch class and a tone just above the previous one each go up an octave.
    EXPECT_EQ (text (getCanonicalChord (makeChordFromPitches ({62, 65, 74}))->getPitches (true)), text ({38, 53, 62}));

    EXPECT_EQ (getCanonicalChord (nullptr), nullptr);
    EXPECT_EQ (getCanonicalChord (getRestChord()), nullptr);
}

TEST_F (VoicingProfilesTest, FitPitchIntoRange)
{
    constexpr auto intMin = std::numeric_limits<int>::min();
    constexpr auto intMax = std::numeric_limits<int>::max();

    struct Row
    {
        int pitch, low, high, expected;
    };

    // Pitches move by whole octaves: 50 + 12 = 62, 80 - 12 = 68, 100 - 96 = 4. In 60..62 the pitch
    // 65 drops to 53 and is not raised again. 5 reaches 1000001 over 83333 octaves. In the last
    // row the distance from 5 down to the range does not fit in an int, so it must be worked out
    // without overflow.
    const Row rows[] = {
        {50, 60, 71, 62},
        {80, 60, 71, 68},
        {60, 60, 71, 60},
        {71, 60, 71, 71},
        {-5, 0, 127, 7},
        {100, 0, 5, 4},
        {65, 60, 62, 53}, // narrower than an octave: ends below low
        {0, intMin, intMax, 0},
        {5, 1000000, 1000005, 1000001},
        {5, intMin, intMin + 11, intMin + 1},
    };

    for (const auto& row : rows)
        EXPECT_EQ (fitPitchIntoRange (row.pitch, row.low, row.high), row.expected)
            << row.pitch << " into " << row.low << ".." << row.high;
}

TEST_F (VoicingProfilesTest, SpreadPitchesIntoRange)
{
    constexpr auto intMin = std::numeric_limits<int>::min();
    constexpr auto intMax = std::numeric_limits<int>::max();

    struct Row
    {
        const char* what;
        Pitches pitches;
        int low, high;
        Pitches expected;
    };

    // Pitches are placed from low to high, and the result is ascending without duplicates. For
    // three 72s in 60..83 the first stays, the second finds 84 out of range and goes down to 60,
    // and the third has no octave left and is dropped. 90 and 102 both come down to 66, so one
    // remains. 61 in 62..70 fits nowhere, as 73 is already too high. With no practical limits,
    // repeated 60s climb to 72 and 84.
    const Row rows[] = {
        {"a lower pitch takes the free 60 first", {48, 60, 64, 67}, 60, 83, {60, 64, 67, 72}},
        {"input is sorted first", {67, 48}, 60, 83, {60, 67}},
        {"a taken pitch looks up, then down", {72, 72, 72}, 60, 83, {60, 72}},
        {"no free octave drops the pitch", {60, 60, 60}, 60, 71, {60}},
        {"above the range steps down", {90, 102}, 60, 71, {66}},
        {"below the range steps up", {30, 18}, 60, 71, {66}},
        {"a range narrower than an octave may hold nothing", {61}, 62, 70, {}},
        {"a huge range never loops long", {60, 60, 60}, intMin, intMax, {60, 72, 84}},
        {"empty", {}, 0, 127, {}},
    };

    for (const auto& row : rows)
        EXPECT_EQ (text (spreadPitchesIntoRange (row.pitches, row.low, row.high)), text (row.expected)) << row.what;
}

} // namespace
