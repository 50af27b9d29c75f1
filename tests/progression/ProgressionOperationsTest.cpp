/*
 * Runs the model's tab, slot and voicing operations on the fixture's model and compares the
 * outcome mostly as text. In these strings "-" is an empty slot, "R" a rest, a comma separates
 * slots and "|" separates tabs. Many tests walk a table of rows whose lambdas call the model
 * later, from the loop. settle() stands between preparation and operation and leaves no undo
 * history, so canUndo() afterwards speaks for the operation alone, and one undo has to bring the
 * prepared state back.
 */
#include "progression/ProgressionEditsTestSupport.h"

#include <functional>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

std::vector<ChordPtr> chords (std::initializer_list<const char*> names)
{
    std::vector<ChordPtr> list;

    for (const auto* name : names)
        list.push_back (chordNamed (name));

    return list;
}
} // namespace

// Every operation that needs an eighth tab or a ninth slot refuses, records nothing and says why.
TEST_F (EditsTest, TheSevenByEightLimitsRefuseAndNotify)
{
    // Makes seven tabs with the one the model starts with. Tab 6 is full and tab 1 is occupied, so
    // neither a free slot nor an empty neighbour offers a way round the limits; tab 0 stays empty
    // for the two addSlot rows.
    addTabs (6);
    fill (6, {"C maj", "C maj", "C maj", "C maj", "C maj", "C maj", "C maj", "C maj"});
    fill (1, {"G 7"});
    const auto before = allContents (model);

    struct Row
    {
        const char* name;
        std::function<bool()> run; // true when the operation reported success
        // An empty text means the refusal is silent, as for a slot index outside 0 to 7.
        const char* notification;
    };

    // Where an operation's own result is not used, the row derives success from the model, for
    // instance from a tab count other than 7 after insertTabAfter.
    const Row rows[] = {
        {"addNewTab", [this] { return model.addNewTab (true); }, "Max tab num"},
        {"insertTabAfter",
         [this]
         {
             model.insertTabAfter (0, true);
             return model.getNumTabs() != 7;
         },
         "Max tab num"},
        {"getNextEmptyTab of the seventh", [this] { return model.getNextEmptyTab (6, true) != nullptr; },
         "Max tab num"},
        {"getNextEmptyTab, no room to insert", [this] { return model.getNextEmptyTab (0, true) != nullptr; },
         "Max tab num"},
        {"getNextFreeSlot of a full tab", [this] { return model.getNextFreeSlot (6) != nullptr; }, "Max tab num"},
        {"addSlotsFromMultiSelect onto a full tab",
         [this]
         {
             // Tab 6 holds C maj eight times, which has no capital A, and the search is case
             // sensitive, so an "A" in the text can come only from the chord offered here.
             model.addSlotsFromMultiSelect (chords ({"A min"}), 6, true);
             return contents (model, 6).contains ("A");
         },
         "Max tab num"},
        {"addSlot at slot 8",
         [this]
         {
             // Rests count as content for isTabEmpty, so filling tab 0 with rests on the way to
             // the refusal would be noticed as well as the chord.
             model.addSlot (chordNamed ("A min"), 8, 0, false, false);
             return ! model.isTabEmpty (0);
         },
         ""},
        {"addSlot at slot -1",
         [this]
         {
             model.addSlot (chordNamed ("A min"), -1, 0, false, false);
             return ! model.isTabEmpty (0);
         },
         ""},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Without this, an undo step left by the preparation would fail the canUndo() check below.
        settle();
        const auto contentsBefore = allContents (model);
        EXPECT_FALSE (row.run());
        EXPECT_EQ (model.getNumTabs(), 7);
        EXPECT_EQ (allContents (model), contentsBefore);
        EXPECT_FALSE (canUndo());
        EXPECT_EQ (takeNotifications(), row.notification);
    }

    EXPECT_FALSE (model.canAddTab());
    EXPECT_TRUE (model.isLastTab (6));
    EXPECT_TRUE (model.isLastPossibleTab (6));
    EXPECT_FALSE (model.isLastPossibleTab (5));
    // Confirms the preparation: the text after the last bar is tab 6, which was full before the
    // rows ran.
    EXPECT_EQ (before.fromLastOccurrenceOf ("|", false, false), "C maj,C maj,C maj,C maj,C maj,C maj,C maj,C maj");
}

