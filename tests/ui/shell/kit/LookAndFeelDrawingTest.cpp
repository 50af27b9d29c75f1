/*
 * Calls the look's drawing methods directly on a RecordingContext and compares the recorded
 * operations with exact geometry, colours and text. Mouse and tick states are passed as arguments,
 * so no window or real pointer is involved. Shapes are located with findRoundedFill, and labels
 * and icons are read from the text runs in the order they were drawn. The theme image is the one
 * piece of state set outside the look, so the test that uses it clears it before and after.
 */
#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Theme.h"

namespace harvex::test
{
namespace
{
    using DrawingTest = KitTest;
    using Kind = RecordingContext::Operation::Kind;

    juce::uint32 argbOf (const RecordingContext::Operation* op)
    {
        return op->colour().getARGB();
    }

    /** The fill whose path is that rounded rectangle, or none. */
    const RecordingContext::Operation* findRoundedFill (const RecordingContext& r, juce::Rectangle<float> area,
                                                        float corner)
    {
        const auto wanted = roundedRectangle (area, corner);

        for (const auto* op : r.fills())
            if (op->kind == Kind::fillPath && op->path == wanted)
                return op;

        return nullptr;
    }

    TEST_F (DrawingTest, TogglesDrawTheirBoxInTheColoursOfTheirState)
    {
        struct Case
        {
            bool on, over, down, enabled;
            juce::uint32 fill, label;
        };

        // Hovering changes an unticked box's fill and label, but only the label of a ticked one.
        // Pressing cancels the hover look: the rows with over and down both set expect the same
        // colours as the idle rows. Disabled toggles get a transparent fill and a label at alpha
        // 0x4c, about 30 percent.
        const Case cases[] = {
            {false, false, false, true, 0xff22252a, 0xff7c848c}, {false, true, false, true, 0xff002836, 0xffbcc1c5},
            {false, true, true, true, 0xff22252a, 0xff7c848c},   {true, false, false, true, 0xff02a3da, 0xffdde1e3},
            {true, true, false, true, 0xff02a3da, 0xffbcc1c5},   {true, true, true, true, 0xff02a3da, 0xffdde1e3},
            {true, false, false, false, 0x00000000, 0x4cdde1e3}, {false, false, false, false, 0x00000000, 0x4c7c848c},
        };

        for (const auto& c : cases)
        {
            juce::ToggleButton toggle ("Loop");
            toggle.setBounds (0, 0, 120, 21);
            toggle.setToggleState (c.on, juce::dontSendNotification);
            toggle.setEnabled (c.enabled);

            RecordingContext r (toggle.getLocalBounds());
            juce::Graphics g (r);
            // The hover and press flags come from the case and not from the component, which never
            // receives a mouse event.
            look->drawToggleButton (g, toggle, c.over, c.down);

            // The parts are nested: the edge's clip is 12 pixels square at (5, 3), the box lies
            // one pixel inside it, and the coloured centre lies two pixels inside the box, 10 - 2
            // * 2 = 6.
            const auto* box = findRoundedFill (r, {6, 4, 10, 10}, 2.0f);
            ASSERT_NE (box, nullptr);
            EXPECT_TRUE (box->isGradient());
            EXPECT_EQ (box->fill.gradient->getColourAtPosition (0.0).getARGB(), c.enabled ? 0xff3c434fu : 0x403c434fu);

            const auto* light = findRoundedFill (r, {7, 4, 8, 1}, 3.0f);
            ASSERT_NE (light, nullptr);
            EXPECT_EQ (argbOf (light), c.enabled ? 0x1affffffu : 0x0dffffffu);

            // Found for disabled toggles too, since their transparent fill is still recorded.
            const auto* inner = findRoundedFill (r, {8, 6, 6, 6}, 3.0f);
            ASSERT_NE (inner, nullptr);
            EXPECT_EQ (argbOf (inner), c.fill) << c.on << c.over << c.down << c.enabled;

            const auto runs = r.textRuns();
            ASSERT_EQ (runs.size(), 1u);
            EXPECT_EQ (runs[0].text, "Loop");
            EXPECT_EQ (runs[0].colour.getARGB(), c.label) << c.on << c.over << c.down << c.enabled;
            EXPECT_FLOAT_EQ (runs[0].font.getHeight(), 14.0f); // regular 12 with Saira's offset
            EXPECT_GE (runs[0].bounds.getX(), 21.0f);

            // The outer edge is clipped to its own rounded square.
            EXPECT_TRUE (std::any_of (r.operations.begin(), r.operations.end(),
                                      [] (const auto& op) {
                                          return op.kind == Kind::clipToPath &&
                                                 op.bounds == juce::Rectangle<float> (5, 3, 12, 12);
                                      }));
        }
    }

