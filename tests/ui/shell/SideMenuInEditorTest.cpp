/*
 * Drives the side menu inside a complete open editor and checks what each entry does to the
 * popups, the saved display state, the editor's size and the views. The fixture opens the editor
 * before each test and closes it afterwards. Button clicks are posted as messages, so tests that
 * use them pump before looking at the result, while direct calls are mostly checked at once. Font
 * and notation choices replace the whole view, so rows and panels have to be fetched again after
 * such a rebuild.
 */
#include "ui/menus/SideMenu.h"

#include "../menus/MenusFixtures.h"
#include "ui/builder/MidiDragButton.h"
#include "ui/menus/FontSetting.h"
#include "ui/menus/FontSizeSetting.h"
#include "ui/menus/SettingsItem.h"
#include "ui/menus/ViewSizeMenu.h"

#include "EditorFixtures.h"
#include "ui/shell/SyncPopup.h"

namespace harvex::test
{
namespace
{
    /** The side menu of an open editor, as the user reaches it. */
    class SideMenuInEditorTest : public EditorFixture<KitTest>
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up before the editor opens, and TearDown goes the other way
            // round, closing the editor first.
            EditorFixture<KitTest>::SetUp();
            openEditor();
        }

        void TearDown() override
        {
            closeEditor();
            EditorFixture<KitTest>::TearDown();
        }

