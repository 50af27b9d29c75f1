/*
 * Checks how the builder switches between its closed bar, the open matrix and the pads, and how
 * tiles are selected by lasso and by "Select All". The toggles change the progression state at
 * once while the bounds follow by animation, so the tests read the animation's target instead of
 * waiting for it. Reopening a stored mode is driven by the fixture's clock, which the test
 * advances by hand. The desktop's animator is shared by all components, so tests that start a
 * slide cancel it before they end.
 */
#include "BuilderFixtures.h"

namespace harvex::test
{
namespace
{
    using R = juce::Rectangle<int>;

    // Where a component will come to rest: the target of a running animation, or its present
    // bounds when none runs. Plain getBounds() would still give the old place right after a
    // toggle.
    juce::Rectangle<int> destinationOf (juce::Component& c)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        return animator.isAnimating (&c) ? animator.getComponentDestination (&c) : c.getBounds();
    }

    TEST_F (BuilderTest, TheMatrixAndThePadsSlideOpenAndClosedAndNeverBothShow)
    {
        auto& m = builder->matrixPanel;
        auto& animator = juce::Desktop::getInstance().getAnimator();

        builder->toggleMatrixPanel (false);
        EXPECT_TRUE (state.progressionState.isMatrixOpen.get());
        EXPECT_TRUE (animator.isAnimating (builder.get())) << "it slides, it does not jump";
        EXPECT_EQ (builder->getBounds(), ProgressionBuilder2::getClosedBounds());
        // The bottom edge stays at the host's height of 700 (172 + 528, and 572 + 128 when
        // closed), so the panel grows upwards by 400 px.
        EXPECT_EQ (destinationOf (*builder), R (0, 172, 1000, 528));
        // The casts give members of different classes one common pointer type, which the braced
        // list needs.
        for (juce::Component* c :
             {(juce::Component*) &m.tuner, (juce::Component*) &m.closeButton, (juce::Component*) &m.undoButton,
              (juce::Component*) &m.redoButton, (juce::Component*) &m.slotList})
            EXPECT_TRUE (c->isVisible());

        // The pads take over at once from the open matrix: the compact bar goes.
        builder->togglePadPanel (false);
        EXPECT_FALSE (state.progressionState.isMatrixOpen.get());
        EXPECT_TRUE (state.progressionState.isPadOpen.get());
        // Both modes share the same open bounds, so changing from one to the other leaves the
        // target as it was.
        EXPECT_EQ (destinationOf (*builder), R (0, 172, 1000, 528));
        EXPECT_TRUE (builder->padPanel.isVisible());
        EXPECT_TRUE (builder->padPanel.grid.isVisible());
        EXPECT_FALSE (m.slotList.isVisible());
        EXPECT_FALSE (m.tuner.isVisible());

        // And the matrix from the pads: the compact bar comes back.
        builder->toggleMatrixPanel (false);
        EXPECT_TRUE (state.progressionState.isMatrixOpen.get());
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
        EXPECT_FALSE (builder->padPanel.isVisible());
        EXPECT_TRUE (m.slotList.isVisible());
        EXPECT_TRUE (m.captureButton.isVisible());
        EXPECT_TRUE (m.tuner.isVisible());

        builder->toggleMatrixPanel (false);
        EXPECT_FALSE (state.progressionState.isMatrixOpen.get());
        EXPECT_EQ (destinationOf (*builder), R (0, 572, 1000, 128));
        EXPECT_FALSE (m.tuner.isVisible());
        EXPECT_FALSE (m.undoButton.isVisible());
        // Passing true puts the components at their targets at once; nothing is left running in
        // the shared animator when the builder is destroyed.
        animator.cancelAllAnimations (true);
    }

    TEST_F (BuilderTest, OpeningAModeClosesTheChordEditorAndTheModulationScreen)
    {
        state.displayState.isEditingChord = true;
        state.modulationState.isModulationOpen = true;
        builder->toggleMatrixPanel (false);
        // The host is asked exactly once, with false, to close the chord editor. It merely counts
        // the modulation toggle and leaves isModulationOpen alone.
        EXPECT_EQ (host.editorOpenRequests, std::vector<bool> ({false}));
        EXPECT_EQ (host.modulationToggles, 1);
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    }

    TEST_F (BuilderTest, WithoutAMainViewTheTogglesLeaveTheStateAlone)
    {
        // This detaches the builder without deleting it; the fixture's unique_ptr still owns it.
        host.removeChildComponent (builder.get());
        builder->toggleMatrixPanel (false);
        builder->togglePadPanel (false);
        EXPECT_FALSE (state.progressionState.isMatrixOpen.get());
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
    }

