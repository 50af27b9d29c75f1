/*
 * Checks the sync popup alone and then with a second instance. The first tests use a clock stepped
 * by hand and a host that counts close requests, so timing, layout and closing need no real
 * waiting. The later tests run two real managers in one process and pump messages until a
 * condition holds or a limit passes. Their order matters: the other instance must be discovered
 * first, then a group is ticked, sendSync starts the wait, and isSyncing falls when it is over.
 */
#include "ui/shell/SyncPopup.h"
#include "ShellFixtures.h"
#include "support/ui/BrowserViewFixtures.h"
#include "sync/SyncManager.h"
#include "sync/SyncTestSupport.h"
#include "theory/ScaleLookups.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex::test
{
namespace
{
    // Zero takes the singular as well. The trailing space belongs to the line, and the layout
    // tests measure the string with it.
    TEST (SyncCountLine, SingularUpToOneAndPluralFromTwo)
    {
        EXPECT_EQ (getSyncCountLine (0), "0 other instance connected: ");
        EXPECT_EQ (getSyncCountLine (1), "1 other instance connected: ");
        EXPECT_EQ (getSyncCountLine (2), "2 other instances connected: ");
    }

    class SyncPopupTest : public KitTest
    {
    protected:
        TemporaryHome home;
        InstalledSound sound;
        ManualClock clock;
        // Declared after the clock it refers to, so it is built later and destroyed earlier.
        ScopedViewClock scopedClock{clock};
    };

    // Alone, the popup counts nobody, keeps SYNC disabled and sends nothing with every box clear.
    TEST_F (SyncPopupTest, AloneTheCountIsZeroAndSyncSendsNothing)
    {
        // Declared before the host, so the popup the host owns is destroyed while its manager
        // still exists.
        HarvexManager hub (nullptr);
        TestPopupHost host;
        host.show (std::make_unique<SyncPopup> (hub));
        auto& popup = dynamic_cast<SyncPopup&> (*host.shown);

        EXPECT_EQ (popup.getInstanceCount(), 0);
        EXPECT_FALSE (popup.syncButton.isEnabled());
        EXPECT_TRUE (popup.getWantsKeyboardFocus());

        // Called directly, because the disabled button would not pass on a click.
        popup.sendSync();
        EXPECT_FALSE (popup.isSyncing()) << "no group ticked: nothing sent";
        EXPECT_TRUE (popup.syncButton.isVisible());
        EXPECT_FALSE (popup.syncSpinner.isVisible());

        // REFRESH: the spinner stands in for the button for 500 ms.
        popup.refresh();
        EXPECT_TRUE (popup.isRefreshing());
        EXPECT_FALSE (popup.refreshButton.isVisible());
        EXPECT_TRUE (popup.refreshSpinner.isVisible());
        EXPECT_TRUE (popup.refreshSpinner.isTimerRunning());
        // Steps the clock by exactly the refresh window, which must be enough to end it.
        clock.advance (SyncPopup::refreshWindowMs);
        EXPECT_FALSE (popup.isRefreshing());
        EXPECT_TRUE (popup.refreshButton.isVisible());
        // The timer must stop along with the refresh, or the hidden spinner would go on ticking.
        EXPECT_FALSE (popup.refreshSpinner.isTimerRunning());
    }

    TEST_F (SyncPopupTest, LayoutFollowsTheCountLine)
    {
        HarvexManager hub (nullptr);
        SyncPopup popup (hub);
        popup.setBounds (0, 0, 1000, 700);

        // The same font and text as the count line, rounded up to whole pixels. The refresh button
        // starts where the text ends, at 280 + width.
        const int width = (int) std::ceil (getLightFont (18.0f).getStringWidthFloat (getSyncCountLine (0)));
        EXPECT_EQ (popup.refreshButton.getBounds(), juce::Rectangle<int> (280 + width, 250, 80, 26));
        // The spinner shares the button's centre: 303 + 17 = 280 + 40 across and 246 + 17 = 250 +
        // 13 down.
        EXPECT_EQ (popup.refreshSpinner.getBounds(), juce::Rectangle<int> (303 + width, 246, 34, 34));
        // The four boxes follow each other in steps of 19 pixels: 286, 305, 324, 343.
        EXPECT_EQ (popup.soundToggle.getBounds(), juce::Rectangle<int> (280, 286, 15, 15));
        EXPECT_EQ (popup.articulationToggle.getBounds(), juce::Rectangle<int> (280, 305, 15, 15));
        EXPECT_EQ (popup.scaleToggle.getBounds(), juce::Rectangle<int> (280, 324, 15, 15));
        EXPECT_EQ (popup.progressionToggle.getBounds(), juce::Rectangle<int> (280, 343, 15, 15));
        EXPECT_EQ (popup.syncButton.getBounds(), juce::Rectangle<int> (280, 388, 440, 26));
        // Centred on the SYNC button too: 483 + 17 = 280 + 220 and 384 + 17 = 388 + 13.
        EXPECT_EQ (popup.syncSpinner.getBounds(), juce::Rectangle<int> (483, 384, 34, 34));
        EXPECT_EQ (popup.soundToggle.getButtonText(), "SELECTED SOUND");
        EXPECT_EQ (popup.progressionToggle.getButtonText(), "PROGRESSION BUILDER (SECTION C)");

        // Records what is drawn, so the painted words can be checked without comparing pixels.
        RecordingContext r (popup.getLocalBounds());
        juce::Graphics g (r);
        popup.paint (g);
        const auto text = r.allText();
        for (auto* expected : {"Sync", "WARNING", "0 other instance connected:", "SELECTED SCALE", "Number : "})
            EXPECT_TRUE (text.contains (expected)) << expected;
    }

    TEST_F (SyncPopupTest, ClicksOutsideThePanelAndEscapeClose)
    {
        HarvexManager hub (nullptr);
        TestPopupHost host;
        host.show (std::make_unique<SyncPopup> (hub));
        auto& popup = *host.shown;

        // The points (240, 100) and (760, 460) still count as inside the panel; one pixel further,
        // at x 239 or y 461, the click closes.
        struct Case
        {
            float x, y;
            bool closes;
        } cases[] = {{240, 100, false}, {760, 460, false}, {500, 300, false}, {239, 300, true}, {500, 461, true}};

        for (const auto& c : cases)
        {
            // The host's counter keeps growing, so each case looks at the difference its own click
            // makes.
            const int before = host.closeRequests;
            popup.mouseDown (mouseAt (popup, {c.x, c.y}));
            EXPECT_EQ (host.closeRequests - before, c.closes ? 1 : 0) << c.x << ", " << c.y;
        }

        const int before = host.closeRequests;
        // Escape counts only without modifiers. With Shift the key is returned as unused and no
        // close is requested.
        EXPECT_FALSE (
            popup.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (host.closeRequests, before);
        EXPECT_TRUE (popup.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (host.closeRequests, before + 1);
        EXPECT_FALSE (popup.keyPressed (juce::KeyPress ('a')));
    }
} // namespace

// Two real instances in one process: the popup counts the other one, SYNC copies the scale and
// the confirmation ends the wait at once, with no failure reported.
TEST_F (SyncHubTest, ThePopupSyncsTheScaleToAnotherInstance)
{
    HarvexLookAndFeel look;
    HarvexManager a (nullptr), b (nullptr);
    SyncPopup popup (a);
    popup.setBounds (0, 0, 1000, 700);
    // Read while the popup still counts nobody, to compare with the position after the discovery.
    const auto refreshBefore = popup.refreshButton.getX();

    ASSERT_TRUE (pumpUntil ([&] { return popup.getInstanceCount() == 1; }, 5000));
    EXPECT_TRUE (popup.syncButton.isEnabled());
    const int width = (int) std::ceil (getLightFont (18.0f).getStringWidthFloat (getSyncCountLine (1)));
    EXPECT_EQ (popup.refreshButton.getX(), 280 + width);
    EXPECT_EQ (refreshBefore, popup.refreshButton.getX()) << "singular: same width as 0";

    const auto scale = getScaleByName ("D Dorian mode");
    ASSERT_NE (scale, nullptr);
    a.setSelectedScale (scale);
    // Ticks the box without notifying listeners; sendSync goes by the state of the boxes.
    popup.scaleToggle.setToggleState (true, juce::dontSendNotification);
    popup.sendSync();
    // The wait begins inside sendSync, so the spinner has replaced the button before any message
    // is pumped.
    EXPECT_TRUE (popup.isSyncing());
    EXPECT_TRUE (popup.syncSpinner.isVisible());
    EXPECT_FALSE (popup.syncButton.isVisible());

    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isSyncing(); }, 3000));
    // Compares pointers, so b must have ended up with the very scale object the lookup returned
    // here.
    EXPECT_EQ (b.getSelectedScale(), scale);
    EXPECT_TRUE (popup.syncButton.isVisible()) << "SYNC is back before the window ends";
    EXPECT_FALSE (popup.syncSpinner.isTimerRunning());
    for (auto& n : a.getPendingNotifications())
        EXPECT_FALSE (n.text.contains ("Sync Failed.")) << n.text;
}

