/*
 * Tests how the progression model reads and edits groups of slots, steps through and indexes the
 * multi-tab list, selects tabs and reports which modulation rows are available. The tests put
 * chords into slots, write settings into slot properties or the shared state, then compare the
 * model's answers with expected values, often row by row from a table. Slot properties are written
 * with a null undo manager, so those writes leave no undo step. Mind the argument order: the
 * slot() and put() helpers take the tab first, while the model's own calls take the slot index
 * first.
 */
#include "progression/ProgressionEditsTestSupport.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <functional>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

/** Slot indices of a run, e.g. "5,6,7". */
juce::String indices (const Model::GroupRun& run)
{
    juce::StringArray texts;

    for (const auto& s : run)
        texts.add (juce::String (s->slotIdx));

    return texts.joinIntoString (",");
}

/** Tab 0: chords in slots 0..4 and 6, 7; groups 1, 2, 2, 2, 3, -, 2, 2. */
class GroupsTest : public EditsTest
{
protected:
    // Slot 5 is empty yet carries group 1, and group 2 appears on both sides of it. That separates
    // three things the tests need to tell apart: a slot's stored group number, its membership of a
    // run, and its group's leader.
    GroupsTest()
    {
        fill (0, {"C maj", "D min", "E min", "F maj", "G 7", "-", "A min", "B min"});
        const int groups[] = {1, 2, 2, 2, 3, 1, 2, 2};

        for (int i = 0; i < 8; ++i)
            slot (0, i)->getState().setProperty (slotIds::groupId, groups[i], nullptr);

        // fill() settled before the group numbers were written, so a second call is needed to
        // start the tests with an empty log.
        settle();
    }

    // Numbers slots from 0 on; slots past the end of the list keep the group they had. Unlike
    // fill(), it does not settle.
    void setGroups (int tab, std::initializer_list<int> groups)
    {
        int i = 0;

        for (const auto g : groups)
            slot (tab, i++)->getState().setProperty (slotIds::groupId, g, nullptr);
    }
};
} // namespace

TEST_F (GroupsTest, RunStartsAndRunsFromAnySlotOfTheRun)
{
    struct Row
    {
        int slotIdx;
        bool start;
        const char* run;
    };

    // A run is a stretch of neighbouring filled slots with the same group, and asking from its
    // middle or end gives the whole stretch. Slots 1 to 3 and 6 to 7 are all in group 2, but the
    // empty slot 5 and the group 3 chord in slot 4 keep them apart as "1,2,3" and "6,7". The empty
    // slot 5 starts nothing and has an empty run.
    const Row rows[] = {
        {0, true, "0"}, {1, true, "1,2,3"}, {2, false, "1,2,3"}, {3, false, "1,2,3"},
        {4, true, "4"}, {5, false, ""},     {6, true, "6,7"},    {7, false, "6,7"},
    };

    // One run object serves all the rows, so getGroupRun must replace what the previous call left
    // in it. Row 5 shows this: it expects "" right after row 4 produced "4".
    Model::GroupRun run;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.slotIdx);
        EXPECT_EQ (model.isGroupRunStart (slot (0, row.slotIdx)), row.start);
        model.getGroupRun (slot (0, row.slotIdx), run);
        EXPECT_EQ (indices (run), row.run);
    }

    // Slot 0 starts a run even when empty; a slot that does not exist starts none.
    model.addSlot (nullptr, 0, 0, false, true);
    EXPECT_TRUE (model.isGroupRunStart (slot (0, 0)));
    EXPECT_FALSE (model.isGroupRunStart (nullptr));

    // A run at the end of the tab, reached from its last slot.
    setGroups (0, {1, 2, 2, 2, 3, 4, 4, 4});
    // Slot 5 was the gap; once filled, it joins slots 6 and 7 in group 4. The search from slot 7
    // has to walk back two slots, stop at the group 3 chord in slot 4, and not run past the tab's
    // end.
    put (model, 0, 5, "A min");
    model.getGroupRun (slot (0, 7), run);
    EXPECT_EQ (indices (run), "5,6,7");
}