    TEST_F (DrawingTest, PopupItemsDrawTheirMarkup)
    {
        const juce::Rectangle<int> area (0, 0, 220, 24);
        // Draws one item that is not a separator and hands back the whole recording, so a block
        // can check fills and text of the same paint. An icon or arrow is recorded as a text run
        // before the label, which is why runs[0] is the icon wherever two runs are expected.
        const auto record = [&] (const juce::String& text, bool active, bool highlighted, bool ticked, bool subMenu)
        {
            auto r = std::make_unique<RecordingContext> (area);
            juce::Graphics g (*r);
            look->drawPopupMenuItem (g, area, false, active, highlighted, ticked, subMenu, text, {}, nullptr, nullptr);
            return r;
        };

        {
            // The degree in the icon column in P260, the label after it in the text colour.
            const auto r = record ("{deg-3}Dominant", true, false, false, false);
            const auto runs = r->textRuns();
            ASSERT_EQ (runs.size(), 2u);
            EXPECT_EQ (runs[0].text, "3");
            EXPECT_EQ (runs[0].colour.getARGB(), 0xff586069u);
            EXPECT_LT (runs[0].bounds.getX(), 22.0f);
            EXPECT_EQ (runs[1].text, "Dominant");
            EXPECT_EQ (runs[1].colour.getARGB(), 0xb2ffffffu);
            EXPECT_GE (runs[1].bounds.getX(), 22.0f);
        }
        {
            // Emphasis: the accent colour, highlighted or not, and no icon.
            for (const auto highlighted : {false, true})
            {
                const auto r = record ("{**}Special", true, highlighted, false, false);
                const auto runs = r->textRuns();
                ASSERT_EQ (runs.size(), 1u);
                EXPECT_EQ (runs[0].text, "Special");
                EXPECT_EQ (runs[0].colour.getARGB(), 0xff02a3dau);
                // Highlighting adds the band behind the item but leaves the accent colour of the
                // text alone.
                EXPECT_EQ (r->fills().size(), highlighted ? 1u : 0u);
            }
        }
        {
            // Highlighted: the band and the highlighted text colour.
            const auto r = record ("Plain", true, true, false, false);
            ASSERT_EQ (r->fills().size(), 1u);
            // The band leaves two pixels free at the left and right, 220 - 2 * 2 = 216, and fills
            // the full height.
            EXPECT_EQ (r->fills()[0]->bounds, juce::Rectangle<float> (2, 0, 216, 24));
            EXPECT_EQ (argbOf (r->fills()[0]), 0xff2b313bu);
            EXPECT_EQ (r->textRuns()[0].colour.getARGB(), 0xf2ffffffu);
        }
        {
            // Inactive: the alpha falls to 0.4 of the text colour's; a tick mark in P260.
            const auto r = record ("Ticked", false, false, true, false);
            const auto runs = r->textRuns();
            ASSERT_EQ (runs.size(), 2u);
            EXPECT_EQ (runs[0].text, juce::String::charToString (0xF00C));
            EXPECT_EQ (runs[0].colour.getARGB(), 0xff586069u);
            EXPECT_EQ (runs[0].font.getTypefaceStyle(), "Regular");
            // 0xb2 is 178, and 178 * 0.4 gives an alpha of about 71. The tick itself keeps its
            // full opacity, so only the label shows that the item is inactive.
            EXPECT_EQ (runs[1].colour.getAlpha(), juce::Colour (0xb2ffffff).withMultipliedAlpha (0.4f).getAlpha());
        }
        {
            // Ticked with a sub-menu: no check, the arrow, a bold label in the highlighted colour.
            const auto r = record ("More", true, false, true, true);
            const auto runs = r->textRuns();
            // Two runs, not three: the arrow takes the place of the check mark, and the bold label
            // is what still tells that the item is ticked.
            ASSERT_EQ (runs.size(), 2u);
            EXPECT_EQ (runs[0].text, juce::String::charToString (0xF105));
            EXPECT_EQ (runs[0].colour.getARGB(), 0xb2ffffffu);
            EXPECT_EQ (runs[1].text, "More");
            EXPECT_EQ (runs[1].font.getTypefaceStyle(), "Bold");
            EXPECT_EQ (runs[1].colour.getARGB(), 0xf2ffffffu);
        }
        {
            // A glyph prefix in the solid icon font; a brace without its end shows no label.
            const auto glyph = juce::String::charToString (0xF055);
            const auto r = record ("{(" + glyph + ")}Add", true, false, false, false);
            EXPECT_EQ (r->textRuns()[0].text, glyph);
            EXPECT_EQ (r->textRuns()[0].font.getTypefaceStyle(), "Solid");
            // The text after an unclosed brace is dropped completely, not shown as it was written.
            EXPECT_EQ (record ("{never closed", true, false, false, false)->allText(), "");
        }
        {
            // The product mark is drawn as a mask in the text colour.
            const auto r = record ("{Harvex}Harvex", true, false, false, false);
            // Accepts an image, a path or a rectangle, since a mask may reach the context as any
            // of them. The item is not highlighted, so there is no band whose fill could satisfy
            // this check by accident.
            EXPECT_TRUE (std::any_of (r->operations.begin(), r->operations.end(),
                                      [] (const auto& op) {
                                          return op.kind == Kind::drawImage || op.kind == Kind::fillPath ||
                                                 op.kind == Kind::fillRect;
                                      }));
        }
    }

