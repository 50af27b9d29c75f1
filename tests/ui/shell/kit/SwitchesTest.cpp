/*
 * Checks what a toggle switch, a tick box and a cog button paint in each state, and how the cog
 * drives a side menu. The paint checks record drawing operations instead of pixels, find a fill by
 * its exact rounded rectangle and compare its colour. Expected colours are looked up by id in the
 * default look-and-feel, so they follow the palette in use. For the menu, the cog is placed below
 * a small view that records what it is told.
 */
#include "ui/shell/kit/Switches.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Palette.h"

namespace harvex::test
{
namespace
{
    using Kind = RecordingContext::Operation::Kind;

    class SwitchesTest : public KitTest
    {
    protected:
        // Calls paintButton() directly, so hover and press are plain arguments and no mouse or
        // window is needed.
        template <typename ButtonType>
        static RecordingContext paint (ButtonType& b, bool over = false, bool down = false)
        {
            RecordingContext r (b.getLocalBounds());
            juce::Graphics g (r);
            b.paintButton (g, over, down);
            return r;
        }

        // The id must be set in the default look-and-feel; JUCE asserts on an unknown one in a
        // debug build and returns black.
        static juce::uint32 lookUp (int id)
        {
            return juce::LookAndFeel::getDefaultLookAndFeel().findColour (id).getARGB();
        }

        /** The colour of the fill whose path is this rounded rectangle. */
        static juce::uint32 fillOf (const RecordingContext& r, juce::Rectangle<float> area, float corner)
        {
            // The path must match exactly, and gradients are passed over. If several fills share
            // the shape, the first one drawn counts.
            for (const auto* op : r.fills())
                if (op->kind == Kind::fillPath && op->path == roundedRectangle (area, corner) && ! op->isGradient())
                    return op->colour().getARGB();
            // No such fill was drawn; this value then appears in the failed comparison.
            return 0x12345678;
        }

        static juce::uint32 at (juce::uint32 c, int alpha) { return palette::withAlphaByte (c, alpha); }
        // compositeOver() takes the upper colour first; this turns the order round, so on (a, b)
        // reads as b laid over a.
        static juce::uint32 on (juce::uint32 under, juce::uint32 over) { return palette::compositeOver (over, under); }
    };

    TEST_F (SwitchesTest, TheSwitchLampAndLabelByState)
    {
        struct Case
        {
            const char* name;
            bool on, over, enabled;
            juce::uint32 light, label;
        };

        const auto p100 = lookUp (100);
        // Disabled beats both other flags for the light, which is colour 2 whether on or off. The
        // label keeps its on or off colour at alpha 0x4c, 76 of 255. The last row is hovered as
        // well, yet its label uses 270 and not the hover colour 275.
        const Case cases[] = {
            {"off", false, false, true, lookUp (210), lookUp (270)},
            {"on", true, false, true, p100, lookUp (300)},
            {"off, hovered", false, true, true, on (p100, at (lookUp (0), 0xbf)), lookUp (275)},
            {"on, hovered", true, true, true, p100, lookUp (275)},
            {"on, disabled", true, false, false, lookUp (2), at (lookUp (300), 0x4c)},
            {"off, disabled", false, true, false, lookUp (2), at (lookUp (270), 0x4c)},
        };

        for (const auto& c : cases)
        {
            SettingsButtonToggle t;
            t.setButtonText ("Strum");
            t.setBounds (0, 0, 120, 24); // S = 5
            t.setToggleState (c.on, juce::dontSendNotification);
            t.setEnabled (c.enabled);
            const auto r = paint (t, c.over);

            // S is 24 / 2 - 7 = 5 here, and the light starts 3 below it, at y = 8.
            EXPECT_EQ (fillOf (r, {8, 8, 6, 6}, 3.0f), c.light) << c.name;
            const auto runs = r.textRuns();
            ASSERT_EQ (runs.size(), 1u) << c.name;
            EXPECT_EQ (runs[0].text, "Strum");
            EXPECT_EQ (runs[0].colour.getARGB(), c.label) << c.name;
            EXPECT_NEAR (runs[0].bounds.getX(), 21.0f, 2.0f);
        }

        // Held down, the plain off look.
        SettingsButtonToggle t;
        t.setBounds (0, 0, 120, 24);
        // Press beats hover: with both flags set the light is plain 210, not the hover blend.
        EXPECT_EQ (fillOf (paint (t, true, true), {8, 8, 6, 6}, 3.0f), lookUp (210));
    }

    TEST_F (SwitchesTest, TheLampSitsAtHalfTheHeightRoundedDown)
    {
        // s is height / 2 - 7 in whole numbers: 14 and 15 both give 0, 16 gives 1 and 30 gives 8.
        // Height 15 would show a rounding up. The first entry names std::pair, which fixes the
        // type for the bare braces after it.
        for (const auto& [height, s] : {std::pair{14, 0}, {15, 0}, {16, 1}, {30, 8}})
        {
            SettingsButtonToggle t;
            t.setBounds (0, 0, 80, height);
            const auto r = paint (t);
            // The gradient has to be the first fill, so that the other fills land on top of it.
            const auto* gradient = r.fills()[0];
            ASSERT_TRUE (gradient->isGradient());
            EXPECT_EQ (gradient->path, roundedRectangle ({6, (float) s + 1, 10, 10}, 2.0f)) << height;
            // The lamp's outline is clipped to its own box.
            bool clipped = false;
            // The clip may come anywhere among the operations, so all of them are searched. Its
            // box is 12 wide and reaches 1 pixel beyond the gradient's on the left and top.
            for (const auto& op : r.operations)
                clipped |= op.kind == Kind::clipToPath && op.path == roundedRectangle ({5, (float) s, 12, 12}, 3.0f);
            EXPECT_TRUE (clipped) << height;
        }
    }

