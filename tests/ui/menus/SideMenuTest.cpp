#include "ui/menus/SideMenu.h"

#include "SideMenuFixtures.h"

namespace harvex::test
{
namespace
{
    using SideMenuTest = SideMenuFixture;

    juce::KeyPress escapeWith (juce::ModifierKeys mods)
    {
        return juce::KeyPress (juce::KeyPress::escapeKey, mods, 0);
    }

    TEST_F (SideMenuTest, OpensAndClosesOnlyThroughSetOpenWithTheStateInAgreement)
    {
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());

        panel().setOpen (true);
        EXPECT_TRUE (panel().isPanelShowing());
        EXPECT_TRUE (state.displayState.isSideMenuOpen.get());
        EXPECT_TRUE (panel().isFocusTimerRunning());

        // Opening an open panel writes again and keeps it shown.
        panel().setOpen (true);
        EXPECT_TRUE (panel().isPanelShowing());
        // Two entries for two calls: the host is told again although the panel was already open,
        // so a main view must accept a repeated true.
        EXPECT_EQ (view->shownOrHidden, (std::vector<bool>{true, true}));

        panel().setOpen (false);
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        EXPECT_EQ (view->shownOrHidden.back(), false);
    }

    TEST_F (SideMenuTest, EscapeAloneClosesAndEscapeWithAModifierDoesNothing)
    {
        // Outside macOS JUCE gives the command modifier the same flag as ctrl, so the last case
        // differs from the second on macOS only.
        const juce::ModifierKeys held[] = {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                           juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier};

        panel().setOpen (true);

        for (auto mods : held)
        {
            // False tells JUCE the key was not used, so it can travel on to a parent component.
            EXPECT_FALSE (panel().keyPressed (escapeWith (mods))) << mods.getRawFlags();
            EXPECT_TRUE (state.displayState.isSideMenuOpen.get()) << mods.getRawFlags();
        }

        EXPECT_FALSE (panel().keyPressed (juce::KeyPress ('a', {}, 'a')));
        EXPECT_TRUE (panel().isPanelShowing());

        EXPECT_TRUE (panel().keyPressed (escapeWith ({})));
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
    }

    TEST_F (SideMenuTest, TheFocusTimerWaitsForTheSlideToEnd)
    {
        panel().setOpen (true);
        ASSERT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (&panel()));

        // A full timer interval passes on the fixture's clock while hardly any real time does, so
        // the timer comes due in mid-slide and has to stay running.
        clock.advance (SideMenu::focusTimerMs);
        EXPECT_TRUE (panel().isFocusTimerRunning()) << "still sliding";

        // The slide takes 250 ms of real time on JUCE's animator.
        for (int i = 0; i < 100 && juce::Desktop::getInstance().getAnimator().isAnimating (&panel()); ++i)
            pump (10);

        // The slide is over in real time, but the timer goes by the fixture's clock and needs a
        // further interval there to notice.
        clock.advance (SideMenu::focusTimerMs);
        EXPECT_FALSE (panel().isFocusTimerRunning());
        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (719, 0, 281, 700));
    }

    TEST_F (SideMenuTest, TitleBarAndContentLayout)
    {
        panel().setBounds (0, 0, 281, 700);
        auto& bar = panel().getTitleBar();

        EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 281, 40));
        EXPECT_EQ (bar.closeButton.getBounds(), juce::Rectangle<int> (10, 10, 21, 21));
        EXPECT_EQ (bar.helpButton.getBounds(), juce::Rectangle<int> (91, 8, 40, 24));
        EXPECT_EQ (bar.searchField.getBounds(), juce::Rectangle<int> (141, 8, 130, 24));
        EXPECT_EQ (bar.closeButton.getTooltip(), "Close");
        EXPECT_EQ (bar.helpButton.getTooltip(), "Open Help Popup");
        EXPECT_EQ (bar.helpButton.getButtonText(), "HELP");

        // Leaves one column free on the left (1 + 280 = 281) and starts below the title bar (40 +
        // 660 = 700).
        EXPECT_EQ (panel().getViewport().getBounds(), juce::Rectangle<int> (1, 40, 280, 660));
        EXPECT_EQ (menu().getWidth(), 280);
        EXPECT_EQ (menu().getHeight(), menu().getContentHeight());
        EXPECT_EQ (panel().getViewport().getViewedComponent(), &menu());

        // Too narrow for them, the help button and the search field get no width.
        bar.setSize (120, 40);
        EXPECT_EQ (bar.helpButton.getWidth(), 0);
        EXPECT_EQ (bar.searchField.getWidth(), 0);
    }

    TEST_F (SideMenuTest, TypingInTheSearchFieldFiltersTheMenuAndSwapsTheGlyphs)
    {
        auto& field = panel().getTitleBar().searchField;

        EXPECT_TRUE (field.searchIcon.isVisible());
        EXPECT_FALSE (field.clearButton.isVisible());

        field.editor.setText ("font", true);
        pump(); // the field tells of its change asynchronously
        EXPECT_EQ (menu().getSearchText(), "font");
        EXPECT_EQ (menu().getFilteredRows().size(), 2u);
        EXPECT_FALSE (field.searchIcon.isVisible());
        EXPECT_TRUE (field.clearButton.isVisible());

        // The cross empties the field, and the section comes back.
        field.clearButton.triggerClick();
        pump();
        EXPECT_TRUE (field.editor.isEmpty());
        // With no search text the filtered list is empty, which here means no filter rather than
        // no match.
        EXPECT_TRUE (menu().getFilteredRows().empty());
        EXPECT_TRUE (field.searchIcon.isVisible());
        EXPECT_FALSE (field.clearButton.isVisible());
        EXPECT_TRUE (menu().getSectionButton (SettingsMenu::playbackSection).isVisible());
    }

    TEST_F (SideMenuTest, CloseAndHelpCloseThePanelAndHelpAsksTheMainView)
    {
        auto& bar = panel().getTitleBar();

        panel().setOpen (true);
        // triggerClick posts the click, so nothing has happened until the pump.
        bar.closeButton.triggerClick();
        pump();
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        EXPECT_EQ (view->helpRequests, 0);

        panel().setOpen (true);
        bar.helpButton.triggerClick();
        pump();
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        EXPECT_EQ (view->helpRequests, 1);
    }

    TEST_F (SideMenuTest, WithoutAMainViewTheButtonsOnlyCloseThePanel)
    {
        juce::Component bare;
        bare.setSize (1000, 700);
        // Shares the hub with the fixture's panel, so both write the same state flag; its parent
        // is no SettingsMenuHost, so there is no main view to take the help request.
        SideMenu lone (hub);
        bare.addChildComponent (lone);

        lone.setOpen (true);
        lone.getTitleBar().helpButton.triggerClick();
        pump();
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());

        lone.setOpen (true);
        // No pump here: the panel is closed by the time the call returns.
        lone.getSettingsMenu().syncWithOtherSessions();
        EXPECT_FALSE (state.displayState.isSideMenuOpen.get());
        EXPECT_EQ (view->syncRequests, 0);
    }

} // namespace
} // namespace harvex::test
