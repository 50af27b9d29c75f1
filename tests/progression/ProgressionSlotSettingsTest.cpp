/*
 * Checks how chord slots store their playing settings and how the model's edits change them. A
 * test typically fills a tab with chords, writes some properties straight into slot state, calls
 * settle(), runs one edit and compares the slot with a compact text form of its settings. Edits go
 * through the model and its undo manager, while direct writes pass a null undo manager and so
 * leave no step behind. The canUndo() checks depend on that split and on settle() coming right
 * before the edit under test.
 */
#include "progression/ProgressionSlotSettings.h"
#include "progression/ProgressionEditsTestSupport.h"

#include <functional>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

/** The articulation settings and group of a slot, as the engine reads them. */
juce::String performance (const PSlot& slot)
{
    // The settings are copied once, so every part of the text comes from the same read of the
    // slot.
    const auto s = slot.read()->settings;
    // Each letter opens a group: m mode, e expression, a arpeggio, s strumming, g group.
    // Identifiers are cut to four characters, so 69a50343... prints as e69a5 and a null one as
    // e0000.
    return "m" + juce::String (s.playbackPerformanceMode) + " e" + s.expressionSetUuid.toString().substring (0, 4) +
           "/" + juce::String (s.expressionResolutionId) + "/" + juce::String (s.expressionPhrasePlayStyle) + "/" +
           juce::String (s.expressionPhrasePlayMode) + "/" + s.expressionScaleId.toString().substring (0, 4) + " a" +
           juce::String (s.arpTiming) + "/" + juce::String (s.arpPatternId) + "/" + juce::String (s.arpNoteLength) +
           "/" + juce::String (s.arpOctaveRange) + " s" + juce::String (s.strummingProfileId) + "/" +
           juce::String (s.strummingDirectionId) + " g" + juce::String (s.groupId) + "/" +
           juce::String (s.groupPlaybackBehaviour);
}

// The counterpart of performance(): it holds the settings that articulation edits must leave
// alone. Two decimals round the coefficient, so 2/3 prints as 0.67 and an exact check needs the
// accessor.
juce::String timingAndVoicing (const PSlot& slot)
{
    const auto s = slot.read()->settings;
    return juce::String (s.durationCoefficient, 2) + "x" + juce::String (s.repeat) + " o" + juce::String (s.octave) +
           " i" + juce::String (s.inversion) + " s" + juce::String (s.semitoneDelta);
}

// The newSlot column of the defaults table in the form performance() prints: mode 4, resolution
// 100, arpeggio 10/1/100/1, strumming 1/1, group 1 with behaviour 3.
const char* const newSlotPerformance = "m4 e69a5/100/2/1/ad72 a10/1/100/1 s1/1 g1/3";
} // namespace