// An instance that goes after the discovery is reported once the window ends.
TEST_F (SyncHubTest, AnInstanceThatDoesNotConfirmIsReportedAfterTheWindow)
{
    HarvexLookAndFeel look;
    HarvexManager a (nullptr);
    // Held by a pointer so that it can be destroyed in the middle of the test.
    auto b = std::make_unique<HarvexManager> (nullptr);
    SyncPopup popup (a);
    ASSERT_TRUE (pumpUntil ([&] { return popup.getInstanceCount() == 1; }, 5000));
    // Must be read before b is destroyed; the failure text below names the instance by this port.
    const auto port = b->getSyncManager().getOwnPort();
    // The popup has already counted b, so sendSync still waits for a confirmation that can no
    // longer come.
    b.reset();

    popup.soundToggle.setToggleState (true, juce::dontSendNotification);
    popup.sendSync();
    ASSERT_TRUE (popup.isSyncing());
    // Only the end of the window can finish this wait, so the limit is the window plus two seconds
    // to spare.
    ASSERT_TRUE (pumpUntil ([&] { return ! popup.isSyncing(); }, SyncPopup::syncWindowMs + 2000));

    bool reported = false;
    // Other notifications may be pending too; one with exactly this text is enough.
    for (auto& n : a.getPendingNotifications())
        reported = reported || n.text == "Instance : " + juce::String (port) + " Sync Failed.";
    EXPECT_TRUE (reported);
    EXPECT_TRUE (popup.syncButton.isVisible());
}

} // namespace harvex::test