TEST_F (GroupsTest, TheLeaderIsTheFirstSlotWithAChordOfTheGroup)
{
    addTabs (1);
    fill (1, {"A min"});
    // Only slot 0 of tab 1 gets group 3, so that group now has a chord in two tabs and the earlier
    // tab must win.
    setGroups (1, {3});

    EXPECT_EQ (model.getFirstSlotOfGroup (2), slot (0, 1));
    EXPECT_EQ (model.getFirstSlotOfGroup (3), slot (0, 4));
    // Group 1 has no leader even though slot 0 holds a chord with that number; it behaves as "no
    // shared group". Group 9 gives null for the simpler reason that no slot uses it.
    EXPECT_EQ (model.getFirstSlotOfGroup (1), nullptr);
    EXPECT_EQ (model.getFirstSlotOfGroup (9), nullptr);

    // An emptied leader hands over to the next slot of the group, in a later tab if need be.
    model.addSlot (nullptr, 4, 0, false, true);
    EXPECT_EQ (model.getFirstSlotOfGroup (3), slot (1, 0));
}

// Joining a new group takes the settings of the group the slot left; an existing one gives its leader's.
TEST_F (GroupsTest, JoiningAGroupTakesItsSettings)
{
    state.strumState.isStrumOn = true;
    state.strumState.strumProfileId = 5;
    // A ValueTree is a handle to shared data, so setting properties on this local copy changes the
    // slot itself.
    auto leader3 = slot (0, 4)->getState();
    leader3.setProperty (slotIds::playbackPerformanceMode, 2, nullptr);
    leader3.setProperty (slotIds::arpPatternId, 7, nullptr);
    slot (0, 0)->getState().setProperty (slotIds::repeat, 2, nullptr);
    settle();

    // Packs the joined settings into one text: performance mode, arp pattern, strumming profile,
    // then the group. "2/7/1 g9" is mode 2, pattern 7, profile 1, group 9.
    const auto modeAndPattern = [this] (int i)
    {
        const auto s = slot (0, i);
        return juce::String (s->getPlaybackPerformanceMode()) + "/" + juce::String (s->getArpPatternId()) + "/" +
               juce::String (s->getStrummingProfileId()) + " g" + juce::String (s->getGroupId());
    };

    struct Row
    {
        const char* name;
        std::function<void()> run;
        int slotIdx;
        const char* expected;
    };

    // The rows build on each other and must stay in this order. Leaving group 1 for new group 8
    // gives the global values, with strumming profile 5 from the state set above. Slot 4 carries
    // its 2/7/1 from group 3 into new group 9, which is what makes group 9 "existing" when slot 0
    // joins it in the third row. Returning to group 1 brings the global values back.
    const Row rows[] = {
        {"new group from group 1", [this] { model.setSlotGroupId (0, 0, 8); }, 0, "3/1/5 g8"},
        {"new group from group 3", [this] { model.setSlotGroupId (4, 0, 9); }, 4, "2/7/1 g9"},
        {"existing group", [this] { model.setSlotGroupId (0, 0, 9); }, 0, "2/7/1 g9"},
        {"back to group 1", [this] { model.setSlotGroupId (0, 0, 1); }, 0, "3/1/5 g1"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.run();
        EXPECT_EQ (modeAndPattern (row.slotIdx), row.expected);
    }

    // Timing never changes; one undo reverts one move.
    EXPECT_EQ (slot (0, 0)->getRepeat(), 2);
    // Reverts only the last row, the move back to group 1, which shows that setSlotGroupId makes
    // an undo step of its own.
    model.getUndoManager().undo();
    EXPECT_EQ (modeAndPattern (0), "2/7/1 g9");

    // Several slots into a new group all take the global settings, whichever group they left.
    model.setGroupIdOnSlots ({slot (0, 4), slot (0, 2), slot (0, 5), nullptr}, 12);
    // Slot 4 came from group 9 with 2/7/1 and slot 2 from group 2, yet both end up the same. Empty
    // slot 5 keeps group 1, and the null entry in the list is skipped.
    EXPECT_EQ (modeAndPattern (4), "3/1/5 g12");
    EXPECT_EQ (modeAndPattern (2), "3/1/5 g12");
    EXPECT_EQ (slot (0, 5)->getGroupId(), 1);
}

TEST_F (GroupsTest, GroupBehaviourOnlyOnSlotsWithChords)
{
    // The call reports success although one of the two slots is empty and gets passed over; slot 5
    // keeps 3, the value a new slot starts with.
    EXPECT_TRUE (model.setGroupPlaybackBehaviourOnSlots ({slot (0, 4), slot (0, 5)}, 2));
    EXPECT_EQ (slot (0, 4)->getGroupPlaybackBehaviour(), 2);
    EXPECT_EQ (slot (0, 5)->getGroupPlaybackBehaviour(), 3);

    model.setSlotGroupPlaybackBehaviour (5, 0, 1);
    EXPECT_EQ (slot (0, 5)->getGroupPlaybackBehaviour(), 3);
    model.setSlotGroupPlaybackBehaviour (0, 0, 1);
    EXPECT_EQ (slot (0, 0)->getGroupPlaybackBehaviour(), 1);
}

// Multi-tab playback: [0, 2, 3] listed; which tab comes next from each selection.
TEST_F (EditsTest, MultiTabSteppingWithAndWithoutLooping)
{
    struct Row
    {
        const char* name;
        std::vector<int> filled;
        int selected;
        bool looping;
        int next, selectedAfter;
    };

    // The search runs forward from the selected tab through the listed ones and skips empty tabs.
    // Without looping it ends at the list's end; with looping it wraps and may return the selected
    // tab itself, as with only tab 0 filled. When nothing is found the result is -1 and the
    // selection moves to tab 3, the last listed tab. A found tab is only returned, not selected.
    const Row rows[] = {
        {"skips an empty tab", {0, 3}, 0, false, 3, 0},      {"the last one, not looping", {0, 2, 3}, 3, false, -1, 3},
        {"the last one, looping", {0, 2, 3}, 3, true, 0, 3}, {"the rest are empty", {0}, 0, false, -1, 3},
        {"the rest are empty, looping", {0}, 0, true, 0, 0}, {"an unlisted tab", {0}, 1, false, -1, 3},
        {"an unlisted tab, looping", {2}, 1, true, 2, 1},    {"all empty, looping", {}, 0, true, -1, 3},
    };

    addTabs (3);
    model.addTabToMulti (0);
    model.addTabToMulti (2);
    model.addTabToMulti (3);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        for (int tab = 0; tab < 4; ++tab)
            model.clearTab (tab, false);

        for (const auto tab : row.filled)
            put (model, tab, 0, "C maj");

        model.setSelectedTabNum (row.selected);
        model.isLooping = row.looping;
        settle();

        EXPECT_EQ (model.getNextMultiTab(), row.next);
        EXPECT_EQ (model.selectedTabNum.load(), row.selectedAfter);
        // A message is due only if the selection really moved: the row that starts on tab 3 and
        // ends with -1 expects none.
        EXPECT_EQ (log.take().contains ("SelectedTabNum"), row.selectedAfter != row.selected);
    }

    model.clearMultiTabs();
    EXPECT_EQ (model.getNextMultiTab(), -1);
}