// The two default sets: what a new slot writes and what a loaded slot takes for a missing property.
TEST (ProgressionSlotSettings, TheTwoDefaultSetsCoverEverySetting)
{
    // One setting with both of its defaults. They differ for octave, for example: a new slot
    // writes 3, but a loaded slot without the property takes 0.
    struct Row
    {
        const char* property;
        juce::var newSlot, whenAbsent;
    };

    // Row order matters: it must match getPropertyIds() and the order in which a new slot's state
    // holds its properties, because the loop pairs them by index.
    const Row rows[] = {
        {"octave", 3, 0},
        {"inversion", 0, 0},
        {"semitoneDelta", 0, 0},
        {"durationCoefficient", 1.0, 0.0},
        {"repeat", 1, 0},
        {"expressionSetUuid", "69a50343283f4a0a8ee85c78739d9f40", "69a50343283f4a0a8ee85c78739d9f40"},
        {"expressionResolutionId", 100, 0},
        {"expressionPhrasePlayStyle", 2, 2},
        {"expressionPhrasePlayMode", 1, 1},
        {"expressionScaleId", "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451",
         "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451"},
        {"arpTiming", 10, 0},
        {"arpPatternId", 1, 0},
        {"arpNoteLength", 100, 100},
        {"arpOctaveRange", 1, 1},
        {"strummingProfileId", 1, 0},
        {"strummingDirectionId", 1, 0},
        {"playbackPerformanceMode", 4, 0},
        {"groupId", 1, 1},
        {"groupPlaybackBehaviour", 3, 3},
    };

    const auto& ids = slotSettings::getPropertyIds();
    // Must stop the test on a mismatch, since the loop runs over ids and would otherwise index
    // past the end of rows.
    ASSERT_EQ (ids.size(), std::size (rows));

    const PSlot slot (0, 0);

    for (size_t i = 0; i < ids.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.property);
        EXPECT_EQ (ids[i].toString(), row.property);
        EXPECT_EQ (slotSettings::getNewSlotValue (ids[i]), row.newSlot);
        EXPECT_EQ (slotSettings::getValueWhenAbsent (ids[i]), row.whenAbsent);
        // A freshly built slot already carries each default as a real property, so nothing has to
        // be filled in when it is read.
        EXPECT_EQ (slot.getState()[ids[i]], row.newSlot);
        EXPECT_TRUE (slot.getState().getPropertyName (static_cast<int> (i)) == ids[i]);
    }

    // A name outside the settings table yields a void var from both lookups, which differs from a
    // setting whose default is 0.
    EXPECT_TRUE (slotSettings::getNewSlotValue ("tabIdx").isVoid());
    EXPECT_TRUE (slotSettings::getValueWhenAbsent ("tabIdx").isVoid());
}

// The accessors apply neither default set. With the properties gone, the expression set reads as
// null although its value when absent is 69a5..., and the mode reads 0 although a new slot has 4.
TEST (ProgressionSlotSettings, AccessorsReadMissingPropertiesAsZero)
{
    PSlot slot (0, 0);
    slot.getState().removeAllProperties (nullptr);

    EXPECT_EQ (slot.getPlaybackPerformanceMode(), 0);
    EXPECT_EQ (slot.getRepeat(), 0);
    EXPECT_EQ (slot.getDurationCoefficient(), 0.0f);
    EXPECT_TRUE (slot.getExpressionSetUuid().isNull());
    EXPECT_TRUE (slot.getExpressionScaleId().isNull());

    // Stored values may have another type than the accessor returns: the text "3" reads as the
    // integer 3, and a double is narrowed to float, hence the cast in the expected value.
    slot.getState().setProperty (slotIds::repeat, "3", nullptr);
    slot.getState().setProperty (slotIds::durationCoefficient, 4.0 / 3.0, nullptr);
    EXPECT_EQ (slot.getRepeat(), 3);
    EXPECT_EQ (slot.getDurationCoefficient(), static_cast<float> (4.0 / 3.0));
}

// With several articulations switched on, arpeggio (2) wins over strumming (3), which wins over
// expression (1); with none on, the mode is 4. The switches choose only the mode: the settings of
// all three are copied from the global state in every row.
TEST_F (EditsTest, GlobalPerformanceFollowsTheArticulationPriority)
{
    struct Row
    {
        bool arp, strum, expression;
        int mode;
    };

    const Row rows[] = {
        {true, true, true, 2}, {false, true, true, 3}, {false, false, true, 1}, {false, false, false, 4}};

    fill (0, {"C maj"});
    const auto s = slot (0, 0);
    // A repeat that differs from the default shows that applying the global performance leaves
    // timing untouched: every row still expects 1.00x3.
    s->getState().setProperty (slotIds::repeat, 3, nullptr);
    state.arpState.arpTimingId = 13;
    state.strumState.strumDirectionId = 2;
    state.expressionState.expressionResolutionId = 200;
    state.triggerState.groupPlaybackBehaviour = 2;

    for (const auto& row : rows)
    {
        state.arpState.isArpOn = row.arp;
        state.strumState.isStrumOn = row.strum;
        state.expressionState.isExpressionOn = row.expression;

        model.applyGlobalPerformanceSettings (s, 5);
        // The group number 5 comes from the argument, while its behaviour 2 comes from the trigger
        // state.
        EXPECT_EQ (performance (*s), "m" + juce::String (row.mode) + " e69a5/200/2/1/0000 a13/1/100/1 s1/2 g5/2");
        EXPECT_EQ (timingAndVoicing (*s), "1.00x3 o3 i0 s0");
    }

    // No scale selected: the all-zero identifier.
    EXPECT_EQ (s->getState()[slotIds::expressionScaleId].toString(),
               juce::String::repeatedString ("0", 32) + "," + juce::String::repeatedString ("0", 32));
}

