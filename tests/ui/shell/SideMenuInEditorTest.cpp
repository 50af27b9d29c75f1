#include "ui/menus/SideMenu.h"

#include "support/ui/BrowserViewFixtures.h"
#include "ui/shell/DesktopEditor.h"
#include "ui/shell/SyncPopup.h"

namespace harvex::test
{
namespace
{
    /** The side menu of an open editor, as the user reaches it. */
    class SideMenuInEditorTest : public BrowserViewFixture<KitTest>
    {
    protected:
        void SetUp() override
        {
            BrowserViewFixture<KitTest>::SetUp();
            hub.getSchema().openGLRendering.setValue (hub, false, false);
            hub.getSchema().guide.setValue (hub, false, false);
            installDesktopEditor (processor);
            editor.reset (dynamic_cast<DesktopEditor*> (processor.createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
            ASSERT_NE (editor->getMainView(), nullptr);
        }

        void TearDown() override
        {
            if (editor != nullptr)
                processor.editorBeingDeleted (editor.get());

            editor.reset();
            pump (10);
            BrowserViewFixture<KitTest>::TearDown();
        }

        DesktopUI& view() { return *editor->getMainView(); }
        SideMenu& panel() { return view().getSideMenuPanel(); }
        SettingsMenu& menu() { return panel().getSettingsMenu(); }

        std::unique_ptr<DesktopEditor> editor;
    };

    TEST_F (SideMenuInEditorTest, HelpOpensTheHelpPageAndASecondHelpClosesIt)
    {
        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();

        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        auto* about = dynamic_cast<AboutPopup*> (view().getPopup());
        ASSERT_NE (about, nullptr);
        EXPECT_EQ (about->selectedPage, about->helpPage.pageIndex);
        EXPECT_TRUE (about->helpPage.isVisible());

        // On another page HELP turns to the Help page; on the Help page it closes the box.
        about->selectedPage = about->creditsPage.pageIndex;
        about->showSelectedPage();
        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();
        ASSERT_EQ (view().getPopup(), about);
        EXPECT_EQ (about->selectedPage, about->helpPage.pageIndex);

        panel().setOpen (true);
        panel().getTitleBar().helpButton.triggerClick();
        pump();
        EXPECT_EQ (view().getPopup(), nullptr);
    }

    TEST_F (SideMenuInEditorTest, SyncClosesThePanelAndShowsTheSyncPopup)
    {
        panel().setOpen (true);
        menu().syncWithOtherSessions();

        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_NE (dynamic_cast<SyncPopup*> (view().getPopup()), nullptr);
    }

    TEST_F (SideMenuInEditorTest, ClearStateAsksTheLogosQuestionFirst)
    {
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

        for (int i = 0; i < 100 && juce::Desktop::getInstance().getAnimator().isAnimating (&panel()); ++i)
            pump (10);

        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (719, 0, 281, 700));
        EXPECT_EQ (view().getChildren().getLast(), &panel());

        hub.toggleSideMenu();
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
    }

} // namespace
} // namespace harvex::test