TEST_F (EditsTest, InsertingATabNamesItFromTheCounterAndUndoesWithIt)
{
    addTabs (1);
    // The counter goes from 2 to 3 and names the new tab, which takes index 1 and pushes Pattern 2
    // to index 2.
    model.insertTabAfter (0, true);

    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 3,2:Pattern 2");
    EXPECT_EQ (takeNotifications(), "Too many Chords, new Tab created");

    model.getUndoManager().undo();
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2");
    // The counter is part of the undo; left at 3, it would name the next tab Pattern 4.
    EXPECT_EQ (model.tabCounter.load(), 2);

    // An index that names no tab changes nothing.
    model.insertTabAfter (5, true);
    EXPECT_EQ (model.getNumTabs(), 2);
    EXPECT_EQ (takeNotifications(), "");
}

TEST_F (EditsTest, NudgingATabMovesItAndSelectsItInOneStep)
{
    struct Row
    {
        int from, to;
        const char* order;
    };

    // The second number is the index the tab has after the move: for 0 to 3, A is taken out and
    // ends up behind D. The last row moves nothing and still has to leave tab 2 selected.
    const Row rows[] = {{0, 3, "B,C,D,A"}, {3, 0, "D,A,B,C"}, {1, 2, "A,C,B,D"}, {2, 2, "A,B,C,D"}};

    addTabs (3);
    const char* const names[] = {"A", "B", "C", "D"};

    for (int i = 0; i < 4; ++i)
        model.renameTab (i, names[i]);

    const auto order = [this]
    {
        juce::StringArray texts;

        for (const auto& tab : model.getTabs())
            texts.add (tab->tabName);

        return texts.joinIntoString (",");
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.from) + " to " + juce::String (row.to));
        model.setSelectedTabNum (row.from);
        settle();

        model.insertTabNudge (row.from, row.to);
        EXPECT_EQ (order(), row.order);
        EXPECT_EQ (model.selectedTabNum.load(), row.to);
        // The stored tab numbers follow the new order, so the first tab reads 0 even when it came
        // from index 3.
        EXPECT_EQ (tabNames (model).upToFirstOccurrenceOf (":", false, false), "0");

        // One undo returns both order and selection, which also gives the next row its starting
        // order.
        model.getUndoManager().undo();
        EXPECT_EQ (order(), "A,B,C,D");
        EXPECT_EQ (model.selectedTabNum.load(), row.from);
    }

    // With four tabs the last valid index is 3.
    model.insertTabNudge (0, 4);
    EXPECT_EQ (order(), "A,B,C,D");
    EXPECT_FALSE (canUndo());
}

TEST_F (EditsTest, EnsuringATabAppendsTheMissingOnesAsOneStep)
{
    addTabs (1);
    // True means that tabs were added. Index 1 exists already and index 7 lies past the limit,
    // while index 4 appends tabs 2, 3 and 4, which one undo removes together.
    EXPECT_FALSE (model.ensureTabExists (1, true));
    EXPECT_FALSE (model.ensureTabExists (7, true));
    EXPECT_TRUE (model.ensureTabExists (4, true));
    EXPECT_EQ (model.getNumTabs(), 5);

    model.getUndoManager().undo();
    EXPECT_EQ (model.getNumTabs(), 2);
}

// The copy equals its source, gaps included, and the source keeps its gaps.
TEST_F (EditsTest, DuplicatingATabLeavesTheSourceAsItWas)
{
    fill (0, {"C maj", "A min"});
    // A group other than the default makes the slot by slot comparison below cover settings as
    // well as chords.
    slot (0, 1)->getState().setProperty (slotIds::groupId, 4, nullptr);
    settle();

    ASSERT_TRUE (model.duplicateTab (0));
    EXPECT_EQ (model.getNumTabs(), 2);
    EXPECT_EQ (contents (model, 0), "C maj,A min,-,-,-,-,-,-");
    EXPECT_EQ (contents (model, 1), "C maj,A min,-,-,-,-,-,-");

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (describeSlot (1, i), describeSlot (0, i)) << i;

    // Compares pointers: the copy has a chord object of its own, not a second reference to the
    // source's.
    EXPECT_NE (slot (1, 0)->getChord(), slot (0, 0)->getChord());

    model.getUndoManager().undo();
    EXPECT_EQ (model.getNumTabs(), 1);
    EXPECT_EQ (contents (model, 0), "C maj,A min,-,-,-,-,-,-");
    EXPECT_FALSE (model.duplicateTab (3));
}

