/*
 * Tests the progression model's basic state: the values of a new model, index checks, the
 * multi-tab list, chord reads, and adding, removing, inserting and swapping tabs with undo. Tab
 * edits mostly run as action objects through the model's undo manager, whose perform() returns
 * false when an action refuses. Results are checked on the tab names, the tab and slot objects
 * themselves, and the messages in the log. Taking the log also empties it, so a check covers only
 * what was sent since the previous take.
 */
#include "core/settings/SettingsTestSupport.h"
#include "progression/ProgressionTestSupport.h"

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;
} // namespace

TEST_F (ProgressionTest, NewModelHasOneEmptyPatternAndSendsOneGeneral)
{
    EXPECT_EQ (tabNames (model), "0:Pattern 1");
    EXPECT_EQ (model.selectedTabNum.load(), 0);
    EXPECT_EQ (model.tabCounter.load(), 1);
    EXPECT_EQ (model.isEditingIndex.load(), -1);
    EXPECT_EQ (model.isEditingTabNum.load(), -1);
    EXPECT_EQ (model.playingSlotIdx.load(), -1);
    EXPECT_FALSE (model.isLooping.load());
    EXPECT_FALSE (model.getUndoManager().canUndo());
    EXPECT_TRUE (model.copiedSlot.empty());

    const auto slots = model.getTabSlots (0, false);
    // A tab has its eight slots from the start; an empty slot is an object without a chord, not a
    // missing entry.
    ASSERT_EQ (slots.size(), 8u);

    for (int i = 0; i < 8; ++i)
    {
        const auto& s = *slots[static_cast<size_t> (i)];
        EXPECT_EQ (s.slotIdx, i);
        EXPECT_EQ (s.tabIdx.load(), 0);
        EXPECT_TRUE (s.isEmpty());
        EXPECT_EQ (s.getState().getNumProperties(), 19);
    }

    // The new-slot values, as the engine reads them.
    const auto settings = slots[0]->read()->settings;
    EXPECT_EQ (settings.octave, 3);
    EXPECT_EQ (settings.durationCoefficient, 1.0);
    EXPECT_EQ (settings.expressionSetUuid.toString(), "69a50343283f4a0a8ee85c78739d9f40");
    EXPECT_EQ (settings.expressionScaleId.toString(),
               "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451");
    EXPECT_EQ (settings.arpTiming, 10);
    EXPECT_EQ (settings.playbackPerformanceMode, 4);
    EXPECT_EQ (settings.groupPlaybackBehaviour, 3);

    EXPECT_EQ (log.take(), "General");
    // Nothing may be left over: building the model sends exactly one message.
    EXPECT_EQ (log.take(), "");
}

TEST_F (ProgressionTest, SettingsReadAbsentPropertiesAsZeroAndParseText)
{
    // The tree shares its data with the slot, so these edits show up in the next read() without
    // any further call.
    auto tree = slot (0, 0)->getState();
    tree.removeProperty (slotIds::octave, nullptr);
    tree.removeProperty (slotIds::expressionSetUuid, nullptr);
    tree.setProperty (slotIds::repeat, "4", nullptr);
    // The full form is two ids joined by a comma. With only the first one present, the root note
    // is set and the scale type stays null.
    tree.setProperty (slotIds::expressionScaleId, "ad72b5cb571e401ba882a686c8bdaec6", nullptr);

    const auto settings = slot (0, 0)->read()->settings;
    // An absent octave reads as 0, not as the 3 a new slot starts with; the defaults are written
    // at creation and not applied again on reading.
    EXPECT_EQ (settings.octave, 0);
    EXPECT_TRUE (settings.expressionSetUuid.isNull());
    EXPECT_EQ (settings.repeat, 4);
    EXPECT_EQ (settings.expressionScaleId.rootNoteUuid.toString(), "ad72b5cb571e401ba882a686c8bdaec6");
    EXPECT_TRUE (settings.expressionScaleId.scaleTypeUuid.isNull());
    EXPECT_EQ (slot (0, 0)->getOctave(), 0);
}

