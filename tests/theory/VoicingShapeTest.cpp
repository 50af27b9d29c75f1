/*
 * Checks how a chord's spread is taken from MIDI pitches and laid onto another chord. A
 * VoicingShape maps an interval above the root to the octaves it sounds in, so a shape read from
 * one chord can be moved to any root. The tests cover extraction, application, application to a
 * copied chord, and the round trip of both, comparing the results as text so that a failure prints
 * readable values.
 */
#include "theory/VoicingShape.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

using harvex::test::text;

// Overloads the shared text helpers named by the using-declaration above, so shapes and pitch
// lists print through one name. An empty shape gives "{}".
std::string text (const VoicingShape& shape)
{
    juce::StringArray entries;

    for (const auto& [interval, octaves] : shape)
    {
        juce::StringArray list;

        for (const auto o : octaves)
            list.add (juce::String (o));

        entries.add (juce::String (interval) + ": [" + list.joinIntoString (", ") + "]");
    }

    return "{" + entries.joinIntoString (", ").toStdString() + "}";
}

class VoicingShapeTest : public ::testing::Test
{
protected:
    // Held for as long as the fixture lives, because the tests look their chords up by name.
    MusicDatabaseHolder database;
};

TEST_F (VoicingShapeTest, ExtractsShapesFromPitches)
{
    struct Row
    {
        Pitches pitches;
        const char* expected;
    };

    // An octave counts from the root's pitch class: (pitch - root class) / 12, rounded down, minus
    // 2. For F/C the root class is 5, so 65 gives 60 / 12 - 2 = 3, while 48 gives 43 / 12 = 3,
    // minus 2 = 1.
    const Row rows[] = {
        {{48, 64, 67, 72}, "{0: [2, 4], 4: [3], 7: [3]}"},
        // A tone below the root's pitch class belongs to the root's octave below: F/C.
        {{48, 65, 69}, "{0: [3], 4: [3], 7: [1]}"},
        {{60}, "{0: [3]}"},
        {{}, "{}"},
    };

    for (const auto& row : rows)
        EXPECT_EQ (text (extractVoicingShapeFromPitches (row.pitches)), row.expected) << text (row.pitches);
}

TEST_F (VoicingShapeTest, ExtractsTheShapeOfAChordAsItSounds)
{
    const auto chord = getSharedChordByName ("A min");
    chord->setOctaveAndInversion (2, 1);

    EXPECT_EQ (text (chord->getPitches (true)), text ({60, 64, 69}));
    EXPECT_EQ (text (extractVoicingShape (chord)), "{0: [3], 3: [2], 7: [2]}");
    EXPECT_EQ (text (extractVoicingShape (nullptr)), "{}");
}

TEST_F (VoicingShapeTest, AppliesShapes)
{
    const VoicingShape cMajorSpread{{0, {2, 4}}, {4, {3}}, {7, {3}}};

    struct Row
    {
        const char* what;
        const char* chord;
        VoicingShape shape;
        Pitches expected;
    };

    // Traced for F maj: interval 0 in octaves 2 and 4 gives 53 and 77, 4 in octave 3 gives 69, and
    // 7 in octave 3 gives 72. For D min interval 4 would land on 66, and the chord's nearest tone
    // is 65.
    const Row rows[] = {
        {"the shape moves onto the root", "F maj", cMajorSpread, {72, 53, 77, 69}},
        {"a minor third is the nearest tone to a major one", "D min", cMajorSpread, {50, 74, 65, 69}},
        {"a tone the shape never reached joins at its canonical pitch", "C 7", cMajorSpread, {48, 72, 64, 67, 70}},
        // Two entries leading to C both find it; the second takes the neighbouring D instead.
        {"a taken pitch moves to the next chord tone", "C sus2", {{0, {3}}, {1, {3}}}, {60, 62, 67}},
        {"an empty shape keeps the canonical layout", "E min", {}, {64, 67, 71}},
        {"an empty octave list is skipped", "C maj", {{0, {}}, {4, {4}}}, {76, 60, 67}},
    };

    for (const auto& row : rows)
    {
        const auto chord = getSharedChordByName (row.chord);
        ASSERT_NE (chord, nullptr) << row.chord;
        EXPECT_EQ (text (applyVoicingShape (chord, row.shape)), text (row.expected)) << row.what;
    }
}

TEST_F (VoicingShapeTest, ApplyingToAChordChangesOnlyThatChord)
{
    const auto original = getSharedChordByName ("F maj");
    // A copy, because the voicing is written into the chord object itself; the last two checks
    // would fail if it reached the original.
    const auto chord = std::make_shared<Chord> (*original);

    applyVoicingShapeToChord (chord, {{0, {2, 4}}, {4, {3}}, {7, {3}}});

    EXPECT_EQ (text (chord->getPitches (true)), text ({53, 69, 72, 77}));
    EXPECT_EQ (chord->getVoicing()->kind, "detection");
    EXPECT_EQ (chord->getInversion(), 0);
    EXPECT_EQ (chord->getChordName(), "F maj");

    juce::StringArray voicingNotes;

    for (const auto& n : chord->getVoicingNotes())
        voicingNotes.add (n->name);

    EXPECT_EQ (voicingNotes.joinIntoString (" "), "C F F A");
    EXPECT_EQ (text (original->getPitches (true)), text ({65, 69, 72}));
    EXPECT_EQ (text (getSharedChordByName ("F maj")->getPitches (true)), text ({65, 69, 72}));
}

TEST_F (VoicingShapeTest, ExtractingAndApplyingToTheSameChordGivesThePitchesBack)
{
    const std::pair<Pitches, const char*> rows[] = {
        {{48, 64, 67, 72}, "C maj"},
        {{43, 59, 62, 65}, "G 7"},
        {{57, 64, 72, 76}, "A min"},
    };

    for (const auto& [pitches, name] : rows)
    {
        auto placed = applyVoicingShape (getSharedChordByName (name), extractVoicingShapeFromPitches (pitches));
        // The rows are ascending, but applying a shape need not return its pitches in that order,
        // as 72, 53, 77, 69 for F maj shows.
        std::sort (placed.begin(), placed.end());
        EXPECT_EQ (text (placed), text (pitches)) << name;
    }
}

} // namespace