TEST_F (EditsTest, CopyAndPasteOfPlaybackPerformances)
{
    addTabs (1);
    fill (0, {"C maj", "A min"});
    fill (1, {"G 7"});

    // Before any copy the remembered address is tab 0, slot 0.
    EXPECT_TRUE (model.canPastePlaybackPerformances (1, 0));
    // A paste target must exist: index 8 is past the eight slots of a tab, and tab 2 is past the
    // two tabs made here.
    EXPECT_FALSE (model.canPastePlaybackPerformances (1, 8));
    EXPECT_FALSE (model.canPastePlaybackPerformances (2, 0));

    // A ValueTree is a shared handle, so writes through this copy reach the slot itself.
    auto source = slot (0, 0)->getState();
    source.setProperty (slotIds::playbackPerformanceMode, 2, nullptr);
    source.setProperty (slotIds::arpPatternId, 5, nullptr);
    source.setProperty (slotIds::groupId, 3, nullptr);
    source.setProperty (slotIds::repeat, 4, nullptr);
    slot (1, 0)->getState().setProperty (slotIds::durationCoefficient, 0.5, nullptr);
    settle();

    model.pastePlaybackPerformances (1, 0);
    EXPECT_EQ (performance (*slot (1, 0)), performance (*slot (0, 0)));
    // Paste carries articulation and group but no timing: the target keeps its own 0.5, and the
    // source's repeat of 4 does not come across.
    EXPECT_EQ (timingAndVoicing (*slot (1, 0)), "0.50x1 o3 i0 s0");

    // Onto the copied slot itself: nothing changes, nothing is recorded.
    settle();
    // Only the first copy names an existing slot. The other two, with a missing tab and an index
    // past the end, leave the remembered address at tab 0, slot 1.
    model.copyPlaybackPerformances (0, 1);
    model.copyPlaybackPerformances (4, 0);
    model.copyPlaybackPerformances (0, 9);
    EXPECT_EQ (model.copiedSlot["tabIdx"], 0);
    EXPECT_EQ (model.copiedSlot["idx"], 1);
    model.pastePlaybackPerformances (0, 1);
    EXPECT_FALSE (canUndo());

    // A copied tab that has gone away can no longer be pasted from.
    model.copyPlaybackPerformances (1, 0);
    // The address is looked up again at paste time, so removing the copied tab makes even a valid
    // target refuse the paste.
    model.removeTab (1, true);
    EXPECT_FALSE (model.canPastePlaybackPerformances (0, 0));
}

