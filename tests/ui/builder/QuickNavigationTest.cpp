/*
 * Tests the column of five shortcut buttons inside a real desktop editor, since the buttons act on
 * the hub and their toggles follow the shared state. SetUp creates the editor and digs the column
 * out of its keyboard panel; TearDown signs the editor off and destroys it. Tests either write the
 * state and read the toggles, or click a button and read the state. A click and some hub toggles
 * take effect through the message loop, which has to run before anything is checked.
 */
#include "ui/builder/QuickNavigation.h"

#include "support/ui/BrowserViewFixtures.h"
#include "support/ui/RecordingContext.h"
#include "ui/explorer/KeyboardPanel.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{
namespace
{
    /** The column as the open editor's keyboard panel holds it. */
    class QuickNavigationTest : public BrowserViewFixture<testing::Test>
    {
    protected:
        void SetUp() override
        {
            // Set before the editor exists, so that it is built with the guide already off.
            hub.getSchema().guide.setValue (hub, false, false);
            installDesktopEditor (processor);
            editor.reset (processor.createEditorIfNeeded());
            // Casting to a reference throws for any other editor type, which fails the set-up. The
            // column comes from a pointer cast and would be null instead, hence the assertion in
            // the first test. Both raw pointers belong to the editor and end with it.
            view = dynamic_cast<DesktopEditor&> (*editor).getMainView();
            auto* panel = dynamic_cast<KeyboardPanel*> (view->getKeyboardPanel());
            column = dynamic_cast<QuickNavigationComponent*> (panel->getQuickNavigation());
        }

