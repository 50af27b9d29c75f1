/*
 * Icons are drawn by a custom typeface that fills itself on demand. A requested code point is
 * looked up in the sorted table, its shipped glyph is taken from the outlined or the solid face,
 * and the outline is stored under the requested code point. To choose the face, the code reads the
 * TrueType character map straight from the font's bytes.
 */
#include "ui/resources/IconFont.h"

#include <algorithm>

namespace harvex::icons
{

// The glyphs the shipped free faces lack stand in through the nearest free glyph.
const std::array<Glyph, 42> glyphs{{
    {0xF002, 0xF002, "magnifying glass"},
    {0xF00A, 0xF00A, "grid of cells"},
    {0xF00C, 0xF00C, "check"},
    {0xF00D, 0xF00D, "cross"},
    {0xF013, 0xF013, "cog"},
    {0xF044, 0xF044, "pen in a square"},
    {0xF047, 0xF047, "arrows in four directions"},
    {0xF04B, 0xF04B, "play"},
    {0xF04C, 0xF04C, "pause"},
    {0xF04D, 0xF04D, "stop"},
    {0xF055, 0xF055, "plus in a circle"},
    {0xF067, 0xF067, "plus"},
    {0xF068, 0xF068, "minus"},
    {0xF07C, 0xF07C, "open folder"},
    {0xF08E, 0xF08E, "external link"},
    {0xF0C0, 0xF0C0, "group of people"},
    {0xF0D7, 0xF0D7, "caret down"},
    {0xF0EC, 0xF0EC, "swap arrows"},
    {0xF0FE, 0xF0FE, "plus in a square"},
    {0xF104, 0xF104, "angle left"},
    {0xF105, 0xF105, "angle right"},
    {0xF111, 0xF111, "circle"},
    {0xF129, 0xF129, "information"},
    {0xF12A, 0xF12A, "exclamation mark"},
    {0xF141, 0xF141, "horizontal ellipsis"},
    {0xF144, 0xF144, "play in a circle"},
    {0xF146, 0xF146, "minus in a square"},
    {0xF1C1, 0xF1C1, "PDF document"},
    {0xF1F8, 0xF1F8, "bin"},
    {0xF25A, 0xF25A, "pointing hand"},
    {0xF2D3, 0xF2D3, "cross in a square"},
    {0xF2EA, 0xF2EA, "undo"},
    {0xF2F9, 0xF2F9, "redo"},
    {0xF30D, 0xF023, "lock"},
    {0xF310, 0xF090, "arrow into a bracket (apply)"},
    {0xF311, 0xF08B, "arrow out of a bracket (extract)"},
    {0xF328, 0xF328, "clipboard"},
    {0xF364, 0xF363, "repeat"},
    {0xF660, 0xF07B, "folders"},
    {0xF6A8, 0xF028, "speaker"},
    {0xF6A9, 0xF6A9, "muted speaker"},
    {0xF8A0, 0xF15C, "file"},
}};

juce::juce_wchar getShippedGlyph (juce::juce_wchar codePoint)
{
    // The binary search relies on the table being in ascending code point order; a row added out
    // of place could make lookups miss. It lands on the first row not below the request, so the
    // equality test is needed: 0xF30D finds its row and gives 0xF023, while 0xF003 lands on 0xF00A
    // and gives 0.
    const auto it = std::lower_bound (glyphs.begin(), glyphs.end(), codePoint,
                                      [] (const Glyph& g, juce::juce_wchar c) { return g.codePoint < c; });
    return it != glyphs.end() && it->codePoint == codePoint ? it->shipped : 0;
}

//==============================================================================
namespace
{
    juce::uint32 read16 (const juce::uint8* p)
    {
        // TrueType numbers are big-endian, so the bytes 0x01 0x02 read as 258 on any processor.
        return (juce::uint32) ((p[0] << 8) | p[1]);
    }