// Setters whose value check fails record nothing; those that find no chord record the marker alone.
TEST_F (EditsTest, SettersRecordNoStepWhereTheirChecksFail)
{
    fill (0, {"C maj"});
    const auto before = performance (*slot (0, 1));
    // The list mixes a chord slot, an empty slot and a null pointer, so the list setter has to
    // pass over the last two.
    const std::vector<Model::SlotPtr> both{slot (0, 0), slot (0, 1), nullptr};

    struct Row
    {
        const char* name;
        std::function<void()> run;
        bool recorded;
    };

    // The single-slot setters take the slot index first and the tab second, the reverse of the
    // slot() helper. So (0, 3) means slot 0 of tab 3, which does not exist, and (1, 0) is the
    // empty second slot of tab 0.
    const Row rows[] = {
        {"setSlotArp, pattern 0", [this] { model.setSlotArp (0, 0, 10, 0, 100, 1); }, false},
        {"setSlotExpression, resolution 0",
         [this] { model.setSlotExpression (0, 0, juce::Uuid(), 0, 2, 1, ScaleId{}); }, false},
        {"setSlotTiming, repeat 0", [this] { model.setSlotTiming (0, 0, 2.0f, 0, true); }, false},
        {"setSlotStrum, no slot", [this] { model.setSlotStrum (0, 3, 2, 2); }, false},
        {"setSlotStrum, empty slot", [this] { model.setSlotStrum (1, 0, 2, 2); }, true},
        {"setStrumOnSlots, code 21", [&] { model.setStrumOnSlots (both, 21, 2, 2); }, true},
        {"setSlotGroupId, empty slot", [this] { model.setSlotGroupId (1, 0, 4); }, true},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        settle();
        const auto chordSlot = performance (*slot (0, 0));
        row.run();
        EXPECT_EQ (canUndo(), row.recorded);
        EXPECT_EQ (performance (*slot (0, 0)), chordSlot);
        EXPECT_EQ (performance (*slot (0, 1)), before);

        // The marker brings back the tab that was selected when the edit was made.
        if (row.recorded)
        {
            // Selecting another tab first makes the restored selection visible; otherwise it would
            // be 0 with or without the undo.
            model.setSelectedTabNum (3);
            model.getUndoManager().undo();
            EXPECT_EQ (model.selectedTabNum.load(), 0);
        }
    }
}

// Each edit code of the list setters writes the mode and its own settings, to slots with chords.
TEST_F (EditsTest, ListSettersWriteByEditCode)
{
    // An edit code and the text expected for the chord slot after that edit, starting from a new
    // slot's settings.
    struct Row
    {
        int code;
        const char* chordSlot;
    };

    // Codes ending in 0 write all settings of their articulation, and the following numbers write
    // one each: 21 changes only the timing, from 10 to 13, and 32 only the strumming direction,
    // from 1 to 4. Code 1 switches the mode to arpeggio without touching its settings.
    const Row rows[] = {
        {1, "m2 e69a5/100/2/1/ad72 a10/1/100/1 s1/1 g1/3"},  {20, "m2 e69a5/100/2/1/ad72 a13/5/25/3 s1/1 g1/3"},
        {21, "m2 e69a5/100/2/1/ad72 a13/1/100/1 s1/1 g1/3"}, {22, "m2 e69a5/100/2/1/ad72 a10/5/100/1 s1/1 g1/3"},
        {23, "m2 e69a5/100/2/1/ad72 a10/1/25/1 s1/1 g1/3"},  {24, "m2 e69a5/100/2/1/ad72 a10/1/100/3 s1/1 g1/3"},
        {31, "m3 e69a5/100/2/1/ad72 a10/1/100/1 s6/1 g1/3"}, {32, "m3 e69a5/100/2/1/ad72 a10/1/100/1 s1/4 g1/3"},
        {30, "m3 e69a5/100/2/1/ad72 a10/1/100/1 s6/4 g1/3"}, {11, "m1 e0000/100/2/1/ad72 a10/1/100/1 s1/1 g1/3"},
        {12, "m1 e69a5/50/2/1/ad72 a10/1/100/1 s1/1 g1/3"},  {13, "m1 e69a5/100/3/1/ad72 a10/1/100/1 s1/1 g1/3"},
        {14, "m1 e69a5/100/2/2/ad72 a10/1/100/1 s1/1 g1/3"}, {15, "m1 e69a5/100/2/1/0000 a10/1/100/1 s1/1 g1/3"},
        {10, "m1 e0000/50/3/2/0000 a10/1/100/1 s1/1 g1/3"},
    };

    fill (0, {"C maj"});
    const std::vector<Model::SlotPtr> slots{slot (0, 0), slot (0, 1)};

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.code);
        // Each row has to start from the defaults, or settings written by earlier codes would show
        // up in later ones. Settling afterwards keeps this reset out of the step that is undone
        // below.
        model.resetSlotPerformance (0, 0);
        settle();

        bool recorded = false;

        // Picks the setter by code range: 1 and the twenties go to the arpeggio, 30 and up to
        // strumming, the rest to expression. The arguments all differ from the defaults, so any
        // setting written shows in the text.
        if (row.code == 1 || (row.code >= 20 && row.code < 30))
            recorded = model.setArpOnSlots (slots, row.code, 13, 5, 25, 3);
        else if (row.code >= 30)
            recorded = model.setStrumOnSlots (slots, row.code, 6, 4);
        else
            recorded = model.setExpressionOnSlots (slots, row.code, juce::Uuid::null(), 50, 3, 2, ScaleId{});

        EXPECT_TRUE (recorded);

        EXPECT_EQ (performance (*slot (0, 0)), row.chordSlot);
        // The empty slot in the same list keeps its defaults, as articulation is written only
        // where there is a chord.
        EXPECT_EQ (performance (*slot (0, 1)), newSlotPerformance);

        model.getUndoManager().undo();
        EXPECT_EQ (performance (*slot (0, 0)), newSlotPerformance);
    }

    // Another articulation's code changes no slot, but the marker is still recorded.
    settle();
    EXPECT_TRUE (model.setArpOnSlots (slots, 30, 13, 5, 25, 3));
    EXPECT_TRUE (model.setExpressionOnSlots (slots, 20, juce::Uuid::null(), 50, 3, 2, ScaleId{}));
    EXPECT_TRUE (model.setStrumOnSlots (slots, 10, 6, 4));
    EXPECT_EQ (performance (*slot (0, 0)), newSlotPerformance);
    EXPECT_TRUE (canUndo());
}