        void TearDown() override
        {
            // The processor keeps a pointer to its active editor and JUCE expects it to be cleared
            // before the editor is destroyed, so this call comes first.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }

        // Joins the texts of the lit buttons from top to bottom, so one string shows which are on
        // and that the others are off, as in "CHORD MOD".
        juce::String toggles() const
        {
            juce::String s;
            for (auto* b : {&column->mainButton, &column->editButton, &column->chordButton, &column->padButton,
                            &column->modButton})
                s << (b->getToggleState() ? b->getButtonText() + " " : juce::String());
            return s.trim();
        }

        void click (juce::Button& b)
        {
            b.triggerClick();
            // triggerClick only posts a message; the click is handled while this loop runs.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        DesktopUI* view = nullptr;
        QuickNavigationComponent* column = nullptr;
    };

    TEST_F (QuickNavigationTest, SitsAtThePanelsRightEdgeInScreenOrderAndClipsWhenShort)
    {
        ASSERT_NE (column, nullptr);
        // Five buttons of 21 px, each with 1 px below it, make up the height: 5 * 22 = 110.
        EXPECT_EQ (column->getBounds(), juce::Rectangle<int> (1000 - 53, 0, 53, 110));
        EXPECT_EQ (column->mainButton.getBounds(), juce::Rectangle<int> (0, 0, 53, 21));
        EXPECT_EQ (column->editButton.getY(), 22);
        EXPECT_EQ (column->chordButton.getY(), 44);
        EXPECT_EQ (column->padButton.getY(), 66);
        EXPECT_EQ (column->modButton.getBounds(), juce::Rectangle<int> (0, 88, 53, 21));
        EXPECT_EQ (column->modButton.getTooltip(), "Quick access modulation screen");

        // At 70 px the PAD button, which starts at 66, keeps 4 px, and MOD, which would start at
        // 88, gets none.
        column->setSize (53, 70);
        EXPECT_EQ (column->padButton.getHeight(), 4);
        EXPECT_EQ (column->modButton.getHeight(), 0);

        // Painting into a recording context lets the test read the drawn texts: the button's
        // number in the column and its name.
        RecordingContext r ({0, 0, 53, 21});
        juce::Graphics g (r);
        column->padButton.paintButton (g, false, false);
        EXPECT_TRUE (r.allText().contains ("4"));
        EXPECT_TRUE (r.allText().contains ("PAD"));
    }

    TEST_F (QuickNavigationTest, TogglesFollowTheStateAndTheBuilderHidesTheOverlaysBehindIt)
    {
        struct Row
        {
            bool pad, matrix, mod, edit;
            const char* shown;
        };
        // An open matrix or pad panel wins over the overlays: with matrix, modulation and editor
        // open, EDIT alone is lit. Without the builder both overlays may be lit together, and MAIN
        // is lit when nothing is open.
        const Row rows[] = {
            {false, false, false, false, "MAIN"},    {true, false, false, false, "PAD"},
            {false, true, true, true, "EDIT"},       {false, false, true, false, "MOD"},
            {false, false, true, true, "CHORD MOD"}, {true, false, false, true, "PAD"},
        };
        for (const auto& row : rows)
        {
            // Writes the state directly and reads the toggles without running the message loop, so
            // they have to follow at once. The combinations in between two assignments are not
            // checked.
            state.progressionState.isPadOpen = row.pad;
            state.progressionState.isMatrixOpen = row.matrix;
            state.modulationState.isModulationOpen = row.mod;
            state.displayState.isEditingChord = row.edit;
            EXPECT_EQ (toggles(), row.shown) << row.pad << row.matrix << row.mod << row.edit;
        }
    }

    TEST_F (QuickNavigationTest, EditAndPadFlipTheBuilderAndMainClosesWhatIsOpen)
    {
        click (column->editButton);
        EXPECT_TRUE (state.progressionState.isMatrixOpen.get());
        EXPECT_EQ (toggles(), "EDIT");
        click (column->editButton);
        EXPECT_FALSE (state.progressionState.isMatrixOpen.get());

        click (column->padButton);
        EXPECT_TRUE (state.progressionState.isPadOpen.get());
        click (column->mainButton);
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
        EXPECT_EQ (toggles(), "MAIN");
        click (column->padButton);
        click (column->padButton);
        EXPECT_FALSE (state.progressionState.isPadOpen.get()) << "PAD closes the pads it opened";
    }

    TEST_F (QuickNavigationTest, ChordAndModSwitchTheOverlaysAndEveryClickClosesTheSideMenu)
    {
        auto& model = hub.getProgressionModel();
        ASSERT_TRUE (model.addNewTab (1, "Pattern 2"));
        // Selecting the second pattern makes the check below meaningful: the editor has to open on
        // pattern 1, not on a default of 0, and at its first slot.
        model.selectedTabNum = 1;

        hub.toggleSideMenu();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        ASSERT_TRUE (state.displayState.isSideMenuOpen.get());
        click (column->chordButton);
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        EXPECT_TRUE (state.displayState.isEditingChord.get());
        EXPECT_EQ (model.isEditingTabNum.load(), 1);
        EXPECT_EQ (model.isEditingIndex.load(), 0);

        // Only the editor open: MOD closes it and opens the modulation screen.
        click (column->modButton);
        // With the editor alone open, MOD swaps the overlays rather than adding one; CHORD does
        // the same in the other direction below.
        EXPECT_FALSE (state.displayState.isEditingChord.get());
        EXPECT_TRUE (state.modulationState.isModulationOpen.get());

        // CHORD over the modulation screen closes it and opens the editor.
        click (column->chordButton);
        EXPECT_FALSE (state.modulationState.isModulationOpen.get());
        EXPECT_TRUE (state.displayState.isEditingChord.get());

        // Both open: MOD closes the modulation screen and leaves the editor.
        hub.toggleModulationScreen();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        hub.setChordEditorOpen (true);
        ASSERT_TRUE (state.modulationState.isModulationOpen.get() && state.displayState.isEditingChord.get());
        click (column->modButton);
        EXPECT_FALSE (state.modulationState.isModulationOpen.get());
        EXPECT_TRUE (state.displayState.isEditingChord.get());

        click (column->mainButton);
        EXPECT_EQ (toggles(), "MAIN");
    }
} // namespace
} // namespace harvex::test
