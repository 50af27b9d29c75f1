/*
 * Sends chords through the Transformer's whole chain and checks which steps run, in what order and
 * with what effect on one another. The switches in TransformerParameters decide: voicing comes
 * first unless it is ruled out, then at most one of strum, arpeggio and expression sets the
 * timing, and humanize works on what that produced. Humanize takes its profile from the
 * transformer's own transform, not from the parameters. The chain works in a scratch area owned by
 * the transformer.
 */
#include "TransformTestHost.h"
#include "data/ExpressionTables.h"
#include "engine/transformer/Transformer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace harvex;

namespace
{
// The transformer is built from the host, so the host has to be declared first: it is then
// constructed before the transformer and destroyed after it.
struct Chain
{
    Chain() { host.tempo = 120.0; }

    EngineItem run (const EngineItem& item, const TransformerParameters& parameters)
    {
        EngineItem result;
        transformer.runTransformChain (item, parameters, result, transformer.getChainScratch());
        return result;
    }

    test::TransformTestHost host;
    Transformer transformer{host};
};

std::vector<int> pitchesOf (const EngineItem& item)
{
    std::vector<int> pitches;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        pitches.push_back (item[i].pitch);
    return pitches;
}

// Sorted, unlike pitchesOf, which keeps the item's order. The two lists therefore don't have to
// match index by index.
std::vector<double> startsOf (const EngineItem& item)
{
    std::vector<double> starts;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        starts.push_back (item[i].getStart());
    std::sort (starts.begin(), starts.end());
    return starts;
}

// Gives the first set found in the folder, or a null id when there is none. Callers have to check
// for null, since a null id would play an empty phrase.
juce::Uuid uuidOfSetIn (const juce::String& folder)
{
    for (const auto& entry : ExpressionTables::get().expressionSetsById)
        if (entry.second->folder == folder)
            return entry.second->uuid;
    return juce::Uuid::null();
}

EngineItem cMajor (std::initializer_list<int> pitches = {48, 52, 55})
{
    auto item = test::makeItem (pitches);
    item.setChordName ("C maj");
    return item;
}
} // namespace

TEST (TransformChain, ExactlyOneTimingTransformRunsInOrderOfPrecedence)
{
    enum Timing
    {
        none,
        strum,
        arpeggio,
        expression
    };
    struct Case
    {
        bool strumOn, arpOn, expressionOn;
        Timing expected;
    };
    // Strum beats arpeggio, and arpeggio beats expression. The settings of strum and arpeggio are
    // filled in for every row, so the three switches alone decide the outcome.
    const Case cases[] = {
        {false, false, false, none},      {true, false, false, strum}, {false, true, false, arpeggio},
        {false, false, true, expression}, {true, true, true, strum},   {false, true, true, arpeggio},
        {true, false, true, strum},
    };

    Chain chain;
    for (const auto& c : cases)
    {
        TransformerParameters p;
        p.isStrumOn = c.strumOn;
        p.strumDirectionId = 2;
        p.strumProfileId = 1;
        p.isArpOn = c.arpOn;
        p.arpPatternId = 1;
        p.arpTimingId = 10;
        p.arpNoteDurationPercentage = 100;
        p.isExpressionOn = c.expressionOn;

        const auto result = chain.run (cMajor(), p);
        if (c.expected == expression)
        {
            // No set is chosen: the phrase is empty, and nothing else plays in its place.
            EXPECT_TRUE (result.isEmpty());
            EXPECT_FALSE (result.hasProperties());
            continue;
        }
        ASSERT_EQ (result.getNoteCount (true), 3);
        const auto starts = startsOf (result);
        switch (c.expected)
        {
            case none:
                EXPECT_EQ (starts, (std::vector<double>{0, 0, 0}));
                EXPECT_DOUBLE_EQ (result[0].getDuration(), 500.0);
                EXPECT_STREQ (result.getChordName(), "C maj");
                break;
            case strum:
                // Profile 1 at 120 BPM: 960 x 24 / 500 = 46.08 ticks to the second note.
                EXPECT_NEAR (starts[1], 46.08, 0.01);
                EXPECT_DOUBLE_EQ (result[2].getEnd(), 1920.0);
                EXPECT_FALSE (result.hasProperties());
                break;
            case arpeggio:
                EXPECT_EQ (starts, (std::vector<double>{0, 480, 960}));
                EXPECT_FALSE (result.hasProperties());
                break;
            case expression:
                EXPECT_FALSE (result.hasProperties());
                break;
        }
    }
}