// Unlike the articulation setters, these two also write to slots without a chord, and they still
// pass over a null entry.
TEST_F (EditsTest, TimingAndNoneReachEmptySlotsToo)
{
    fill (0, {"C maj"});
    const std::vector<Model::SlotPtr> slots{slot (0, 0), slot (0, 1), nullptr};
    // A new slot already has mode 4, so another mode is set first to make the later change to none
    // observable.
    slot (0, 1)->getState().setProperty (slotIds::playbackPerformanceMode, 2, nullptr);

    EXPECT_TRUE (model.setTimingOnSlots (slots, 2.0f / 3.0f, 2));
    EXPECT_EQ (timingAndVoicing (*slot (0, 1)), "0.67x2 o3 i0 s0");
    EXPECT_EQ (slot (0, 1)->getDurationCoefficient(), 2.0f / 3.0f);

    EXPECT_TRUE (model.setPerformanceNoneOnSlots (slots));
    EXPECT_EQ (slot (0, 1)->getPlaybackPerformanceMode(), 4);

    // Slot 1 of tab 0, the same empty slot as above: the single-slot timing setter reaches it too.
    model.setSlotTiming (1, 0, 0.25f, 4, true);
    EXPECT_EQ (timingAndVoicing (*slot (0, 1)), "0.25x4 o3 i0 s0");
}

