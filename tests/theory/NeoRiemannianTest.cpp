/*
 * Turns chords into text holding root, type and pitches, and compares that text with tables of
 * expected results for the transforms and for the reduction to a triad. Chords come from a lookup
 * by name, so the fixture's database has to exist before a test body runs. Each source chord is
 * then set to an octave and inversion, or given a voicing shape, before it is transformed. The
 * later tests look at the list of five transforms, with and without the source voicing, and at
 * chords near the limits of the MIDI range.
 */
#include "theory/NeoRiemannian.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"
#include "theory/VoicingShape.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

using harvex::test::text;

/** Root pitch class, type and pitches, e.g. "9 min: 57 60 64". */
std::string describe (const ChordPtr& chord)
{
    // A missing chord becomes ordinary text, so a transform that yields nothing shows up as a
    // readable mismatch instead of a crash.
    if (chord == nullptr)
        return "none";

    return std::to_string (chord->getRoot()->pitchClass) + " " + chord->getType()->name.toStdString() + ": " +
           text (chord->getPitches (true));
}

ChordPtr chordAt (const char* name, int octave, int inversion = 0)
{
    auto chord = getSharedChordByName (name);
    EXPECT_NE (chord, nullptr) << name;
    chord->setOctaveAndInversion (octave, inversion);
    return chord;
}

class NeoRiemannianTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};

TEST_F (NeoRiemannianTest, TransformsTriads)
{
    struct Row
    {
        const char* chord;
        int octave;
        const char* letter;
        const char* expected;
    };

    // The root in the expected text is not always the lowest pitch. L on C major lowers 60 to 59
    // and leaves 64 and 67 alone, which is E minor with its fifth at the bottom, hence root 4
    // before "59 64 67".
    const Row rows[] = {
        {"C maj", 3, "P", "0 min: 60 63 67"},
        {"C maj", 3, "L", "4 min: 59 64 67"},
        {"C maj", 3, "R", "9 min: 60 64 69"},
        {"C maj", 3, "N", "5 min: 60 65 68"},
        {"C maj", 3, "S", "1 min: 61 64 68"},
        {"A min", 2, "P", "9 maj: 57 61 64"},
        {"A min", 2, "L", "5 maj: 57 60 65"},
        {"A min", 2, "R", "0 maj: 55 60 64"},
        // Any other letter (the comparison is exact) gives the reduced triad.
        {"C maj", 3, "X", "0 maj: 60 64 67"},
        {"C maj", 3, "p", "0 maj: 60 64 67"},
    };

    for (const auto& row : rows)
        EXPECT_EQ (describe (applyNeoRiemannianTransform (chordAt (row.chord, row.octave), row.letter, false)),
                   row.expected)
            << row.chord << " " << row.letter;
}

TEST_F (NeoRiemannianTest, ReducesChordsToTriads)
{
    struct Row
    {
        const char* chord;
        int octave, inversion;
        const char* expected;
    };

    // The third decides the result: a minor third gives a minor triad, and a major or absent third
    // gives a major one. The fifth becomes perfect either way, so C dim at 60 63 66 turns into 60
    // 63 67.
    const Row rows[] = {
        {"C dim", 3, 0, "0 min: 60 63 67"},
        {"C aug", 3, 0, "0 maj: 60 64 67"},
        {"C sus4", 3, 0, "0 maj: 60 64 67"},
        {"C dim7", 3, 0, "0 min: 60 63 67"},
        // A seventh chord keeps its octave and inversion, and loses its seventh.
        {"C maj7", 3, 1, "0 maj: 64 67 72"},
        {"G 7", 2, 0, "7 maj: 55 59 62"},
    };

    for (const auto& row : rows)
        EXPECT_EQ (describe (reduceToTriad (chordAt (row.chord, row.octave, row.inversion))), row.expected)
            << row.chord;

    // The pitches come out in ascending order and hide the order of the voicing's intervals, so
    // that order is checked here: the restored third stands last, after the fifth.
    EXPECT_EQ (reduceToTriad (chordAt ("C sus4", 3))->getVoicing()->intervals, (std::vector<int>{0, 7, 4}));
}

