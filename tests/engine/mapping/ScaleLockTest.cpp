/*
 * Checks the scale lock, which turns each incoming key into another key, leaves it as it is or
 * mutes it, depending on the mode. Settings, the scale and the last played chord are written to
 * the manager, and the model publishes tables from them. The audio side sees a change only after
 * takeLatestTables, so direct reads of the model come after that call. The expected keys are
 * written out in full, with -1 for a muted key. The last test runs the same lock through its
 * transform and also counts allocations.
 */
#include "core/HarvexAudioProcessor.h"
#include "engine/transforms/ScaleLockTransform.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

using harvex::EngineItem;
using harvex::HarvexKeyState;
using harvex::PlayableItem;
using harvex::ScaleLockModel;

namespace
{
// One processor with the lock switched on, ready to be asked about single keys. Scale and mode are
// set before the lock goes on, so it starts with its final settings.
struct LockRig
{
    LockRig (int mode, const char* scaleName)
    {
        if (scaleName != nullptr)
            manager.setSelectedScale (harvex::getScaleByName (scaleName));
        else
            manager.setSelectedScale (nullptr);

        manager.getState().triggerState.scaleLockMode = mode;
        manager.getState().triggerState.scaleLock = true;
    }

    // Acts as if a chord had just sounded by making it the last playable item. The name is
    // optional because only some modes' tests depend on the chord's type.
    void play (const std::initializer_list<int>& pitches, const juce::String& chordName = {})
    {
        PlayableItem item;
        for (auto p : pitches)
            item.addNote (p, 0.7f, 0.0, 500.0);
        if (chordName.isNotEmpty())
            item.setProperty ("chordName", chordName);
        manager.getState().triggerState.setLastPlayableItem (&item);
    }

    // Fetches the newest tables before asking. Without that step the answer could come from the
    // settings before the latest change.
    int map (int key)
    {
        model.takeLatestTables();
        return model.mapNoteWithCurrentScale (key);
    }

    // The order of these members matters: the manager reference is taken from the processor and
    // the model from the manager, and C++ initialises members in the order they are declared.
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    harvex::HarvexManager& manager = processor.getManager();
    ScaleLockModel& model = *manager.getScaleLockModel();
};

struct KeyCase
{
    int mode;
    const char* scale;
    int key, expected;
};

TEST (ScaleLockModel, ScaleModesMoveKeepAndMuteExactKeys)
{
    // Mode 1 moves a foreign key into the scale (61 to 62). Mode 2 plays scale degrees on the
    // white keys: in A minor, 60 gives the first degree, 69, and 62 the second, 71, while black
    // keys are muted. Mode 5 keeps scale notes and mutes others. Without a scale in mode 2, or in
    // mode 7, keys pass unchanged.
    const KeyCase cases[] = {
        {2, "C Major scale", 62, 62}, {2, "C Major scale", 61, -1}, {2, "C Major scale", 71, 71},
        {2, "A Minor scale", 60, 69}, {2, "A Minor scale", 62, 71},  {5, "C Major scale", 60, 60},
        {5, "C Major scale", 62, 62}, {5, "C Major scale", 61, -1},  {5, "A Minor scale", 68, -1},
        {5, "A Minor scale", 69, 69}, {1, "C Major scale", 61, 62},  {1, "C Major scale", 64, 64},
        {1, "A Minor scale", 69, 69}, {2, nullptr, 61, 61},          {7, "C Major scale", 61, 61},
    };

    for (const auto& c : cases)
    {
        // A new rig for each row, so no table from the previous mode or scale can influence the
        // answer.
        LockRig rig (c.mode, c.scale);
        EXPECT_EQ (rig.map (c.key), c.expected) << "mode " << c.mode << " " << (c.scale ? c.scale : "none")
                                                << " key " << c.key;
    }
}

TEST (ScaleLockModel, ModeThreeCyclesTheChordUpwardsInTheZone)
{
    LockRig rig (3, nullptr);

    // Before any chord the zone is muted and the keys beside it pass.
    EXPECT_EQ (rig.map (60), -1);
    EXPECT_EQ (rig.map (84), 84);

    rig.play ({60, 64, 67});
    // The zone covers 60 to 83. Its white keys step through the three notes and rise an octave
    // after each round: 65 is the fourth key and gives 60 + 12 = 72, 71 is the seventh and gives
    // 60 + 24 = 84. The upper half repeats the lower one an octave higher, so 83 gives 96. Black
    // keys in the zone are muted.
    const std::pair<int, int> cases[] = {{60, 60}, {62, 64}, {64, 67}, {65, 72}, {67, 76}, {69, 79}, {71, 84},
                                         {72, 72}, {83, 96}, {84, 84}, {61, -1}, {59, 59}};
    for (auto [key, expected] : cases)
        EXPECT_EQ (rig.map (key), expected) << "key " << key;

    EXPECT_EQ (rig.model.getChordPitchCount(), 3);
}

TEST (ScaleLockModel, ModeThreeSurvivesChordsOfTwentyEightNotesOrMore)
{
    LockRig rig (3, nullptr);
    PlayableItem item;
    for (int p = 30; p < 60; ++p)
        item.addNote (p, 0.7f, 0.0, 500.0);
    rig.manager.getState().triggerState.setLastPlayableItem (&item);

    // A cycle of one: every white key plays its chord note without an octave.
    EXPECT_EQ (rig.map (60), 30);
    EXPECT_EQ (rig.map (71), 36);
    EXPECT_EQ (rig.map (72), 42);
}

TEST (ScaleLockModel, ModeFourStacksTheScaleOrTakesAThirteenthChord)
{
    {
        LockRig rig (4, "C Major scale");
        EXPECT_EQ (rig.map (60), -1);
        rig.play ({60, 64, 67}, "C maj");

        // Every second note of C major upwards from the chord's root. The seven steps pass through
        // all seven scale notes, and the upper half of the zone adds 12.
        const int stacked[] = {60, 64, 67, 71, 74, 77, 81};
        const int whiteKeys[] = {60, 62, 64, 65, 67, 69, 71};
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ (rig.map (whiteKeys[i]), stacked[i]);
            EXPECT_EQ (rig.map (whiteKeys[i] + 12), stacked[i] + 12);
        }
        EXPECT_EQ (rig.map (61), -1);
        EXPECT_EQ (rig.model.getLockNoteNames().joinIntoString (" "), "C E G B D F A");
    }

