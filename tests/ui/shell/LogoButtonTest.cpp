/*
 * Drives the logo button through its menu, its mouse clicks and its layout. The menu is never
 * opened on screen: the tests take the callback that would receive the chosen item and call it
 * with item ids. Popups go to a host owned by the fixture, where a test can inspect them, press
 * their buttons or see that none was shown.
 */
#include "ui/shell/LogoButton.h"
#include "ShellFixtures.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/shell/AboutPopup.h"
#include "ui/shell/SyncPopup.h"

namespace harvex::test
{
namespace
{
    class LogoButtonTest : public BrowserViewFixture<KitTest>
    {
    protected:
        void SetUp() override
        {
            BrowserViewFixture<KitTest>::SetUp();
            logo = std::make_unique<LogoButton> (&hub);
            // Hands ownership of each popup to the host. The lambda holds the fixture, whose host
            // member outlives the button reset in TearDown().
            logo->showPopup = [this] (std::unique_ptr<juce::Component> popup) { host.show (std::move (popup)); };
            logo->setBounds (8, 1, 110, 40);
        }

        void TearDown() override
        {
            // The button was given a pointer to the base fixture's hub, so it and any popup still
            // shown go before the base is torn down.
            logo.reset();
            host.shown.reset();
            BrowserViewFixture<KitTest>::TearDown();
        }

        TestPopupHost host;
        std::unique_ptr<LogoButton> logo;
    };

    TEST_F (LogoButtonTest, MenuHasClearStateAndSync)
    {
        const auto menu = logo->createMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        std::vector<std::pair<int, juce::String>> items;
        while (it.next())
        {
            items.emplace_back (it.getItem().itemID, it.getItem().text);
            EXPECT_TRUE (it.getItem().isEnabled);
            EXPECT_FALSE (it.getItem().isTicked);
        }
        // The ids are compared along with the texts, since the callback receives nothing but the
        // id.
        EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>>{{1, "Clear State"}, {2, "Sync"}}));
    }

    // "Clear State" asks first; only YES clears, NO keeps the session.
    TEST_F (LogoButtonTest, ClearStateAsksBeforeClearing)
    {
        // 9 is a marker that the cleared state must not have: the last check asks for any other
        // value, not for a particular default.
        state.triggerState.outputMIDIChannel = 9;
        auto choose = logo->makeMenuCallback();

        choose (LogoButton::clearStateItem);
        auto* confirm = dynamic_cast<ConfirmPopup*> (host.shown.get());
        ASSERT_NE (confirm, nullptr);
        EXPECT_EQ (confirm->message, LogoButton::clearStateQuestion);
        EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 9) << "nothing cleared before the answer";

        clickWithMouse (confirm->noButton);
        // The answer is given time to take effect; without the wait, an unchanged 9 would prove
        // little.
        pump (50);
        EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 9);

        // The first popup has been answered, so the question is asked afresh and the pointer
        // fetched again from the host.
        choose (LogoButton::clearStateItem);
        confirm = dynamic_cast<ConfirmPopup*> (host.shown.get());
        ASSERT_NE (confirm, nullptr);
        clickWithMouse (confirm->yesButton);
        pump (50);
        EXPECT_NE (state.triggerState.outputMIDIChannel.get(), 9) << "YES clears the state";
    }

    TEST_F (LogoButtonTest, SyncOpensThePopupAndDismissingDoesNothing)
    {
        auto choose = logo->makeMenuCallback();
        // JUCE reports a menu dismissed without a choice as 0.
        choose (0);
        EXPECT_EQ (host.shown, nullptr);
        choose (LogoButton::syncItem);
        EXPECT_NE (dynamic_cast<SyncPopup*> (host.shown.get()), nullptr);
    }

    // The menu is asynchronous: its answer must not reach a header rebuilt or an editor closed meanwhile.
    TEST_F (LogoButtonTest, AnAnswerAfterTheButtonWentDoesNothing)
    {
        auto choose = logo->makeMenuCallback();
        // The callback outlives the button here, so it has to notice that its target is gone
        // before using it. Both items are tried because each would otherwise open a popup.
        logo.reset();
        choose (LogoButton::clearStateItem);
        choose (LogoButton::syncItem);
        EXPECT_EQ (host.shown, nullptr);
    }

    TEST_F (LogoButtonTest, LeftClickOpensTheAboutBoxAndAltClickResetsTheWindow)
    {
        logo->mouseDown (mouseAt (*logo, {5, 5}));
        EXPECT_NE (dynamic_cast<AboutPopup*> (host.shown.get()), nullptr);
        host.shown.reset();

        struct Editor : juce::AudioProcessorEditor
        {
            explicit Editor (juce::AudioProcessor& p)
                : juce::AudioProcessorEditor (p)
            {
            }
        } editor (processor);
        editor.setBounds (30, 40, 1200, 840);
        // The click acts on the editor that contains the button, so the button is placed in one
        // first.
        editor.addAndMakeVisible (*logo);

        // Alt is combined with the right button to show that Alt takes precedence over the menu.
        logo->mouseDown (
            mouseAt (*logo, {5, 5},
                     juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier)));
        // The position is kept and only the size changes. 840 x 588 has the same proportions as
        // 1200 x 840, both 10 to 7.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (30, 40, 840, 588));
        EXPECT_EQ (host.shown, nullptr) << "no menu, no popup";
        // Adding a child does not pass ownership, so the button is detached before the local
        // editor is destroyed.
        editor.removeChildComponent (logo.get());
    }

    TEST_F (LogoButtonTest, PathsStayInTheirBoxes)
    {
        logo->setBounds (8, 1, 110, 40);
        const auto first =
            std::tuple (logo->badgePath.getBounds(), logo->symbolPath.getBounds(), logo->wordmarkPath.getBounds());
        logo->setBounds (0, 0, 110, 40);
        // JUCE skips resized() when only the position changes, so it is called by hand. Equal
        // bounds afterwards show that a second layout starts from fresh paths and does not scale
        // or shift those already placed.
        logo->resized();
        EXPECT_EQ (
            std::tuple (logo->badgePath.getBounds(), logo->symbolPath.getBounds(), logo->wordmarkPath.getBounds()),
            first);
        // The boxes are in the button's own coordinates; the margin of 0.01 absorbs float
        // rounding.
        EXPECT_TRUE (juce::Rectangle<float> (6, 5, 28, 28).expanded (0.01f).contains (logo->badgePath.getBounds()));
        EXPECT_TRUE (juce::Rectangle<float> (10, 9, 20, 20).expanded (0.01f).contains (logo->symbolPath.getBounds()));
        EXPECT_TRUE (juce::Rectangle<float> (42, 3, 60, 32).expanded (0.01f).contains (logo->wordmarkPath.getBounds()));
    }
} // namespace
} // namespace harvex::test
