#include "core/HarvexManager.h"
#include "support/ui/KitFixtures.h"
#include "ui/resources/Assets.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/LevelMeter.h"
#include "ui/shell/kit/Theme.h"

namespace harvex::test
{
namespace
{
    using DisplayKit = DisplayTest;

    using Ground = KitGround;

    TEST_F (DisplayKit, TogglesInEachState)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        Ground ground;
        juce::OwnedArray<juce::ToggleButton> toggles;
        const char* names[] = {"Off", "On", "Off, disabled", "On, disabled"};

        // The index gives the state: odd rows are on, and rows 2 and 3 are disabled, in step with
        // the names above.
        for (int i = 0; i < 4; ++i)
        {
            auto* t = toggles.add (new juce::ToggleButton (names[i]));
            t->setToggleState (i % 2 == 1, juce::dontSendNotification);
            t->setEnabled (i < 2);
            // The tops are 8, 32, 56 and 80. The probes below use rows 0 and 1, the two enabled
            // ones, at the same offset of (11, 9) into each.
            t->setBounds (10, 8 + 24 * i, 140, 21);
            ground.addAndMakeVisible (t);
        }

        showOnDesktop (ground, 160, 104);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-toggles");

        // Probes: the inner square of an "on" box is the accent colour, an "off" one P210.
        EXPECT_LE (channelDistance (shot.getPixelAt (10 + 11, 8 + 24 + 9), juce::Colour (0xff02a3da)), 12);
        EXPECT_LE (channelDistance (shot.getPixelAt (10 + 11, 8 + 9), juce::Colour (0xff22252a)), 12);
    }

    TEST_F (DisplayKit, FramedAndGlyphButtons)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        Ground ground;
        juce::OwnedArray<HarvexButton> buttons;
        // Takes ownership of the button through the array. An empty text leaves the button's own
        // text alone, which the buttons that bring their own symbol are added with.
        const auto add =
            [&] (HarvexButton* b, juce::Rectangle<int> area, const juce::String& text, bool toggled = false)
        {
            buttons.add (b);
            if (text.isNotEmpty())
                b->setButtonText (text);
            b->setToggleState (toggled, juce::dontSendNotification);
            b->setBounds (area);
            ground.addAndMakeVisible (b);
        };
        const auto glyph = [] (juce::juce_wchar c) { return juce::String::charToString (c); };

        add (new HarvexButton (""), {10, 10, 90, 26}, "Framed");
        add (new HarvexButton ("dark"), {110, 10, 90, 26}, "Dark");
        add (new HarvexButton ("selectable"), {210, 10, 90, 26}, "Selected", true);

        auto* play = new HarvexButton ("harvex2bt2");
        // The glyphs are private-use code points that ordinary text fonts do not define, so a
        // button showing one needs an icon font of its own.
        play->font = getIconFontSolid (10.0f);
        add (play, {10, 46, 40, 26}, glyph (0xF04B));
        auto* loop = new HarvexButton ("harvex2bt2");
        loop->font = getIconFontSolid (10.0f);
        add (loop, {60, 46, 40, 26}, glyph (0xF364), true);
        add (new MoreButton ("harvex2bt2"), {110, 46, 60, 26}, {});
        auto* close = new HarvexButton ("nobackgroundraised");
        close->font = getIconFontSolid (8.0f);
        add (close, {180, 44, 30, 30}, glyph (0xF00D));
        auto* info = new HarvexButton ("harvexRound");
        info->font = getIconFontSolid (6.0f);
        add (info, {220, 48, 22, 22}, glyph (0xF129));

        add (new TunerMinusButton(), {10, 84, 20, 20}, {});
        add (new TunerPlusButton(), {34, 84, 20, 20}, {});
        // The same kind of button as the one before, but toggled, so the picture holds both states
        // side by side.
        add (new TunerPlusButton(), {58, 84, 20, 20}, {}, true);
        add (new ChordItemPlusButton(), {90, 80, 40, 28}, {});

        auto* disabled = new HarvexButton ("");
        add (disabled, {140, 82, 90, 24}, "Disabled");
        // add() does not touch the enabled state, and the array keeps the button alive, so the
        // pointer can still be used here.
        disabled->setEnabled (false);

        showOnDesktop (ground, 310, 116);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-buttons");