    struct ChordCase
    {
        const char* name;
        std::initializer_list<int> pitches;
        const char* thirteenth;
    };
    const ChordCase chords[] = {{"D dim", {62, 65, 68}, "dim13"}, {"D min", {62, 65, 69}, "min13"},
                                {"D maj", {62, 66, 69}, "maj13"}};
    for (const auto& [chordName, pitches, thirteenth] : chords)
    {
        // With no scale selected, the notes come from the chord itself: its type decides which
        // thirteenth chord on the same root is used.
        LockRig rig (4, nullptr);
        rig.play (pitches, chordName);
        const auto expected = harvex::getCachedChordByName ("D", thirteenth);
        ASSERT_NE (expected, nullptr);
        const auto& semitones = expected->getType()->semitones;
        // Seven white keys are compared below, so the chord type must offer at least seven
        // intervals before they are indexed.
        ASSERT_GE (semitones.size(), 7u);

        const int whiteKeys[] = {60, 62, 64, 65, 67, 69, 71};
        // The intervals count from the root. D lies 2 above C, the zone starts at 60, and the keys
        // are taken from its upper half, hence another 12. An interval of 0 on key 72 would give
        // 74.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (rig.map (whiteKeys[i] + 12), semitones[(size_t) i] + 2 + 60 + 12) << chordName << " " << i;
    }
}

TEST (ScaleLockModel, KeyLayerFollowsTheLockAndChordMuteEmptiesMappedChords)
{
    LockRig rig (3, nullptr);
    auto& keys = rig.manager.getKeyState();
    // In mode 3 the layer marks the whole zone, 60 to 83. In mode 5 it marks the muted keys
    // instead, so 61 is on and 60 is off in C major.
    EXPECT_TRUE (keys.isKeyOn (60, HarvexKeyState::scaleLockLayer));
    EXPECT_TRUE (keys.isKeyOn (83, HarvexKeyState::scaleLockLayer));
    EXPECT_FALSE (keys.isKeyOn (84, HarvexKeyState::scaleLockLayer));

    rig.manager.setSelectedScale (harvex::getScaleByName ("C Major scale"));
    rig.manager.getState().triggerState.scaleLockMode = 5;
    EXPECT_TRUE (keys.isKeyOn (61, HarvexKeyState::scaleLockLayer));
    EXPECT_FALSE (keys.isKeyOn (60, HarvexKeyState::scaleLockLayer));

    rig.manager.getState().triggerState.scaleLockMode = 3;
    rig.manager.getState().triggerState.scaleLockChordMuted = true;
    rig.play ({60, 64, 67});
    EngineItem chord, result;
    chord.addNote (60, 0.7f);
    rig.model.takeLatestTables();
    rig.model.applyChordMute (chord, result);
    EXPECT_TRUE (result.isEmpty());
    // The chord mute empties mapped chords only. Single keys in the zone still play the chord's
    // notes.
    EXPECT_EQ (rig.map (62), 64);

    rig.manager.getState().triggerState.scaleLock = false;
    EXPECT_TRUE (keys.getLayerNotes (HarvexKeyState::scaleLockLayer, true).empty());
    // The mute setting is still on at this point. With the lock itself off it has no effect, and
    // the chord passes with its one note.
    rig.model.takeLatestTables();
    rig.model.applyChordMute (chord, result);
    EXPECT_EQ (result.getNoteCount (true), 1);
}