TEST_F (ProgressionTest, IndexValidationLogsWhichTestFailed)
{
    for (int i = 0; i < 2; ++i)
        model.getUndoManager().perform (new Model::AddNewTabAction (model));

    struct Row
    {
        int tabIdx;
        bool valid;
        const char* log;
    };

    // The order of the tests decides the message. With three tabs, 7 is beyond both limits but is
    // reported as "max value", so that test comes before the size test; 3 passes it and fails on
    // "max size". Valid indices log nothing.
    const Row rows[] = {{-1, false, "ProgressionModel:: validAccessTabIdx :: failed : negative value"},
                        {7, false, "ProgressionModel:: validAccessTabIdx :: failed : max value"},
                        {3, false, "ProgressionModel:: validAccessTabIdx :: failed : max size"},
                        {2, true, ""},
                        {0, true, ""}};

    for (const auto& row : rows)
    {
        // Created anew for each row, so a row sees only its own lines.
        CapturedLog captured;
        EXPECT_EQ (model.validAccessTabIdx (row.tabIdx), row.valid) << row.tabIdx;
        EXPECT_EQ (captured.lines.joinIntoString ("|"), row.log) << row.tabIdx;
    }

    // With all seven tabs, 7 fails on the maximum, not on the size.
    for (int i = 0; i < 4; ++i)
        model.getUndoManager().perform (new Model::AddNewTabAction (model));

    ASSERT_EQ (model.getNumTabs(), 7);
    CapturedLog captured;
    EXPECT_FALSE (model.validAccessTabIdx (7));
    EXPECT_EQ (captured.lines.joinIntoString ("|"), "ProgressionModel:: validAccessTabIdx :: failed : max value");

    // Index 6 is now taken and 7 lies past the last allowed position, so a full list has no new
    // index left.
    EXPECT_FALSE (model.isNewTabIdx (6));
    EXPECT_FALSE (model.isNewTabIdx (7));
    EXPECT_FALSE (Model::isValidSlotIdx (-1));
    EXPECT_FALSE (Model::isValidSlotIdx (8));
    EXPECT_TRUE (Model::isValidSlotIdx (0));
    EXPECT_TRUE (Model::isValidSlotIdx (7));
    // The slot index comes first here: this asks for slot 8 of tab 0, the next line for slot 0 of
    // tab 7. Lookups out of range give null or an empty list.
    EXPECT_EQ (model.getSlot (8, 0), nullptr);
    EXPECT_EQ (model.getSlot (0, 7), nullptr);
    EXPECT_TRUE (model.getTabSlots (9, false).empty());
    EXPECT_EQ (model.getTab (-1), nullptr);
}

TEST_F (ProgressionTest, NewTabIndexIsTheNextFreePosition)
{
    // An index is new when it is unused and within 0 to 6; it need not directly follow the last
    // tab. With one tab, both 1 and 6 pass, while 0 is taken and -1 is out of range.
    EXPECT_FALSE (model.isNewTabIdx (0));
    EXPECT_TRUE (model.isNewTabIdx (1));
    EXPECT_TRUE (model.isNewTabIdx (6));
    EXPECT_FALSE (model.isNewTabIdx (-1));

    // The untracked overload: no undo step, one "General".
    log.take();
    EXPECT_TRUE (model.addNewTab (1, "Verse"));
    // Position 1 is occupied by now, so the call is refused: "Verse" keeps its name and no second
    // message is sent.
    EXPECT_FALSE (model.addNewTab (1, "Again"));
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Verse");
    EXPECT_FALSE (model.getUndoManager().canUndo());
    EXPECT_EQ (log.take(), "General");
}

