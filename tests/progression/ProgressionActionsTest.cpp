/*
 * Checks that the model's undoable actions change slots, tabs and editing state, and that undo and
 * redo through the model's own undo manager lead to the right state. The fixture builds a small
 * two-tab model and empties the undo history, so a test undoes its own steps only. A table takes
 * single actions through perform, undo, redo and undo; the other tests cover chord ownership, the
 * octave carry, rests and steps made of several actions. Slot state is mostly compared as text
 * from describeSlot, so one string covers the chord and the slot's settings.
 */
#include "progression/ProgressionTestSupport.h"

#include <functional>

using namespace harvex;
using namespace harvex::test;

namespace
{
using Model = ProgressionModel;

/** Tab 0: C maj in slot 0, A min (mode 2, group 3) in slot 2; tab 1: G 7 in slot 0. */
class ActionTest : public ProgressionTest
{
protected:
    ActionTest()
    {
        auto& undo = model.getUndoManager();
        // The model starts with one tab; this adds tab 1, which the G 7 below needs.
        undo.perform (new Model::AddNewTabAction (model));
        put (model, 0, 0, "C maj");
        put (model, 0, 2, "A min");
        put (model, 1, 0, "G 7");
        // With a null undo manager these writes leave no undo step. Mode 2 and group 3 differ from
        // the m4 g1 of the other slots, which shows whether an action keeps, resets or restores
        // them.
        slot (0, 2)->getState().setProperty (slotIds::playbackPerformanceMode, 2, nullptr);
        slot (0, 2)->getState().setProperty (slotIds::groupId, 3, nullptr);
        // Otherwise an undo could reach back into this setup, and a test could not expect
        // canUndo() to be false after its own steps.
        undo.clearUndoHistory();
        undo.beginNewTransaction();
        log.take();
    }

    // Addresses are {tab, index} pairs; the texts keep their order.
    juce::String slots (std::initializer_list<std::pair<int, int>> addresses) const
    {
        juce::StringArray texts;

        for (const auto& [tab, index] : addresses)
            texts.add (describeSlot (tab, index));

        return texts.joinIntoString (" | ");
    }
};
} // namespace