        // Looks the panel up through the current view at each call, so it stays right after a
        // rebuild, when a kept reference would not.
        SideMenu& panel() { return view().getSideMenuPanel(); }
        SettingsMenu& menu() { return panel().getSettingsMenu(); }
    };

    TEST_F (SideMenuInEditorTest, HelpOpensTheHelpPageAndASecondHelpClosesIt)
    {
        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();

        // HELP also closes the panel, which is why the test opens it again before each further
        // click.
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        auto* about = dynamic_cast<AboutPopup*> (view().getPopup());
        ASSERT_NE (about, nullptr);
        EXPECT_EQ (about->selectedPage, about->helpPage.pageIndex);
        EXPECT_TRUE (about->helpPage.isVisible());

        // On another page HELP turns to the Help page; on the Help page it closes the box.
        about->selectedPage = about->creditsPage.pageIndex;
        // Setting selectedPage alone is followed by this call to bring the page on show, as a
        // user's page change would.
        about->showSelectedPage();
        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();
        // The same pointer as before: the open box changes its page and is not replaced by a new
        // one.
        ASSERT_EQ (view().getPopup(), about);
        EXPECT_EQ (about->selectedPage, about->helpPage.pageIndex);

        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();
        EXPECT_EQ (view().getPopup(), nullptr);
    }

    TEST_F (SideMenuInEditorTest, HelpOverAnotherPopupPutsTheAboutBoxInItsPlace)
    {
        view().showPopup (std::make_unique<SyncPopup> (hub), PopupPlacement::wholeView);
        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();

        auto* about = dynamic_cast<AboutPopup*> (view().getPopup());
        ASSERT_NE (about, nullptr) << "the sync popup is not taken for the About box";
        EXPECT_EQ (about->selectedPage, about->helpPage.pageIndex);
    }

    TEST_F (SideMenuInEditorTest, SyncClosesThePanelAndShowsTheSyncPopup)
    {
        panel().setOpen (true);
        // Called directly, not by a click, so the popup is there without pumping.
        menu().syncWithOtherSessions();

        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_NE (dynamic_cast<SyncPopup*> (view().getPopup()), nullptr);
    }

    TEST_F (SideMenuInEditorTest, ClearStateAsksTheLogosQuestionFirst)
    {
        // A marker value: asking must leave the 9 alone, and only YES may change it.
        state.triggerState.outputMIDIChannel = 9;
        menu().askToClearState();

        auto* confirm = dynamic_cast<ConfirmPopup*> (view().getPopup());
        ASSERT_NE (confirm, nullptr);
        EXPECT_EQ (confirm->message, getClearStateQuestion());
        EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 9);

        confirm->yesButton.triggerClick();
        pump (50);
        EXPECT_NE (state.triggerState.outputMIDIChannel.get(), 9);
    }

    TEST_F (SideMenuInEditorTest, ThePanelSlidesInOverTheRightEdgeOnTopOfTheViews)
    {
        hub.toggleSideMenu();
        EXPECT_TRUE (panel().isPanelShowing());
        EXPECT_TRUE (panel().isAlwaysOnTop());

        // Bounded at 100 rounds, so an animation that never ends fails the check below instead of
        // hanging the run.
        for (int i = 0; i < 100 && juce::Desktop::getInstance().getAnimator().isAnimating (&panel()); ++i)
            pump (10);

        // 719 + 281 = 1000, so the panel ends flush with the right edge of the 1000 x 700 view.
        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (719, 0, 281, 700));
        // JUCE paints children in order, so the last one lies on top.
        EXPECT_EQ (view().getChildren().getLast(), &panel());

        hub.toggleSideMenu();
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
    }

    // Finds a row by its name and casts it to the type the test expects. The reference is good
    // only until the views are rebuilt.
    template <class Row>
    Row& rowOf (SettingsMenu& menu, const char* name)
    {
        auto* row = dynamic_cast<Row*> (menu.findRowComponent (name));
        EXPECT_NE (row, nullptr) << name;
        return *row;
    }

    TEST_F (SideMenuInEditorTest, AFontChoiceRebuildsTheViewsWhichReopenTheMenuWithIt)
    {
        panel().setOpen (true);
        // Kept only to compare addresses; after the rebuild it must not be dereferenced.
        auto* before = &view();
        choose (rowOf<FontSetting> (menu(), "Font").selector, 3);
        // Rebuilding at once would delete the selector while its own callback is still running, so
        // the new view may come only with the pump.
        EXPECT_EQ (&view(), before) << "not from inside the row's own handler";

        pump();
        EXPECT_EQ (state.displayState.font.get(), "Poppins");
        ASSERT_NE (&view(), before);
        EXPECT_EQ (shownText (rowOf<FontSetting> (menu(), "Font").selector), "Poppins");

        clock.advance (100);
        EXPECT_TRUE (panel().isPanelShowing()) << "the rebuilt view opens the panel again";

        choose (rowOf<FontSizeSetting> (menu(), "Font Size").selector, 3);
        pump();
        EXPECT_FLOAT_EQ (state.displayState.userFontSizeDiff.get(), 1.0f);
        EXPECT_EQ (shownText (rowOf<FontSizeSetting> (menu(), "Font Size").selector), "Large");
    }

    TEST_F (SideMenuInEditorTest, TheBassNotationRowRebuildsTheViewsAfterItsHandler)
    {
        auto* before = &view();
        auto& row = rowOf<SettingsItem> (menu(), "Bass Inversion Notation");
        // Picks whichever of the two ids is not selected, so the choice is a real change whatever
        // the default is.
        choose (row.selector, row.selector.getSelectedId() == 1 ? 2 : 1);
        EXPECT_EQ (&view(), before);
        pump();
        EXPECT_NE (&view(), before);
    }

    TEST_F (SideMenuInEditorTest, TheViewSizeRowResizesTheEditorAndShowsTheSizeWhenReopened)
    {
        auto& row = rowOf<ViewSizeMenu> (menu(), "UI view size resolution");
        EXPECT_EQ (row.selector.getSelectedId(), 2) << "1000 x 700";

        // Id 4 stands for 1400 x 980; the editor takes the size within the handler, with no pump
        // in between.
        choose (row.selector, 4);
        EXPECT_EQ (editor->getWidth(), 1400);
        EXPECT_EQ (editor->getHeight(), 980);
        EXPECT_EQ (state.displayState.uiWidth.get(), 1400);
        EXPECT_EQ (state.displayState.uiHeight.get(), 980);

        // A size of no pair: the row built with the next view says CUSTOM.
        editor->setSize (1100, 770);
        // Opening the panel matches the selection to the editor's size. 1100 x 770 fits no entry,
        // so the 4 chosen before stays.
        panel().setOpen (true);
        EXPECT_EQ (row.selector.getSelectedId(), 4) << "no pair keeps the selection";
        // The old row goes with its view here, so from now on only the newly fetched one is used.
        editor->rebuildUI();
        auto& rebuilt = rowOf<ViewSizeMenu> (menu(), "UI view size resolution");
        EXPECT_EQ (shownText (rebuilt.selector), "CUSTOM");

        editor->setSize (1400, 980);
        // With a listed size again, reopening replaces CUSTOM by the matching entry without
        // another rebuild.
        panel().setOpen (true);
        EXPECT_EQ (rebuilt.selector.getSelectedId(), 4);
    }

    TEST_F (SideMenuInEditorTest, TheTooltipsRowCreatesAndDeletesTheActionBarsTooltips)
    {
        // A bar of the test's own, added to the view without passing ownership, so it is taken out
        // again before it goes out of scope.
        ActionBar bar (&hub);
        view().addAndMakeVisible (bar);
        ASSERT_NE (bar.getTooltipWindow(), nullptr);

        auto& row = rowOf<SettingsItem> (menu(), "Tooltips On Mouse Hover");
        // Id 1 is off and id 2 is on; the tooltip window goes and comes back within the handler.
        choose (row.selector, 1);
        EXPECT_FALSE (state.displayState.tooltips.get());
        EXPECT_EQ (bar.getTooltipWindow(), nullptr);

        choose (row.selector, 2);
        EXPECT_NE (bar.getTooltipWindow(), nullptr);
        view().removeChildComponent (&bar);
    }

} // namespace
} // namespace harvex::test