//==============================================================================
TEST_F (ProgressionTest, MultiTabListStaysSortedAndAnnouncesChanges)
{
    for (int i = 0; i < 5; ++i)
        model.getUndoManager().perform (new Model::AddNewTabAction (model));

    log.take();
    CapturedLog captured;

    EXPECT_TRUE (model.addTabToMulti (2));
    EXPECT_TRUE (model.addTabToMulti (0));
    // Tab 2 was added first, yet 0 stands before it: the list is ordered by tab index, not by the
    // order of adding. The state holds the same list.
    EXPECT_EQ (model.getMultiTabs(), (std::vector<int>{0, 2}));
    EXPECT_EQ (state.progressionState.multiTabs.get().values, (std::vector<int>{0, 2}));
    EXPECT_EQ (log.take(), "SelectedMultiTab,SelectedMultiTab");

    // Tabs 0 to 5 exist, so 2 fails as a duplicate and 7 as an invalid index. Both leave the list
    // alone and send no message, only a warning in the log file's lines.
    EXPECT_FALSE (model.addTabToMulti (2));
    EXPECT_FALSE (model.addTabToMulti (6 + 1));
    EXPECT_EQ (model.getMultiTabs(), (std::vector<int>{0, 2}));
    EXPECT_EQ (log.take(), "");
    EXPECT_TRUE (captured.contains ("[TRACE]ProgressionModel:: addTabToMulti :: Success"));
    EXPECT_TRUE (captured.contains ("[WARN]ProgressionModel:: addTabToMulti :: Failed :: duplicate tabIdx"));
    EXPECT_TRUE (captured.contains ("[WARN]ProgressionModel:: addTabToMulti :: Failed :: invalid tabIdx"));
    EXPECT_TRUE (model.isMultiTabMode());
}

TEST_F (ProgressionTest, RemovingFromATwoEntryListClearsItOnlyForAListedTab)
{
    for (int i = 0; i < 5; ++i)
        model.getUndoManager().perform (new Model::AddNewTabAction (model));

    model.addTabToMulti (0);
    model.addTabToMulti (2);
    log.take();

    // A tab that is not listed changes nothing, also on a two-entry list.
    EXPECT_FALSE (model.removeTabFromMulti (5));
    EXPECT_FALSE (model.removeTabFromMulti (9));
    EXPECT_EQ (model.getMultiTabs(), (std::vector<int>{0, 2}));
    EXPECT_EQ (log.take(), "");

    // One tab alone is no multi-tab selection.
    EXPECT_TRUE (model.removeTabFromMulti (2));
    EXPECT_TRUE (model.getMultiTabs().empty());
    EXPECT_FALSE (model.isMultiTabMode());
    EXPECT_EQ (log.take(), "General");

    for (const auto t : {0, 2, 3})
        model.addTabToMulti (t);

    log.take();
    EXPECT_TRUE (model.removeTabFromMulti (2));
    EXPECT_EQ (model.getMultiTabs(), (std::vector<int>{0, 3}));
    EXPECT_EQ (log.take(), "SelectedMultiTab");

    model.addTabToMulti (4);
    EXPECT_FALSE (model.removeTabFromMulti (1));
    EXPECT_EQ (model.getMultiTabs(), (std::vector<int>{0, 3, 4}));

    model.clearMultiTabs();
    EXPECT_TRUE (model.getMultiTabs().empty());
    // An empty list has nothing to remove, so the call returns false.
    EXPECT_FALSE (model.removeTabFromMulti (0));
}

