/*
 * Checks the closed builder bar at its compact size, the chord slots in it and what a drop on a
 * slot does to the undo history. The layout test compares bounds with fixed numbers, so a changed
 * margin or width has to be changed here too. The other tests put chords in through the model or
 * through a drop, let the slot list refresh, and read tiles and plus buttons back through slot
 * (pattern, index).
 */
#include "BuilderFixtures.h"

namespace harvex::test
{
namespace
{
    using R = juce::Rectangle<int>;

    // Stands in for a running drag. The details refer to the tile without owning it, so the tile
    // has to live until the drop has been handled.
    juce::DragAndDropTarget::SourceDetails dragOf (ChordItem& tile, const char* description = "ChordItem")
    {
        return {juce::var (description), &tile, {}};
    }

    TEST_F (BuilderTest, TheCompactBarPlacesItsButtonsAndTheSelectedPatternsEightSlots)
    {
        auto& m = builder->matrixPanel;
        EXPECT_EQ (builder->shadow.getBounds(), R (0, 0, 1000, 2));
        EXPECT_EQ (m.getBounds(), R (0, 2, 1000, 128));
        EXPECT_EQ (builder->actionBar.getBounds(), R (0, 108, 1000, 20));
        // The buttons on the left form two columns 47 px wide and 6 px apart: 12 + 47 + 6 = 65. On
        // the right, Save and Drag with their 4-px gap are as wide as Capture: 40 + 4 + 42 = 86.
        EXPECT_EQ (m.loopButton.getBounds(), R (12, 50, 47, 26));
        EXPECT_EQ (m.playButton.getBounds(), R (65, 50, 47, 26));
        EXPECT_EQ (m.padsButton.getBounds(), R (12, 81, 47, 26));
        EXPECT_EQ (m.editButton.getBounds(), R (65, 81, 47, 26));
        EXPECT_EQ (m.captureButton.getBounds(), R (860, 50, 86, 26));
        EXPECT_EQ (m.saveButton.getBounds(), R (860, 81, 40, 26));
        EXPECT_EQ (m.dragButton.getBounds(), R (904, 81, 42, 26));
        EXPECT_EQ (m.bindIndicator.getBounds(), R (953, 68, 34, 18));
        EXPECT_EQ (m.closeButton.getBounds(), R (966, 6, 23, 23));
        EXPECT_EQ (m.tabBar.getBounds(), R (0, 11, 1000, 26));
        EXPECT_EQ (m.tuner.getBounds(), R (0, 102, 1000, 26));

        // A list 747 wide holds the eight 92-px cells of the selected pattern, and only those.
        EXPECT_EQ (m.slotList.getBounds(), R (113, 49, 747, 58));
        // Eight cells take 8 * 92 = 736 of the 747 px. Holders of the next pattern exist too but
        // stay hidden, so switching patterns is a matter of visibility.
        for (int s = 0; s < 8; ++s)
        {
            EXPECT_EQ (slot (0, s).getBounds(), R (s * 92, 0, 92, 58));
            EXPECT_TRUE (slot (0, s).isVisible());
            EXPECT_FALSE (slot (1, s).isVisible());
        }
        EXPECT_EQ (m.slotList.getHolders().size(), 56u);

        // Closed: no undo, redo, close or tuner.
        for (juce::Component* c : {(juce::Component*) &m.undoButton, (juce::Component*) &m.redoButton,
                                   (juce::Component*) &m.closeButton, (juce::Component*) &m.tuner})
            EXPECT_FALSE (c->isVisible()) << c->getName();
        // The casts give the braced list one element type, as the children are of different
        // classes.
        for (juce::Component* c :
             {(juce::Component*) &m.loopButton, (juce::Component*) &m.playButton, (juce::Component*) &m.padsButton,
              (juce::Component*) &m.editButton, (juce::Component*) &m.captureButton, (juce::Component*) &m.saveButton,
              (juce::Component*) &m.dragButton, (juce::Component*) &m.bindIndicator})
            EXPECT_TRUE (c->isVisible());

        // Texts and tooltips of the bar.
        EXPECT_EQ (m.editButton.getButtonText(), "EDIT");
        EXPECT_EQ (m.editButton.getTooltip(), "Open Chord Playback Matrix");
        EXPECT_EQ (m.padsButton.getTooltip(), "Open Chord Pads");
        EXPECT_EQ (m.captureButton.getTooltip(), "Start MIDI Capture");
        EXPECT_EQ (m.dragButton.getTooltip(), "Drag chord to your DAW");
        EXPECT_EQ (m.closeButton.getTooltip(), "Close Chord Playback Matrix");
        EXPECT_EQ (builder->padPanel.closeButton.getTooltip(), "Close Chord Pads");
        EXPECT_EQ (m.bindIndicator.getTooltip(), "Bind incoming MIDI notes to chord triggers");
    }