    TEST_F (DrawingTest, SectionHeadersAndSeparators)
    {
        const juce::Rectangle<int> area (0, 0, 200, 30);
        // Returns the text runs by value, so they remain usable after the recording has gone.
        const auto header = [&] (const juce::String& name)
        {
            RecordingContext r (area);
            juce::Graphics g (r);
            look->drawPopupMenuSectionHeader (g, area, name);
            return r.textRuns();
        };

        // A leading star keeps the text as it is, star included, and moves it into the right half
        // of the 200 pixel row.
        const auto starred = header ("*Favourites");
        ASSERT_EQ (starred.size(), 1u);
        EXPECT_EQ (starred[0].text, "*Favourites");
        EXPECT_GT (starred[0].bounds.getX(), 100.0f); // right-aligned
        EXPECT_EQ (starred[0].colour.getARGB(), 0xf2ffffffu);

        // The {-} prefix is removed and the name keeps its case at the left. A name without a
        // prefix is set in capitals with slightly wider spacing.
        EXPECT_EQ (header ("{-}Recent")[0].text, "Recent");
        EXPECT_LT (header ("{-}Recent")[0].bounds.getX(), 20.0f);
        EXPECT_EQ (header ("Scales")[0].text, "SCALES");
        EXPECT_FLOAT_EQ (header ("Scales")[0].font.getExtraKerningFactor(), 0.02f);

        RecordingContext r (area);
        juce::Graphics g (r);
        look->drawPopupMenuItem (g, {0, 0, 200, 9}, true, true, false, false, false, {}, {}, nullptr, nullptr);
        // The line is inset by 5 pixels at the sides and 2 at the top and bottom: 200 - 10 = 190
        // wide and 9 - 4 = 5 high.
        const auto* separator = findRoundedFill (r, {5, 2, 190, 5}, 0.5f);
        ASSERT_NE (separator, nullptr);
        EXPECT_EQ (argbOf (separator), 0x4cffffffu);
    }

    TEST_F (DrawingTest, IdealPopupItemSizes)
    {
        int w = 0, h = 0;
        // A separator ignores the standard height: 30 and 0 give the same size.
        look->getIdealPopupMenuItemSize ({}, true, 30, w, h);
        EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (50, 5));
        look->getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (50, 5));

        look->getIdealPopupMenuItemSize ("Item", false, 0, w, h);
        EXPECT_EQ (h, 20);
        // The width is the text's, rounded up, plus twice the row height: 2 * 20 = 40 here and 2 *
        // 13 = 26 below. A standard height of 0 selects the default row of 20.
        EXPECT_EQ (w, (int) std::ceil (look->getPopupMenuFont().getStringWidthFloat ("Item")) + 40);