//==============================================================================
TEST_F (ProgressionTest, ChordReadsOfATabAndOfTheMultiTabList)
{
    model.getUndoManager().perform (new Model::AddNewTabAction (model));
    put (model, 0, 0, "C maj");
    put (model, 0, 2, "A min");
    // Slot 1, the gap between the two chords, receives a rest, while slot 3 and its null chord
    // show that slots after the given index 2 stay empty.
    model.getUndoManager().perform (new Model::FillEmptySlotsWithRest (model, 2, 0));

    const auto chords = model.getChordsOfTabAt (0);
    // The list keeps one entry per slot, with null for an empty one, so positions match slot
    // indices. A tab that does not exist gives an empty list instead.
    ASSERT_EQ (chords.size(), 8u);
    EXPECT_NE (chords[0], nullptr);
    EXPECT_TRUE (chords[1]->isRest());
    EXPECT_NE (chords[2], nullptr);
    EXPECT_EQ (chords[3], nullptr);
    EXPECT_TRUE (model.getChordsOfTabAt (2).empty());

    // The selected tab's chords are the slots' own objects, rests included.
    const auto selected = model.getSelectedTabChords();
    // Empty slots are dropped here, so the three entries are C maj, the rest and A min. The
    // comparison is by pointer, which fails if the chords were copied.
    ASSERT_EQ (selected.size(), 3u);
    EXPECT_EQ (selected[0], slot (0, 0)->getChord());
    EXPECT_EQ (model.getSelectedTabChordList(), selected);
    EXPECT_EQ (model.getTabSlots (0, true).size(), 3u);
    EXPECT_FALSE (model.isSelectedTabEmpty());
    EXPECT_TRUE (model.isTabEmpty (1));

    put (model, 1, 4, "G 7");
    put (model, 1, 5, "D min");
    put (model, 1, 6, "E min");
    model.addTabToMulti (0);
    model.addTabToMulti (1);
    // Chords of the listed tabs include the empty places, 2 * 8 = 16, until shrinking is switched
    // on. Then only the filled ones remain: three of tab 0 and three of tab 1.
    EXPECT_EQ (model.getMultiTabChords().size(), 16u);
    EXPECT_EQ (model.getMultiTabSlots (true).size(), 6u);

    state.triggerState.multiTabsShrinkBindings = true;
    const auto shrunk = model.getMultiTabChords();
    ASSERT_EQ (shrunk.size(), 6u);
    // Tab 0 supplies entries 0 to 2, so entry 3 is the first chord of tab 1, found in slot 4.
    EXPECT_EQ (shrunk[3], slot (1, 4)->getChord());

    slot (1, 5)->getState().setProperty (slotIds::groupId, 3, nullptr);
    slot (0, 7)->getState().setProperty (slotIds::groupId, 5, nullptr); // empty: not counted
    EXPECT_EQ (model.getUsedGroupIds(), (std::set<int>{1, 3}));
    EXPECT_EQ (model.getAllSlots().size(), 16u);
}

//==============================================================================
TEST_F (ProgressionTest, AddedTabsUndoAndRedoWithTheirCounter)
{
    auto& undo = model.getUndoManager();

    for (int i = 0; i < 3; ++i)
    {
        // Without a new transaction per tab, JUCE would group the three additions and a single
        // undo() would remove them all.
        undo.beginNewTransaction();
        undo.perform (new Model::AddNewTabAction (model));
    }

    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3,3:Pattern 4");
    // "General" follows the undo manager's coalesced change message.
    EXPECT_EQ (log.take(), "RebuildTabs,RebuildTabs,RebuildTabs,General");

    undo.undo();
    undo.undo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2");
    // Undo takes the counter back along with the tabs. That is why the redone tab is named
    // "Pattern 3" again and not "Pattern 5".
    EXPECT_EQ (model.tabCounter.load(), 2);

    const auto removedSlot = model.getSlot (0, 1);
    undo.redo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3");
    EXPECT_EQ (model.getSlot (0, 1), removedSlot); // tab 1 untouched; the redone tab is new
    EXPECT_TRUE (model.isTabEmpty (2));
    // Two undos and one redo rebuild the tabs three times, while the general message is sent once
    // for all of them.
    EXPECT_EQ (log.take(), "RebuildTabs,RebuildTabs,RebuildTabs,General");
}

