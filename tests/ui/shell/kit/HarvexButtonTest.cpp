/*
 * Paints kit buttons into a recording graphics context and checks the fills, gradients, text runs,
 * fonts and colours that come out. The paint helper calls paintButton directly with chosen hover
 * and pressed flags, so no window or real mouse is involved, while toggle state, key and overrides
 * are set on the button beforehand. frameFills then picks the two frame fills out of the recording
 * by their path. The later tests apply the same steps to the glyph buttons and to the icon button,
 * whose glyph is recorded after its text.
 */
#include "ui/shell/kit/HarvexButton.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex::test
{
namespace
{
    using Kind = RecordingContext::Operation::Kind;

    class HarvexButtonTest : public KitTest
    {
    protected:
        /** Paints a button's look for a given mouse state. */
        static RecordingContext paint (HarvexButton& b, bool over = false, bool down = false)
        {
            // The recording covers the button's local bounds, so recorded positions are in the
            // button's own space. Hover and pressed come only from the arguments; toggled and
            // enabled are read from the button itself.
            RecordingContext r (b.getLocalBounds());
            juce::Graphics g (r);
            b.paintButton (g, over, down);
            return r;
        }

        /** The frame's fills: the plain fill, then the gradient. */
        static std::pair<const RecordingContext::Operation*, const RecordingContext::Operation*>
        frameFills (const RecordingContext& r, juce::Rectangle<float> frame)
        {
            // The path must match exactly, so the frame has to be the one the button draws: {1, 1,
            // 78, 22} is an 80 by 24 button drawn in by one pixel on each side.
            const auto wanted = roundedRectangle (frame, 2.0f);
            const RecordingContext::Operation *plain = nullptr, *gradient = nullptr;

            // With several matches of one kind the last one wins, and a kind that is not found
            // stays null. The pointers are usable only while the recording lives; callers that
            // pass a temporary finish with them in the same expression.
            for (const auto* op : r.fills())
                if (op->kind == Kind::fillPath && op->path == wanted)
                    (op->isGradient() ? gradient : plain) = op;

            return {plain, gradient};
        }

        static juce::uint32 topOf (const RecordingContext::Operation* op)
        {
            // Reads the colour at the gradient's start. The operation must be a gradient fill,
            // since the gradient is dereferenced without a check.
            return op->fill.gradient->getColourAtPosition (0.0).getARGB();
        }
    };

    TEST_F (HarvexButtonTest, FramedKeysDrawTheirFillAndGradientByState)
    {
        struct Case
        {
            const char* key;
            bool toggled;
            juce::uint32 fill, top;
        };

        // Selectable keys switch to the accent pair only when toggled: "darkselectable" expects
        // the same colours as "dark" until then. The always-on key expects the accent pair while
        // untoggled.
        const Case cases[] = {
            {"", false, 0xff22252a, 0xff3c434f},
            {"", true, 0xff22252a, 0xff3c434f}, // not selectable: toggling changes nothing
            {"dark", false, 0xff17191d, 0xff22252a},
            {"darkselectable", false, 0xff17191d, 0xff22252a},
            {"darkselectable", true, 0xff00526e, 0xff02a3da},
            {"darkselectablealwayson", false, 0xff00526e, 0xff02a3da},
            {"selectable", true, 0xff00526e, 0xff02a3da},
            {"Dark", false, 0xff22252a, 0xff3c434f}, // keys are case-sensitive
        };

        for (const auto& c : cases)
        {
            HarvexButton b (c.key);
            b.setBounds (0, 0, 80, 24);
            b.setToggleState (c.toggled, juce::dontSendNotification);
            const auto r = paint (b);
            const auto [plain, gradient] = frameFills (r, {1, 1, 78, 22});
            // Both pointers are asserted first because the lines below dereference them.
            ASSERT_NE (plain, nullptr) << c.key;
            ASSERT_NE (gradient, nullptr) << c.key;
            EXPECT_EQ (plain->colour().getARGB(), c.fill) << c.key << c.toggled;
            EXPECT_EQ (topOf (gradient), c.top) << c.key << c.toggled;
            // The gradient ends half way down: 12 of the button's 24 pixels.
            EXPECT_FLOAT_EQ (gradient->fill.gradient->point2.y, 12.0f);
        }
    }

    TEST_F (HarvexButtonTest, StyleColoursAreTheOnesReadWhenBuilt)
    {
        HarvexButton before ("");
        before.setBounds (0, 0, 80, 24);
        const auto fill = before.getStyleColour (0x0D);
        // 0x0D passed to getStyleColour is the low byte of this full colour id. The look changes
        // between the two constructions, so the first button must still paint the old fill and the
        // second one red.
        look->setColour (0x0C011E0D, juce::Colours::red);

        HarvexButton after ("");
        after.setBounds (0, 0, 80, 24);
        EXPECT_EQ (frameFills (paint (before), {1, 1, 78, 22}).first->colour(), fill);
        EXPECT_EQ (frameFills (paint (after), {1, 1, 78, 22}).first->colour(), juce::Colours::red);
        EXPECT_EQ (after.getStyleColour (0x0C), before.getStyleColour (0x0C));
    }

    TEST_F (HarvexButtonTest, HoverTintsOnlyThisPaint)
    {
        HarvexButton b ("dark");
        b.setBounds (0, 0, 80, 24);
        // The untinted top colour is the reference for the hover paints, 0xff22252a for this key.
        const auto before = topOf (frameFills (paint (b), {1, 1, 78, 22}).second);

        // Painting three times shows that the tint does not build up. White at alpha 10 of 255
        // moves the red channel from 34 to about 43, and it must be the same 43 on each paint.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (topOf (frameFills (paint (b, true), {1, 1, 78, 22}).second),
                       palette::compositeOver (0x0affffff, before));

        EXPECT_EQ (topOf (frameFills (paint (b), {1, 1, 78, 22}).second), before);
        // Held down, or always on: no tint.
        EXPECT_EQ (topOf (frameFills (paint (b, true, true), {1, 1, 78, 22}).second), before);
        // The key is changed on a living button and the next paint follows it, so the style is
        // looked up at paint time.
        b.styleKey = "darkselectablealwayson";
        EXPECT_EQ (topOf (frameFills (paint (b, true), {1, 1, 78, 22}).second), 0xff02a3dau);
    }

    TEST_F (HarvexButtonTest, TextColoursPlacementAndOverrides)
    {
        HarvexButton b ("nobackground");
        b.setBounds (0, 0, 80, 24);
        b.setButtonText ("Tab");

        auto r = paint (b);
        EXPECT_TRUE (r.fills().empty()); // no background at all
        ASSERT_EQ (r.textRuns().size(), 1u);
        EXPECT_EQ (r.textRuns()[0].colour.getARGB(), 0xff46505au);
        EXPECT_FLOAT_EQ (r.textRuns()[0].font.getExtraKerningFactor(), 0.02f);

        // White at alpha 0x80 is laid over the normal colour, which brings the text about half way
        // to white.
        EXPECT_EQ (paint (b, true).textRuns()[0].colour.getARGB(), palette::compositeOver (0x80ffffff, 0xff46505a));
        b.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (paint (b).textRuns()[0].colour.getARGB(), 0xff02a3dau);

        // Transparent white is "not set"; any other override wins.
        b.overrideToggledColour = juce::Colour (0x00ffffff);
        EXPECT_EQ (paint (b).textRuns()[0].colour.getARGB(), 0xff02a3dau);
        b.overrideToggledColour = juce::Colours::red;
        EXPECT_EQ (paint (b).textRuns()[0].colour, juce::Colours::red);

        // Disabled: alpha 0.35 and the normal colour, toggled or hovered.
        b.setEnabled (false);
        // The tolerance is needed because JUCE keeps a component's alpha in 8 bits: 0.35 becomes
        // 89 of 255, about 0.349.
        EXPECT_NEAR (b.getAlpha(), 0.35f, 0.005f);
        // The button is still toggled, has a red override and is painted as hovered, yet being
        // disabled outranks all three.
        EXPECT_EQ (paint (b, true).textRuns()[0].colour.getARGB(), 0xff46505au);
        b.setEnabled (true);
        EXPECT_FLOAT_EQ (b.getAlpha(), 1.0f);

        // harvex2bt4 sits a pixel lower and keeps its gradient when toggled.
        HarvexButton four ("harvex2bt4");
        four.setBounds (0, 0, 80, 24);
        four.setButtonText ("Four");
        // Measured with the key's own offset of (0, 1). Below, the same button is painted again
        // with the offset cleared and the empty key.
        const auto low = paint (four).textRuns()[0].bounds.getY();
        EXPECT_EQ (four.textOffset, juce::Point<int> (0, 1));
        four.textOffset = {};
        four.styleKey = "";
        EXPECT_NEAR (paint (four).textRuns()[0].bounds.getY() + 1.0f, low, 1.01f);
        // The capital H makes this another key, as matching is case-sensitive.
        EXPECT_FALSE (HarvexButton::isSelectableKey ("Harvex2bt4"));
    }

    TEST_F (HarvexButtonTest, LongTextsShrinkTheFontWhichStaysSmall)
    {
        // Shrinking depends on measured text widths, so the test needs the real typefaces.
        if (! HARVEX_HAVE_FONTS)
            GTEST_SKIP() << "built without the typefaces";

        HarvexButton b ("");
        b.setBounds (0, 0, 60, 24);
        b.setButtonText ("A very long label indeed");
        const auto r = paint (b);
        // The button's font member is checked after painting, not the font of the run. It must
        // still be at most 10 high after the short text below is painted.
        EXPECT_LE (b.font.getHeight(), 10.0f);
        // The cut may be marked by the single ellipsis character or by three dots.
        EXPECT_TRUE (r.allText().endsWith (juce::String::charToString (0x2026)) || r.allText().endsWith ("..."));

        b.setButtonText ("OK");
        paint (b);
        EXPECT_LE (b.font.getHeight(), 10.0f);
    }

    TEST_F (HarvexButtonTest, GlyphButtons)
    {
        ChordItemPlusButton plus;
        plus.setBounds (0, 0, 40, 40);
        // These runs are the reference for the glyph's position in the loop below.
        const auto plain = paint (plus).textRuns();

        // Hovered, pressed and toggled paints must all give the same white glyph in the same font
        // and place: this button's glyph does not react to its state.
        for (const auto& [over, down, toggled] :
             {std::tuple{true, false, false}, {true, true, false}, {false, false, true}})
        {
            plus.setToggleState (toggled, juce::dontSendNotification);
            const auto runs = paint (plus, over, down).textRuns();
            ASSERT_EQ (runs.size(), 1u);
            EXPECT_EQ (runs[0].text, juce::String::charToString (0xF067));
            EXPECT_EQ (runs[0].colour, juce::Colours::white);
            EXPECT_EQ (runs[0].font, getIconFontLight (20.0f));
            EXPECT_EQ (runs[0].bounds, plain[0].bounds);
        }

        TunerMinusButton minus;
        minus.setBounds (0, 0, 20, 20);
        EXPECT_EQ (minus.styleKey, "nobackground");
        EXPECT_EQ (minus.getButtonText(), juce::String::charToString (0xF068));
        EXPECT_EQ (minus.textOffset, juce::Point<int> (0, 1));
        // White at 0x59 is 35 percent opaque, and hovering raises it to 0x99, which is 60 percent.
        EXPECT_EQ (paint (minus).textRuns()[0].colour.getARGB(), 0x59ffffffu);
        EXPECT_EQ (paint (minus, true).textRuns()[0].colour.getARGB(), 0x99ffffffu);
        minus.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (paint (minus).textRuns()[0].colour.getARGB(), 0xff02a3dau); // 0x0C011E0B

        EXPECT_EQ (TunerPlusButton().getButtonText(), juce::String::charToString (0xF067));
        EXPECT_EQ (MoreButton ("harvex2bt2").getButtonText(), "EDIT");
        EXPECT_EQ (MoreButton ("harvex2bt2").styleKey, "harvex2bt2");
        EXPECT_FALSE (MoreButton ("").getWantsKeyboardFocus());
    }

    TEST_F (HarvexButtonTest, IconButtonsPutTheGlyphRightOfATextOrInTheMiddle)
    {
        HarvexIconButton icon;
        EXPECT_EQ (icon.styleKey, "dark");
        icon.glyph = juce::String::charToString (0xF0D7);
        icon.setBounds (0, 0, 100, 24);

        auto runs = paint (icon).textRuns();
        ASSERT_EQ (runs.size(), 1u);
        // A centred glyph of width w starts at (100 - w) / 2, so 46 give or take 4 accepts glyphs
        // up to 16 pixels wide.
        EXPECT_NEAR (runs[0].bounds.getX(), 46.0f, 4.0f);
        EXPECT_EQ (runs[0].font.getTypefaceStyle(), "Light");

        icon.setButtonText ("Tuning");
        runs = paint (icon).textRuns();
        // Runs are in drawing order: the text first, then the glyph.
        ASSERT_EQ (runs.size(), 2u);
        EXPECT_EQ (runs[0].text, "Tuning");
        EXPECT_LT (runs[0].bounds.getX(), 10.0f);
        EXPECT_GT (runs[1].bounds.getX(), 80.0f);
    }

    TEST_F (HarvexButtonTest, IconButtonGlyphColoursByState)
    {
        HarvexIconButton icon;
        icon.glyph = juce::String::charToString (0xF013);
        icon.setBounds (0, 0, 30, 24);
        // Takes the last run, which is the glyph with or without a text beside it. A default,
        // transparent colour means that nothing was drawn.
        const auto glyphColour = [&] (bool over = false)
        {
            const auto runs = paint (icon, over).textRuns();
            return runs.empty() ? juce::Colour() : runs.back().colour;
        };

        // Expected colours are looked up through the button, so they follow the look in use.
        EXPECT_EQ (glyphColour(), icon.findColour (0x0C012003));
        EXPECT_EQ (glyphColour (true), icon.findColour (0x0C011101));
        icon.styleKey = "nobackground";
        EXPECT_EQ (glyphColour(), icon.findColour (0x0C012000));

        icon.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (glyphColour (true), icon.findColour (0x0C012001)); // toggled wins over hover
        icon.overrideOverColour = juce::Colours::orange;
        EXPECT_EQ (glyphColour(), juce::Colours::orange); // the over override stands in for toggled
        // The toggled override outranks the over override, which is still set to orange.
        icon.overrideToggledColour = juce::Colours::green;
        EXPECT_EQ (glyphColour(), juce::Colours::green);

        // Beside a text the glyph takes its own colour unless toggled.
        icon.setToggleState (false, juce::dontSendNotification);
        // While the glyph stands alone it takes the text override. Once a text is set below, glyph
        // and text each use their own colour id, although the override is still red.
        icon.overrideTextColour = juce::Colours::red;
        EXPECT_EQ (glyphColour(), juce::Colours::red);
        icon.setButtonText ("Sound");
        EXPECT_EQ (glyphColour(), icon.findColour (0x0C012002));
        EXPECT_EQ (paint (icon).textRuns()[0].colour, icon.findColour (0x0C012004));

        icon.setEnabled (false);
        EXPECT_NEAR (icon.getAlpha(), 0.35f, 0.005f);
    }
} // namespace
} // namespace harvex::test