TEST (TransformChain, VoicesUnlessScaleLockedOrPlayingABassOrMelodySet)
{
    Chain chain;
    const auto chord = cMajor();
    TransformerParameters p;
    p.isVoicingPreviewOn = true;

    const auto voiced = chain.run (chord, p);
    EXPECT_NE (pitchesOf (voiced), pitchesOf (chord));
    EXPECT_STREQ (voiced.getChordName(), "C maj");
    // "Dynamic" without a scale: the root as a bass, the chord around 60, at the chord's mean velocity.
    EXPECT_EQ (pitchesOf (voiced), (std::vector<int>{36, 55, 60, 64}));
    EXPECT_FLOAT_EQ (voiced[3].velocity, 0.8f);

    // Locked or playing a Bass or Melody set, the chain voices nothing: voicing on or off gives the
    // same notes. A set of another folder is voiced before it plays.
    const auto unvoiced = [] (TransformerParameters q)
    {
        q.isVoicingPreviewOn = false;
        return q;
    };
    p.scaleLock = true;
    EXPECT_EQ (pitchesOf (chain.run (chord, p)), pitchesOf (chain.run (chord, unvoiced (p))));
    p.scaleLock = false;

    p.isExpressionOn = true;
    for (const auto* folder : {"Bass", "Melody", "Rhythms"})
    {
        p.expressionSetUuid = uuidOfSetIn (folder);
        // Without this check a folder with no set would give an empty phrase both times, and the
        // comparison of equal pitches would prove nothing.
        ASSERT_FALSE (p.expressionSetUuid.isNull()) << folder;
        const auto played = pitchesOf (chain.run (chord, p));
        EXPECT_FALSE (played.empty()) << folder;
        if (juce::String (folder) == "Rhythms")
            EXPECT_NE (played, pitchesOf (chain.run (chord, unvoiced (p)))) << folder;
        else
            EXPECT_EQ (played, pitchesOf (chain.run (chord, unvoiced (p)))) << folder;
    }

    // Nothing to voice stays nothing.
    p.isExpressionOn = false;
    EXPECT_TRUE (chain.run (EngineItem(), p).isEmpty());
}

TEST (TransformChain, TheArpeggioPlaysTheExtraOctaves)
{
    Chain chain;
    TransformerParameters p;
    p.isArpOn = true;
    p.arpPatternId = 1;
    p.arpTimingId = 10;
    p.arpNoteDurationPercentage = 100;
    p.arpOctaveRange = 3;

    const auto result = chain.run (cMajor ({60, 64, 67}), p);
    // A range of 3 means the chord and two copies, 12 and 24 semitones up. Nine notes at steps of
    // 480 put the last start at 8 x 480 = 3840.
    EXPECT_EQ (pitchesOf (result), (std::vector<int>{60, 64, 67, 72, 76, 79, 84, 88, 91}));
    EXPECT_EQ (startsOf (result).back(), 8 * 480.0);
}