// Each slot operation on tab 0 holding "before"; the rests it leaves and one undo back.
TEST_F (EditsTest, SlotOperationsLeaveTheirRests)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> before;
        std::function<void()> run;
        const char* after;
    };

    // Slot arguments go index first, then tab, source before target. Filling a slot beyond the
    // used ones turns the gap before it into rests, while the slots behind it stay empty. A moved
    // slot leaves a rest, so moving 2 to 5 gives rests at 2, 3 and 4; a copy leaves the chord and
    // gives rests at 3 and 4.
    const Row rows[] = {
        {"addSlot into an empty tab",
         {},
         [this] { model.addSlot (chordNamed ("G 7"), 5, 0, false, false); },
         "R,R,R,R,R,G 7,-,-"},
        {"addSlot over a chord",
         {"C maj", "A min"},
         [this] { model.addSlot (chordNamed ("G 7"), 1, 0, false, false); },
         "C maj,G 7,-,-,-,-,-,-"},
        {"addSlot of no chord",
         {"C maj", "A min"},
         [this] { model.addSlot (nullptr, 0, 0, false, false); },
         "-,A min,-,-,-,-,-,-"},
        {"moveSlot right",
         {"C maj", "A min", "G 7"},
         [this] { model.moveSlot (2, 0, 5, 0); },
         "C maj,A min,R,R,R,G 7,-,-"},
        {"moveSlot of an empty slot", {"C maj"}, [this] { model.moveSlot (3, 0, 1, 0); }, "C maj,R,R,R,-,-,-,-"},
        {"copySlot right",
         {"C maj", "A min", "G 7"},
         [this] { model.copySlot (2, 0, 5, 0); },
         "C maj,A min,G 7,R,R,G 7,-,-"},
        {"swapSlot", {"C maj", "A min"}, [this] { model.swapSlot (0, 0, 1, 0); }, "A min,C maj,-,-,-,-,-,-"},
        {"removeSlotAndShiftLeft",
         {"C maj", "A min", "G 7", "F maj"},
         [this] { model.removeSlotAndShiftLeft (1, 0); },
         "C maj,G 7,F maj,-,-,-,-,-"},
        {"removeSlotAndShiftLeft of slot 7",
         {"C maj", "-", "-", "-", "-", "-", "A min", "G 7"},
         [this] { model.removeSlotAndShiftLeft (7, 0); },
         "C maj,-,-,-,-,-,A min,-"},
        {"replaceSlotWithRest", {}, [this] { model.replaceSlotWithRest (4, 0); }, "R,R,R,R,R,-,-,-"},
        {"clearTab", {"C maj", "A min"}, [this] { model.clearTab (0, true); }, "-,-,-,-,-,-,-,-"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        model.clearTab (0, false);
        int i = 0;

        for (const auto* name : row.before)
        {
            // A dash skips the slot but still advances the index, and put adds no rests, so a row
            // can start from a tab with holes.
            if (juce::String (name) != "-")
                put (model, 0, i, name);

            ++i;
        }

        settle();
        const auto before = contents (model, 0);

        // The operation and the rests it adds have to land in one transaction, since a single undo
        // is expected to bring back the text taken above.
        model.getUndoManager().beginNewTransaction();
        row.run();
        EXPECT_EQ (contents (model, 0), row.after);

        model.getUndoManager().undo();
        EXPECT_EQ (contents (model, 0), before);
    }
}

TEST_F (EditsTest, AnEmptiedSlotKeepsItsPerformanceOnlyWhenAsked)
{
    fill (0, {"C maj", "A min"});

    for (const auto keep : {true, false})
    {
        SCOPED_TRACE (keep ? "kept" : "reset");
        // A juce::ValueTree is a handle to shared data, so writing through this copy changes the
        // slot itself. On the second pass the slot is already empty and gets the same settings
        // again.
        auto tree = slot (0, 1)->getState();
        tree.setProperty (slotIds::octave, 5, nullptr);
        tree.setProperty (slotIds::inversion, 2, nullptr);
        tree.setProperty (slotIds::playbackPerformanceMode, 2, nullptr);
        tree.setProperty (slotIds::groupId, 6, nullptr);

        model.addSlot (nullptr, 1, 0, false, keep);
        // Octave, inversion and transposition return to 3, 0 and 0 in both cases. The flag decides
        // about performance mode and group: 2 and 6 stay, or they become 4 and 1.
        EXPECT_EQ (describeSlot (0, 1), keep ? "- o3 i0 s0 m2 g6" : "- o3 i0 s0 m4 g1");
    }

    // The chord that enters is a copy, never the caller's object.
    const auto chord = chordNamed ("F maj");
    model.addSlot (chord, 3, 0, false, false);
    EXPECT_NE (slot (0, 3)->getChord(), chord);
    EXPECT_EQ (slot (0, 3)->getChord()->getName (false), chord->getName (false));
}

