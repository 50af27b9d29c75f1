/*
 * Checks how VoicingModel turns the stored voicing state into note ranges, chord shapes and voiced
 * pitches. The model listens to the extracted chord notes in HarvexState and rebuilds its shape
 * when they change, and it asks a callback for the selected scale when it needs one. Readers copy
 * the shape out, which the last test does on one thread while another replaces it.
 */
#include "engine/transforms/VoicingModel.h"
#include "data/SharedMusicDatabase.h"
#include "support/AllocationCounter.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harvex;

namespace
{
IntList intList (std::initializer_list<int> values)
{
    IntList list;

    for (const auto v : values)
        list.values.add (v);

    return list;
}

// The model uses both state and selected, so it is declared last and destroyed first, while the
// state it has to unregister from still exists. The callback reads selected at the time of the
// call, so a test can change the scale later.
class VoicingModelTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
    HarvexState state;
    ScalePtr selected;
    VoicingModel model{state, [this] { return selected; }};
};

TEST_F (VoicingModelTest, StoresEachProfilesRange)
{
    struct Row
    {
        int profile;
        const char* scale;
        int lowest, highest;
    };

    // With a scale, profile 1 spans six semitones either side of the root: 61..73 around G at 67.
    // For D at 62 that is 56..68, and profile 102 raises it by two octaves to 80..92. Without a
    // scale the base is 60..71, raised by 12 or 24.
    const Row rows[] = {
        {1, "G Major scale", 61, 73},
        {1, nullptr, 60, 71},
        {101, nullptr, 72, 83},
        {102, nullptr, 84, 95},
        {102, "D Major scale", 80, 92},
        {8, "G Major scale", 48, 71},
        {111, nullptr, 0, 127},
        {2, nullptr, 60, 71},
        // Profiles 0 and unknown ids leave the stored range alone.
        {0, "G Major scale", 10, 20},
        {6, nullptr, 10, 20},
    };

    for (const auto& row : rows)
    {
        selected = row.scale != nullptr ? getScaleByName (row.scale) : nullptr;
        // A range no other row expects, written again for each row, so that an untouched range can
        // be told from one left by the row before.
        state.voicingState.lowestNote = 10;
        state.voicingState.highestNote = 20;

        model.applyVoicingProfileRange (row.profile);

        EXPECT_EQ (state.voicingState.lowestNote.get(), row.lowest) << row.profile;
        EXPECT_EQ (state.voicingState.highestNote.get(), row.highest) << row.profile;
    }
}

TEST_F (VoicingModelTest, RaisedProfilesWriteTheDynamicRangeFirst)
{
    state.voicingState.lowestNote = 0;
    state.voicingState.highestNote = 0;

    juce::StringArray writes;
    // The callbacks record the order of the writes, including the unraised range that a listener
    // sees for a moment. They refer to the local list, and the state outlives this test body, so
    // they have to be removed before it ends.
    const auto low =
        state.addPropertyCallback (state.voicingState.lowestNote,
                                   [&] { writes.add ("low " + juce::String (state.voicingState.lowestNote.get())); });
    const auto high =
        state.addPropertyCallback (state.voicingState.highestNote,
                                   [&] { writes.add ("high " + juce::String (state.voicingState.highestNote.get())); });

    model.applyVoicingProfileRange (voicingProfileIds::dynamicPlusOneOctave);

    EXPECT_EQ (writes.joinIntoString (", "), "low 60, high 71, low 72, high 83");
    state.removePropertyCallback (state.voicingState.lowestNote, low);
    state.removePropertyCallback (state.voicingState.highestNote, high);
}

TEST_F (VoicingModelTest, FollowsTheExtractedChordNotes)
{
    EXPECT_FALSE (model.hasShape());

    state.voicingState.originalChordMidiNotes = intList ({48, 64, 67, 72});
    // Keys are semitones above the root, values the octaves each one sounds in. From the root 48,
    // the notes 48 and 72 give key 0 in octaves 2 and 4, 64 gives key 4 and 67 gives key 7, both
    // in octave 3.
    const VoicingShape expected{{0, {2, 4}}, {4, {3}}, {7, {3}}};
    EXPECT_TRUE (model.hasShape());
    EXPECT_EQ (model.getShape(), expected);

    // Starts with a key the expected shape lacks, so the copy has to replace the old content and
    // not add to it.
    VoicingShape copy{{5, {1, 2, 3}}};
    model.copyShapeInto (copy);
    EXPECT_EQ (copy, expected);

    // The same keys again: the lists are copied into the storage the copy has, without allocating.
    state.voicingState.originalChordMidiNotes = intList ({60, 64, 67});
    {
        test::ScopedAllocationCounter counter;
        model.copyShapeInto (copy);
        EXPECT_EQ (counter.getCount(), 0u);
    }
    EXPECT_EQ (copy, (VoicingShape{{0, {3}}, {4, {3}}, {7, {3}}}));

    // The audio thread's copy is fixed storage: other keys than last time allocate nothing either.
    FixedVoicingShape fixed;
    // The second chord has the root 50 and the keys 0, 3 and 7, so key 3 takes the place of key 4.
    // The state is changed outside the counted scope, because that step may allocate.
    for (const auto& notes : {intList ({48, 64, 67, 72}), intList ({50, 65, 69, 74, 77})})
    {
        state.voicingState.originalChordMidiNotes = notes;
        FixedVoicingShape expected;
        expected.assign (model.getShape());
        {
            test::ScopedAllocationCounter counter;
            model.copyShapeInto (fixed);
            EXPECT_EQ (counter.getCount(), 0u);
        }
        EXPECT_EQ (fixed.counts, expected.counts);
        // Compares the first counts[i] octaves of each key; the slots after them are not part of
        // the shape.
        for (size_t i = 0; i < 12; ++i)
            EXPECT_TRUE (std::equal (fixed.octaves[i].begin(), fixed.octaves[i].begin() + fixed.counts[i],
                                     expected.octaves[i].begin()));
    }
    EXPECT_EQ (fixed.counts[0], 2); // the root, D, in two octaves

    state.voicingState.originalChordMidiNotes = intList ({48, 64, 67, 72});

    // Other properties of the record leave the shape alone; an empty list empties it.
    state.voicingState.voicingProfileId = 5;
    EXPECT_EQ (model.getShape(), expected);

    state.voicingState.originalChordMidiNotes = IntList{};
    EXPECT_FALSE (model.hasShape());
}

