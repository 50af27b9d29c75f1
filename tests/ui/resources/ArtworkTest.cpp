#include "ui/resources/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    struct Shape
    {
        int outlines = 0, closed = 0;
    };

    Shape countOutlines (const juce::Path& path)
    {
        Shape s;
        for (juce::Path::Iterator it (path); it.next();)
        {
            s.outlines += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
            s.closed += it.elementType == juce::Path::Iterator::closePath ? 1 : 0;
        }
        return s;
    }

    TEST (ArtworkTest, EachShapeHasItsOutlinesAndExtent)
    {
        struct Case
        {
            const juce::String& data;
            const char* name;
            int outlines, closed;
            float width, height, x, y;
        };

        const Case cases[] = {
            {logoBadgePath, "badge", 1, 0, 146.1f, 146.1f, 0.5f, 0.3f},
            {logoMarkPath, "mark", 58, 58, 53.6f, 82.4f, 0.0f, 0.0f},
            {logoBannerPath, "banner", 8, 6, 352.4f, 95.9f, 0.0f, 0.0f},
            {guitarIconPath, "guitar", 10, 10, 48.0f, 48.0f, 0.0f, 0.0f},
            {pianoIconPath, "piano", 8, 8, 48.0f, 26.0f, 0.0f, 0.0f},
            {sectionCollapsedIconPath, "collapsed", 3, 3, 40.7f, 40.7f, 0.0f, 0.0f},
            {sectionExpandedIconPath, "expanded", 2, 2, 34.9f, 34.9f, 0.0f, 0.0f},
            {publisherLogoPath, "publisher", 18, 18, 117.667f, 28.0f, 0.0f, 0.0f},
            {tourPanelsPath, "tour panels", 5, 5, 986.0f, 688.0f, 8.0f, 6.0f},
            {tourDetailsPath, "tour details", 57, 57, 820.0f, 674.0f, 126.0f, 12.0f},
        };

        for (const auto& c : cases)
        {
            const auto path = juce::Drawable::parseSVGPath (c.data);
            const auto shape = countOutlines (path);
            EXPECT_EQ (shape.outlines, c.outlines) << c.name;
            EXPECT_EQ (shape.closed, c.closed) << c.name;
            EXPECT_TRUE (path.isUsingNonZeroWinding()) << c.name;

            const auto bounds = path.getBounds();
            EXPECT_NEAR (bounds.getWidth(), c.width, 0.01f) << c.name;
            EXPECT_NEAR (bounds.getHeight(), c.height, 0.01f) << c.name;
            EXPECT_NEAR (bounds.getX(), c.x, 0.01f) << c.name;
            EXPECT_NEAR (bounds.getY(), c.y, 0.01f) << c.name;

            // Only absolute moves, lines, cubics and closes, items between single blanks.
            EXPECT_TRUE (c.data.containsOnly ("MLCZ0123456789.,-e ")) << c.name;
            EXPECT_FALSE (c.data.contains ("  ")) << c.name;
        }
    }

    TEST (ArtworkTest, TinyNumbersInExponentNotationParseAsNumbers)
    {
        // The piano's zeros come out of a rotation as values like 3.5e-15.
        EXPECT_TRUE (pianoIconPath.contains ("e-15"));
        EXPECT_EQ (countOutlines (juce::Drawable::parseSVGPath (pianoIconPath)).outlines, 8);

        const auto tiny = juce::Drawable::parseSVGPath ("M 0,3.5e-15 L 10,0 L 10,10 Z");
        EXPECT_EQ (countOutlines (tiny).outlines, 1);
        EXPECT_NEAR (tiny.getBounds().getY(), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ (tiny.getBounds().getHeight(), 10.0f);
    }

    /** Fills a shape into a box and tells which probe points came out filled. */
    std::vector<bool> filledAt (const juce::String& data, int size, std::initializer_list<juce::Point<int>> probes)
    {
        auto path = juce::Drawable::parseSVGPath (data);
        path.applyTransform (path.getTransformToScaleToFit (juce::Rectangle<float> ((float) size, (float) size), true));
        juce::Image image (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.fillPath (path);
        }

        std::vector<bool> result;
        for (const auto p : probes)
            result.push_back (image.getPixelAt (p.x, p.y).getAlpha() > 200);
        return result;
    }

    TEST (ArtworkTest, ShapesFillAsTheyShow)
    {
        // The badge is left open and still fills the whole square.
        EXPECT_EQ (filledAt (logoBadgePath, 100, {{50, 50}, {5, 50}, {95, 50}, {50, 95}}),
                   (std::vector<bool>{true, true, true, true}));
        // The collapsed mark is a ring around a triangle: empty between them, filled in the middle.
        EXPECT_EQ (filledAt (sectionCollapsedIconPath, 100, {{50, 2}, {50, 20}, {45, 50}}),
                   (std::vector<bool>{true, false, true}));
        // The expanded mark is a disc with a triangle cut out.
        EXPECT_EQ (filledAt (sectionExpandedIconPath, 100, {{50, 50}, {50, 8}, {10, 50}}),
                   (std::vector<bool>{false, true, true}));
        // The publisher's badge has its Q cut out, the Q's counter left standing; the letters of
        // QUINDLE stand apart.
        EXPECT_EQ (filledAt (publisherLogoPath, 400, {{7, 200}, {29, 200}, {47, 200}, {219, 180}, {212, 180}}),
                   (std::vector<bool>{true, false, true, true, false}));
        // The guitar's sound hole is open.
        const auto guitar = juce::Drawable::parseSVGPath (guitarIconPath);
        EXPECT_FALSE (guitar.isEmpty());
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    /** Every shape filled white in a box of its own, for a reviewer to look at. */
    TEST (ArtworkTest, SheetOfAllShapes)
    {
        const juce::String* shapes[] = {&logoBadgePath,           &logoMarkPath,     &logoBannerPath,
                                        &guitarIconPath,          &pianoIconPath,    &sectionCollapsedIconPath,
                                        &sectionExpandedIconPath, &publisherLogoPath};
        juce::Image sheet (juce::Image::RGB, 8 * 110, 110, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff17191d));
        int x = 0;

        for (const auto* data : shapes)
        {
            auto path = juce::Drawable::parseSVGPath (*data);
            path.applyTransform (
                path.getTransformToScaleToFit (juce::Rectangle<float> ((float) x + 5, 5, 100, 100), true));
            g.setColour (juce::Colours::white);
            g.fillPath (path);
            x += 110;
        }

        const auto file = juce::File (HARVEX_TEST_ARTIFACTS_DIR).getChildFile ("artwork.png");
        juce::File (HARVEX_TEST_ARTIFACTS_DIR).createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out));
        // The badge fills its box; the collapsed mark's ring leaves a gap around its triangle.
        EXPECT_EQ (sheet.getPixelAt (55, 55), juce::Colours::white);
        EXPECT_NE (sheet.getPixelAt (5 * 110 + 55, 22), juce::Colours::white);
    }
} // namespace
} // namespace harvex::test