TEST_F (EditsTest, BindingIndexesCountTheListedTabs)
{
    addTabs (2);
    fill (1, {"C maj", "-", "D min"});
    fill (2, {"-", "E min", "-", "F maj"});

    struct Row
    {
        std::vector<int> listed;
        bool shrink;
        int slotIdx, tabIdx, expected;
    };

    // Without shrinking, a listed tab counts for eight: slot 3 of tab 2 is 8 + 3 = 11. With
    // shrinking only filled slots count: tab 1 has two chords and E min comes next, so F maj in
    // slot 3 gets 3. A slot outside the counted ones gets the total instead: 4 for the empty slot
    // 0 of tab 2, and 2 * 8 = 16 for the unlisted tab 0.
    const Row rows[] = {
        {{}, false, 3, 2, 3},    {{1, 2}, false, 3, 2, 11}, {{1, 2}, false, 0, 1, 0},  {{1, 2}, true, 3, 2, 3},
        {{1, 2}, true, 2, 1, 1}, {{1, 2}, true, 0, 2, 4},   {{1, 2}, false, 3, 0, 16}, {{2}, false, 3, -1, 3},
    };

    model.setSelectedTabNum (2);

    for (const auto& row : rows)
    {
        model.clearMultiTabs();

        for (const auto tab : row.listed)
            model.addTabToMulti (tab);

        state.triggerState.multiTabsShrinkBindings = row.shrink;
        EXPECT_EQ (model.getBindingIndexOfSlot (row.slotIdx, row.tabIdx), row.expected)
            << row.slotIdx << " of tab " << row.tabIdx << (row.shrink ? " shrinking" : "");
    }
}