TEST_F (EditsTest, MovingAndCopyingAcrossTabsFillBothTabs)
{
    addTabs (1);
    fill (0, {"C maj", "A min", "G 7"});

    // The source becomes a rest although no chord follows it, and tab 1 gets rests in front of the
    // chord at slot 3.
    model.moveSlot (2, 0, 3, 1);
    EXPECT_EQ (contents (model, 0), "C maj,A min,R,-,-,-,-,-");
    EXPECT_EQ (contents (model, 1), "R,R,R,G 7,-,-,-,-");

    // Slots 0 to 2 of tab 1 are rests already, so slot 4 is the one gap left to fill.
    model.copySlot (0, 0, 5, 1);
    EXPECT_EQ (contents (model, 1), "R,R,R,G 7,R,C maj,-,-");

    // Tabs 4 and 9 do not exist: neither a bad target nor a bad source may change tab 0.
    model.copySlot (0, 0, 1, 4);
    model.moveSlot (0, 9, 1, 0);
    EXPECT_EQ (contents (model, 0), "C maj,A min,R,-,-,-,-,-");
}

// Runs of chords inserted into the selected tab spill into the next empty tab or are dropped.
TEST_F (EditsTest, InsertedRunsOfChordsSpillAcrossTabs)
{
    struct Row
    {
        const char* name;
        int tabs, selected;
        std::vector<const char*> before;
        const char* expected;
        const char* notifications;
    };

    // Seven chords leave one slot free, so inserting two makes nine and the last one, G 7, has to
    // go elsewhere.
    const std::vector<const char*> sevenChords{"A min", "B min", "C maj", "D min", "E min", "F maj", "G 7"};

    const Row rows[] = {
        {"fits", 1, 0, {"A min", "B min", "C maj"}, "A min,D maj,E maj,B min,C maj,-,-,-", ""},
        {"spills into a new tab", 1, 0, sevenChords,
         "A min,D maj,E maj,B min,C maj,D min,E min,F maj|G 7,-,-,-,-,-,-,-", "New tab created: Pattern 2"},
        {"spills into the empty next tab", 2, 0, sevenChords,
         "A min,D maj,E maj,B min,C maj,D min,E min,F maj|G 7,-,-,-,-,-,-,-", ""},
        {"dropped in the seventh tab", 7, 6, sevenChords,
         "-,-,-,-,-,-,-,-|-,-,-,-,-,-,-,-|-,-,-,-,-,-,-,-|-,-,-,-,-,-,-,-|-,-,-,-,-,-,-,-|-,-,-,-,-,-,-,-|"
         "A min,D maj,E maj,B min,C maj,D min,E min,F maj",
         ""},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Brings the model back to one empty tab whatever the row before left. The counter is set
        // back as well, so that the next tab created is Pattern 2 again.
        model.clearTab (0, true);

        while (model.getNumTabs() > 1)
            model.removeTab (model.getLastTabIdx(), true);

        model.tabCounter = 1;
        addTabs (row.tabs - 1);
        int i = 0;

        for (const auto* name : row.before)
            put (model, row.selected, i++, name);

        model.setSelectedTabNum (row.selected);
        settle();

        // No tab is passed: the chords go into the selected one at slot 1, and what stood there
        // moves right by two.
        model.insertChordsAt (chords ({"D maj", "E maj"}), 1, true);
        EXPECT_EQ (allContents (model), row.expected);
        EXPECT_EQ (takeNotifications(), row.notifications);

        model.getUndoManager().undo();
        // A tab created for the overflow has to disappear with the same undo.
        EXPECT_EQ (model.getNumTabs(), row.tabs);
    }
}