// Each action performed and undone through the undo manager; an empty undo text means "as before".
TEST_F (ActionTest, EachActionPerformsAndUndoes)
{
    // make runs only when its row is reached, so the action is built from the state of that
    // moment; the undo manager takes ownership of the pointer. observe is read before the perform
    // and after each perform, undo and redo that is checked.
    struct Row
    {
        const char* name;
        std::function<juce::UndoableAction*()> make;
        std::function<juce::String()> observe;
        const char* afterPerform;
        const char* afterUndo;
        const char* afterRedo = nullptr; // the perform's text unless given
    };

    const auto tab0 = [this] { return slots ({{0, 0}, {0, 1}, {0, 2}, {0, 3}}); };

    // Slot actions take the index before the tab, the reverse of slots(): RemoveSlotAt (model, 2,
    // 0, ...) is seen as {0, 2}, and copySlotAt (model, 2, 0, 0, 1) copies slot 2 of tab 0 to slot
    // 0 of tab 1. In the texts, "@3" and the number after "+" are the chord's own octave and
    // transposition, while o, s, m and g are the slot's octave, semitone delta, mode and group;
    // "-" is an empty slot.
    const Row rows[] = {
        {"RemoveSlotAt", [this] { return new Model::RemoveSlotAt (model, 2, 0, false); },
         [this] {
             return slots ({{0, 2}});
         },
         "- o3 i0 s0 m4 g1", ""},
        {"RemoveSlotAt keeping the performance", [this] { return new Model::RemoveSlotAt (model, 2, 0, true); },
         [this] {
             return slots ({{0, 2}});
         },
         "- o3 i0 s0 m2 g3", ""},
        {"AddSlotAt over a chord", [this] { return new Model::AddSlotAt (model, 2, 0, chordNamed ("F maj")); },
         [this] {
             return slots ({{0, 2}});
         },
         "F maj@3/0+0 o3 i0 s0 m2 g3", ""},
        {"copySlotAt across tabs", [this] { return new Model::copySlotAt (model, 2, 0, 0, 1); },
         [this] {
             return slots ({{0, 2}, {1, 0}});
         },
         "A min@3/0+0 o3 i0 s0 m2 g3 | A min@3/0+0 o3 i0 s0 m2 g3", ""},
        {"copySlotAt onto an empty slot", [this] { return new Model::copySlotAt (model, 0, 0, 4, 0); },
         [this] {
             return slots ({{0, 0}, {0, 4}});
         },
         "C maj@3/0+0 o3 i0 s0 m4 g1 | C maj@3/0+0 o3 i0 s0 m4 g1", ""},
        {"swapSlotAt with an empty slot", [this] { return new Model::swapSlotAt (model, 2, 0, 3, 0); },
         [this] {
             return slots ({{0, 2}, {0, 3}});
         },
         "- o3 i0 s0 m4 g1 | A min@3/0+0 o3 i0 s0 m2 g3", ""},
        {"FillEmptySlotsWithRest until slot 3", [this] { return new Model::FillEmptySlotsWithRest (model, 3, 0); },
         tab0, "C maj@3/0+0 o3 i0 s0 m4 g1 | rest o3 i0 s0 m4 g1 | A min@3/0+0 o3 i0 s0 m2 g3 | - o3 i0 s0 m4 g1", ""},
        {"SetSlotSemitoneUpAction", [this] { return new Model::SetSlotSemitoneUpAction (slot (0, 0)); },
         [this] {
             return slots ({{0, 0}});
         },
         "C#/Db maj@3/0+1 o3 i0 s1 m4 g1", "C maj@3/0+0 o3 i0 s0 m4 g1"},
        {"SetSlotSemitoneDownAction", [this] { return new Model::SetSlotSemitoneDownAction (slot (0, 0)); },
         [this] {
             // The "+" is only a separator, so "+-1" is a transposition of -1: the name becomes B,
             // but the octave stays 3.
             return slots ({{0, 0}});
         },
         "B maj@3/0+-1 o3 i0 s-1 m4 g1", "C maj@3/0+0 o3 i0 s0 m4 g1"},
        {"SetSlotVoicingAction", [this] { return new Model::SetSlotVoicingAction (slot (0, 0), 3, 4, 0, 2); },
         [this] {
             // The 4 sets the octave of both chord and slot (@4, o4), and the final 2 shows up as
             // "/2" and "i2".
             return slots ({{0, 0}});
         },
         "C maj@4/2+0 o4 i2 s0 m4 g1", ""},
        {"AddNewTabAction", [this] { return new Model::AddNewTabAction (model); }, [this] { return tabNames (model); },
         "0:Pattern 1,1:Pattern 2,2:Pattern 3", ""},
        {"InsertTabAction", [this] { return new Model::InsertTabAction (model, 0); },
         [this] { return tabNames (model); }, "0:Pattern 1,1:Pattern 3,2:Pattern 2", ""},
        {"RemoveTabAction", [this] { return new Model::RemoveTabAction (model, 0); },
         [this] { return tabNames (model) + " " + describeSlot (0, 0); }, "0:Pattern 2 G 7@3/0+0 o3 i0 s0 m4 g1", ""},
        {"SwapTabAction", [this] { return new Model::SwapTabAction (model, 0, 1); },
         [this] { return tabNames (model) + " " + describeSlot (0, 0); },
         "0:Pattern 2,1:Pattern 1 G 7@3/0+0 o3 i0 s0 m4 g1", ""},
        {"SelectTabAction", [this] { return new Model::SelectTabAction (model, 0, 1); },
         [this] { return juce::String (model.selectedTabNum.load()); }, "1", ""},
        {"saveEditSlotIdxAction",
         [this]
         {
             // The action is built for address 1/5, then the live address moves to 0/2. Performing
             // leaves 0/2 alone and undo writes 1/5; redo again changes nothing, so 1/5 stays and
             // this row needs its own redo text.
             model.isEditingTabNum = 1;
             model.isEditingIndex = 5;
             auto* action = new Model::saveEditSlotIdxAction (model, 1, 5);
             model.isEditingTabNum = 0;
             model.isEditingIndex = 2;
             return action;
         },
         [this]
         { return juce::String (model.isEditingTabNum.load()) + "/" + juce::String (model.isEditingIndex.load()); },
         "0/2", "1/5", "1/5"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto before = row.observe();
        auto& undo = model.getUndoManager();

        undo.beginNewTransaction();
        ASSERT_TRUE (undo.perform (row.make()));
        EXPECT_EQ (row.observe(), row.afterPerform);

        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (row.observe(), juce::String (row.afterUndo).isEmpty() ? before : juce::String (row.afterUndo));

        // Redo repeats the perform on the same action.
        ASSERT_TRUE (undo.redo());
        EXPECT_EQ (row.observe(), row.afterRedo != nullptr ? row.afterRedo : row.afterPerform);
        // The rows share one model, so each must leave it as it found its slots and tabs; clearing
        // the history then drops the step that could still be redone.
        ASSERT_TRUE (undo.undo());
        undo.clearUndoHistory();
    }
}

TEST_F (ActionTest, SlotCopiesOwnTheirChords)
{
    auto& undo = model.getUndoManager();
    const auto original = slot (0, 0)->getChord();

    undo.perform (new Model::copySlotAt (model, 0, 0, 4, 0));
    // This compares pointers, not content: equal chords in two slots must still be separate
    // objects.
    EXPECT_NE (slot (0, 4)->getChord(), original);

    // Undo gives the source a new copy of the same content.
    undo.undo();
    EXPECT_TRUE (slot (0, 4)->isEmpty());
    EXPECT_NE (slot (0, 0)->getChord(), nullptr);
    EXPECT_NE (slot (0, 0)->getChord(), original);

    // AddSlotAt stores its own copy, the same object on every redo.
    const auto given = chordNamed ("D min");
    undo.beginNewTransaction();
    undo.perform (new Model::AddSlotAt (model, 5, 0, given));
    const auto stored = slot (0, 5)->getChord();
    EXPECT_NE (stored, given);
    undo.undo();
    undo.redo();
    EXPECT_EQ (slot (0, 5)->getChord(), stored);

    // A step works on a copy, so a reader's chord never changes under it.
    const auto held = slot (0, 5)->getChord();
    undo.perform (new Model::SetSlotSemitoneUpAction (slot (0, 5)));
    EXPECT_EQ (held->getTransposition(), 0);
    EXPECT_EQ (slot (0, 5)->getChord()->getTransposition(), 1);
}

TEST_F (ActionTest, SemitoneStepsCarryIntoTheOctave)
{
    auto& undo = model.getUndoManager();
    // Changing a copy leaves the chord that the slot holds untouched until the actions below
    // replace it.
    auto c = std::make_shared<Chord> (*slot (0, 0)->getChord());
    c->setSemitoneTransposition (-11);
    undo.perform (new Model::RemoveSlotAt (model, 0, 0, false));
    undo.perform (new Model::AddSlotAt (model, 0, 0, c));
    undo.clearUndoHistory();

    // From octave 3 and -11, a step down reaches -12, which is carried as octave 2 and
    // transposition 0, in the chord and the slot alike.
    ASSERT_TRUE (undo.perform (new Model::SetSlotSemitoneDownAction (slot (0, 0))));
    auto chord = slot (0, 0)->getChord();
    EXPECT_EQ (chord->getTransposition(), 0);
    EXPECT_EQ (chord->getOctave(), 2);
    EXPECT_EQ (slot (0, 0)->getSemitoneDelta(), 0);
    EXPECT_EQ (slot (0, 0)->getOctave(), 2);

    // Undo does not bring back the -11 in octave 3 but gives +1 in octave 2. The pitch is the
    // same: 3 * 12 - 11 = 2 * 12 + 1 = 25.
    ASSERT_TRUE (undo.undo());
    chord = slot (0, 0)->getChord();
    EXPECT_EQ (chord->getTransposition(), 1);
    EXPECT_EQ (chord->getOctave(), 2);

    // Empty slots and rests are left alone and nothing is recorded.
    undo.clearUndoHistory();
    undo.perform (new Model::FillEmptySlotsWithRest (model, 2, 0));
    undo.clearUndoHistory();
    // The fill stopped before index 2, so slot 1 is a rest and slot 5 is still empty. The undo
    // manager keeps an action only if its perform returns true.
    EXPECT_FALSE (undo.perform (new Model::SetSlotSemitoneUpAction (slot (0, 1))));
    EXPECT_FALSE (undo.perform (new Model::SetSlotSemitoneDownAction (slot (0, 5))));
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (describeSlot (0, 1), "rest o3 i0 s0 m4 g1");

    // The voicing action writes its settings even where it then fails.
    EXPECT_FALSE (undo.perform (new Model::SetSlotVoicingAction (slot (0, 5), 3, 5, 0, 1)));
    EXPECT_EQ (describeSlot (0, 5), "- o5 i1 s0 m4 g1");
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ActionTest, FillingRestsKeepsTheResetValuesOnUndo)
{
    auto& undo = model.getUndoManager();
    slot (0, 1)->getState().setProperty (slotIds::groupId, 6, nullptr);
    slot (0, 1)->getState().setProperty (slotIds::octave, 5, nullptr);

    undo.perform (new Model::FillEmptySlotsWithRest (model, 8, 0));
    for (int i : {1, 3, 4, 5, 6, 7})
        EXPECT_TRUE (slot (0, i)->isRest()) << i;

    // Pointer equality again: a rest is the shared rest chord, not a copy.
    EXPECT_EQ (slot (0, 1)->getChord(), getRestChord());

    // Filling reset the octave 5 and group 6 set above. Undo takes the rest away but leaves o3 and
    // g1, and only the two chords of the fixture still count as filled.
    undo.undo();
    EXPECT_EQ (describeSlot (0, 1), "- o3 i0 s0 m4 g1");
    EXPECT_EQ (model.getTabSlots (0, true).size(), 2u);

    // An index past the tab covers all eight slots too.
    undo.perform (new Model::FillEmptySlotsWithRest (model, 99, 0));
    EXPECT_EQ (model.getTabSlots (0, true).size(), 8u);

    // Actions addressing a tab that is not there record nothing.
    EXPECT_FALSE (undo.perform (new Model::FillEmptySlotsWithRest (model, 8, 4)));
    EXPECT_FALSE (undo.perform (new Model::RemoveSlotAt (model, 0, 4, false)));
    // The target here is index 9 of tab 0, past its eight slots.
    EXPECT_FALSE (undo.perform (new Model::copySlotAt (model, 0, 0, 9, 0)));
}

//==============================================================================
// One gesture, one undo step: the writes, then the marker that re-selects the tab of the edit.
TEST_F (ActionTest, ATransactionUndoesAsOneStep)
{
    auto& undo = model.getUndoManager();

    // A chord into an occupied slot, as the builder does it.
    undo.beginNewTransaction();
    undo.perform (new Model::RemoveSlotAt (model, 2, 0, false));
    undo.perform (new Model::AddSlotAt (model, 2, 0, chordNamed ("E min")));
    // Slot 0 holds a chord, so only slot 1 becomes a rest; the end index 2 is not included.
    undo.perform (new Model::FillEmptySlotsWithRest (model, 2, 0));
    EXPECT_EQ (slots ({{0, 1}, {0, 2}}), "rest o3 i0 s0 m4 g1 | E min@3/0+0 o3 i0 s0 m4 g1");

    // The voicing of a slot on tab 1, while tab 1 is selected, then the marker.
    model.selectedTabNum = 1;
    undo.beginNewTransaction();
    undo.perform (new Model::SetSlotVoicingAction (slot (1, 0), 3, 2, 0, 1));
    // With both tabs given as 1, performing changes nothing here, but undo selects tab 1 even
    // though another tab was selected in the meantime.
    undo.perform (new Model::SelectTabAction (model, 1, 1));
    model.selectedTabNum = 0;

    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 2);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (model.selectedTabNum.load(), 1);
    EXPECT_EQ (describeSlot (1, 0), "G 7@3/0+0 o3 i0 s0 m4 g1");

    // The second undo reverts the chord step's three actions in reverse order. It also restores m2
    // g3, which RemoveSlotAt had reset because its last argument was false.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (slots ({{0, 1}, {0, 2}}), "- o3 i0 s0 m4 g1 | A min@3/0+0 o3 i0 s0 m2 g3");
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (slots ({{0, 1}, {0, 2}}), "rest o3 i0 s0 m4 g1 | E min@3/0+0 o3 i0 s0 m4 g1");

    // Undoing the chord editor's step restores the slot first and its editing address last.
    model.isEditingTabNum = 0;
    model.isEditingIndex = 2;
    undo.beginNewTransaction();
    undo.perform (new Model::saveEditSlotIdxAction (model, 0, 2));
    undo.perform (new Model::RemoveSlotAt (model, 2, 0, true));
    undo.perform (new Model::AddSlotAt (model, 2, 0, chordNamed ("B min")));
    model.isEditingTabNum = -1;
    model.isEditingIndex = -1;

    // Emptied here so that the check below sees only what the undo logs: a single "General" for
    // three actions.
    log.take();
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (describeSlot (0, 2), "E min@3/0+0 o3 i0 s0 m4 g1");
    EXPECT_EQ (model.isEditingTabNum.load(), 0);
    EXPECT_EQ (model.isEditingIndex.load(), 2);
    EXPECT_EQ (log.take(), "General");
}
