#include "ui/resources/IconFont.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace harvex::test
{
namespace
{
    /** Every private-use code point (U+E000 to U+F8FF) a source text writes as a four-digit hex literal. */
    std::set<juce::juce_wchar> iconCodePointsIn (const std::string& text)
    {
        static const std::regex literal ("\\b0x([EeFf][0-9A-Fa-f]{3})\\b");
        std::set<juce::juce_wchar> found;

        for (std::sregex_iterator it (text.begin(), text.end(), literal), end; it != end; ++it)
        {
            const auto c = (juce::juce_wchar) std::stoi ((*it)[1].str(), nullptr, 16);
            if (c >= 0xE000 && c <= 0xF8FF)
                found.insert (c);
        }

        return found;
    }

    /** The code points of the tree's views (the plug-in's and the settings program's) without a glyph. */
    std::vector<juce::String> codePointsWithoutAGlyph (const juce::File& root)
    {
        std::vector<juce::String> missing;

        for (const auto* folder : {"ui", "settings-app"})
        {
            for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (folder), true, "*.cpp;*.h"))
            {
                // The icon layer's own table names the shipped glyphs that stand in.
                if (entry.getFile() == root.getChildFile ("ui/resources/IconFont.cpp"))
                    continue;

                for (const auto c : iconCodePointsIn (entry.getFile().loadFileAsString().toStdString()))
                {
                    if (icons::getShippedGlyph (c) == 0)
                        missing.push_back (entry.getFile().getRelativePathFrom (root) + ": U+" +
                                           juce::String::toHexString ((int) c).toUpperCase());
                }
            }
        }

        return missing;
    }

    TEST (IconFontTest, EveryIconCodePointTheViewsUseHasAGlyph)
    {
        const auto missing = codePointsWithoutAGlyph (juce::File (HARVEX_SOURCE_DIR));
        EXPECT_TRUE (missing.empty()) << juce::StringArray (missing.data(), (int) missing.size()).joinIntoString ("\n");
    }

    TEST (IconFontTest, TheScanFindsACodePointOutsideTheTable)
    {
        const auto found =
            iconCodePointsIn ("g.drawText (juce::String::charToString (0xF8F0)); colour 0xff02a3da; 0xF04B");
        EXPECT_EQ (found, (std::set<juce::juce_wchar>{0xF04B, 0xF8F0}));
        EXPECT_EQ (icons::getShippedGlyph (0xF8F0), 0);
        EXPECT_EQ (icons::getShippedGlyph (0xF04B), 0xF04B);
    }

    TEST (IconFontTest, TheShippedFacesHoldEveryMappedGlyph)
    {
        if (! assets::haveTypefaces())
            GTEST_SKIP() << "built without the typefaces";

        const auto solid = icons::getSolidFace(), regular = icons::getRegularFace();
        int outlined = 0;

        for (const auto& glyph : icons::glyphs)
        {
            EXPECT_TRUE (icons::faceHasGlyph (solid, glyph.shipped)) << glyph.name;
            outlined += icons::faceHasGlyph (regular, glyph.shipped) ? 1 : 0;
        }

        // The free Regular face has only some of them; the rest draw solid in every style.
        EXPECT_GT (outlined, 0);
        EXPECT_LT (outlined, (int) icons::glyphs.size());
        EXPECT_FALSE (icons::faceHasGlyph (solid, 0xF8F0));
        EXPECT_FALSE (icons::faceHasGlyph ({}, 0xF04B));

        // A truncated face answers no without reading past its end.
        EXPECT_FALSE (icons::faceHasGlyph ({solid.data, 40}, 0xF04B));
    }

    TEST (IconFontTest, EachStyleDrawsEveryCodePointOfTheTable)
    {
        if (! assets::haveTypefaces())
            GTEST_SKIP() << "built without the typefaces";

        for (const auto style : {icons::Style::light, icons::Style::regular, icons::Style::solid})
        {
            const auto face = icons::createIconTypeface (style);
            ASSERT_NE (face, nullptr);
            EXPECT_EQ (face->getName(), "Font Awesome 5 Pro");

            for (const auto& glyph : icons::glyphs)
            {
                juce::Array<int> numbers;
                juce::Array<float> offsets;
                face->getGlyphPositions (juce::String::charToString (glyph.codePoint), numbers, offsets);
                ASSERT_EQ (numbers.size(), 1);
                EXPECT_EQ (numbers[0], (int) glyph.codePoint) << glyph.name;
                EXPECT_GT (offsets[1], 0.0f) << glyph.name;

                juce::Path outline;
                EXPECT_TRUE (face->getOutlineForGlyph (numbers[0], outline)) << glyph.name;
                EXPECT_FALSE (outline.isEmpty()) << glyph.name;
            }
        }

        // Light and Regular draw the outlined form where there is one: the plus in a square differs.
        juce::Path solidSquare, lightSquare;
        icons::createIconTypeface (icons::Style::solid)->getOutlineForGlyph (0xF0FE, solidSquare);
        icons::createIconTypeface (icons::Style::light)->getOutlineForGlyph (0xF0FE, lightSquare);
        EXPECT_FALSE (solidSquare == lightSquare);
    }
} // namespace
} // namespace harvex::test