    TEST_F (SwitchesTest, TheTickBoxMarkByStateAndAParentsEnablement)
    {
        struct Case
        {
            const char* name;
            bool on, over;
            int mark, markOutline;
        };

        // Hover changes only an unticked box; both ticked rows expect the same mark.
        const Case cases[] = {
            {"off", false, false, 0x05, 0x08},
            {"on", true, false, 0x06, 0x09},
            {"off, hovered", false, true, 0x07, 0x0a},
            {"on, hovered", true, true, 0x06, 0x09},
        };

        for (const auto& c : cases)
        {
            TickButton t;
            t.setButtonText ("never shown");
            t.setBounds (0, 0, 16, 16);
            t.setToggleState (c.on, juce::dontSendNotification);
            const auto r = paint (t, c.over);
            // The mark is an offset to a colour id: 0x05 gives 0x0C012705.
            EXPECT_EQ (fillOf (r, {3, 3, 10, 10}, 5.0f), lookUp (0x0C012700 + c.mark)) << c.name;
            EXPECT_TRUE (r.textRuns().empty());
        }

        // Disabled through its parent, the box itself enabled.
        juce::Component parent;
        TickButton t;
        parent.addAndMakeVisible (t);
        t.setBounds (0, 0, 16, 16);
        t.setToggleState (true, juce::dontSendNotification);
        // A JUCE component counts as enabled only if its parents are too, so this disables the box
        // without touching its own flag.
        parent.setEnabled (false);
        const auto r = paint (t, true);
        // The box is ticked and painted as hovered, yet the disabled colour wins over 0x06, the
        // mark for on.
        EXPECT_EQ (fillOf (r, {3, 3, 10, 10}, 5.0f), lookUp (0x0C01270B));
        EXPECT_EQ (fillOf (r, {2, 1, 12, 1}, 3.0f), lookUp (0x0C012704));
        const auto* gradient = r.fills()[0];
        EXPECT_EQ (gradient->fill.gradient->getColourAtPosition (0.0).getARGB(), at (lookUp (0x0C012701), 0x40));
    }

    /** A main view that holds a side menu. */
    struct View : juce::Component, SideMenuHost
    {
        juce::Component& getSideMenu() override { return menu; }
        bool isSideMenuShowing() override { return open; }
        void setSideMenuOpen (bool o) override
        {
            open = o;
            ++calls;
        }

        juce::Component menu;
        bool open = false;
        // Counted so that a test can tell no call from a call that left the state as it was.
        int calls = 0;
    };

    TEST_F (SwitchesTest, TheCogOpensAndClosesTheSideMenu)
    {
        View view;
        juce::Component header;
        SettingsButton cog;
        view.addAndMakeVisible (header);
        // The header stands between cog and view, so the cog has to look further up than its
        // direct parent.
        header.addAndMakeVisible (cog);

        // Calling onClick in place needs no message loop, unlike triggerClick(). It would throw if
        // the button had not set it.
        cog.onClick();
        EXPECT_TRUE (view.open);
        EXPECT_TRUE (view.menu.isAlwaysOnTop());
        cog.onClick();
        EXPECT_FALSE (view.open);
        EXPECT_EQ (view.calls, 2);

        SettingsButton alone; // no main view above it: nothing happens
        alone.onClick();
        EXPECT_EQ (view.calls, 2);
        EXPECT_FALSE (alone.getWantsKeyboardFocus());
    }

    TEST_F (SwitchesTest, TheCogBrightensUnderTheMouse)
    {
        SettingsButton cog;
        cog.setBounds (0, 0, 30, 30);
        // at() throws if no text was painted. The run is returned as a copy, since the recording
        // ends with the lambda.
        const auto glyph = [&] (bool over, bool down) { return paint (cog, over, down).textRuns().at (0); };

        EXPECT_EQ (glyph (false, false).text, juce::String::charToString (0xF013));
        EXPECT_EQ (glyph (false, false).colour.getARGB(), at (lookUp (400), 0xb2));
        EXPECT_EQ (glyph (true, false).colour.getARGB(), lookUp (400));
        // Pressing drops the glyph back to its resting alpha, 0xb2, even while hovered.
        EXPECT_EQ (glyph (true, true).colour.getARGB(), at (lookUp (400), 0xb2));
        // 5 pixels in from each side of 30 leaves 20, and a corner of 10 makes that a circle.
        EXPECT_EQ (fillOf (paint (cog), {5, 5, 20, 20}, 10.0f), at (lookUp (71), 0xcc));
    }
} // namespace
} // namespace harvex::test