TEST_F (EditsTest, AppendedChordsGoAfterTheLastUsedSlot)
{
    addTabs (1);
    fill (0, {"A min", "B min", "C maj", "D min", "E min", "F maj"});
    fill (1, {"G 7"});

    // Slots 6 and 7 take two chords. The third does not go into tab 1, which is occupied, but into
    // a tab inserted between the two and named Pattern 3 by the counter.
    model.addSlotsFromMultiSelect (chords ({"D maj", "E maj", "G maj"}), 0, true);
    EXPECT_EQ (allContents (model),
               "A min,B min,C maj,D min,E min,F maj,D maj,E maj|G maj,-,-,-,-,-,-,-|G 7,-,-,-,-,-,-,-");
    EXPECT_EQ (takeNotifications(), "Too many Chords, new Tab created,New tab created: Pattern 3");

    // They enter with the global performance.
    state.arpState.isArpOn = true;
    model.addSlotsFromMultiSelect (chords ({"D min"}), 1, true);
    EXPECT_EQ (contents (model, 1), "G maj,D min,-,-,-,-,-,-");
    // The mode is 2 because the arpeggiator state was switched on above.
    EXPECT_EQ (slot (1, 1)->getPlaybackPerformanceMode(), 2);

    // A full tab: the chords go into a tab inserted after it.
    model.addSlotsFromMultiSelect (chords ({"C maj"}), 0, true);
    EXPECT_EQ (contents (model, 1), "C maj,-,-,-,-,-,-,-");
    EXPECT_EQ (model.getNumTabs(), 4);
}

TEST_F (EditsTest, ParallelHarmonyReplacesTheProgressionUpToTwentyFiveChords)
{
    addTabs (2);
    fill (2, {"G 7"});
    model.setSelectedTabNum (2);
    settle();

    // The entries all point to one chord object. 26 is one too many, and the whole call is refused
    // instead of being cut to 25.
    std::vector<ChordPtr> list (26, chordNamed ("C maj"));
    model.addParallelHarmonyToNewTabs (list, true);
    EXPECT_EQ (model.getNumTabs(), 3);
    EXPECT_EQ (contents (model, 2), "G 7,-,-,-,-,-,-,-");
    EXPECT_FALSE (canUndo());

    list.pop_back();
    model.addParallelHarmonyToNewTabs (list, true);
    EXPECT_EQ (tabNames (model), "0:Pattern 1,1:Pattern 2,2:Pattern 3,3:Pattern 4");

    // 25 chords make three full tabs and one chord in a fourth. The old tabs are replaced, not
    // extended, and the selection moves from 2 to 0.
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ (static_cast<int> (model.getTabSlots (tab, true).size()), tab < 3 ? 8 : 1) << tab;

    EXPECT_EQ (model.selectedTabNum.load(), 0);
    EXPECT_TRUE (log.take().contains ("SelectedTabNum"));
}

// One semitone at a time; a step past 11 either way carries into the octave.
TEST_F (EditsTest, SemitoneStepsCarryAcrossTheOctave)
{
    struct Row
    {
        int transposition;
        const char* direction;
        bool changed;
        int expectedTransposition, octaveChange;
    };

    // Transposition runs from -11 to 11: 11 up gives 0 an octave higher and -11 down gives 0 an
    // octave lower, while -11 up is just -10. The direction is matched in capitals, so "up" and an
    // empty text change nothing.
    const Row rows[] = {
        {0, "UP", true, 1, 0},      {10, "UP", true, 11, 0},   {11, "UP", true, 0, 1}, {0, "DOWN", true, -1, 0},
        {-11, "DOWN", true, 0, -1}, {-11, "UP", true, -10, 0}, {3, "up", false, 3, 0}, {3, "", false, 3, 0},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.transposition) + " " + row.direction);
        model.addSlot (chordNamed ("C maj"), 0, 0, false, false);
        model.addSlot (getRestChord(), 1, 0, false, false);

        // Reaches the starting transposition by single steps from a fresh chord. At most 11 are
        // needed, so none of them carries and the slot is still at octave 3.
        for (int i = 0; i < std::abs (row.transposition); ++i)
            model.setSlotSemitone (0, row.transposition > 0 ? "UP" : "DOWN", true);

        settle();
        const auto octave = slot (0, 0)->getChord()->getOctave();

        EXPECT_EQ (model.setSlotSemitone (0, row.direction, true), row.changed);
        const auto chord = slot (0, 0)->getChord();
        EXPECT_EQ (chord->getTransposition(), row.expectedTransposition);
        EXPECT_EQ (chord->getOctave(), octave + row.octaveChange);
        // The slot's settings have to move together with the chord's own values.
        EXPECT_EQ (slot (0, 0)->getSemitoneDelta(), row.expectedTransposition);
        EXPECT_EQ (slot (0, 0)->getOctave(), 3 + row.octaveChange);
        EXPECT_EQ (canUndo(), row.changed);

        // A rest and an empty slot never move.
        EXPECT_FALSE (model.setSlotSemitone (1, "UP", true));
        EXPECT_FALSE (model.setSlotSemitone (2, "UP", true));
        EXPECT_EQ (canUndo(), row.changed);
    }
}

