/*
 * Checks the path from a set of played pitches and a chord name to voiced notes. findChord builds
 * a shared chord for that pair, while resolveChord works the same pair into a VoicingChord the
 * caller owns. The large test hands both to voiceChordWithProfile and requires equal pitches, with
 * an allocation counter open only around the fixed-storage calls. The last test goes through
 * apply, passing one Scratch from call to call. Each test declares its host first, so it is
 * destroyed after the chords and transforms below it.
 */
#include "engine/transforms/VoicingTransform.h"
#include "TransformTestHost.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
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
    // The inversion stays 0 although E is the lowest played note; the voicing's intervals carry
    // the played layout instead.
    EXPECT_EQ (named->getInversion(), 0);
    // Intervals count from this base, so the check holds for whichever octave findChord picks:
    // octave 2 gives base 48 and intervals 4, 7, 12, octave 3 gives base 60 and -8, -5, 0.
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

    // Without pitches there is nothing to lay the chord out on, so even a catalogue name yields
    // null.
    EXPECT_EQ (VoicingTransform::findChord ({}, "C maj"), nullptr);
}

// What the audio thread works out in fixed storage for pitches nobody published voices exactly as
// the chord findChord builds for them, under every profile, key centre and shape, for every kind of
// name; and working it out allocates nothing.
TEST (VoicingTransform, ChordsWorkedOutInFixedStorageVoiceAsTheBuiltChordsDo)
{
    test::TransformTestHost host;
    const char* names[] = {"", "C maj", "A min", "G dom7", "E ?", "F# unison", "D perfect fifth", "Q nonsense"};
    std::vector<VoicingChordTable::NameTemplate> templates;
    for (const auto* name : names)
        templates.push_back (VoicingChordTable::resolveName (name));

    // Sets of one to eight distinct pitches, with the small ones every analysis kind meets.
    std::vector<std::vector<int>> sets{{60}, {60, 72}, {60, 67}, {60, 63}, {48, 60, 64, 67}, {60, 61, 62},
                                       {59, 60, 65, 66}, {36, 52, 62, 71, 77}, {0, 127}, {60, 64, 68}};
    // A fixed seed with plain modulo gives the same sets on every platform, so a failure can be
    // repeated; the results of the standard distributions vary between libraries.
    std::mt19937 random (70);
    for (int i = 0; i < 300; ++i)
    {
        std::vector<int> set;
        const auto size = 1 + (int) (random() % 8);
        while ((int) set.size() < size)
        {
            // Pitches fall in 24 to 107. A duplicate is drawn again, so the set reaches its size
            // with distinct pitches, and it is sorted afterwards.
            const auto p = 24 + (int) (random() % 84);
            if (std::find (set.begin(), set.end(), p) == set.end())
                set.push_back (p);
        }
        std::sort (set.begin(), set.end());
        sets.push_back (set);
    }

    const int profiles[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 101, 102, 110, 111};
    std::vector<VoicingShape> shapes{{}, extractVoicingShapeFromPitches ({48, 64, 67, 72}),
                                     extractVoicingShapeFromPitches ({43, 59, 62, 65, 76})};
    std::vector<FixedVoicingShape> fixedShapes (shapes.size());
    for (size_t k = 0; k < shapes.size(); ++k)
        fixedShapes[k].assign (shapes[k]);

    using Kind = VoicingChordTable::NameTemplate::Kind;
    // Pins one name to each of the three kinds, so the comparison below cannot quietly lose one of
    // them if name resolution changes.
    EXPECT_EQ (templates[1].kind, Kind::playedPitches);
    EXPECT_EQ (templates[4].kind, Kind::unidentified);
    EXPECT_EQ (templates[7].kind, Kind::analysePitches);

    std::vector<int> expected, actual;
    // Room is reserved up front because growing this vector inside the counted call would show up
    // as an allocation. The expected vector is filled outside any counter and needs none.
    actual.reserve (256);
    int compared = 0;
    std::set<VoicingChord::Layout> layouts;
    for (size_t n = 0; n < std::size (names); ++n)
    {
        // An empty name is passed with a null template, the other names with the one resolved
        // before counting began.
        const auto* nameTemplate = names[n][0] != 0 ? &templates[n] : nullptr;
        for (const auto& pitches : sets)
        {
            const auto built = VoicingTransform::findChord (pitches, names[n]);
            VoicingChord fixed;
            size_t allocations = 0;
            {
                test::ScopedAllocationCounter counter;
                ASSERT_TRUE (VoicingTransform::resolveChord (pitches, names[n], nameTemplate, fixed));
                allocations = counter.getCount();
            }
            EXPECT_EQ (allocations, 0u) << names[n] << " " << pitches.size();
            layouts.insert (fixed.layout);

            for (const auto profile : profiles)
                for (const auto keyCentre : {60, 63, 67})
                    for (size_t k = 0; k < shapes.size(); ++k)
                    {
                        // A profile without a range of its own falls back to a default
                        // VoicingRange.
                        const auto range = getVoicingProfileRange (profile, keyCentre).value_or (VoicingRange{});
                        const VoicingSettings settings{profile, range.lowest, range.highest, keyCentre};
                        voiceChordWithProfile (built, shapes[k], settings, expected);
                        {
                            // The count is copied out before the scope closes, which keeps the
                            // assertions and their messages out of it.
                            test::ScopedAllocationCounter counter;
                            voiceChordWithProfile (fixed, fixedShapes[k], settings, actual);
                            allocations = counter.getCount();
                        }
                        // A mismatch ends the test at once, and the message names the combination
                        // that caused it.
                        ASSERT_EQ (actual, expected) << "\"" << names[n] << "\" " << juce::String (pitches.front())
                                                     << "+" << (int) pitches.size() << " profile " << profile
                                                     << " key " << keyCentre << " shape " << k;
                        ASSERT_EQ (allocations, 0u) << names[n] << " profile " << profile;
                        ++compared;
                    }
        }
    }
    // Guards against loops that compare nothing: 8 names, 310 sets, 13 profiles, 3 key centres and
    // 3 shapes make 290160 comparisons when all pass.
    EXPECT_GT (compared, 100000);
    // Every way of reading a canonical layout was met.
    EXPECT_EQ (layouts.size(), 4u);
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
    // The order C, G, C matters: the second call must not reuse C's chord from the scratch, and
    // the third must not reuse G's.
    voicing.apply (c, first, scratch);
    voicing.apply (g, second, scratch);
    voicing.apply (c, again, scratch);
    EXPECT_EQ (first.getMidiNoteAt (0).pitch % 12, 0);
    EXPECT_EQ (second.getMidiNoteAt (0).pitch % 12, 7);
    // Equal counts are asserted first, since the loop indexes both items by the first one's count.
    ASSERT_EQ (again.getNoteCount (true), first.getNoteCount (true));
    for (int i = 0; i < first.getNoteCount (true); ++i)
        EXPECT_EQ (again[i].pitch, first[i].pitch);
}