TEST (ScaleLockModel, AudioTablesFollowTheScaleTheMuteAndTheMappedKeys)
{
    // A new scale reaches the audio side without a new chord.
    LockRig rig (1, "C Major scale");
    // 61 is C sharp, foreign to C major but part of D major. The same key must therefore move
    // first and then stay, with no chord played in between.
    EXPECT_NE (rig.map (61), 61);
    rig.manager.setSelectedScale (harvex::getScaleByName ("D Major scale"));
    EXPECT_EQ (rig.map (61), 61);

    // So does the chord mute switched on after the chord.
    auto& trigger = rig.manager.getState().triggerState;
    trigger.scaleLockMode = 3;
    rig.play ({60, 64, 67});
    trigger.scaleLockChordMuted = true;
    EngineItem chord, result;
    chord.addNote (60, 0.7f);
    rig.model.takeLatestTables();
    rig.model.applyChordMute (chord, result);
    EXPECT_TRUE (result.isEmpty());

    // The zone starts at the first C above the mapped keys.
    EXPECT_EQ (rig.map (62), 64);
    // Octave 3 starts at 3 * 12 + 24 = 60, so three chords take 60, 62 and 64, and the next C
    // above them is 72.
    trigger.mappedOctave = 3;
    std::vector<std::shared_ptr<PlayableItem>> chords;
    for (int i = 0; i < 3; ++i)
        chords.push_back (std::make_shared<PlayableItem> (std::vector<int>{48 + i, 52 + i}, 0.7f));
    rig.manager.getMappingController().mapItems (chords, 2);
    // JUCE delivers change messages later from the message loop. Sending them now lets the model
    // learn of the new mapping before it is asked.
    rig.manager.getMappingController().dispatchPendingMessages(); // the change message
    ASSERT_EQ (rig.manager.getMappingController().getNextOctaveStartKey(), 72);
    // 62 now lies below the zone and passes unchanged. 74 is the second white key of the new zone
    // and plays the chord's second note, still 64: the zone moves, the chord's pitches do not.
    EXPECT_EQ (rig.map (62), 62);
    EXPECT_EQ (rig.map (74), 64);
}

TEST (ScaleLockTransform, LocksEveryNoteWithoutAllocating)
{
    LockRig rig (5, "C Major scale");
    harvex::ScaleLockTransform transform (rig.manager);
    EngineItem input, result;
    input.setChordName ("C maj");
    // Only 60 and 62 belong to C major, so 61 and 66 must vanish. The start of 100 and length of
    // 20 are chosen to differ from what the result is expected to carry.
    for (int p : {60, 61, 62, 66})
        input.addNote (p, 0.6f, 100.0, 20.0);

    {
        // The inner block limits the count to the transform call, leaving out the setup above and
        // the checks below.
        harvex::test::ScopedAllocationCounter counter;
        transform.apply (input, result);
        EXPECT_EQ (counter.getCount(), 0u);
    }

    ASSERT_EQ (result.getNoteCount (true), 2);
    EXPECT_EQ (result[0].pitch, 60);
    EXPECT_EQ (result[1].pitch, 62);
    // Only pitch and velocity survive the lock. Notes come out starting at 0 with a length of 500,
    // and the chord name of the input is not passed on.
    EXPECT_DOUBLE_EQ (result[1].getStart(), 0.0);
    EXPECT_DOUBLE_EQ (result[1].getDuration(), 500.0);
    EXPECT_FLOAT_EQ (result[1].velocity, 0.6f);
    EXPECT_FALSE (result.hasProperties());
}
} // namespace