        // The selected frame is accent blue inside, the plain one a dark grey.
        EXPECT_GT (shot.getPixelAt (255, 30).getBlue(), 150);
        // The probes lie at half the width of the first and third buttons, 10 + 45 and 210 + 45,
        // and seven pixels below their middle at y 23.
        EXPECT_LT (shot.getPixelAt (55, 30).getBlue(), 90);
    }

    /** Draws a popup menu's panel and items as the menu window would, at the ideal item sizes. */
    struct MenuSheet : juce::Component
    {
        struct Item
        {
            juce::String text;
            // The items below are filled in by position, so the order of these flags matters: a
            // flag put in the middle would shift the meaning of each list that reaches past it.
            bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false, header = false;
        };

        std::vector<Item> items;

        void paint (juce::Graphics& g) override
        {
            auto& look = getLookAndFeel();
            look.drawPopupMenuBackground (g, getWidth(), getHeight());
            int y = 4;

            for (const auto& item : items)
            {
                int w = 0, h = 0;
                // Only the height is used. The width is filled in because the call asks for it,
                // but each row spans the whole sheet.
                look.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
                const juce::Rectangle<int> area (0, y, getWidth(), item.header ? 26 : h);

                // The size call above has no notion of a header, so headers get a fixed 26 pixels
                // in the area and are drawn by a function of their own.
                if (item.header)
                    look.drawPopupMenuSectionHeader (g, area, item.text);
                else
                    look.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked,
                                            item.subMenu, item.text, {}, nullptr, nullptr);

                // Moves on by the height just drawn, so with a header first, the next row starts
                // at 4 + 26 = 30.
                y += area.getHeight();
            }
        }
    };

    TEST_F (DisplayKit, PopupMenuWithMarkup)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        const auto glyph = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
        MenuSheet menu;
        // The braces at the start of some texts are markup that goes to the look-and-feel
        // unchanged. Flags left out keep their defaults, so a bare text is an active, plain item.
        menu.items = {
            {"Scales in C", false, true, false, false, false, true},
            {"{deg-IV}Subdominant"},
            {"{(" + glyph (0xF055) + ")}Add Chord to Pattern 1", false, true, true},
            {"{light(" + glyph (0xF328) + ")}Copy Chord Name To Clipboard"},
            {"Ticked item", false, true, false, true},
            {"", true},
            {"{**}Special offer"},
            {"{Harvex}Harvex Chords"},
            {"More", false, true, false, true, true},
            {"Inactive item", false, false},
        };

        // Over the theme's picture, as once the editor's background has loaded it.
        setCurrentThemeImage (assets::loadThemePicture ("lava"));
        showOnDesktop (menu, 260, 240);
        expectGoldenPicture (snapshot (menu), "kit-popup-menu");
        // The picture is shared state that outlives this test, so it is taken away again;
        // otherwise menus drawn by later tests would still have it behind them.
        setCurrentThemeImage ({});
    }

    // Gives the same levels at each call and for whatever channel is asked, so the picture does
    // not depend on timing. The levels are linear gains, not decibels.
    struct SteadyReadings : LevelReadings
    {
        float rms, peak;
        SteadyReadings (float r, float p)
            : rms (r)
            , peak (p)
        {
        }
        int getNumChannels() const override { return 1; }
        float getRMSLevel (int) const override { return rms; }
        float getMaxLevel (int) const override { return peak; }
        float getMaxOverallLevel (int) const override { return peak; }
        float getReductionLevel (int) const override { return 1.0f; }
        bool getClipFlag (int) const override { return false; }
    };

    TEST_F (DisplayKit, LevelMeters)
    {
        Ground ground;
        // As gains, the middle readings are about 0.032 and 0.71, the loud ones about 0.63 and
        // 0.99. All three are declared before the meters and so are destroyed after them, which
        // matters because the meters are handed pointers to them.
        const SteadyReadings quiet (0.0f, 0.0f),
            middle (juce::Decibels::decibelsToGain (-30.0f), juce::Decibels::decibelsToGain (-3.0f)),
            loud (juce::Decibels::decibelsToGain (-4.0f), juce::Decibels::decibelsToGain (-0.1f));
        juce::OwnedArray<LevelMeter> meters;

        for (const auto* readings : {&quiet, &middle, &loud})
        {
            auto* m = meters.add (new LevelMeter (LevelMeter::Horizontal | LevelMeter::SingleChannel));
            m->setSelectedChannel (0);
            m->setMeterSource (readings);
            // The size already counts the meter just added, so the first one lands at 10 + 20 - 20
            // = 10 and the others at 30 and 50. The probes at y 36 therefore hit the middle meter
            // and the one at y 56 the loud one.
            m->setBounds (10, 10 + 20 * meters.size() - 20, 201, 12);
            ground.addAndMakeVisible (m);
        }

        showOnDesktop (ground, 221, 70);
        const auto shot = snapshot (ground);
        expectGoldenPicture (shot, "kit-level-meters");

        // Green at the bar's low end, orange-to-red near its top, the track where the bar stops.
        const auto low = shot.getPixelAt (14, 36);
        EXPECT_GT (low.getGreen(), low.getRed());
        const auto high = shot.getPixelAt (195, 56);
        EXPECT_GT (high.getRed(), high.getGreen());
        EXPECT_NE (shot.getPixelAt (150, 36), low);
    }

    TEST_F (DisplayKit, ThemeAtTheEditorsSize)
    {
        HarvexManager manager (nullptr);
        manager.getState().displayState.backgroundColour = "deepgrey";
        // The theme is chosen before the view is made, so its first painting already shows it.
        BgImage background (manager);

        showOnDesktop (background, 1000, 700);
        const auto shot = snapshot (background);
        expectGoldenPicture (shot, "kit-theme-deepgrey");

        // The whole 2000 x 1400 picture at half scale: probes match the picture's pixels.
        const auto picture = assets::loadThemePicture ("deepgrey");
        // The probes double their coordinates, up to (1980, 1380), which only hits the matching
        // pixels if the picture is exactly twice the view's size. Going on with another size would
        // make them meaningless, hence the assertion that ends the test.
        ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 2000, 1400));

        for (const auto p : {juce::Point<int> (5, 5), juce::Point<int> (500, 350), juce::Point<int> (990, 690)})
            EXPECT_LE (channelDistance (shot.getPixelAt (p.x, p.y), picture.getPixelAt (p.x * 2, p.y * 2)), 16)
                << p.toString();

        // Another theme repaints at once and reaches the popup menus' picture.
        manager.getState().displayState.backgroundColour = "lava";
        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether they look alike. The menus must therefore hold the manager's own image, and this
        // right after the assignment, with no message loop run in between.
        EXPECT_TRUE (getCurrentThemeImage() == manager.themeImage);
        writeScreenshot (snapshot (background), "kit-theme-lava");
    }
} // namespace
} // namespace harvex::test
