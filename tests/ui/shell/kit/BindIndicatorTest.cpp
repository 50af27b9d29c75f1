/*
 * Checks how a bind indicator decides that its target is bound, and how that shows in its letter,
 * flash and enabled state. The table test calls the bare rule with plain values, while the fixture
 * tests change mapping state or pattern tabs on a shared hub and watch real indicators. An
 * existing indicator picks up such a change through refresh() or, in the click test, through a
 * delivered message, so the usual order is write, refresh, assert. Because refresh() also
 * recomputes the enabled state, tests that need a particular one set it afterwards.
 */
#include "ui/shell/kit/BindIndicator.h"
#include "support/ui/BrowserViewFixtures.h"

namespace harvex::test
{
namespace
{
    TEST (BindIndicatorRules, BoundStateForEachSource)
    {
        // The sources form one numbering: 1 and 2 belong to the browser, 3 to the scale explorer,
        // 4 to the progression builder, pad N has 4 + N and modulation row N has 11 + N. So Pad7
        // expects 11 and Modulation7 expects 18.
        struct Case
        {
            const char* target;
            bool mapped;
            int source;
            // Zero-based tab indices, whereas pad names count from 1: {0, 2} binds Pad1 and Pad3.
            // A non-empty list overrides the source, so Pad2 stays unbound with {0, 2} even though
            // source 6 is its own.
            std::vector<int> multiTabs;
            bool bound;
        } cases[] = {
            {"browser", true, 1, {}, true},
            {"browser", true, 2, {}, true},
            {"browser", false, 1, {}, false},
            {"browser", true, 3, {}, false},
            {"scaleExplorer", true, 3, {}, true},
            {"scaleExplorer", true, 4, {}, false},
            {"progressionBuilder", true, 4, {}, true},
            {"progressionBuilder", false, 4, {}, false},
            {"Pad1", true, 5, {}, true},
            {"Pad7", true, 11, {}, true},
            {"Pad2", true, 5, {}, false},
            {"Pad1", false, 0, {0, 2}, true}, // the list decides, whatever the mapping says
            {"Pad3", false, 0, {0, 2}, true},
            {"Pad2", true, 6, {0, 2}, false},
            {"Modulation7", true, 18, {}, true},
            {"Modulation7", true, 17, {}, false},
            {"Modulation1", true, 12, {}, true},
            {"Modulation1", false, 12, {}, false},
            {"somewhere", true, 1, {}, false},
        };

        for (const auto& c : cases)
            EXPECT_EQ (isBindTargetBound (c.target, c.mapped, c.source, c.multiTabs), c.bound)
                << c.target << " " << c.mapped << " " << c.source;
    }

    class BindIndicatorTest : public BrowserViewFixture<KitTest>
    {
    protected:
        // Source 0 stands for no mapping. This writes the state only; an indicator that already
        // exists needs a refresh() before its flash and enabled state are checked.
        void map (int source)
        {
            state.mappingState.isMapped = source != 0;
            state.mappingState.source = source;
        }
    };

    TEST_F (BindIndicatorTest, LettersFlashModesAndTheFlashPlace)
    {
        BindIndicator a (&hub, "browser"), b (&hub, "scaleExplorer"), c (&hub, "progressionBuilder"),
            pad (&hub, "Pad3"), row (&hub, "Modulation5"), other (&hub, "elsewhere");
        EXPECT_EQ (a.getLetter(), "A");
        EXPECT_EQ (b.getLetter(), "B");
        EXPECT_EQ (c.getLetter(), "C");
        EXPECT_EQ (pad.getLetter(), "3");
        EXPECT_EQ (row.getLetter(), "5");
        EXPECT_EQ (other.getLetter(), "");
        EXPECT_EQ (a.getFlash().getFlashMode(), 0);
        EXPECT_EQ (pad.getFlash().getFlashMode(), 1);
        EXPECT_EQ (a.getFlash().getFlashColour(), look->findColour (100));
        EXPECT_EQ (row.getFlash().getFlashColour(), look->findColour (120));
        // Both start as true so that a false result can only come from the call, which fills them
        // by reference.
        bool clicks = true, childClicks = true;
        a.getFlash().getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks) << "clicks reach the indicator";
        EXPECT_EQ (a.getFlash().getAlpha(), 0.0f) << "dark until it blinks";

        // The flash starts at the larger of 6 and width - 12, and is at most 6 wide. Width 40
        // gives x 28; width 14 would give 2, so x stays 6 and only 14 - 12 = 2 remains for the
        // width. Height is the indicator's less 12, and neither size drops below zero, as 8 by 10
        // shows.
        a.setBounds (0, 0, 40, 20);
        EXPECT_EQ (a.getFlash().getBounds(), juce::Rectangle<int> (28, 6, 6, 8));
        a.setBounds (0, 0, 14, 20);
        EXPECT_EQ (a.getFlash().getBounds(), juce::Rectangle<int> (6, 6, 2, 8)) << "narrower than 18: from x 6";
        a.setBounds (0, 0, 8, 10);
        EXPECT_EQ (a.getFlash().getBounds(), juce::Rectangle<int> (6, 6, 0, 0));
    }

    // The flash pulses with the shared level on the view clock while bound and goes dark after.
    TEST_F (BindIndicatorTest, FlashPulsesOnTheClockWhileBound)
    {
        BindIndicator a (&hub, "browser");
        map (1);
        a.refresh();
        EXPECT_TRUE (a.isBound());
        EXPECT_TRUE (a.getFlash().isBlinking);

        for (int i = 0; i < 20; ++i)
        {
            // The clock moves one full interval before messages are pumped, so the timer has a
            // step due when it runs.
            clock.advance (BlinkableTimer::intervalMs);
            pump (5);
            EXPECT_NEAR (a.getFlash().getAlpha(), BlinkableTimer::of (hub).getBlinkLevel(), 1e-6) << i;
            // The pulse has a floor of a third, so a bound indicator dims but does not go dark;
            // the small margin absorbs float rounding.
            EXPECT_GE (a.getFlash().getAlpha(), 60.0f / 180.0f - 1e-6f);
        }

        map (0);
        a.refresh();
        pump (5);
        EXPECT_FALSE (a.isBound());
        EXPECT_EQ (a.getFlash().getAlpha(), 0.0f);
    }

