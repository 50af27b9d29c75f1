#include "engine/transforms/VoicingTransform.h"
#include "TransformTestHost.h"

#include <gtest/gtest.h>

#include <vector>

using namespace harvex;

TEST (VoicingTransform, FindsTheChordByNameRebasedOnThePlayedNotesOrFromThePitches)
{
    test::TransformTestHost host; // keeps the music database alive

    // A catalogue name takes the played layout: first inversion stays first inversion.
    const std::vector<int> played{52, 55, 60};
    const auto named = VoicingTransform::findChord (played, "C maj");
    ASSERT_NE (named, nullptr);
    ASSERT_NE (named->getVoicing(), nullptr);
    EXPECT_EQ (named->getVoicing()->kind, "detection");
    EXPECT_EQ (named->getRoot()->pitchClass, 0);
    EXPECT_EQ (named->getInversion(), 0);
    const auto base = named->getOctave() * 12 + 24;
    EXPECT_EQ (named->getVoicing()->intervals, (std::vector<int>{52 - base, 55 - base, 60 - base}));
    ASSERT_EQ (named->getVoicingNotes().size(), 3u);
    EXPECT_EQ (named->getVoicingNotes()[0]->pitchClass, 4);

    // "?" builds the chord from the pitches; an unknown or missing name analyses them.
    const auto unidentified = VoicingTransform::findChord ({60, 61, 62}, "C ?");
    ASSERT_NE (unidentified, nullptr);
    ASSERT_NE (unidentified->getType(), nullptr);
    EXPECT_TRUE (unidentified->getType()->isUnidentified);

    for (const auto* name : {"Q nonsense", ""})
    {
        const auto analysed = VoicingTransform::findChord ({60, 64, 67}, name);
        ASSERT_NE (analysed, nullptr) << name;
        EXPECT_EQ (analysed->getRoot()->pitchClass, 0) << name;
    }

    EXPECT_EQ (VoicingTransform::findChord ({}, "C maj"), nullptr);
}

TEST (VoicingTransform, AnEmptyItemAndAChordChangeBetweenCalls)
{
    test::TransformTestHost host;
    VoicingTransform voicing (host);
    VoicingTransform::Scratch scratch;

    EngineItem empty, result;
    empty.setChordName ("C maj");
    voicing.apply (empty, result, scratch);
    EXPECT_TRUE (result.isEmpty());
    EXPECT_STREQ (result.getChordName(), "C maj");

    // The scratch remembers one chord; a different one is named anew.
    auto c = test::makeItem ({48, 52, 55});
    auto g = test::makeItem ({43, 47, 50});
    EngineItem first, second, again;
    voicing.apply (c, first, scratch);
    voicing.apply (g, second, scratch);
    voicing.apply (c, again, scratch);
    EXPECT_EQ (first.getMidiNoteAt (0).pitch % 12, 0);
    EXPECT_EQ (second.getMidiNoteAt (0).pitch % 12, 7);
    ASSERT_EQ (again.getNoteCount (true), first.getNoteCount (true));
    for (int i = 0; i < first.getNoteCount (true); ++i)
        EXPECT_EQ (again[i].pitch, first[i].pitch);
}