TEST_F (EditsTest, SelectedTabResets)
{
    fill (0, {"C maj", "A min"});
    model.addSlot (getRestChord(), 2, 0, false, false);
    settle();

    // Three steps down take C maj to A maj and leave a semitone delta of -3, which the check after
    // the undo expects.
    for (int i = 0; i < 3; ++i)
        model.setSlotSemitone (0, "DOWN", true);

    model.setSlotVoicing (0, 5, 1, true);
    model.setSlotVoicing (1, 4, 2, true);
    // Slot 2 holds the rest. Its delta of 2 and octave of 6 must both outlast the voicing reset,
    // which returns only the chord slots to octave 3, inversion 0 and delta 0.
    slot (0, 2)->getState().setProperty (slotIds::semitoneDelta, 2, nullptr);
    slot (0, 2)->getState().setProperty (slotIds::octave, 6, nullptr);
    // Slots 3 and 4 hold no chord; they show that the performance and timing resets cover empty
    // slots as well.
    slot (0, 3)->getState().setProperty (slotIds::groupId, 7, nullptr);
    slot (0, 3)->getState().setProperty (slotIds::arpTiming, 2, nullptr);
    slot (0, 4)->getState().setProperty (slotIds::repeat, 3, nullptr);
    settle();

    model.resetSelectedTabVoicing();
    EXPECT_EQ (describeSlot (0, 0), "C maj@3/0+0 o3 i0 s0 m4 g1");
    EXPECT_EQ (describeSlot (0, 1), "A min@3/0+0 o3 i0 s0 m4 g1");
    // A rest keeps its octave and inversion.
    EXPECT_EQ (describeSlot (0, 2), "rest o6 i0 s2 m4 g1");
    EXPECT_TRUE (log.take().contains ("General"));

    // One undo brings back octave, inversion, transposed chord and delta together, so the voicing
    // reset is a single step.
    model.getUndoManager().undo();
    EXPECT_EQ (describeSlot (0, 0), "A maj@5/1+-3 o5 i1 s-3 m4 g1");

    model.resetSelectedTabPerformance();
    EXPECT_EQ (performance (*slot (0, 3)), newSlotPerformance);

    model.resetSelectedTabTiming();
    EXPECT_EQ (timingAndVoicing (*slot (0, 4)), "1.00x1 o3 i0 s0");
}

TEST_F (EditsTest, PreviewPlaysOnlyAChordWhileNothingPlays)
{
    fill (0, {"C maj"});
    model.addSlot (getRestChord(), 1, 0, false, false);
    std::vector<ChordPtr> played;
    model.setChordPreviewer ([&played] (const ChordPtr& chord) { played.push_back (chord); });

    struct Row
    {
        const char* name;
        int slotIdx;
        bool playChordOnChange;
        int playingSlot;
        bool plays;
    };

    // A playingSlot of -1 means that nothing plays. Each row after the first breaks one condition
    // for a preview: a rest, an empty slot, the option switched off, or a progression under way.
    const Row rows[] = {
        {"a chord", 0, true, -1, true},
        {"a rest", 1, true, -1, false},
        {"an empty slot", 2, true, -1, false},
        {"playChordOnChange off", 0, false, -1, false},
        {"the progression plays", 0, true, 2, false},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        played.clear();
        state.triggerState.playChordOnChange = row.playChordOnChange;
        model.playingSlotIdx = row.playingSlot;
        model.previewSlotChord (slot (0, row.slotIdx));
        // Asserted rather than expected, because played[0] below must exist.
        ASSERT_EQ (played.size(), row.plays ? 1u : 0u);

        if (row.plays)
        {
            EXPECT_EQ (played[0], slot (0, row.slotIdx)->getChord());
        }
    }
}

TEST_F (EditsTest, AChordForTheEditedSlotKeepsItsPerformance)
{
    fill (0, {"C maj"});
    slot (0, 0)->getState().setProperty (slotIds::playbackPerformanceMode, 3, nullptr);
    // With the global arpeggio on, applying the global performance would turn the mode into 2; the
    // slot has to stay at 3.
    state.arpState.isArpOn = true;
    settle();

    // No slot is being edited yet, so the call changes nothing and records no step.
    model.applyChordToEditedSlot (chordNamed ("A min"));
    EXPECT_EQ (contents (model, 0), "C maj,-,-,-,-,-,-,-");
    EXPECT_FALSE (canUndo());

    // The edited slot is given by index and tab together, so both are set before the chord is
    // applied.
    model.isEditingIndex = 0;
    model.isEditingTabNum = 0;
    model.applyChordToEditedSlot (chordNamed ("A min"));
    EXPECT_EQ (contents (model, 0), "A min,-,-,-,-,-,-,-");
    EXPECT_EQ (slot (0, 0)->getPlaybackPerformanceMode(), 3);

    // Moving the editing index away shows that undo restores it to 0 along with the old chord.
    model.isEditingIndex = 5;
    model.getUndoManager().undo();
    EXPECT_EQ (contents (model, 0), "C maj,-,-,-,-,-,-,-");
    EXPECT_EQ (model.isEditingIndex.load(), 0);
}
