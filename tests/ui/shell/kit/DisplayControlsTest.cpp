/*
 * Draws the selectors, the search field, the confirmation popup and the switches in a desktop
 * window and compares each snapshot with a stored golden picture. A few pixel and state checks
 * follow, which name what matters in the picture. One test works without a picture: it opens and
 * closes a selector's menu by clicks. The tests that compare pictures are skipped when the
 * typefaces are not built in.
 */
#include "support/ui/KitFixtures.h"
#include "ui/resources/Assets.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/SearchField.h"
#include "ui/shell/kit/Switches.h"

namespace harvex::test
{
namespace
{
    using DisplayControls = DisplayTest;

    using Ground = KitGround;

    TEST_F (DisplayControls, Selectors)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        Ground ground;
        juce::OwnedArray<HarvexSelector2> selectors;
        // The array owns each selector and the ground only shows it. The ground is declared first
        // and so destroyed last, which lets the selectors leave a parent that still exists. The
        // returned pointer is for changes to a single selector.
        const auto add = [&] (const juce::String& key, const juce::String& displayStyle, juce::Rectangle<int> area)
        {
            auto* s = selectors.add (new HarvexSelector2 (key));
            auto& box = s->display.comboBox;
            // A juce::ComboBox keeps id 0 for "nothing selected", so the two entries that are not
            // modes carry ids well away from the modes' 1 to 3.
            box.addItem ("Presets", -1);
            box.addItem ("Dorian", 1);
            box.addItem ("Phrygian", 2);
            box.addItem ("Lydian", 3);
            box.addItem ("Save preset...", 999999);
            s->display.styleKey = displayStyle;
            s->setSelectedId (2, juce::dontSendNotification);
            s->setBounds (area);
            ground.addAndMakeVisible (s);
            return s;
        };

        add ("", "dark", {10, 10, 180, 24});
        // Moves the choice from Phrygian to Dorian, which has only the "Presets" entry before it.
        // The check on previousButton at the end relies on this.
        add ("", "", {10, 42, 180, 24})->setSelectedId (1, juce::dontSendNotification);
        add ("", "nobackground4", {10, 74, 180, 22})->display.label = "Mode";
        auto* none = add ("", "nobackground2", {10, 104, 180, 22});
        none->display.icon = juce::String::charToString (0xF6A8);
        none->display.comboBox.setTextWhenNothingSelected ("OFF");
        // Id 0 clears the choice made in add(), so that the "OFF" text is what gets drawn.
        none->setSelectedId (0, juce::dontSendNotification);
        add ("", "dark", {10, 134, 180, 24})->setEnabled (false);

        SearchField2 search;
        search.setBounds (10, 166, 180, 24);
        ground.addAndMakeVisible (search);

        showOnDesktop (ground, 200, 200);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-selectors");

        // The chosen value is the accent blue; the disabled selector is faded against the ground.
        EXPECT_FALSE (selectors[0]->previousButton.isEnabled() && selectors[1]->previousButton.isEnabled());
        // The first selector stands on Phrygian, id 2, so there is still Dorian to step back to.
        EXPECT_TRUE (selectors[0]->previousButton.isEnabled());
        EXPECT_FALSE (selectors[1]->previousButton.isEnabled()); // Dorian follows the placeholder
    }

    TEST_F (DisplayControls, AClickOnASelectorOpensItsMenuAndAnotherClosesIt)
    {
        Ground ground;
        HarvexSelector2 s ("");
        s.display.comboBox.addItem ("Dorian", 1);
        s.display.comboBox.addItem ("Lydian", 2);
        s.setBounds (10, 10, 120, 20);
        ground.addAndMakeVisible (s);
        showOnDesktop (ground, 140, 40);

        EXPECT_TRUE (s.display.getTriggeredOnMouseDown());
        // Both start as true, so a false below can only have been written by the call.
        bool self = true, children = true;
        s.display.comboBox.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children); // the display takes the clicks