    TEST_F (BuilderTest, AStoredOpenModeReopensAfterItsDelayOnTheViewClock)
    {
        struct Case
        {
            bool matrix;
            int delayMs;
        };

        for (const auto c : {Case{true, 70}, Case{false, 80}})
        {
            // The old builder goes before the flags change, so it is the one made below that meets
            // them as stored state.
            builder.reset();
            state.progressionState.isMatrixOpen = c.matrix;
            state.progressionState.isPadOpen = ! c.matrix;

            // A mapped pad row is released before the pads come back.
            model().addSlot (chord ("C maj"), 0, 0, false, false);
            hub.getMappingController().mapProgressionTab (1);
            state.mappingState.source = 7;
            const auto wasMapped = state.mappingState.isMapped.get();
            EXPECT_TRUE (wasMapped);

            makeBuilder();
            EXPECT_FALSE (state.progressionState.isMatrixOpen.get()) << "the compact bar shows first";
            EXPECT_FALSE (state.progressionState.isPadOpen.get());
            if (! c.matrix && wasMapped)
            {
                EXPECT_FALSE (state.mappingState.isMapped.get()) << "the pad row's mapping is released";
            }

            // Stops one millisecond short, at 69 or 79, and then takes the last step, which pins
            // the delay exactly and not just as an upper limit.
            clock.advance (c.delayMs - 1);
            EXPECT_FALSE (state.progressionState.isMatrixOpen.get() || state.progressionState.isPadOpen.get());
            clock.advance (1);
            EXPECT_EQ (state.progressionState.isMatrixOpen.get(), c.matrix) << c.delayMs;
            EXPECT_EQ (state.progressionState.isPadOpen.get(), ! c.matrix) << c.delayMs;
            EXPECT_EQ (destinationOf (*builder), ProgressionBuilder2::getOpenBounds());
            // Timer index 0 belongs to the matrix and 1 to the pads.
            EXPECT_FALSE (builder->isReopenTimerRunning (c.matrix ? 0 : 1)) << "one shot";

            // Ends the slide and clears both flags, so the second pass starts from a closed
            // builder.
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
            state.progressionState.isMatrixOpen = false;
            state.progressionState.isPadOpen = false;
        }
    }

    TEST_F (BuilderTest, TheLassoTakesASlotsTileOnlyPastItsInsertStrip)
    {
        model().insertChordsAt (chords (3), 0, true);
        builder->getMatrixList().refreshTab (0);
        auto& selection = TileSelection::of (hub).items;

        // Slot 1 sits at x 113 + 92 in the panel, its strip is the first 10 px, the matrix panel at y 2.
        juce::Array<Lassoable*> found;
        // Covers x 205 to 214, which is exactly the ten pixels of the strip.
        builder->findLassoItemsInArea (found, {113 + 92, 60, 10, 10});
        EXPECT_TRUE (found.isEmpty());
        // Covers x 214 to 216: one pixel on the strip and two on the tile, enough for the tile to
        // be taken.
        builder->findLassoItemsInArea (found, {113 + 92 + 9, 60, 3, 10});
        ASSERT_EQ (found.size(), 1);
        EXPECT_EQ (found[0], (Lassoable*) slot (0, 1).getTile());

        // Right click: "Select All" selects the selected pattern's tiles in slot order.
        const auto menu = builder->getSelectAllMenu();
        ASSERT_EQ (menu.getNumItems(), 1);
        // Calls the menu item's action directly, since no popup is shown in the test.
        builder->selectAll();
        ASSERT_EQ (selection.getNumSelected(), 3);
        EXPECT_EQ (selection.getSelectedItem (2), (Lassoable*) slot (0, 2).getTile());

        // A refreshed selected tile keeps its number.
        builder->getMatrixList().refreshTab (0);
        // The tile is fetched again because a refresh may replace it. Numbers count from 0, so
        // slot 1 carries number 1.
        EXPECT_EQ (slot (0, 1).getTile()->getSelectionNumber(), 1);
        EXPECT_EQ (selection.getNumSelected(), 3);

        // Another pattern drops the slot tiles from the selection.
        model().addNewTab (true);
        model().selectTab (1);
        // The change of pattern reaches the view through pending messages, so the selection and
        // visibility are checked after they are delivered.
        settle();
        EXPECT_EQ (selection.getNumSelected(), 0);
        EXPECT_EQ (builder->getSelectAllMenu().getNumItems(), 0) << "nothing to select in an empty pattern";
        EXPECT_TRUE (slot (1, 0).isVisible());
        EXPECT_FALSE (slot (0, 0).isVisible());
    }
} // namespace
} // namespace harvex::test
