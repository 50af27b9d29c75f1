/*
 * Covers the pads' effect on mapping and pattern selection, chord drops on slots, the hover fade
 * of the plus button and the insert strips during a drag. The handlers for drops, hovering and
 * drags are called directly with hand-made details, so no real mouse movement is involved. Most
 * tests use the builder in its test host; the last one needs the real main view, because that is
 * where a drag is announced to the builder.
 */
#include "BuilderFixtures.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{
namespace
{
    TEST_F (BuilderTest, ClosingThePadsSelectsTheMappedRowsPatternAndRestoresTheMapping)
    {
        for (int i = 0; i < 3; ++i)
            model().addNewTab (true);
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        hub.getMappingController().mapBrowserChords();
        // Both values are read before the pads open, because opening them rebinds the source.
        const auto sourceBefore = state.mappingState.source.get();
        const auto mappedBefore = state.mappingState.isMapped.get();

        builder->togglePadPanel (false);
        EXPECT_TRUE (state.progressionState.isPadOpen.get());
        EXPECT_TRUE (state.mappingState.isMapped.get());
        EXPECT_EQ (state.mappingState.source.get(), 5) << "the selected pattern's pad row is bound";

        // Set directly, as if another row had been mapped while the pads were open. Source 7
        // stands for tab index 2, which closing must then select.
        state.mappingState.source = 7; // pad row 3
        builder->togglePadPanel (false);
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
        EXPECT_EQ (model().selectedTabNum.load(), 2);
        EXPECT_EQ (state.mappingState.isMapped.get(), mappedBefore);
        // The old source is compared only if a mapping was on beforehand; otherwise the test asks
        // no more than that it is off again.
        if (mappedBefore)
        {
            EXPECT_EQ (state.mappingState.source.get(), sourceBefore);
        }
        EXPECT_TRUE (builder->matrixPanel.slotList.isVisible()) << "the compact bar is back";
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    }

    TEST_F (BuilderTest, WithThePadsOpenAFittingMultiDropSelectsItsPattern)
    {
        for (int i = 0; i < 3; ++i)
            model().addNewTab (true);
        // Sets the flag without togglePadPanel(), so the drop sees the pads as open while no slide
        // starts. It is put back at the end.
        state.progressionState.isPadOpen = true;
        ChordItem a (&hub, chord ("C maj"), 0, ChordItemLocation::chordSet, nullptr);
        ChordItem b (&hub, chord ("A min"), 1, ChordItemLocation::chordSet, nullptr);
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (&a);
        selection.addToSelection (&b);

        slot (3, 0).itemDropped ({juce::var ("ChordItemMulti"), &a, {}});
        // The tiles land in selection order from the drop slot on: the first in slot 0, A min in
        // slot 1.
        EXPECT_EQ (names (3)[1], "A min");
        EXPECT_EQ (model().selectedTabNum.load(), 3);
        // The drop empties the selection itself, which matters here because the two tiles are
        // locals that end with the test.
        EXPECT_EQ (selection.getNumSelected(), 0);
        state.progressionState.isPadOpen = false;
    }

    TEST_F (BuilderTest, ADropOfTheOnlySelectedTileOnItsOwnSlotChangesNothing)
    {
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        builder->getMatrixList().refreshTab (0);
        // Clears what the setup may have recorded, so canUndo() below speaks for the drop alone.
        model().getUndoManager().clearUndoHistory();
        auto* tile = slot (0, 0).getTile();
        LassoableSelection::of (hub).addToSelection (tile);
        EXPECT_TRUE (slot (0, 0).isOnlySelectedItem());

        // Enter comes before the drop, the order in which a real drag delivers them.
        slot (0, 0).itemDragEnter ({juce::var ("ChordItemMulti"), tile, {}});
        slot (0, 0).itemDropped ({juce::var ("ChordItemMulti"), tile, {}});
        EXPECT_EQ (names (0)[0], "C maj");
        EXPECT_FALSE (model().getUndoManager().canUndo());
        // The selection is emptied while the slot's tile still exists; TearDown destroys the
        // builder afterwards.
        LassoableSelection::of (hub).deselectAll();
    }

    TEST_F (BuilderTest, AHoveredEmptySlotFadesItsPlusInAndOut)
    {
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        builder->getMatrixList().refreshTab (0);
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // With slot 0 filled, slot 1 is the next free one and shows its plus all the time. Slot 4
        // lies beyond it, so its plus appears on hover.
        auto& far = slot (0, 4).getPlusButton();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &slot (0, 4), &slot (0, 4), {}, {}, {}, 1, false);

        slot (0, 4).mouseEnter (e);
        EXPECT_TRUE (animator.isAnimating (&far));
        // Jumps to the end of the fade, so the final alpha can be read without waiting.
        animator.cancelAllAnimations (true);
        // JUCE stores a component's alpha in 8 bits, so 0.5 does not come back exactly and the
        // check needs a tolerance.
        EXPECT_NEAR (far.getAlpha(), 0.5f, 0.01f);
        slot (0, 4).mouseExit (e);
        animator.cancelAllAnimations (true);
        EXPECT_NEAR (far.getAlpha(), 0.0f, 0.01f);

        // The next free slot keeps its plus at 0.5 whatever the mouse does.
        slot (0, 1).mouseExit (e);
        EXPECT_FALSE (animator.isAnimating (&slot (0, 1).getPlusButton()));
        EXPECT_NEAR (slot (0, 1).getPlusButton().getAlpha(), 0.5f, 0.01f);
    }

    // Creates the full editor with its main view but attaches no play head, since no audio is
    // rendered here.
    class BuilderDragInEditorTest : public BrowserViewFixture<testing::Test>
    {
    protected:
        void SetUp() override
        {
            installDesktopEditor (processor);
            editor.reset (processor.createEditorIfNeeded());
        }
        void TearDown() override
        {
            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    TEST_F (BuilderDragInEditorTest, AChordDragSwitchesTheInsertStripsOnAndItsEndClearsTheMarks)
    {
        auto& view = *dynamic_cast<DesktopEditor&> (*editor).getMainView();
        auto& builder = *dynamic_cast<ProgressionBuilder2*> (view.getBuilder());
        auto& strip = builder.getMatrixList().getHolder (0, 3)->getInsertStrip();
        ChordItem tile (&hub, chord ("C maj"), 0, ChordItemLocation::chordSet, nullptr);
        const juce::DragAndDropTarget::SourceDetails details (juce::var ("ChordItem"), &tile, {});

        // Both start as true and are overwritten through references, so the false below must come
        // from the strip. Only the strip's own flag is checked.
        bool self = true, children = true;
        strip.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);

        view.dragOperationStarted (details);
        EXPECT_TRUE (builder.chordDragActive);
        strip.getInterceptsMouseClicks (self, children);
        EXPECT_TRUE (self);

        // Leaves a mark on the source tile as if the drag had hovered it; ending the drag must set
        // it back to 0.
        tile.setDragOverState (2);
        view.dragOperationEnded (details);
        EXPECT_FALSE (builder.chordDragActive);
        strip.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_EQ (tile.getDragOverState(), 0);

        // Other drags leave the strips alone.
        view.dragOperationStarted ({juce::var ("PTab"), &tile, {}});
        // The source is the same tile as before, so it is the description "PTab" that keeps the
        // strips off.
        EXPECT_FALSE (builder.chordDragActive);
    }
} // namespace
} // namespace harvex::test