TEST_F (NeoRiemannianTest, PIsItsOwnInverseAndSoAreLAndR)
{
    for (const auto& note : allNotes())
    {
        for (const auto* type : {"maj", "min"})
        {
            const auto triad = chordAt ((note->name + " " + type).toRawUTF8(), 3);
            const auto start = describe (triad);

            // Comparing the full text means the register must return too, not just root and type.
            // For C major, L lowers 60 to 59, and the second L has to bring it back to 60 rather
            // than to another octave.
            EXPECT_EQ (describe (neoRiemannianP (neoRiemannianP (triad))), start);
            EXPECT_EQ (describe (neoRiemannianL (neoRiemannianL (triad))), start);
            EXPECT_EQ (describe (neoRiemannianR (neoRiemannianR (triad))), start);
        }
    }
}

TEST_F (NeoRiemannianTest, AllFiveKeepTheSourceVoicingOnRequest)
{
    const auto source = getSharedChordByName ("C maj");
    // Each entry pairs an interval above the root with the octaves it sounds in. With octave 3
    // starting at 60, the root in octaves 2 and 4 gives 48 and 72, the third gives 64 and the
    // fifth 67.
    applyVoicingShapeToChord (source, {{0, {2, 4}}, {4, {3}}, {7, {3}}});
    ASSERT_EQ (text (source->getPitches (true)), "48 64 67 72");

    const auto sorted = [] (const ChordPtr& chord)
    {
        auto pitches = chord->getPitches (true);
        std::sort (pitches.begin(), pitches.end());
        return text (pitches);
    };

    const auto voiced = getNeoRiemannianTransforms (source, true);
    ASSERT_EQ (voiced.size(), 5u);
    EXPECT_EQ (sorted (voiced[0]), "48 63 67 72");
    // The shape is laid on the new root, not on the old pitches: E in octaves 2 and 4 gives 52 and
    // 76, with G at 67 and B at 71 between them.
    EXPECT_EQ (sorted (voiced[1]), "52 67 71 76");
    EXPECT_EQ (voiced[0]->getType()->name, "min");
    EXPECT_EQ (voiced[0]->getVoicing()->kind, "detection");

    // Without the voicing each sounds the reduced triad (C maj at octave 3) with its moved tones.
    const auto plain = getNeoRiemannianTransforms (source, false);
    ASSERT_EQ (plain.size(), 5u);
    const char* expected[] = {"60 63 67", "59 64 67", "60 64 69", "60 65 68", "61 64 68"};

    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (sorted (plain[i]), expected[i]) << i;

    // Neither call may alter the source chord, which still has the voicing set at the start.
    EXPECT_EQ (text (source->getPitches (true)), "48 64 67 72");
    EXPECT_TRUE (getNeoRiemannianTransforms (nullptr, true).empty());
}

// At the ends of the MIDI range a moved tone may leave it and is dropped by the item; what is
// left is still named, and nothing dereferences an empty chord.
TEST_F (NeoRiemannianTest, ChordsAtTheEdgesOfTheMidiRange)
{
    // Octave -2 puts C at 0, so lowering it by a semitone would give -1. Octave 8 puts C at 120
    // and B at 131, so B minor starts out wholly above 127.
    for (const auto octave : {-2, 8})
    {
        for (const auto* name : {"C maj", "B min", "G 7"})
        {
            const auto results = getNeoRiemannianTransforms (chordAt (name, octave), true);
            ASSERT_EQ (results.size(), 5u) << name << " at " << octave;

            // A null entry is accepted here, but the list must still hold five.
            for (const auto& result : results)
                if (result != nullptr)
                {
                    for (const auto p : result->getPitches (true))
                        EXPECT_TRUE (p >= 0 && p <= 127) << name << " at " << octave;
                }
        }
    }
}

} // namespace