        // A standard height lowers a larger font to height / 1.3.
        look->getIdealPopupMenuItemSize ("Item", false, 13, w, h);
        EXPECT_EQ (h, 13);
        // 13 / 1.3 = 10, so the text has to be measured with the lowered font to arrive at the
        // same width.
        EXPECT_EQ (w, (int) std::ceil (look->getPopupMenuFont().withHeight (10.0f).getStringWidthFloat ("Item")) + 26);
    }

    TEST_F (DrawingTest, ScrollbarThumbIsACapsuleWithoutATrack)
    {
        juce::ScrollBar bar (true);
        const auto draw = [&] (int thumbSize, bool over)
        {
            auto r = std::make_unique<RecordingContext> (juce::Rectangle<int> (0, 0, 10, 200));
            juce::Graphics g (*r);
            look->drawScrollbar (g, bar, 0, 0, 10, 200, true, 40, thumbSize, over, false);
            return r;
        };

        // With no thumb to show, nothing at all is drawn, not even an empty track.
        EXPECT_TRUE (draw (0, false)->operations.empty());

        for (const auto over : {false, true})
        {
            const auto r = draw (60, over);
            // The thumb covers 40 to 100 along the bar and is drawn 3 pixels in on every side: y =
            // 43, height 60 - 6 = 54, width 10 - 6 = 4. A corner of 2 is half that width, which
            // makes the ends round.
            const auto* thumb = findRoundedFill (*r, {3, 43, 4, 54}, 2.0f);
            ASSERT_NE (thumb, nullptr);
            EXPECT_EQ (argbOf (thumb), over ? 0x66ffffffu : 0x33ffffffu);
            EXPECT_EQ (r->fills().size(), 2u); // the thumb and its outline
        }
    }

    TEST_F (DrawingTest, TooltipsAndTextEditorsAndTheResizer)
    {
        {
            RecordingContext r ({0, 0, 400, 20});
            juce::Graphics g (r);
            look->drawTooltip (g, "Open chord\npads", 400, 20);
            EXPECT_TRUE (r.fills().empty());
            const auto runs = r.textRuns();
            ASSERT_EQ (runs.size(), 1u);
            // The tip becomes one line: capitals, the line break turned into a comma and a space,
            // and a full stop added at the end.
            EXPECT_EQ (runs[0].text, "OPEN CHORD, PADS.");
            EXPECT_EQ (runs[0].colour.getARGB(), 0x99ffffffu);
            EXPECT_NEAR (runs[0].bounds.getRight(), 392.0f, 12.0f)
                << runs[0].bounds.toString(); // against the right edge, 8 px in
            // The tip fills the given area exactly; neither its text nor the pointer's position
            // has an effect.
            EXPECT_EQ (look->getTooltipBounds ("x", {5, 5}, {10, 20, 300, 40}), juce::Rectangle<int> (10, 20, 300, 40));
        }
        {
            juce::TextEditor editor;
            // A colour set on the editor itself, to show that the background follows the component
            // and is not fixed by the look.
            editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
            RecordingContext r ({0, 0, 100, 24});
            juce::Graphics g (r);
            look->fillTextEditorBackground (g, 100, 24, editor);
            look->drawTextEditorOutline (g, 100, 24, editor);
            const auto* ground = findRoundedFill (r, {1, 1, 98, 22}, 4.0f);
            ASSERT_NE (ground, nullptr);
            EXPECT_EQ (ground->colour(), juce::Colours::red);
            // The outline is drawn after the background, so it is the last fill.
            EXPECT_EQ (argbOf (r.fills().back()), 0x1aa1a7aeu);
        }
        {
            RecordingContext r ({0, 0, 40, 40});
            juce::Graphics g (r);
            look->drawCornerResizer (g, 40, 40, false, false);
            const auto fills = r.fills();
            ASSERT_EQ (fills.size(), 8u); // four pairs of lines
            EXPECT_EQ (argbOf (fills[0]), 0xff586069u);
            EXPECT_EQ (argbOf (fills[1]), 0xff17191du);
        }
    }

    TEST_F (DrawingTest, PopupMenuBackgroundDrawsTheThemeBetweenItsTwoPanels)
    {
        const auto draw = [&]
        {
            auto r = std::make_unique<RecordingContext> (juce::Rectangle<int> (0, 0, 150, 100));
            juce::Graphics g (*r);
            look->drawPopupMenuBackground (g, 150, 100);
            return r;
        };

        // Without a theme only the two panels are drawn: the outer one, then a half-transparent
        // one a pixel further in.
        setCurrentThemeImage ({});
        auto r = draw();
        ASSERT_EQ (r->operations.size(), 2u);
        EXPECT_EQ (argbOf (findRoundedFill (*r, {0, 0, 150, 100}, 3.0f)), 0xff3c4852u);
        EXPECT_EQ (argbOf (findRoundedFill (*r, {1, 1, 148, 98}, 2.0f)), 0x8006070au);

        setCurrentThemeImage (juce::Image (juce::Image::RGB, 2000, 1400, true));
        r = draw();
        ASSERT_EQ (r->operations.size(), 3u);
        // The position in the list matters: the image has to lie above the outer panel and below
        // the translucent one, which dims it.
        EXPECT_EQ (r->operations[1].kind, Kind::drawImage);
        // The large image is confined to the menu less 2 pixels on each side, 150 - 4 = 146 by 100
        // - 4 = 96. Rounding outwards allows for fractional bounds after scaling.
        EXPECT_EQ (r->operations[1].bounds.getSmallestIntegerContainer(), juce::Rectangle<int> (2, 2, 146, 96));
        // The theme image outlives this test's local objects, so it is cleared to keep later tests
        // independent of it.
        setCurrentThemeImage ({});
    }
} // namespace
} // namespace harvex::test