    juce::uint32 read32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    // Every read is checked against the face's size.
    bool cmapHas (const juce::uint8* data, size_t size, juce::uint32 c)
    {
        // The offset is tested first so that the subtraction cannot wrap below zero.
        const auto fits = [size] (size_t offset, size_t length) { return offset <= size && length <= size - offset; };

        if (! fits (0, 12))
            return false;

        const auto numTables = read16 (data + 4);
        size_t cmap = 0;

        // The table directory follows a 12-byte header in 16-byte records, each with a four-letter
        // tag at its start and the table's file offset at byte 8.
        for (juce::uint32 i = 0; i < numTables && fits (12 + 16 * i, 16); ++i)
            if (std::equal (data + 12 + 16 * i, data + 16 + 16 * i, "cmap"))
                cmap = read32 (data + 12 + 16 * i + 8);

        if (cmap == 0 || ! fits (cmap, 4))
            return false;

        const auto numSubtables = read16 (data + cmap + 2);

        for (juce::uint32 i = 0; i < numSubtables && fits (cmap + 4 + 8 * i, 8); ++i)
        {
            // Subtable offsets count from the start of the cmap table, not of the file. Platform
            // and encoding are not looked at; each subtable of a known format is tried until one
            // covers the code point.
            const size_t sub = cmap + read32 (data + cmap + 4 + 8 * i + 4);

            if (! fits (sub, 2))
                continue;

            const auto format = read16 (data + sub);

            if (format == 4 && c <= 0xFFFF && fits (sub, 14))
            {
                // Four parallel arrays follow the 14-byte header, with 2 bytes of padding after
                // the first. With 4 segments segX2 is 8, so they start at bytes 14, 24, 32 and 40
                // of the subtable. Checking the end of the last array covers the other three.
                const size_t segX2 = read16 (data + sub + 6);
                const size_t ends = sub + 14, starts = ends + segX2 + 2, deltas = starts + segX2,
                             rangeOffsets = deltas + segX2;

                if (! fits (rangeOffsets, segX2))
                    continue;

                for (size_t k = 0; k < segX2; k += 2)
                {
                    const auto end = read16 (data + ends + k), start = read16 (data + starts + k);

                    if (c < start || c > end)
                        continue;

                    const auto delta = read16 (data + deltas + k), rangeOffset = read16 (data + rangeOffsets + k);

                    // Without a range offset the glyph is the code point plus delta, modulo 65536:
                    // 0xF002 with delta 0x1000 gives glyph 2. Glyph 0 means missing.
                    if (rangeOffset == 0)
                        return ((c + delta) & 0xFFFF) != 0;

                    // The range offset counts from its own place in the array. An offset of 4 and
                    // a code point 3 past the segment's start lead to the glyph number 10 bytes
                    // after that entry.
                    const size_t at = rangeOffsets + k + rangeOffset + 2 * (c - start);

                    if (! fits (at, 2))
                        return false;

                    const auto glyph = read16 (data + at);
                    return glyph != 0 && ((glyph + delta) & 0xFFFF) != 0;
                }
            }
            else if (format == 12 && fits (sub, 16))
            {
                const auto numGroups = read32 (data + sub + 12);

                for (juce::uint32 k = 0; k < numGroups && fits (sub + 16 + 12 * (size_t) k, 12); ++k)
                {
                    // A group holds its first code point, last code point and first glyph. For a
                    // group from 0xF000 whose first glyph is 10, 0xF002 gives glyph 12.
                    const auto* g = data + sub + 16 + 12 * (size_t) k;

                    if (c >= read32 (g) && c <= read32 (g + 4))
                        return read32 (g + 8) + (c - read32 (g)) != 0;
                }
            }
        }

        return false;
    }

    juce::Typeface::Ptr load (const assets::Blob& blob)
    {
        return blob ? juce::Typeface::createSystemTypefaceFor (blob.data, blob.size) : nullptr;
    }

    class IconTypeface : public juce::CustomTypeface
    {
    public:
        // The solid face must not be null, as its ascent is read here. The regular face may be
        // null, and then the solid glyphs serve.
        IconTypeface (Style s, juce::Typeface::Ptr solidFace, juce::Typeface::Ptr regularFace)
            : style (s)
            , solid (std::move (solidFace))
            , regular (std::move (regularFace))
        {
            static constexpr const char* styleNames[] = {"Light", "Regular", "Solid"};
            // The names are indexed by the Style value, so their order must follow the enum. The
            // ascent is read through the member because the parameter has already been moved from.
            setCharacteristics (iconFamily, styleNames[(int) s], solid->getAscent(), L' ');
        }

        static constexpr const char* iconFamily = "Font Awesome 5 Pro";

    protected:
        // JUCE calls this for a character the typeface does not hold yet; once addGlyph has stored
        // the outline, it is not loaded again.
        bool loadGlyphIfPossible (juce::juce_wchar c) override
        {
            const auto shipped = getShippedGlyph (c);

            if (shipped == 0)
                return false;

            const auto outlined =
                style != Style::solid && regular != nullptr && faceHasGlyph (getRegularFace(), shipped);
            auto& face = outlined ? *regular : *solid;

            juce::Array<int> glyphNumbers;
            juce::Array<float> offsets;
            face.getGlyphPositions (juce::String::charToString (shipped), glyphNumbers, offsets);

            juce::Path outline;
            // One character must map to exactly one glyph. The offsets array has one more entry
            // than there are glyphs, so offsets[1] is where the next glyph would start, which is
            // this glyph's advance width.
            if (glyphNumbers.size() != 1 || ! face.getOutlineForGlyph (glyphNumbers[0], outline))
                return false;

            addGlyph (c, outline, offsets[1]);
            return true;
        }

    private:
        Style style;
        juce::Typeface::Ptr solid, regular;
    };
} // namespace

bool faceHasGlyph (const assets::Blob& face, juce::juce_wchar codePoint)
{
    return face && cmapHas (static_cast<const juce::uint8*> (face.data), face.size, (juce::uint32) codePoint);
}

assets::Blob getSolidFace()
{
    return assets::getFile ("FontAwesomeFree-Solid.ttf");
}

assets::Blob getRegularFace()
{
    return assets::getFile ("FontAwesomeFree-Regular.ttf");
}

juce::Typeface::Ptr createIconTypeface (Style style)
{
    // Only the solid face is required. If the regular one fails to load, the light and regular
    // styles still work with solid glyphs.
    auto solid = load (getSolidFace());

    if (solid == nullptr)
        return nullptr;

    return new IconTypeface (style, std::move (solid), style == Style::solid ? nullptr : load (getRegularFace()));
}

} // namespace harvex::icons