// The published list follows the state however it is written, a restore included.
TEST_F (EditsTest, TheMultiTabListIsPublishedFromTheState)
{
    addTabs (3);
    fill (3, {"C maj", "D min"});
    Model::MultiTabSlotList list;

    // Written straight to the state, not through addTabToMulti, so the model has to pick up the
    // change by itself.
    state.progressionState.multiTabs = IntVectorList{{1, 3}};
    EXPECT_TRUE (model.isMultiTabMode());
    model.getMultiTabSlots (false, list);
    EXPECT_EQ (list.size(), 16u);
    // Index 8 is the first slot of the second listed tab, because tab 1 fills places 0 to 7 even
    // though it is empty.
    EXPECT_EQ (list[8], slot (3, 0));

    model.getMultiTabSlots (true, list);
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[1], slot (3, 1));
    EXPECT_EQ (model.getMultiTabSlots (true).size(), 2u);

    state.progressionState.multiTabs = IntVectorList{};
    EXPECT_FALSE (model.isMultiTabMode());
    model.getMultiTabSlots (false, list);
    EXPECT_TRUE (list.empty());
}

TEST_F (EditsTest, SelectingTabsAndPlayableTabs)
{
    addTabs (2);
    fill (1, {"C maj"});
    // A rest makes a tab playable and counts as filled, which is why tab 2 is expected to be
    // playable below and its last filled slot is 0.
    model.addSlot (getRestChord(), 0, 2, false, false);
    settle();

    model.selectTab (0);
    // Selecting the tab that is already selected sends nothing, and tab 3, which does not exist,
    // is ignored without a message.
    EXPECT_EQ (log.take(), "");
    model.selectTab (3);
    EXPECT_EQ (model.selectedTabNum.load(), 0);
    EXPECT_EQ (log.take(), "");

    model.selectTab (2);
    EXPECT_EQ (model.selectedTabNum.load(), 2);
    EXPECT_EQ (log.take(), "SelectedTabNum");
    EXPECT_FALSE (canUndo());

    EXPECT_EQ (model.getSlotOfSelectedTab (0), slot (2, 0));
    EXPECT_EQ (model.getLastFilledSlotIdx(), 0);

    const std::pair<int, bool> playable[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, false}, {7, false}};

    for (const auto& [tab, expected] : playable)
        EXPECT_EQ (model.isPlayableTab (tab), expected) << tab;
}

// The audio thread's reads on a full progression allocate nothing.
TEST_F (EditsTest, AudioThreadReadsAllocateNothing)
{
    addTabs (6);

    for (int tab = 0; tab < 7; ++tab)
    {
        fill (tab, {"C maj", "D min", "E min", "F maj", "G 7", "A min", "B min", "C maj"});

        for (int i = 0; i < 8; ++i)
            slot (tab, i)->getState().setProperty (slotIds::groupId, 2, nullptr);

        model.addTabToMulti (tab);
    }

    model.isLooping = true;
    // Both containers are created before counting starts, so the reads below have to fill them
    // without allocating.
    Model::GroupRun run;
    Model::MultiTabSlotList list;
    const auto fifth = slot (6, 5);
    size_t sizes = 0;
    int found = 0;

    const ScopedAllocationCounter counter;
    model.getGroupRun (fifth, run);
    sizes += run.size();
    model.getMultiTabSlots (true, list);
    sizes += list.size();
    found += model.getBindingIndexOfSlot (5, 6);
    found += model.getNextMultiTab();
    found += model.isPlayableTab (6) ? 1 : 0;
    found += model.getFirstSlotOfGroup (2) == slot (0, 0) ? 1 : 0;
    found += model.isGroupRunStart (fifth) ? 1 : 0;
    found += model.getLastFilledSlotIdx();
    // Taken before the checks, so that anything the test macros allocate is not counted.
    const auto allocations = counter.getCount();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (sizes, 8u + 56u);
    // The binding index is 6 * 8 + 5 = 53, the next tab after 0 is 1, tab 6 is playable and slot 0
    // of tab 0 leads group 2, one point each. Slot 5 lies inside its run and adds 0; the last
    // filled slot is 7.
    EXPECT_EQ (found, 53 + 1 + 1 + 1 + 0 + 7);
}