TEST_F (EditsTest, VoicingAnEmptySlotOrARestWritesNothing)
{
    fill (0, {"C maj"});
    model.addSlot (getRestChord(), 1, 0, false, false);
    settle();
    int previews = 0;
    model.setChordPreviewer ([&previews] (const ChordPtr&) { ++previews; });
    state.voicingState.isVoicingPreviewOn = true;

    // Slot 1 holds a rest and slot 2 holds nothing.
    for (const auto index : {1, 2})
    {
        const auto before = describeSlot (0, index);
        model.setSlotVoicing (index, 5, 2, true);
        EXPECT_EQ (describeSlot (0, index), before) << index;
    }

    EXPECT_FALSE (canUndo());
    EXPECT_EQ (previews, 0);
    EXPECT_EQ (takeNotifications(), "");

    model.setSlotVoicing (0, 4, 1, true);
    // The chord's own octave, inversion and transposition stand after the "@", the slot's settings
    // behind them; the voicing and its undo have to change both.
    EXPECT_EQ (describeSlot (0, 0), "C maj@4/1+0 o4 i1 s0 m4 g1");
    EXPECT_EQ (slot (0, 0)->getChord()->getOctave(), 4);
    EXPECT_EQ (previews, 1);
    EXPECT_EQ (takeNotifications(), "Global 'Voice Grouping' is activated");

    model.getUndoManager().undo();
    EXPECT_EQ (describeSlot (0, 0), "C maj@3/0+0 o3 i0 s0 m4 g1");
}

TEST_F (EditsTest, QueriesOnTabContents)
{
    addTabs (2);
    // Slot 0 becomes a rest too, as the gap before slot 1, so tab 1 holds rests alone while tab 0
    // stays empty.
    model.addSlot (getRestChord(), 1, 1, false, false);
    fill (2, {"-", "E min", "A 7"});
    // Changes the slot's setting directly. The row for the selected tab's octave takes its
    // expected value from the chord instead, at the time the table is built.
    slot (2, 1)->getState().setProperty (slotIds::octave, 5, nullptr);
    settle();

    struct Row
    {
        const char* name;
        std::function<int()> query;
        int expected;
    };

    // The order matters, since some rows change the model for those after them: one selects tab 2,
    // a later one sets a repeat that ends its default performance. Rests count as content for
    // isTabEmpty but not as chords, and an index without a tab counts as empty.
    const Row rows[] = {
        {"isTabEmpty of an empty tab", [this] { return model.isTabEmpty (0); }, 1},
        {"isTabEmpty of a tab of rests", [this] { return model.isTabEmpty (1); }, 0},
        {"isTabEmpty of no tab", [this] { return model.isTabEmpty (5); }, 1},
        {"tabHasNoChords of a tab of rests", [this] { return model.tabHasNoChords (1); }, 1},
        {"tabHasNoChords with chords", [this] { return model.tabHasNoChords (2); }, 0},
        {"getLastFilledSlotIdx", [this] { return model.getLastFilledSlotIdx (2); }, 2},
        {"getLastFilledSlotIdx of an empty tab", [this] { return model.getLastFilledSlotIdx (0); }, -1},
        {"getLastTabIdx", [this] { return model.getLastTabIdx(); }, 2},
        {"tabExists", [this] { return model.tabExists (2) && ! model.tabExists (3); }, 1},
        {"isProgressionEmpty", [this] { return model.isProgressionEmpty(); }, 0},
        {"selected tab octave with no chord", [this] { return model.getSelectedTabOctave(); }, 3},
        {"selected tab octave",
         [this]
         {
             model.setSelectedTabNum (2);
             return model.getSelectedTabOctave();
         },
         slot (2, 1)->getChord()->getOctave()},
        {"default performance", [this] { return model.selectedTabHasDefaultPerformance(); }, 1},
        {"no default performance",
         [this]
         {
             slot (2, 2)->getState().setProperty (slotIds::repeat, 2, nullptr);
             return model.selectedTabHasDefaultPerformance();
         },
         0},
        {"areMultiTabsEmpty, no list", [this] { return model.areMultiTabsEmpty(); }, 1},
        {"areMultiTabsEmpty, list of rests",
         [this]
         {
             // Tab 0 is empty and tab 1 holds rests, which is enough for the list not to count as
             // empty.
             model.addTabToMulti (0);
             model.addTabToMulti (1);
             return model.areMultiTabsEmpty();
         },
         0},
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.query(), row.expected) << row.name;
}