    // Clicking "A" while bound unmaps everything; the controller's change message refreshes it.
    TEST_F (BindIndicatorTest, ClickingTheBoundBrowserIndicatorUnmaps)
    {
        BindIndicator a (&hub, "browser");
        a.setBounds (0, 0, 40, 20);
        a.setVisible (true);
        map (2);
        a.refresh();
        ASSERT_TRUE (a.isBound());

        // Has to follow refresh(), which would leave the button disabled if it found nothing to
        // bind, and a disabled component ignores clicks.
        a.setEnabled (true);
        clickWithMouse (a);
        pump (50);
        EXPECT_FALSE (state.mappingState.isMapped.get());
        EXPECT_FALSE (a.isBound());
        EXPECT_FALSE (a.getFlash().isBlinking);
    }

    TEST_F (BindIndicatorTest, PadsPulseFromTheMultiTabList)
    {
        auto& progression = hub.getProgressionModel();
        // Tabs 1 and 2 join the existing tab 0, so index 2 is a valid entry for the list and
        // corresponds to Pad3.
        for (int tab = 1; tab <= 2; ++tab)
            progression.addNewTab (tab, "Pattern " + juce::String (tab + 1));
        ASSERT_TRUE (progression.addTabToMulti (0));
        ASSERT_TRUE (progression.addTabToMulti (2));

        BindIndicator pad1 (&hub, "Pad1"), pad2 (&hub, "Pad2"), pad3 (&hub, "Pad3");
        EXPECT_TRUE (pad1.isBound());
        EXPECT_FALSE (pad2.isBound());
        EXPECT_TRUE (pad3.isBound());

        // The row is built after the mapping is written and is bound without a refresh() call. 18
        // is 11 + 7, the source for row 7.
        map (18);
        BindIndicator row (&hub, "Modulation7");
        EXPECT_TRUE (row.isBound());
    }

    TEST_F (BindIndicatorTest, ARegionIsEnabledExactlyWhenBindingItWouldMapChords)
    {
        auto& progression = hub.getProgressionModel();
        BindIndicator browser (&hub, "browser"), explorer (&hub, "scaleExplorer"), builder (&hub, "progressionBuilder");
        const auto refreshed = [&]
        {
            for (auto* b : {&browser, &explorer, &builder})
                b->refresh();
        };

        // An empty detect page, no scale explorer on show, an empty selected pattern.
        refreshed();
        EXPECT_FALSE (browser.isEnabled());
        EXPECT_FALSE (explorer.isEnabled());
        EXPECT_FALSE (builder.isEnabled());

        // A scale selected with its explorer closed has nothing to bind; shown, it has.
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.scaleExplorerState.isOpen = false;
        refreshed();
        EXPECT_FALSE (explorer.isEnabled());
        state.scaleExplorerState.isOpen = true;
        refreshed();
        EXPECT_TRUE (explorer.isEnabled());

        // Patterns listed for playing bind even while the selected one is empty.
        progression.addNewTab (1, "Pattern 2");
        // Chords go into the selected tab, so tab 1 is selected for the insert and tab 0 again
        // afterwards. That leaves the selected pattern empty, and only the listed one can enable
        // the builder.
        progression.selectTab (1);
        progression.insertChordsAt ({chord ("C maj")}, 0, true);
        progression.selectTab (0);
        ASSERT_TRUE (progression.addTabToMulti (1));
        refreshed();
        EXPECT_TRUE (builder.isEnabled());

        // The chord editor covers the explorer.
        state.displayState.isEditingChord = true;
        refreshed();
        EXPECT_FALSE (explorer.isEnabled());
    }

    TEST_F (BindIndicatorTest, LetterColourByBoundEnabledAndHover)
    {
        BindIndicator a (&hub, "browser");
        a.setBounds (0, 0, 40, 20);
        // Paints into a recording context and returns the colour of the run that drew the letter.
        // If no "A" was drawn the result is a default, fully transparent colour, which makes the
        // comparison fail unless the expected colour is transparent too.
        const auto letterColour = [&] (bool over)
        {
            RecordingContext r (a.getLocalBounds());
            juce::Graphics g (r);
            a.paintButton (g, over, false);
            for (auto& run : r.textRuns())
                if (run.text == "A")
                    return run.colour;
            return juce::Colour();
        };
        // Entry 0 is the idle colour, 1 the bound one and 2 the hover one.
        const auto id = [&] (int entry) { return look->findColour (0x0C012800 + entry); };

        map (0);
        a.refresh();
        a.setEnabled (true);
        EXPECT_EQ (letterColour (false), id (0));
        EXPECT_EQ (letterColour (true), id (2));
        a.setEnabled (false);
        // The cast selects the 0 to 255 overload of withAlpha rather than the float one; 0x33 is
        // 51, or a fifth of full opacity.
        EXPECT_EQ (letterColour (false), id (0).withAlpha ((juce::uint8) 0x33));

        map (1);
        a.refresh();
        a.setEnabled (false);
        // Passing hover as true as well shows that bound outranks both hover and the disabled
        // fade.
        EXPECT_EQ (letterColour (true), id (1)) << "bound and disabled keeps the bound colour";
    }
} // namespace
} // namespace harvex::test