// Which rows of the modulation explorer's tools have something to play, as the audio thread reads it.
TEST_F (EditsTest, ModulationRowsFollowTheToolAndItsSelections)
{
    std::vector<int> octavesAsked;
    model.setModulationPathsTest (
        [&octavesAsked] (const ScalePtr& from, const ScalePtr& to, int octave)
        {
            octavesAsked.push_back (octave);
            return from != to;
        });

    const auto rows = [this]
    {
        juce::String text;

        for (int row = 0; row < 8; ++row)
            text << (model.isModulationRowAvailable (row) ? "1" : "0");

        return text;
    };

    auto& modulation = state.modulationState;
    const auto major = getScaleByName ("C Major scale");
    ASSERT_NE (major, nullptr);

    struct Row
    {
        const char* name;
        std::function<void()> set;
        const char* expected;
    };

    // Settings accumulate from row to row, so the order matters. With tool 1, row 2 opens once the
    // source and destination scales differ and closes when both are C major. For tool 3,
    // selections 0 and 2 open rows 1 and 3, and index 0 counts as a selection. Tool 4 needs a real
    // chord: a rest alone opens nothing.
    const Row table[] = {
        {"no tool", [] {}, "00000000"},
        {"tool 2", [&] { modulation.selectedToolId = 2; }, "11111110"},
        {"tool 1", [&] { modulation.selectedToolId = 1; }, "10000000"},
        {"tool 1, a destination",
         [&] { modulation.destinationScaleId = getScaleByName ("D Major scale")->getScaleId(); }, "11000000"},
        {"tool 1, paths", [&] { state.displayState.selectedScale = major->getScaleId(); }, "11100000"},
        {"tool 1, no paths", [&] { modulation.destinationScaleId = major->getScaleId(); }, "11000000"},
        {"tool 3", [&] { modulation.selectedToolId = 3; }, "10000000"},
        {"tool 3, two mediants",
         [&]
         {
             modulation.mediants0SelectedIndex = 0;
             modulation.mediants2SelectedIndex = 4;
         },
         "11010000"},
        {"tool 5", [&] { modulation.selectedToolId = 5; }, "10000000"},
        {"tool 5, a chord",
         [&] { modulation.neoRiemannian1SelectedChord = OptionalPlayableItem (*chordNamed ("C maj")); }, "10100000"},
        {"tool 4, only rests",
         [&]
         {
             model.addSlot (getRestChord(), 0, 0, true, false);
             modulation.destinationScaleId = getScaleByName ("D Major scale")->getScaleId();
             modulation.selectedToolId = 4;
         },
         "00000000"},
        {"tool 4, a chord", [&] { model.addSlot (chordNamed ("C maj"), 1, 0, true, false); }, "11100000"},
    };

    for (const auto& row : table)
    {
        row.set();
        log.take();
        EXPECT_EQ (rows(), row.expected) << row.name;
    }

    // Tool 4 asks at the octave of the tab's first chord, tool 1 at the explorer's.
    ASSERT_FALSE (octavesAsked.empty());
    EXPECT_EQ (octavesAsked.back(), slot (0, 1)->getChord()->getOctave());
    EXPECT_NE (std::find (octavesAsked.begin(), octavesAsked.end(), 2), octavesAsked.end());

    // Each tab has its rows ready for when it is selected.
    addTabs (1);
    model.selectTab (1);
    // Tool 4 is still selected, but the new tab has no chords, so the answer must come from this
    // tab and not from tab 0.
    EXPECT_EQ (rows(), "00000000");

    const ScopedAllocationCounter counter;
    const auto available = model.isModulationRowAvailable (0);
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_FALSE (available);
}
