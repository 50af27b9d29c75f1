/*
 * Opens the plugin editor on the desktop, fills the progression model, and writes screenshots of
 * the builder in its compact, matrix and pad states. Each test calls openEditor() first and
 * reaches the builder through the returned view; TearDown() takes the window down again. Panels
 * need time to move, so a pump() stands between each toggle and the bounds or picture that follow.
 * Checks on state accompany the screenshots, since the images themselves are not compared here.
 */
#include "BuilderFixtures.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{
namespace
{
    class DisplayBuilder : public BrowserViewFixture<DisplayTest>
    {
    protected:
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        // Creates the editor, shows it and returns its main view, which the editor owns. The
        // reference is valid until TearDown().
        DesktopUI& openEditor()
        {
            installDesktopEditor (processor);
            editor.reset (processor.createEditorIfNeeded());
            // Set before addToDesktop(), because JUCE decides there whether the window is created
            // as semi-transparent. The style flags of 0 ask for no title bar or border.
            editor->setOpaque (true);
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (200);
            return *dynamic_cast<DesktopEditor&> (*editor).getMainView();
        }

        void TearDown() override
        {
            // A test can end before the editor was made, so the pointer is checked. The order
            // matters: off the desktop, then the notice to the processor, then deletion, and the
            // base class last, as the processor is still used here.
            if (editor != nullptr)
            {
                editor->removeFromDesktop();
                processor.editorBeingDeleted (editor.get());
                editor.reset();
            }
            BrowserViewFixture<DisplayTest>::TearDown();
        }
    };

    TEST_F (DisplayBuilder, CompactAndOpenBuilderWithAFilledPattern)
    {
        auto& view = openEditor();
        auto* builder = dynamic_cast<ProgressionBuilder2*> (view.getBuilder());
        ASSERT_NE (builder, nullptr);

        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt (chords (6), 0, true);
        pump (100);
        // Six chords fill slots 0 to 5, so a tile in slot 5 shows that the whole row has arrived.
        ASSERT_NE (builder->getMatrixList().getHolder (0, 5)->getTile(), nullptr);

        auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        writeScreenshot (shot, "Builder-compact");
        // The filled slots draw their tiles: the tile band sits over the slot's dark ground.
        const auto compactBar = shot.getClippedImage ({0, 572, 1000, 128});
        writeScreenshot (compactBar, "Builder-compact-bar");

        hub.toggleMatrixPanel();
        EXPECT_TRUE (state.progressionState.isMatrixOpen.get());
        // The wait lets the panel reach its final size; comparing the bounds sooner could catch it
        // on the way.
        pump (400);
        EXPECT_EQ (builder->getBounds(), ProgressionBuilder2::getOpenBounds());
        EXPECT_TRUE (builder->matrixPanel.tuner.isVisible());
        shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        writeScreenshot (shot, "Builder-matrix-open");

        hub.toggleMatrixPanel();
        pump (400);
        EXPECT_EQ (builder->getBounds(), ProgressionBuilder2::getClosedBounds());
    }

    TEST_F (DisplayBuilder, TheOpenMatrixWithEachTunerSectionOpen)
    {
        // The guide is switched off before the editor opens, as it is in the lasso test below.
        hub.getSchema().guide.setValue (hub, false, false);
        auto& view = openEditor();
        auto* builder = dynamic_cast<ProgressionBuilder2*> (view.getBuilder());
        ASSERT_NE (builder, nullptr);

        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt (chords (6), 0, true);
        // Groups, strum, timing and voicing are set on different slots of pattern 0 so that the
        // tuner's sections have something to show. These setters take the slot first and the
        // pattern second.
        for (int s : {2, 3, 4})
            progression.setSlotGroupId (s, 0, 2);
        progression.setSlotStrum (2, 0, 2, 3);
        progression.setSlotTiming (1, 0, 2.0f, 2, true);
        progression.setSlotVoicing (0, 5, 1, true);
        pump (100);
        // Selects the tile of slot 1, the one whose timing was changed above.
        LassoableSelection::of (hub).addToSelection (builder->getMatrixList().getHolder (0, 1)->getTile());

        hub.toggleMatrixPanel();
        pump (400);
        auto& tuner = builder->matrixPanel.tuner;
        ASSERT_TRUE (tuner.isShowing());

        for (auto* panel : tuner.panels)
        {
            // A click on the header of an open panel would close it, so a panel that is already
            // open is left alone.
            if (panel->isCollapsed)
                panel->headerButton.triggerClick();
            pump (300);
            ASSERT_FALSE (panel->isCollapsed);
            // The opened panel must be the only open one; for each other panel both sides of the
            // comparison are true.
            for (auto* other : tuner.panels)
                EXPECT_EQ (other->isCollapsed, other != panel);
            const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            // The file name comes from the panel's title, in lower case with hyphens for spaces,
            // so each section gets its own picture as long as titles differ.
            writeScreenshot (shot, "Builder-matrix-tuner-" + panel->title.replace (" ", "-").toLowerCase());
        }
    }

    TEST_F (DisplayBuilder, ALassoSelectionWithItsToolbarAndTheChordPads)
    {
        hub.getSchema().guide.setValue (hub, false, false);
        auto& view = openEditor();
        auto* builder = dynamic_cast<ProgressionBuilder2*> (view.getBuilder());
        ASSERT_NE (builder, nullptr);

        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt (chords (6), 0, true);
        progression.addNewTab (true);
        progression.addSlotsFromMultiSelect (chords (4), 1, true);
        progression.renameTab (1, "Chorus");
        pump (100);

        // A lasso dragged over the second to fourth slots, left open so that it shows.
        const auto at = [&] (float x, float y)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, builder,
                                     builder, juce::Time::getCurrentTime(), {230.0f, 45.0f},
                                     juce::Time::getCurrentTime(), 1, false);
        };
        builder->getLasso().beginLasso (at (230.0f, 45.0f), builder);
        // Spans x 230 to 470 and y 45 to 112, touching slots 1, 2 and 3 of the first pattern.
        builder->getLasso().dragLasso (at (470.0f, 112.0f));
        pump (50);
        clock.advance (440.0);

        const auto& selected = MultiSelectModel::of (hub).getSelectedChordItems();
        // The selection is already complete while the lasso is still open, so endLasso() can wait
        // until the picture is taken.
        ASSERT_EQ (selected.size(), 3u);
        EXPECT_EQ (selected.front(), builder->getMatrixList().getHolder (0, 1)->getTile());

        auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        writeScreenshot (shot, "MultiSelect-lasso-toolbar");
        builder->getLasso().endLasso();

        // The selection is cleared before the pads open, so the next picture starts without
        // selected chords.
        LassoableSelection::of (hub).deselectAll();
        hub.toggleChordPads();
        pump (400);
        EXPECT_TRUE (state.progressionState.isPadOpen.get());
        EXPECT_EQ (builder->getBounds(), ProgressionBuilder2::getOpenBounds());
        // One row tab for each of the two patterns.
        EXPECT_EQ (builder->padPanel.grid.getRowTabs().size(), 2u);
        shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        writeScreenshot (shot, "Builder-chord-pads");

        hub.toggleChordPads();
        pump (400);
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
    }
} // namespace
} // namespace harvex::test