    TEST_F (BuilderTest, EmptySlotsShowTheirPlusOnlyOnTheNextFreeSlot)
    {
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        model().addSlot (chord ("F maj"), 1, 0, false, false);
        // The list is refreshed by hand here, so the tiles exist before they are looked up.
        builder->getMatrixList().refreshTab (0);

        ASSERT_NE (slot (0, 0).getTile(), nullptr);
        // The tile fills the 92 by 58 cell except for the strip of about 10 px on its left and a
        // 1-px margin. The plus button lies 1 px further in on each side: 12, 2, 78, 54.
        EXPECT_EQ (slot (0, 0).getTile()->getBounds(), R (11, 1, 80, 56));
        EXPECT_EQ (slot (0, 0).getTile()->getLocationType(), ChordItemLocation::slot);
        EXPECT_EQ (slot (0, 2).getTile(), nullptr);
        EXPECT_EQ (slot (0, 2).getPlusButton().getBounds(), R (12, 2, 78, 54));
        EXPECT_EQ (slot (0, 2).getInsertStrip().getBounds(), R (0, 0, 10, 58));
        EXPECT_EQ (slot (0, 2).getPlusButton().getTooltip(), "Add new chord");

        // The plus buttons of the other slots are transparent rather than absent. The tolerance is
        // needed because JUCE stores a component's alpha in 8 bits, so 0.5 does not come back
        // exactly.
        for (int s = 0; s < 8; ++s)
            EXPECT_NEAR (slot (0, s).getPlusButton().getAlpha(), s == 2 ? 0.5f : 0.0f, 0.01f) << "slot " << s;

        // After the last chord goes, the slot after the new last one shows its plus.
        model().getUndoManager().beginNewTransaction();
        // A null chord empties the slot. Slot 0 is then the last one filled, and the plus moves
        // from slot 2 back to slot 1.
        model().addSlot (nullptr, 1, 0, false, false);
        builder->getMatrixList().refreshTab (0);
        for (int s = 0; s < 8; ++s)
            EXPECT_NEAR (slot (0, s).getPlusButton().getAlpha(), s == 1 ? 0.5f : 0.0f, 0.01f) << "slot " << s;
    }

    TEST_F (BuilderTest, ABrowserChordDroppedOnASlotIsOneUndoStep)
    {
        // The location marks the tile as coming from a chord set, so the drop brings in a new
        // chord and is not a move between slots.
        ChordItem browserTile (&hub, chord ("A min"), 0, ChordItemLocation::chordSet, nullptr);
        slot (0, 0).itemDropped (dragOf (browserTile));
        EXPECT_EQ (names (0)[0], "A min");
        ASSERT_NE (slot (0, 0).getTile(), nullptr) << "the slot rebuilds itself after the drop";

        // On a filled slot it replaces the chord.
        ChordItem second (&hub, chord ("G maj"), 1, ChordItemLocation::chordSet, nullptr);
        slot (0, 0).itemDropped (dragOf (second));
        EXPECT_EQ (names (0)[0], "G maj");

        // Two drops made two steps: the first undo takes G maj back to A min, the second leaves
        // the slot empty. Had both drops shared a transaction, one undo would have emptied it.
        model().getUndoManager().undo();
        EXPECT_EQ (names (0)[0], "A min");
        model().getUndoManager().undo();
        EXPECT_EQ (names (0)[0], "");
    }
} // namespace
} // namespace harvex::test
