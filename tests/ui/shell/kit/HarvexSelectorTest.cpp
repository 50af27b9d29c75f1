/*
 * Tests a drop-down display, and the selector that sets a previous and a next arrow around it. The
 * combo box inside the display holds the items and the chosen id; arrows, keys and setSelectedId
 * all act on it, and the arrows' enablement follows the choice. Ids carry meaning here: -1 is a
 * placeholder, and 999999, 1000000 and 1000001 are commands that stepping must not choose. Most
 * tests call onClick, keyPressed or paintButton directly and read the result at once; only the
 * owner's notification needs the message loop.
 */
#include "ui/shell/kit/HarvexSelector.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex::test
{
namespace
{
    class HarvexSelectorTest : public KitTest
    {
    protected:
        static void fill (HarvexSelector2& s, std::initializer_list<int> ids)
        {
            // Ids must not be 0, which a ComboBox uses for "nothing selected".
            for (auto id : ids)
                s.display.comboBox.addItem ("Item " + juce::String (id), id);
        }

        static RecordingContext paint (HarvexSelector& d, bool over = false, bool down = false)
        {
            RecordingContext r (d.getLocalBounds());
            juce::Graphics g (r);
            d.paintButton (g, over, down);
            return r;
        }

        /** The tick of a top-level entry, and of the entries of its sub-menu, by text. */
        static std::map<juce::String, bool> ticks (HarvexSelector2& s)
        {
            std::map<juce::String, bool> result;
            // The iterator also walks into sub-menus. Entries are stored by text, so the texts in
            // a tested menu have to differ from each other.
            for (juce::PopupMenu::MenuItemIterator it (*s.display.comboBox.getRootMenu(), true); it.next();)
                result[it.getItem().text] = it.getItem().isTicked;
            return result;
        }
    };

    TEST_F (HarvexSelectorTest, ArrowsSkipPlaceholdersAndCommands)
    {
        // afterPrevious and afterNext are the ids expected after a single click made from
        // selected. They equal selected where the click moves nothing.
        struct Case
        {
            std::vector<int> ids;
            int selected;
            bool previousEnabled, nextEnabled;
            int afterPrevious, afterNext;
        };

        // An enabled arrow does not promise a move. In the first row next is enabled at 2, but
        // only a command follows, so the click stays at 2.
        const Case cases[] = {
            {{1, 2, 999999}, 2, true, true, 1, 2},       // the command is enabled, but never chosen
            {{-1, 5, 6}, 5, false, true, 5, 6},          // a leading placeholder is never chosen
            {{5, -1, 6}, 6, true, false, 5, 6},          // stepping back jumps over it
            {{1, -1, 1000000, 4}, 1, false, true, 1, 4}, // and forward over both
            {{3, 1000001, 4}, 4, false, false, 3, 4},    // a command before: no previous arrow
            {{1, 2, -1}, 2, true, true, 1, 2},           // only a placeholder after: stays
        };

        for (const auto& c : cases)
        {
            const auto label = ::testing::PrintToString (c.ids);

            for (const bool forward : {false, true})
            {
                // A fresh selector for each direction, so that both clicks start from the same
                // choice.
                HarvexSelector2 s ("");
                for (auto id : c.ids)
                    s.display.comboBox.addItem ("Item", id);

                int steps = 0;
                // Both callbacks share one counter. It must read 1 after the click in every row,
                // even where the choice stays the same.
                s.onPrevious = s.onNext = [&] { ++steps; };
                s.setSelectedId (c.selected, juce::dontSendNotification);
                EXPECT_EQ (s.previousButton.isEnabled(), c.previousEnabled) << label;
                EXPECT_EQ (s.nextButton.isEnabled(), c.nextEnabled) << label;

                (forward ? s.nextButton : s.previousButton).onClick();
                EXPECT_EQ (s.getSelectedId(), forward ? c.afterNext : c.afterPrevious) << label << forward;
                EXPECT_EQ (steps, 1);
            }
        }

        HarvexSelector2 empty ("");
        EXPECT_FALSE (empty.previousButton.isEnabled());
        EXPECT_FALSE (empty.nextButton.isEnabled());
        // Calling onClick directly gets past the disabled state; without items the selection must
        // still stay at 0.
        empty.nextButton.onClick();
        EXPECT_EQ (empty.getSelectedId(), 0);
    }

    TEST_F (HarvexSelectorTest, ArrowStepsReachTheOwnerAsynchronously)
    {
        HarvexSelector2 s ("");
        fill (s, {1, 2, 3});
        // Set silently, so that the only change the owner can hear of is the arrow's.
        s.setSelectedId (1, juce::dontSendNotification);

        struct Owner : juce::ComboBox::Listener
        {
            void comboBoxChanged (juce::ComboBox* b) override { seen.push_back (b->getSelectedId()); }
            std::vector<int> seen;
        } owner;
        s.display.comboBox.addListener (&owner);

        s.nextButton.onClick();
        // The combo box tells its listeners from the message loop, so nothing has arrived right
        // after the click.
        EXPECT_TRUE (owner.seen.empty());
        EXPECT_TRUE (s.previousButton.isEnabled()); // the arrows follow at once

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (owner.seen, std::vector<int>{2});
        // The owner is destroyed before the selector, as it was declared later, so it has to leave
        // the listener list first.
        s.display.comboBox.removeListener (&owner);
    }

    TEST_F (HarvexSelectorTest, DisabledItemsStopTheArrowAndTheKeysSkipThem)
    {
        HarvexSelector2 s ("");
        fill (s, {1, 2, -1, 4});
        s.display.comboBox.setItemEnabled (2, false);
        s.setSelectedId (1, juce::dontSendNotification);
        // The arrow looks at the disabled neighbour 2 and stops, although 4 further on could be
        // chosen.
        EXPECT_FALSE (s.nextButton.isEnabled());

        // Keys step over disabled items, not over placeholders, and do not wrap.
        EXPECT_TRUE (s.display.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
        // From 1 the right key passes the disabled 2 and lands on the placeholder, which an arrow
        // click would jump over.
        EXPECT_EQ (s.getSelectedId(), -1);
        EXPECT_TRUE (s.display.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        // The previous key press went from -1 to 4. This one finds nothing further and stays
        // there, yet still counts as handled.
        EXPECT_TRUE (s.display.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_EQ (s.getSelectedId(), 4);
        EXPECT_TRUE (s.display.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        // Going back, up leads from 4 to -1, and left passes the disabled 2 to reach 1.
        EXPECT_TRUE (s.display.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
        EXPECT_EQ (s.getSelectedId(), 1);
        // A key with a modifier, or one that is not an arrow, is reported as unhandled and leaves
        // the choice alone.
        EXPECT_FALSE (
            s.display.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FALSE (s.display.keyPressed (juce::KeyPress ('a')));
        EXPECT_EQ (s.getSelectedId(), 1);
    }

    TEST_F (HarvexSelectorTest, AChoiceInsideSubMenusTicksTheEntriesThatLeadToIt)
    {
        HarvexSelector2 s ("");
        // The menu becomes One (1) and Group, which holds Inner (10 and 11) and Twenty (20).
        // addSubMenu takes a copy, so each menu must be complete before it is added to its parent.
        juce::PopupMenu inner, middle;
        inner.addItem (10, "Ten");
        inner.addItem (11, "Eleven");
        middle.addSubMenu ("Inner", inner);
        middle.addItem (20, "Twenty");
        s.display.comboBox.addItem ("One", 1);
        s.display.comboBox.getRootMenu()->addSubMenu ("Group", middle);

        s.setSelectedId (10, juce::dontSendNotification);
        EXPECT_TRUE (ticks (s)["Group"]);
        EXPECT_TRUE (ticks (s)["Inner"]);

        // Moving from 10 to 20 stays within Group but leaves Inner, so only Inner loses its tick.
        s.setSelectedId (20, juce::dontSendNotification);
        EXPECT_TRUE (ticks (s)["Group"]);
        EXPECT_FALSE (ticks (s)["Inner"]);

        // A choice from the menu itself takes the same path.
        s.display.comboBox.setSelectedId (1, juce::dontSendNotification);
        // The choice above was set silently, so the listener call that would follow a menu choice
        // is made by hand.
        s.comboBoxChanged (&s.display.comboBox);
        EXPECT_FALSE (ticks (s)["Group"]);
        EXPECT_FALSE (ticks (s)["Inner"]);
    }

    TEST_F (HarvexSelectorTest, LayoutEnablementAndTheButtonKey)
    {
        HarvexSelector2 s ("");
        fill (s, {1, 2, 3});
        // The middle item is chosen so that both arrows have somewhere to go, which the enablement
        // checks below rely on.
        s.setSelectedId (2, juce::dontSendNotification);
        s.setBounds (0, 0, 100, 20);
        // Across the width of 100 come a margin of 3, an arrow of 12, the display of 70, an arrow
        // of 12 and a margin of 3.
        EXPECT_EQ (s.previousButton.getBounds(), juce::Rectangle<int> (3, 0, 12, 20));
        EXPECT_EQ (s.nextButton.getBounds(), juce::Rectangle<int> (85, 0, 12, 20));
        EXPECT_EQ (s.display.getBounds(), juce::Rectangle<int> (15, 0, 70, 20));
        EXPECT_EQ (s.display.styleKey, "nobackground4");
        EXPECT_TRUE (s.display.upperCase);
        EXPECT_EQ (s.previousButton.getButtonText(), juce::String::charToString (0xF104));
        EXPECT_EQ (s.nextButton.overrideTextColour.getARGB(), 0x59ffffffu);

        s.setBounds (0, 0, 20, 20); // narrow: the next arrow gets what is left
        // The previous arrow still ends at 3 + 12 = 15, and the right margin starts at 20 - 3 =
        // 17, which leaves 2 pixels.
        EXPECT_EQ (s.nextButton.getBounds(), juce::Rectangle<int> (15, 0, 2, 20));

        s.setEnabled (false);
        // An exact comparison works here: 0.4 is 102 of 255, which JUCE's 8-bit component alpha
        // holds without rounding.
        EXPECT_FLOAT_EQ (s.getAlpha(), 0.4f);
        EXPECT_FALSE (s.previousButton.isEnabled());
        EXPECT_FALSE (s.nextButton.isEnabled());
        EXPECT_FALSE (s.display.isEnabled());
        s.setEnabled (true);
        EXPECT_TRUE (s.previousButton.isEnabled() && s.nextButton.isEnabled() && s.display.isEnabled());

        // With this key the arrows get no area, the display fills the selector and paints nothing
        // itself.
        HarvexSelector2 button ("button");
        button.setBounds (0, 0, 100, 20);
        EXPECT_EQ (button.display.styleKey, "button");
        EXPECT_TRUE (button.previousButton.getBounds().isEmpty());
        EXPECT_TRUE (button.nextButton.getBounds().isEmpty());
        EXPECT_EQ (button.display.getBounds(), button.getLocalBounds());
        EXPECT_TRUE (paint (button.display).operations.empty());
    }

    // A value shown in capitals is fitted as shown, so a long choice gets a smaller font instead of
    // an ellipsis.
    TEST_F (HarvexSelectorTest, AValueInCapitalsIsFittedAsDrawn)
    {
        HarvexSelector2 s ("");
        s.display.font = getRegularFont (12.0f);
        for (const auto* text : {"Classic - Grey", "Abstract - Lava", "Classic - Deepgrey"})
        {
            s.display.comboBox.clear (juce::dontSendNotification);
            s.display.comboBox.addItem (text, 1);
            s.setSelectedId (1, juce::dontSendNotification);
            // The arrows and margins take 30 of the 105 pixels, so the value has a display 75
            // pixels wide.
            s.setBounds (0, 0, 105, 25);
            const auto runs = paint (s.display).textRuns();
            ASSERT_EQ (runs.size(), 1u) << text;
            // Equal to the whole text in capitals, so no ellipsis was put in. Measuring the
            // mixed-case text instead would underestimate the width needed.
            EXPECT_EQ (runs[0].text, juce::String (text).toUpperCase());
        }
    }

    // A value too long even at the minimum height is drawn at the minimum, ends in an ellipsis
    // inside the display, and the whole value is the tooltip; one that fits keeps the own tooltip.
    TEST_F (HarvexSelectorTest, AValueTooLongAtTheMinimumEndsInAnEllipsisAndIsTheTooltip)
    {
        HarvexSelector2 s ("");
        s.display.font = getRegularFont (12.0f);
        s.display.setTooltip ("Select Mode");
        struct Case
        {
            const char* text;
            bool shortened;
        };
        // The long value comes first on the same selector, so the second pass also shows that the
        // tooltip returns to the owner's own text.
        for (const auto& c : {Case{"Scale Notes Mapped To The Keys Of The Whole Keyboard", true}, Case{"On", false}})
        {
            s.display.comboBox.clear (juce::dontSendNotification);
            s.display.comboBox.addItem (c.text, 1);
            s.setSelectedId (1, juce::dontSendNotification);
            s.setBounds (0, 0, 105, 25);
            const auto runs = paint (s.display).textRuns();
            ASSERT_EQ (runs.size(), 1u) << c.text;
            EXPECT_GE (runs[0].font.getHeight(), 9.0f) << c.text;
            EXPECT_LE (runs[0].box.getRight(), (float) s.display.getWidth()) << c.text;
            EXPECT_EQ (runs[0].text.endsWith ("...") || runs[0].text.endsWith (juce::String::charToString (0x2026)),
                       c.shortened)
                << runs[0].text;
            // Read after painting, since that is when the value is fitted. A shortened value is
            // appended to the own tooltip in capitals, as it is drawn.
            EXPECT_EQ (s.display.getTooltip(), c.shortened ? "Select Mode: " + juce::String (c.text).toUpperCase()
                                                           : juce::String ("Select Mode"));
        }

        // A kit button the same way.
        HarvexButton b ("harvex2bt1");
        b.setButtonText ("A TEXT FAR TOO LONG FOR ITS SMALL BUTTON");
        b.setBounds (0, 0, 60, 20);
        RecordingContext r (b.getLocalBounds());
        {
            juce::Graphics g (r);
            b.paintButton (g, false, false);
        }
        const auto runs = r.textRuns();
        ASSERT_EQ (runs.size(), 1u);
        // The minimum height is 10 for a button, against 9 for the display above.
        EXPECT_GE (runs[0].font.getHeight(), 10.0f);
        EXPECT_LE (runs[0].box.getRight(), 60.0f);
        // The button has no tooltip of its own, so the full text stands alone, without a prefix.
        EXPECT_EQ (b.getTooltip(), b.getButtonText());
        b.setButtonText ("OK");
        {
            // The same recording is painted into again. That does no harm, as only the tooltip is
            // read afterwards.
            juce::Graphics g (r);
            b.paintButton (g, false, false);
        }
        EXPECT_TRUE (b.getTooltip().isEmpty());
    }

    TEST_F (HarvexSelectorTest, TheValueColourFollowsChoiceHoverAndEnablement)
    {
        HarvexSelector2 s ("");
        fill (s, {1, 2});
        s.setBounds (0, 0, 130, 20);
        auto& d = s.display;

        // Expects exactly one run, the value, so a label, icon or caret that appeared here would
        // fail the test.
        const auto valueColour = [&] (bool over = false)
        {
            const auto runs = paint (d, over).textRuns();
            EXPECT_EQ (runs.size(), 1u);
            return runs.empty() ? juce::Colour() : runs[0].colour;
        };

        d.comboBox.setTextWhenNothingSelected ("none");
        // Nothing is selected yet, so the placeholder text shows in white at 0xcc, 80 percent;
        // hovering raises it to 95.
        EXPECT_EQ (valueColour().getARGB(), 0xccffffffu);
        EXPECT_EQ (valueColour (true), juce::Colours::white.withAlpha (0.95f));
        EXPECT_EQ (paint (d).allText(), "NONE"); // capitals

        // The text "OFF" is treated apart from other placeholder texts and dimmed to 40 percent.
        d.comboBox.setTextWhenNothingSelected ("OFF");
        EXPECT_EQ (valueColour(), juce::Colours::white.withAlpha (0.4f));

        s.setSelectedId (2, juce::dontSendNotification);
        EXPECT_EQ (valueColour().getARGB(), 0xff02a3dau); // 0x0C01210C: the accent by default
        // Hovering lays white at 0x33, 20 percent, over the accent.
        EXPECT_EQ (valueColour (true).getARGB(), palette::compositeOver (0x33ffffff, 0xff02a3da));
        // Without the highlight a chosen value is drawn in plain opaque white.
        s.setHighlighted (false);
        EXPECT_EQ (valueColour().getARGB(), 0xffffffffu);
        s.setHighlighted (true);
        EXPECT_EQ (valueColour().getARGB(), 0xff02a3dau);

        // Item 1 counts as none when the owner says so.
        d.firstItemIsNone = true;
        s.setSelectedId (1, juce::dontSendNotification);
        // Item 1 is selected, but it gets the colour of an empty choice instead of the accent.
        EXPECT_EQ (valueColour().getARGB(), 0xccffffffu);

        d.hideValue = true;
        // A hidden value is still drawn as one run, only fully transparent.
        EXPECT_EQ (valueColour().getAlpha(), 0);
        d.hideValue = false;

        s.setEnabled (false);
        // Being disabled outranks hovering: 40 percent instead of the hovered 95.
        EXPECT_EQ (valueColour (true), juce::Colours::white.withAlpha (0.4f));
    }

    TEST_F (HarvexSelectorTest, StylesPlaceLabelValueFrameAndCaret)
    {
        // The display on its own, without a selector and its arrows around it.
        HarvexSelector d;
        d.comboBox.addItem ("Major", 1);
        d.comboBox.setSelectedId (1, juce::dontSendNotification);
        d.setBounds (0, 0, 140, 20);

        // A framed style: outline, fill, gradient and highlight, then the value and the caret.
        d.styleKey = "dark";
        auto r = paint (d);
        ASSERT_FALSE (r.fills().empty());
        EXPECT_EQ (r.fills()[0]->colour(), d.findColour (0x0C012100));
        auto runs = r.textRuns();
        // The value is drawn first and the caret second; the checks below rely on that order.
        ASSERT_EQ (runs.size(), 2u);
        EXPECT_EQ (runs[1].text, juce::String::charToString (0xF0D7));
        // The caret sits within the last 12 of the 140 pixels.
        EXPECT_GT (runs[1].bounds.getX(), 128.0f);
        EXPECT_EQ (runs[1].colour, d.findColour (0x0C01210D));

        d.setEnabled (false);
        // Disabling keeps the caret's colour and multiplies its alpha by 0.3.
        EXPECT_EQ (paint (d).textRuns()[1].colour, d.findColour (0x0C01210D).withMultipliedAlpha (0.3f));
        d.setEnabled (true);

        // nobackground4 with a label: label on the left, value on the right, no frame, no caret.
        d.styleKey = "nobackground4";
        d.label = "Key";
        r = paint (d);
        runs = r.textRuns();
        EXPECT_TRUE (r.fills().empty());
        ASSERT_EQ (runs.size(), 2u);
        EXPECT_EQ (runs[0].text, "Key");
        EXPECT_EQ (runs[0].colour, d.findColour (0x0C01210A));
        EXPECT_LT (runs[0].bounds.getX(), 5.0f);
        EXPECT_EQ (runs[1].text, "Major");
        EXPECT_GT (runs[1].bounds.getRight(), 110.0f);

        // nobackground2 with an icon: the icon at 7, the value centred from x = 22.
        d.styleKey = "nobackground2";
        d.icon = juce::String::charToString (0xF6A8);
        runs = paint (d).textRuns();
        // The label set above is still there, but this style with an icon draws just two runs, the
        // icon and the value.
        ASSERT_EQ (runs.size(), 2u);
        EXPECT_EQ (runs[0].font.getTypefaceStyle(), "Regular");
        EXPECT_FLOAT_EQ (runs[0].font.getHeight(), 10.0f);
        EXPECT_NEAR (runs[0].bounds.getX(), 7.0f, 2.0f);
        // The value is centred in what remains right of the icon: 22 + (140 - 22) / 2 = 81.
        EXPECT_NEAR (runs[1].bounds.getCentreX(), 22.0f + (140.0f - 22.0f) / 2.0f, 3.0f);
    }
} // namespace
} // namespace harvex::test