        clickWithMouse (s.display);
        EXPECT_TRUE (s.display.comboBox.isPopupActive());

        // The open menu is modal, so the next click reaches the display as a click message.
        s.display.triggerClick();
        // The click was only posted, so the message loop must run before the menu can close.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (s.display.comboBox.isPopupActive());
    }

    /** The editor's background behind a popup: the theme picture at half its size. */
    struct ThemedGround : juce::Component
    {
        juce::Image picture = assets::loadThemePicture ("lava");
        void paint (juce::Graphics& g) override { g.drawImage (picture, getLocalBounds().toFloat()); }
    };

    TEST_F (DisplayControls, ConfirmationPopup)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        ThemedGround ground;
        // The popup is only drawn here and never answered, so the callback has nothing to do.
        ConfirmPopup confirm ("This will replace your current detection. Continue ?", [] {}, {});
        confirm.backgroundImage = ground.picture;
        ground.addAndMakeVisible (confirm);
        confirm.setBounds (0, 0, 1000, 700);

        showOnDesktop (ground, 1000, 700);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-confirm-popup");

        // The dimmed view outside the panel is darker than the picture itself.
        const auto picture = ground.picture.getPixelAt (100, 100);
        // The ground draws the picture at half size, so view point (50, 50) shows picture point
        // (100, 100). The 0.01 is the margin allowed in the comparison.
        EXPECT_LT (shot.getPixelAt (50, 50).getBrightness(), picture.getBrightness() + 0.01f);
    }

    TEST_F (DisplayControls, SwitchesAndTickBoxes)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        Ground ground;
        // Holds toggles, tick boxes and the cog alike through their common base, and deletes them
        // before the ground goes.
        juce::OwnedArray<juce::Button> buttons;
        const char* names[] = {"Strumming", "Arpeggio", "Expressions", "Keys lock"};

        for (int i = 0; i < 4; ++i)
        {
            auto* t = new SettingsButtonToggle();
            buttons.add (t);
            t->setButtonText (names[i]);
            // Together with the enabled state below this gives the four combinations: row 0 off,
            // row 1 on, row 2 off and disabled, row 3 on and disabled.
            t->setToggleState (i % 2 == 1, juce::dontSendNotification);
            t->setEnabled (i < 2);
            t->setBounds (10, 8 + 22 * i, 120, 20);
            ground.addAndMakeVisible (t);

            auto* tick = new TickButton();
            buttons.add (tick);
            tick->setToggleState (i % 2 == 1, juce::dontSendNotification);
            tick->setEnabled (i < 2);
            tick->setBounds (140, 10 + 22 * i, 16, 16);
            ground.addAndMakeVisible (tick);
        }

        auto* cog = new SettingsButton();
        buttons.add (cog);
        cog->setBounds (166, 8, 30, 30);
        ground.addAndMakeVisible (cog);

        showOnDesktop (ground, 206, 98);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-switches");

        // An "on" light and an "on" mark are the accent; "off" ones a dark grey.
        const auto accent = juce::Colour (0xff02a3da);
        // Rows are 22 apart, so row 1, the enabled "on" switch, starts at y 30 and row 0 at y 8.
        // Both probes use the same offset of (11, 9) into the switch, so only the state differs
        // between them.
        EXPECT_LE (channelDistance (shot.getPixelAt (10 + 11, 30 + 9), accent), 24);
        EXPECT_GT (channelDistance (shot.getPixelAt (10 + 11, 8 + 9), accent), 60);
        // The tick boxes are 16 square and start at (140, 32) and (140, 10) for rows 1 and 0,
        // which makes these two probes their centres. The gap between the limits 24 and 60 keeps a
        // half-lit colour from passing as either state.
        EXPECT_LE (channelDistance (shot.getPixelAt (148, 32 + 8), accent), 24);
        EXPECT_GT (channelDistance (shot.getPixelAt (148, 10 + 8), accent), 60);
    }
} // namespace
} // namespace harvex::test