TEST_F (ProgressionTest, TheTabListHoldsOneToSevenTabs)
{
    auto& undo = model.getUndoManager();

    // The only tab is never removed.
    EXPECT_FALSE (undo.perform (new Model::RemoveTabAction (model, 0)));
    EXPECT_EQ (model.getNumTabs(), 1);

    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (undo.perform (new Model::AddNewTabAction (model)));

    EXPECT_FALSE (undo.perform (new Model::AddNewTabAction (model)));
    EXPECT_FALSE (undo.perform (new Model::InsertTabAction (model, 2)));
    EXPECT_EQ (model.getNumTabs(), 7);
    // Refused additions must not raise the counter, or the numbers in later tab names would skip.
    EXPECT_EQ (model.tabCounter.load(), 7);
}

TEST_F (ProgressionTest, RemovedTabComesBackAsTheSameObject)
{
    auto& undo = model.getUndoManager();

    for (int i = 0; i < 3; ++i)
        undo.perform (new Model::AddNewTabAction (model));

    put (model, 1, 3, "F maj");
    // Written without the undo manager, so undo cannot replay this value. It survives the removal
    // only because the same tab object, with its slots, is put back.
    slot (1, 3)->getState().setProperty (slotIds::groupId, 4, nullptr);
    const auto removed = model.getTab (1);
    const auto chord = slot (1, 3)->getChord();

    // Separates the removal from the setup above, so that the undo below restores the tab without
    // also taking back the chord and the added tabs.
    undo.beginNewTransaction();
    ASSERT_TRUE (undo.perform (new Model::RemoveTabAction (model, 1)));
    // Positions close up but names stay with their tabs: "Pattern 3" moves from index 2 to 1.
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 3,2:Pattern 4");
    EXPECT_EQ (removed->tabIdx.load(), 1); // the removed tab keeps its index

    // The tab and each of its slots store the tab index separately, so a renumbering has to update
    // both.
    for (const auto& tab : model.getTabs())
        for (const auto& s : tab->slots)
            EXPECT_EQ (s->tabIdx.load(), tab->tabIdx.load());

    EXPECT_FALSE (undo.perform (new Model::RemoveTabAction (model, 5)));

    undo.undo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3,3:Pattern 4");
    EXPECT_EQ (model.getTab (1), removed);
    EXPECT_EQ (slot (1, 3)->getChord(), chord);
    EXPECT_EQ (slot (1, 3)->read()->settings.groupId, 4);
    // The tabs behind the restored one move up again, down to their last slot.
    EXPECT_EQ (model.getTab (3)->slots[7]->tabIdx.load(), 3);
}

TEST_F (ProgressionTest, InsertedAndSwappedTabsRenumber)
{
    auto& undo = model.getUndoManager();
    undo.perform (new Model::AddNewTabAction (model));
    const auto first = model.getTab (0);

    undo.beginNewTransaction();
    // The given index is the tab to insert after: 0 puts the new tab at position 1. Its name comes
    // from the counter, not from its place, hence "Pattern 3" in the middle.
    undo.perform (new Model::InsertTabAction (model, 0));
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 3,2:Pattern 2");

    undo.beginNewTransaction();
    undo.perform (new Model::SwapTabAction (model, 0, 2));
    EXPECT_EQ (tabNames (model), "0:Pattern 2,1:Pattern 3,2:Pattern 1");
    // Checked through the tab held since before the swap: the object itself moved to position 2
    // and its slots were renumbered with it.
    EXPECT_EQ (first->slots[0]->tabIdx.load(), 2);

    undo.undo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 3,2:Pattern 2");
    undo.undo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2");
    // The insertion is undone as well, so the counter is 2 and the next inserted tab is called
    // "Pattern 3" once more.
    EXPECT_EQ (model.tabCounter.load(), 2);

    // Inserting after the last tab appends.
    undo.perform (new Model::InsertTabAction (model, 1));
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3");
    // With three tabs, index 3 does not exist, so the swap is refused.
    EXPECT_FALSE (undo.perform (new Model::SwapTabAction (model, 0, 3)));
}
