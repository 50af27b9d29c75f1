#pragma once

#include "ui/resources/Assets.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The icon layer: the views write the code points of the icon family they were designed with; the
// free release we ship lacks some of them and has no Light style, so each code point the views use
// is mapped here to a glyph of the shipped faces.

namespace harvex::icons
{

enum class Style
{
    light,
    regular,
    solid
};

/** One code point the views draw, and the glyph of the shipped faces that shows it. */
struct Glyph
{
    juce::juce_wchar codePoint;
    juce::juce_wchar shipped;
    const char* name;
};

/** Every icon code point the views use, in code point order. */
extern const std::array<Glyph, 42> glyphs;

/** The shipped glyph of a code point the views use; 0 for any other. */
juce::juce_wchar getShippedGlyph (juce::juce_wchar codePoint);

/** True when a TrueType face's character map has a glyph for the code point (formats 4 and 12). */
bool faceHasGlyph (const assets::Blob& face, juce::juce_wchar codePoint);

/** The shipped faces: Solid holds every glyph; Regular, the outlined forms, only some. */
assets::Blob getSolidFace();
assets::Blob getRegularFace();

/** An icon typeface of the family "Font Awesome 5 Pro" in that style, answering every code point of
    the table: Light and Regular draw the outlined glyph where the Regular face has it and the solid
    one otherwise. Null in a build without the typefaces. */
juce::Typeface::Ptr createIconTypeface (Style style);

} // namespace harvex::icons