TEST (TransformChain, PatternLengthOfEachRendering)
{
    struct Case
    {
        bool strumOn, arpOn, expressionOn;
        int octaveRange;
        float expected;
    };
    // The arpeggio's length is notes x octaves x step: 3 x 1 x 480 = 1440, and 3 x 4 x 480 = 5760.
    // In the row with both switches on, getPatternLength follows the arpeggio although
    // runTransformChain would play the strum, so the two orders of precedence must not be merged.
    // The expression row gives 0 because no set is chosen.
    const Case cases[] = {
        {false, false, false, 1, 960.0f}, // one beat
        {true, false, false, 1, 1920.0f}, // the strum's common end
        {false, true, false, 1, 1440.0f}, // three steps of 1/8
        {false, true, false, 2, 2880.0f}, // six with the octave copies
        {true, true, false, 4, 5760.0f},  // the arpeggio comes first here
        {false, false, true, 1, 0.0f},    // the phrase length
    };

    Chain chain;
    for (const auto& c : cases)
    {
        TransformerParameters p;
        p.isStrumOn = c.strumOn;
        p.isArpOn = c.arpOn;
        p.arpPatternId = 1;
        p.arpTimingId = 10;
        p.arpOctaveRange = c.octaveRange;
        p.isExpressionOn = c.expressionOn;
        EXPECT_FLOAT_EQ (chain.transformer.getPatternLength (cMajor ({60, 64, 67}), p), c.expected);
    }
}

TEST (TransformChain, HumanizeCutsTheArpeggioAtItsPatternLength)
{
    Chain chain;
    chain.transformer.getHumanizeTransform().setProfileId (HumanizeTransform::timingId);
    TransformerParameters p;
    p.isArpOn = true;
    p.arpPatternId = 1;
    // Timing 7 has a step of 960, so three notes fill 2880 ticks and the third one lasts from 1920
    // to exactly 2880. Any late shift of that note would carry its end past the pattern.
    p.arpTimingId = 7;
    p.arpNoteDurationPercentage = 100;
    p.isHumanizeOn = true;

    bool movedLate = false;
    for (int i = 0; i < 100; ++i)
    {
        const auto result = chain.run (cMajor ({60, 64, 67}), p);
        for (int k = 0; k < result.getNoteCount (true); ++k)
            EXPECT_LE (result[k].getEnd(), 2880.0);
        // Shows that the third note was really moved late in some run. Otherwise the check on the
        // ends would pass without the cut ever being needed.
        movedLate = movedLate || result[2].getStart() > 1920.0;
    }
    EXPECT_TRUE (movedLate);
}

TEST (TransformChain, AllocatesNothingOnceItHasRun)
{
    Chain chain;
    chain.transformer.getHumanizeTransform().setProfileId (HumanizeTransform::bothId);
    TransformerParameters p;
    p.isVoicingPreviewOn = true;
    p.isArpOn = true;
    p.arpPatternId = 3;
    p.arpTimingId = 18;
    p.arpNoteDurationPercentage = 50;
    p.arpOctaveRange = 4;
    p.arpLatchOn = p.arpQuantizeOn = true;
    p.isHumanizeOn = true;

    const auto chord = test::makeItem ({48, 52, 55, 58, 62, 65, 69, 72, 76, 79});

    // Voiced, then locked (which leaves the voicing out); each on a thread of its own, as the audio thread runs it.
    for (const bool locked : {false, true})
    {
        p.scaleLock = locked;
        // Starts at 1 so that the test fails if the thread never gets as far as storing its count.
        size_t allocations = 1;
        std::vector<int> pitches;

        std::thread audio (
            [&]
            {
                auto result = std::make_unique<EngineItem>();
                auto& scratch = chain.transformer.getChainScratch();
                // The first run happens before the counter exists, so that storage can grow to the
                // size this chord needs. The 50 runs after it reuse the same result and scratch
                // and must not allocate.
                chain.transformer.runTransformChain (chord, p, *result, scratch);

                const test::ScopedAllocationCounter counter;
                for (int i = 0; i < 50; ++i)
                    chain.transformer.runTransformChain (chord, p, *result, scratch);
                // The count is read before pitchesOf, which allocates a vector of its own.
                allocations = counter.getCount();
                pitches = pitchesOf (*result);
            });
        // The thread writes allocations and pitches, so they may be read only after the join.
        audio.join();

        EXPECT_EQ (allocations, 0u) << "locked " << locked;
        // Up/Down over four octaves of the voiced or the played notes.
        EXPECT_GT (pitches.size(), 20u);
        // The voicing puts the root an octave lower as a bass.
        EXPECT_EQ (std::count (pitches.begin(), pitches.end(), 36) > 0, ! locked);
    }
}