TEST_F (VoicingModelTest, IgnoresExtractedNumbersThatAreNoPitches)
{
    struct CapturingLogger : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } logger;

    // The logger is a local object, so it is taken out again before it goes out of scope. The
    // message arrives during the assignment itself, since the model reacts to the change at once.
    juce::Logger::setCurrentLogger (&logger);
    state.voicingState.originalChordMidiNotes = intList ({500, 48, 64, 67, 72, 128});
    juce::Logger::setCurrentLogger (nullptr);

    // The root is 48 although 500 comes first in the list: bad numbers are dropped before the root
    // is chosen. Two of them still give a single log line.
    EXPECT_EQ (model.getShape(), (VoicingShape{{0, {2, 4}}, {4, {3}}, {7, {3}}}));
    ASSERT_EQ (logger.lines.size(), 1);
    EXPECT_TRUE (logger.lines[0].contains ("outside 0..127")) << logger.lines[0];
}

TEST_F (VoicingModelTest, VoicesWithTheStoredProfileAndTheSelectedScale)
{
    const auto chord = getSharedChordByName ("C maj");

    selected = getScaleByName ("G Major scale");
    state.voicingState.voicingProfileId = voicingProfileIds::dynamic;
    EXPECT_EQ (model.voiceChord (chord, {}), (std::vector<int>{48, 64, 67, 72}));

    selected = nullptr;
    state.voicingState.voicingProfileId = voicingProfileIds::openVoicingPlusOneOctave;
    EXPECT_EQ (model.voiceChord (chord, {}), (std::vector<int>{60, 67, 72, 76}));

    state.voicingState.voicingProfileId = voicingProfileIds::groupingC3B4;
    model.applyVoicingProfileRange (voicingProfileIds::groupingC3B4);
    std::vector<int> out;
    model.voiceChord (makeChordFromPitches ({48, 60, 64, 67}), {}, out);
    EXPECT_EQ (out, (std::vector<int>{60, 64, 67, 72}));

    state.voicingState.voicingProfileId = voicingProfileIds::extracted;
    // A pitch is 12 x (octave + 2) + root + key, with F as 5. The root gives 48 + 5 = 53 and 72 +
    // 5 = 77, the third 60 + 5 + 4 = 69, the fifth 60 + 5 + 7 = 72.
    EXPECT_EQ (model.voiceChord (getSharedChordByName ("F maj"), {{0, {2, 4}}, {4, {3}}, {7, {3}}}),
               (std::vector<int>{72, 53, 77, 69}));
}

TEST_F (VoicingModelTest, LeavesTheRegistryWhenDestroyed)
{
    const auto& notes = state.voicingState.originalChordMidiNotes;
    const auto treeType = juce::Identifier (stateTreeTypes::VoicingState);
    // The one listener is the fixture's own model, so counts are compared against 1 and not 0.
    EXPECT_EQ (state.getNumPropertyListeners (treeType, notes.getPropertyID()), 1);

    {
        VoicingModel second{state, nullptr};
        EXPECT_EQ (state.getNumPropertyListeners (treeType, notes.getPropertyID()), 2);
        // Without a scale source the key centre is 60.
        EXPECT_EQ (second.getVoicingSettings().keyCentre, 60);
    }

    EXPECT_EQ (state.getNumPropertyListeners (treeType, notes.getPropertyID()), 1);
}

// The audio thread copies the shape while the message thread replaces it.
class TsanVoicingModel : public VoicingModelTest
{
};

TEST_F (TsanVoicingModel, ShapeIsCopiedWhileItIsReplaced)
{
    std::atomic<bool> running{true};
    std::atomic<int> copies{0};

    std::thread reader (
        [&]
        {
            VoicingShape copy;
            std::vector<int> out;
            out.reserve (16);
            const auto chord = getSharedChordByName ("D min");

            while (running.load())
            {
                model.copyShapeInto (copy);
                // Both chord and empty lists are written, and each chord has three keys, so any
                // other size would mean a copy taken in the middle of a replacement.
                ASSERT_TRUE (copy.empty() || copy.size() == 3);
                model.voiceChord (chord, copy, out);
                ++copies;
            }
        });

    for (int i = 0; i < 200; ++i)
        state.voicingState.originalChordMidiNotes =
            i % 3 == 2 ? IntList{} : intList ({48 + i % 12, 64 + i % 12, 67 + i % 12});

    // The writes may finish before the reader has done much, so the test waits for 100 copies
    // before it stops the thread.
    while (copies.load() < 100)
        std::this_thread::yield();

    running = false;
    reader.join();
}

} // namespace
