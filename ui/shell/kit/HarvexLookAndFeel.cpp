/*
 * Supplies the colours, typefaces and drawing routines that JUCE widgets and the level meter call
 * back for. The constructor sets up the font family, then the palette, then the colours read back
 * from that palette; drawing later looks most colours up by id. Meter drawing goes from the whole
 * meter to a channel to a bar, with layout methods splitting the bounds on the way. Clip lights,
 * tick marks and numbers are skipped when their layout method returns an empty rectangle. Two
 * gradients, one per orientation, are cached between paints and shared by the bars until
 * updateMeterGradients empties them.
 */
#include "ui/shell/kit/HarvexLookAndFeel.h"

#include "core/GlobalFontSizeOffset.h"
#include "ui/shell/kit/ComponentColours.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/PopupMarkup.h"
#include "ui/shell/kit/ProductMark.h"
#include "ui/shell/kit/Theme.h"

#include <cmath>

namespace harvex
{

namespace
{
    juce::Colour argb (juce::uint32 value)
    {
        return juce::Colour (value);
    }

    juce::Colour withAlphaByte (juce::Colour c, int alpha)
    {
        return juce::Colour (palette::withAlphaByte (c.getARGB(), alpha));
    }

    // Converts a linear gain to decibels, no lower than floor. Zero, negative and NaN gains fail
    // the comparison and give floor, which keeps log10 from producing minus infinity. A gain of
    // 0.5 gives about -6 dB, and 0.0001 with a floor of -30 gives -30 instead of -80. Gains above
    // 1 give positive values, since there is no upper limit here.
    float toDecibels (float gain, float floor)
    {
        return gain > 0.0f ? juce::jmax (floor, 20.0f * std::log10 (gain)) : floor;
    }

    // The bar's rectangle one pixel inside its bounds, on whole pixels.
    juce::Rectangle<float> insetOf (juce::Rectangle<float> b)
    {
        // Near edges round up and far edges round down, so the result stays inside the bounds on
        // each side. For x from 0.5 to 10.5, left is 1 + 1 = 2 and width is 10 - ceil (2.5) = 7,
        // which ends the bar at 9. Bounds too small for the inset give a size of zero, not a
        // negative one.
        const auto left = std::ceil (b.getX()) + 1.0f, top = std::ceil (b.getY()) + 1.0f;
        const auto width = std::floor (b.getRight()) - std::ceil (b.getX() + 2.0f);
        const auto height = std::floor (b.getBottom()) - (std::ceil (b.getY()) + 2.0f);
        return {left, top, juce::jmax (0.0f, width), juce::jmax (0.0f, height)};
    }

    bool isHorizontal (LevelMeter::MeterFlags flags)
    {
        return (flags & LevelMeter::Horizontal) != 0;
    }
    bool has (LevelMeter::MeterFlags flags, unsigned bit)
    {
        return (flags & bit) != 0;
    }

    // The minimal layout's strips: 2n - 1 of them across the inner bounds, channel i in strip 2i.
    juce::Rectangle<float> stripOf (juce::Rectangle<float> inner, LevelMeter::MeterFlags flags, int numChannels, int k)
    {
        // Three channels make 5 strips: in a horizontal meter 100 pixels high each is 20 high, the
        // channels take strips 0, 2 and 4, and strips 1 and 3 are left for tick marks. With no
        // channels the formula gives -1, so the lower limit of 1 keeps the divisions below valid.
        const auto count = (float) juce::jmax (1, 2 * numChannels - 1);

        if (isHorizontal (flags))
        {
            const auto s = juce::jmax (0.0f, inner.getHeight() / count);
            return {inner.getX(), inner.getY() + (float) k * s, inner.getWidth(), s};
        }

        const auto s = juce::jmax (0.0f, inner.getWidth() / count);
        return {inner.getX() + (float) k * s, inner.getY(), s, inner.getHeight()};
    }

    // Picks the part of a bar that gain reduction is painted over: the top half of a horizontal
    // bar, the right half of a vertical one. The level stays visible in the other half.
    juce::Rectangle<float> reductionHalf (juce::Rectangle<float> bar, LevelMeter::MeterFlags flags)
    {
        return isHorizontal (flags) ? bar.withHeight (bar.getHeight() * 0.5f)
                                    : bar.withTrimmedLeft (bar.getWidth() * 0.5f);
    }
} // namespace

//==============================================================================
HarvexLookAndFeel::HarvexLookAndFeel()
{
    setDefaultFont ("Saira");

    // The palette has to be in place before the calls below, because several of them read entries
    // such as 290 and 210 back through findColour, and JUCE falls back to a stock colour for an id
    // that was not set.
    for (const auto& entry : palette::entries)
        setColour (entry.id, argb (entry.argb));

    setColour (juce::ScrollBar::thumbColourId, argb (0x33ffffff));
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::headerTextColourId, findColour (290));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, argb (0xff2b313b));
    setColour (juce::PopupMenu::textColourId, argb (0xb2ffffff));
    setColour (juce::PopupMenu::highlightedTextColourId, argb (0xf2ffffff));
    setColour (juce::TooltipWindow::backgroundColourId, findColour (280));
    setColour (juce::TooltipWindow::outlineColourId, findColour (270));
    setColour (juce::TooltipWindow::textColourId, argb (0x99ffffff));
    setColour (juce::ComboBox::backgroundColourId, findColour (210));
    setColour (juce::ComboBox::arrowColourId, findColour (290));
    setColour (juce::ComboBox::outlineColourId, findColour (220));
    setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);

    for (int twice = 0; twice < 2; ++twice)
    {
        setColour (juce::LassoComponent<int>::lassoFillColourId, argb (0x26dde1e3));
        setColour (juce::LassoComponent<int>::lassoOutlineColourId, argb (0x33ffffff));
    }

    // This runs after the settings above because it computes from the colours registered so far.
    // Where it yields an id that was already set, its colour replaces the earlier one.
    initialiseColours();
    setupDefaultMeterColours();
}

HarvexLookAndFeel::~HarvexLookAndFeel()
{
    horizontalGradient.clearColours();
    verticalGradient.clearColours();

    // Components without a look of their own use the default one, so an object that is the default
    // must be withdrawn before it goes away. Passing null returns JUCE to its built-in look.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Derives component colours from whatever findColour returns at the time of the call and stores
// them under their own ids. The results are plain copies: changing a source colour later does not
// update them until this runs again.
void HarvexLookAndFeel::initialiseColours()
{
    juce::Logger::writeToLog ("HarvexLookAndFeel::Initialise Colours");

    for (const auto& c : computeComponentColours ([this] (int id) { return findColour (id); }))
        setColour (c.id, c.colour);
}

//==============================================================================
void HarvexLookAndFeel::setDefaultFont (const juce::String& family)
{
    // Both caches are emptied before the family changes, so that fonts set up for the previous
    // family or size offset are not handed out again.
    juce::Typeface::clearTypefaceCache();
    fonts::clearFittedFontCache();

    // Only the global offset is limited to the range -1 to 1. The family's own offset is added
    // afterwards, so the sum can leave that range: a global 3 becomes 1, and a family offset of
    // 0.5 then makes 1.5.
    const auto u = juce::jlimit (-1.0f, 1.0f, getGlobalFontSizeOffset());
    const auto resolved = fonts::resolveFamily (family);
    fonts::setCurrentFamily (resolved, u + fonts::getFamilyOffset (resolved));

    // If the family has no Light face, the default sans serif typeface stays as it was.
    if (auto light = fonts::findTypeface (resolved, "Light"))
        setDefaultSansSerifTypeface (light);
}

// Resolves a font in falling steps: the exact family and style, then the family's Regular, then
// Saira Light, then the system's choice. An icon font in a style it lacks skips the Regular step
// and goes straight to Saira Light.
juce::Typeface::Ptr HarvexLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    auto typeface = fonts::findTypeface (name, font.getTypefaceStyle());

    // A known text family in a style it does not have gets its regular face.
    if (typeface == nullptr && name != iconFamilyName)
        typeface = fonts::findTypeface (name, "Regular");

    if (typeface == nullptr)
        typeface = fonts::findTypeface ("Saira", "Light");

    // A build without the compiled-in faces draws with the system's.
    if (typeface == nullptr)
        return juce::LookAndFeel_V4::getTypefaceForFont (font);

    // Only faces found through the fonts module are remembered; the system fallback above returns
    // before this and leaves the earlier value in place.
    lastTypeface = typeface;
    return typeface;
}

juce::Font HarvexLookAndFeel::getPopupMenuFont()
{
    return getLightFont (14.0f);
}

juce::Font HarvexLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getLightFont (14.0f);
}

//==============================================================================
void HarvexLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted,
                                          bool isDown)
{
    // The drawing hangs on cy, the vertical middle, while horizontal positions are fixed. With a
    // height of 20, cy is 10: the box spans 4 to 14 and the round mark inside it 6 to 12, whatever
    // the button's width.
    const auto w = button.getWidth(), h = button.getHeight(), cy = h / 2;
    const auto enabled = button.isEnabled();
    const auto on = button.getToggleState();
    // A pressed button does not count as hovering, so holding the mouse down shows the plain on or
    // off colours.
    const auto hovering = isHighlighted && ! isDown;

    // The two states rank differently per colour: for the fill and outline, being on wins over
    // hovering, while for the label hovering wins over being on.
    auto fill = on ? findColour (100) : (hovering ? argb (0xff002836) : findColour (210));
    auto label = hovering ? findColour (275) : (on ? findColour (300) : findColour (270));
    auto outline = on ? argb (0xff018ab8) : (hovering ? argb (0x73018ab8) : withAlphaByte (findColour (195), 0x80));
    auto top = findColour (230), bottom = findColour (220);
    auto light = argb (0x1affffff), edge = juce::Colours::black;

    // This block comes after the state colours are chosen because it replaces or fades them. A
    // disabled button therefore shows the same fill and outline whether it is on or off, and only
    // the label keeps a faded trace of its state.
    if (! enabled)
    {
        top = withAlphaByte (top, 0x40);
        bottom = withAlphaByte (bottom, 0x40);
        light = argb (0x0dffffff);
        fill = outline = findColour (2);
        label = withAlphaByte (label, 0x4c);
        edge = argb (0x40000000);
    }

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, 6.0f, false));
    g.fillRoundedRectangle (6.0f, (float) (cy - 6), 10.0f, 10.0f, 2.0f);

    g.setColour (light);
    g.fillRoundedRectangle (7.0f, (float) (cy - 6), 8.0f, 1.0f, 3.0f);

    g.setColour (fill);
    g.fillRoundedRectangle (8.0f, (float) (cy - 4), 6.0f, 6.0f, 3.0f);

    g.setColour (label);
    g.setFont (getRegularFont (12.0f));
    // The text starts at 21, clear of the outer edge that ends at 5 + 12 = 17. The lower limits
    // keep the rectangle from going negative on a very small button.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (21, 0, juce::jmax (0, w - 21), juce::jmax (0, h - 3)),
                juce::Justification::centredLeft, true);

    g.setColour (outline);
    g.drawRoundedRectangle (8.0f, (float) (cy - 4), 6.0f, 6.0f, 3.0f, 1.0f);

    // Only the inner half of the outer edge shows.
    const juce::Rectangle<float> outer (5.0f, (float) (cy - 7), 12.0f, 12.0f);
    // A one-pixel stroke is centred on its path, so half of it would fall outside the rounded box.
    // Clipping to the same shape removes that half, and the saved state puts the caller's clip
    // region back when the method ends.
    juce::Path clip;
    clip.addRoundedRectangle (outer, 3.0f);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    g.setColour (edge);
    g.drawRoundedRectangle (outer, 3.0f, 1.0f);
}

//==============================================================================
void HarvexLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;

    // The menu background is registered as transparent, so the whole surface is painted here.
    // Colour 300 at alpha 0x26, about 15 percent, is mixed over a fixed dark base, and the result
    // shows as a thin rim around the layers that follow.
    g.setColour (argb (palette::compositeOver (palette::withAlphaByte (findColour (300).getARGB(), 0x26), 0xff202d38)));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    // The source area is as large as the menu and the target is 4 pixels smaller each way, so the
    // picture is scaled only slightly: for a menu 200 wide by 196 / 200 = 0.98. Without a valid
    // picture the base colour shows through.
    if (const auto picture = getCurrentThemeImage(); picture.isValid())
        g.drawImage (picture, 2, 2, width - 4, height - 4, 0, 0, width, height);

    // A half-transparent dark layer goes over the picture to tone it down. It is inset by one
    // pixel, which leaves the rim of the first fill uncovered.
    g.setColour (argb (0x8006070a));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
}

void HarvexLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // Separators return before the text is parsed, so their text, ticks and icons are ignored.
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle ((float) x + 5.0f, (float) y + 2.0f, (float) juce::jmax (0, w - 10),
                                (float) juce::jmax (0, h - 4), 0.5f);
        return;
    }

    const auto markup = parsePopupItemMarkup (text);

    // Colour precedence is set by the order of these steps. The caller's colour beats the default,
    // an inactive item is dimmed to 40 percent of its alpha, and an active highlighted item drops
    // both for the highlight colour. An inactive item gets no highlight bar even under the mouse.
    auto u = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (! isActive)
        u = u.withMultipliedAlpha (0.4f);

    if (isActive && isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (x + 2, y, w - 4, h);
        u = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    auto font = getRegularFont (14.0f).withExtraKerningFactor (0.01f);

    // For a row at x 0 and 200 wide, the column runs from 6 to 194, icons get 6 to 22, and the
    // label starts at 22. The icon space is taken off even when there is no icon, which keeps
    // labels aligned from row to row. The minimums keep widths from going negative in a very
    // narrow menu.
    juce::Rectangle<int> column (x + 6, y, juce::jmax (0, w - 12), h);
    const auto iconColumn = column.withWidth (juce::jmin (16, column.getWidth()));
    column = column.withTrimmedLeft (iconColumn.getWidth());

    const auto iconColour = [&] (juce::Colour c) { return isActive ? c : c.withMultipliedAlpha (0.4f); };

    // At most one mark is drawn, and the order decides which: a drawable beats a tick, and a tick
    // beats an icon from the markup. A ticked item with a submenu gets no tick here; its label
    // turns bold further down.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconColumn.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // A drawable pushes the label another 16 pixels to the right, from 22 to 38 in a row that
        // starts at 0.
        column = column.withTrimmedLeft (juce::jmin (16, column.getWidth()));
    }
    else if (isTicked && ! hasSubMenu)
    {
        g.setColour (isActive ? findColour (100) : findColour (260));
        g.setFont (getIconFontRegular (8.0f));
        // The character is a private-use code point that needs the icon font, so the font has to
        // be set before this call. The submenu arrow below depends on its font in the same way.
        g.drawText (juce::String::charToString (0xF00C), iconColumn.getX() + 3, y + 1, 16, h,
                    juce::Justification::centredLeft, false);
    }
    else if (markup.icon == PopupItemMarkup::Icon::degree)
    {
        g.setColour (iconColour (findColour (260)));
        g.setFont (getRegularFont (14.0f));
        g.drawText (markup.iconText, iconColumn.getX(), y, 14, h, juce::Justification::centred, false);
    }
    else if (markup.icon == PopupItemMarkup::Icon::glyph || markup.icon == PopupItemMarkup::Icon::lightGlyph)
    {
        g.setColour (iconColour (findColour (260)));
        g.setFont (markup.icon == PopupItemMarkup::Icon::glyph ? getIconFontSolid (8.0f) : getIconFontLight (8.0f));
        g.drawText (markup.iconText, iconColumn.getX() + 2, y, 16, h, juce::Justification::centredLeft, false);
    }
    else if (markup.icon == PopupItemMarkup::Icon::productMark)
    {
        g.setColour (u);
        g.drawImage (getProductMark(), juce::Rectangle<int> (iconColumn.getX(), y + 3, 12, h - 6).toFloat(),
                     juce::RectanglePlacement::centred, true);
    }

    auto labelColour = u;

    // The arrow is drawn before the column loses its last 3 pixels, so it sits at the column's
    // full right edge while the label stops short of it. A tick on a submenu shows as a bold label
    // in the highlighted text colour.
    if (hasSubMenu)
    {
        g.setColour (u);
        g.setFont (getIconFontLight (10.0f));
        g.drawText (juce::String::charToString (0xF105), column, juce::Justification::centredRight, false);

        if (isTicked)
        {
            font = getBoldFont (14.0f).withExtraKerningFactor (0.01f);
            labelColour = findColour (juce::PopupMenu::highlightedTextColourId);
        }
    }

    column = column.withTrimmedRight (juce::jmin (3, column.getWidth()));

    // Emphasis is applied last and wins over the dimmed, highlighted and ticked colours. The
    // shortcut text below is drawn in this same colour, since nothing sets another one in between.
    g.setColour (markup.emphasised ? findColour (100) : labelColour);
    g.setFont (font);
    g.drawFittedText (markup.label, column, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the label's column from the right, at three quarters of the label's
        // height: 10.5 for a font 14 high. It also inherits bold when the label has it.
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, column, juce::Justification::centredRight, true);
    }
}

void HarvexLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    // The markup in the name decides indent, justification and letter spacing. The text is laid
    // out in the upper 80 percent of the area, so a header 20 high places it within the top 16
    // pixels and leaves a gap above the first item.
    const auto header = parsePopupSectionHeader (sectionName);
    auto font = getRegularFont (14.0f);

    if (header.spaced)
        font = font.withExtraKerningFactor (0.02f);

    g.setColour (argb (0xf2ffffff));
    g.setFont (font);
    g.drawFittedText (header.text, area.getX() + header.indent, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * 0.8f), header.justification, 1);
}

// Reports the size of one menu row. Separators get a fixed 50 by 5. Other rows add twice their
// height to the text width, which leaves room for the icon column, the submenu arrow and the
// margins: a row 20 high with text 100.2 wide asks for 101 + 40 = 141.
void HarvexLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 5;
        return;
    }

    auto font = getPopupMenuFont();

    // Without a standard height the row gets 14 * 1.4 = 19.6, rounded to 20. With one, the
    // measuring font is capped at height / 1.3, so a row of 16 measures with a font of at most
    // about 12.3.
    if (standardMenuItemHeight < 1)
    {
        idealHeight = juce::roundToInt (14.0f * 1.4f);
    }
    else
    {
        idealHeight = standardMenuItemHeight;

        if (font.getHeight() > (float) standardMenuItemHeight / 1.3f)
            font.setHeight (juce::jlimit (0.1f, 10000.0f, (float) standardMenuItemHeight / 1.3f));
    }

    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + idealHeight * 2;
}

//==============================================================================
void HarvexLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The colour is asked of the editor, not of this object, so a colour set on a single editor
    // takes effect. The rectangle matches the one in drawTextEditorOutline; changing the inset or
    // corner in one place only would separate fill and outline.
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f);
}

void HarvexLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (argb (0x1aa1a7ae));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f, 1.0f);
}

void HarvexLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool isMouseDown)
{
    // JUCE passes a thumb size of zero when there is nothing to scroll, and then nothing is
    // painted.
    if (thumbSize <= 0)
        return;

    // The margin is 30 percent of the bar's thickness on each side, so the thumb takes the middle
    // 40 percent. A vertical bar 10 wide gets margins of 3 and a thumb 4 wide with corner radius
    // 2, which makes its ends round. The same margin shortens the thumb by 6 along the track.
    const auto t = (float) (isScrollbarVertical ? width : height);
    const auto m = 0.3f * t;

    const auto thumb = isScrollbarVertical ? juce::Rectangle<float> ((float) x + m, (float) thumbStartPosition + m,
                                                                     (float) width - 2 * m, (float) thumbSize - 2 * m)
                                           : juce::Rectangle<float> ((float) thumbStartPosition + m, (float) y + m,
                                                                     (float) thumbSize - 2 * m, (float) height - 2 * m);
    const auto corner = (isScrollbarVertical ? thumb.getWidth() : thumb.getHeight()) * 0.5f;

    const auto colour = bar.findColour (juce::ScrollBar::thumbColourId);
    const auto active = isMouseOver || isMouseDown;

    // Hovering or dragging doubles the alpha, so 0x33 becomes 0x66. The limit has to be applied
    // before the cast: 0x90 doubled is 0x120, which would wrap to 0x20 and make the thumb fainter.
    g.setColour (active ? colour.withAlpha ((juce::uint8) juce::jmin (0xff, colour.getAlpha() * 2)) : colour);
    g.fillRoundedRectangle (thumb, corner);

    g.setColour (colour.contrasting (active ? 0.1f : 0.05f));
    g.drawRoundedRectangle (thumb, corner, 1.0f);
}

// Gives the tooltip the whole parent area instead of a box near the mouse. drawTooltip relies on
// this: it paints no background and places the text against the right edge of the area it is
// given.
juce::Rectangle<int> HarvexLookAndFeel::getTooltipBounds (const juce::String&, juce::Point<int>,
                                                          juce::Rectangle<int> parentArea)
{
    return parentArea;
}

void HarvexLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::AttributedString shown;
    shown.setText (tooltipDisplayText (text));
    shown.setFont (getRegularFont (12.0f));
    shown.setColour (findColour (juce::TooltipWindow::textColourId));
    shown.setWordWrap (juce::AttributedString::byWord);
    shown.setLineSpacing (0.0f);
    shown.setJustification (juce::Justification::centredRight);
    // The area ends 8 pixels before the right edge, which acts as the margin for the right-aligned
    // text.
    shown.draw (g, juce::Rectangle<int> (0, 0, width - 8, height).toFloat());
}

void HarvexLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto fw = (float) w, fh = (float) h;
    // Line thickness follows the shorter side: a 20 by 20 corner gives 1.5.
    const auto t = 0.075f * (float) juce::jmin (w, h);

    // Runs four times, for c at about 0, 0.3, 0.6 and 0.9. Each pass draws a diagonal from the
    // bottom edge to the right edge; at 0.3 in a 20 by 20 corner it goes from (6, 21) to (21, 6).
    // The second line is shifted by one thickness, so each groove shows two tones. The ends lie
    // one pixel outside, leaving no gap at the border.
    for (float c = 0.0f; c < 1.0f; c += 0.3f)
    {
        g.setColour (findColour (260));
        g.drawLine (fw * c, fh + 1.0f, fw + 1.0f, fh * c, t);
        g.setColour (findColour (200));
        g.drawLine (fw * c + t, fh + 1.0f, fw + 1.0f, fh * c + t, t);
    }
}

//==============================================================================
void HarvexLookAndFeel::setupDefaultMeterColours()
{
    setColour (LevelMeter::lmTextColour, juce::Colours::lightgrey);
    setColour (LevelMeter::lmTextDeactiveColour, juce::Colours::darkgrey);
    setColour (LevelMeter::lmTextClipColour, juce::Colours::white);
    setColour (LevelMeter::lmTicksColour, juce::Colours::orange);
    setColour (LevelMeter::lmOutlineColour, juce::Colours::orange);
    setColour (LevelMeter::lmBackgroundColour, juce::Colours::transparentBlack);
    setColour (LevelMeter::lmBackgroundClipColour, juce::Colours::red);
    setColour (LevelMeter::lmMeterForegroundColour, juce::Colours::green);
    setColour (LevelMeter::lmMeterOutlineColour, juce::Colours::transparentBlack);
    setColour (LevelMeter::lmMeterBackgroundColour, juce::Colours::lightgrey.withAlpha (0.2f));
    setColour (LevelMeter::lmMeterMaxNormalColour, juce::Colours::transparentBlack);
    setColour (LevelMeter::lmMeterMaxWarnColour, juce::Colours::orange);
    setColour (LevelMeter::lmMeterMaxOverColour, juce::Colours::darkred);
    setColour (LevelMeter::lmMeterGradientLowColour, juce::Colours::green);
    setColour (LevelMeter::lmMeterGradientMidColour, juce::Colours::lightgoldenrodyellow);
    setColour (LevelMeter::lmMeterGradientMaxColour, juce::Colours::red);
    setColour (LevelMeter::lmMeterReductionColour, juce::Colours::orange);
}

// Empties both gradients, so that the next bar of each orientation rebuilds its own in
// drawMeterBar. It has to be called after a change to the gradient colours or to the position or
// size of the bars, because both are stored in the gradient.
void HarvexLookAndFeel::updateMeterGradients()
{
    horizontalGradient.clearColours();
    verticalGradient.clearColours();
}

// Gives the area left for channels inside the border. It must agree with the rectangle
// drawBackground returns, or bars would be laid out off the painted frame. For 200 by 100 with a
// border, the corner is 1 and the margin 4, leaving 192 by 92.
juce::Rectangle<float> HarvexLookAndFeel::getMeterInnerBounds (juce::Rectangle<float> bounds, MeterFlags flags) const
{
    if (! has (flags, LevelMeter::HasBorder))
        return bounds;

    const auto corner = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.01f;
    const auto m = corner + 3.0f;
    return {bounds.getX() + m, bounds.getY() + m, juce::jmax (0.0f, bounds.getWidth() - 2 * m),
            juce::jmax (0.0f, bounds.getHeight() - 2 * m)};
}

juce::Rectangle<float> HarvexLookAndFeel::getMeterBounds (juce::Rectangle<float> bounds, MeterFlags flags,
                                                          int numChannels, int channel) const
{
    // A single-channel meter gives its whole area to the one channel shown. The test for zero
    // channels also protects the divisions below.
    if (has (flags, LevelMeter::SingleChannel) || numChannels <= 0)
        return bounds;

    // Channels divide the area evenly, stacked when horizontal and side by side when vertical: of
    // two channels in a width of 100, channel 1 starts at 50 and is 50 wide. The index is not
    // checked here.
    const auto n = (float) numChannels, i = (float) channel;

    if (isHorizontal (flags))
    {
        const auto h = bounds.getHeight() / n;
        return {bounds.getX(), bounds.getY() + i * h, bounds.getWidth(), h};
    }

    const auto w = bounds.getWidth() / n;
    return {bounds.getX() + i * w, bounds.getY(), w, bounds.getHeight()};
}

// The bar fills its channel completely, so no room is set aside for ticks, a clip light or a
// number. The three methods below match this by returning empty rectangles.
juce::Rectangle<float> HarvexLookAndFeel::getMeterBarBounds (juce::Rectangle<float> bounds, MeterFlags) const
{
    return bounds;
}

// An empty result means the part is absent: the drawing methods test isEmpty before painting it.
// The same holds for the clip light and the number, and the hit tests find no point inside an
// empty rectangle.
juce::Rectangle<float> HarvexLookAndFeel::getMeterTickmarksBounds (juce::Rectangle<float>, MeterFlags) const
{
    return {};
}

juce::Rectangle<float> HarvexLookAndFeel::getMeterClipIndicatorBounds (juce::Rectangle<float>, MeterFlags) const
{
    return {};
}

juce::Rectangle<float> HarvexLookAndFeel::getMeterMaxNumberBounds (juce::Rectangle<float>, MeterFlags) const
{
    return {};
}

// Paints the meter's backdrop and returns the area left for the channels. Without a border that is
// the bounds unchanged, as in getMeterInnerBounds.
juce::Rectangle<float> HarvexLookAndFeel::drawBackground (juce::Graphics& g, MeterFlags flags,
                                                          juce::Rectangle<float> bounds)
{
    if (has (flags, LevelMeter::HasBorder))
    {
        const auto corner = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.01f;
        g.setColour (findColour (LevelMeter::lmBackgroundColour));
        g.fillRoundedRectangle (bounds, corner);

        // Shrinks a rectangle about its middle without letting its size go negative when the meter
        // is smaller than its own frame.
        const auto reduce = [] (juce::Rectangle<float> r, float m)
        {
            return juce::Rectangle<float> (r.getX() + m, r.getY() + m, juce::jmax (0.0f, r.getWidth() - 2 * m),
                                           juce::jmax (0.0f, r.getHeight() - 2 * m));
        };

        g.setColour (findColour (LevelMeter::lmOutlineColour));
        g.drawRoundedRectangle (reduce (bounds, 3.0f), corner, 2.0f);
        return reduce (bounds, corner + 3.0f);
    }

    g.setColour (findColour (LevelMeter::lmBackgroundColour));
    g.fillRoundedRectangle (bounds, 1.0f);
    return bounds;
}

// Draws the moving parts of the whole meter, in one of three layouts chosen by the flags. Minimal
// is tested first, so it wins when SingleChannel is set as well. Without a source nothing is
// drawn.
void HarvexLookAndFeel::drawMeterBars (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds,
                                       const LevelReadings* source, int fixedNumChannels, int selectedChannel)
{
    if (source == nullptr)
        return;

    const auto inner = getMeterInnerBounds (bounds, flags);
    const auto n = source->getNumChannels();

    if (has (flags, LevelMeter::Minimal))
    {
        for (int i = 0; i < n; ++i)
        {
            const auto strip = stripOf (inner, flags, n, 2 * i);
            const auto bar = getMeterBarBounds (strip, flags);
            drawMeterBar (g, flags, bar, source->getRMSLevel (i), source->getMaxLevel (i));

            // A reduction gain of 1 means none is applied, so the overlay is left out. It has to
            // come after the bar, because it paints over half of it.
            if (const auto reduction = source->getReductionLevel (i); reduction < 1.0f)
                drawMeterReduction (g, flags, reductionHalf (bar, flags), reduction);

            if (const auto clip = getMeterClipIndicatorBounds (strip, flags); ! clip.isEmpty())
                drawClipIndicator (g, flags, clip, source->getClipFlag (i));

            if (const auto number = getMeterMaxNumberBounds (strip, flags); ! number.isEmpty())
                drawMaxNumber (g, flags, number, source->getMaxOverallLevel (i));

            // Ticks go in the odd strips between channels, so the last channel has none after it:
            // three channels use strips 1 and 3.
            if (i < n - 1)
                if (const auto ticks = getMeterTickmarksBounds (stripOf (inner, flags, n, 2 * i + 1), flags);
                    ! ticks.isEmpty())
                    drawTickMarks (g, flags, ticks);
        }
    }
    else if (has (flags, LevelMeter::SingleChannel))
    {
        // A negative selection draws nothing. An index beyond the last channel is caught in
        // drawMeterChannel.
        if (selectedChannel >= 0)
            drawMeterChannel (g, flags, inner, source, selectedChannel);
    }
    else
    {
        // A fixed channel count sets the width of the slots while the loop follows the source.
        // With 4 fixed and 2 present, each channel takes a quarter of the area and the other half
        // stays empty.
        const auto shown = fixedNumChannels >= 0 ? fixedNumChannels : n;

        for (int i = 0; i < n; ++i)
            drawMeterChannel (g, flags, getMeterBounds (inner, flags, shown, i), source, i);
    }
}

// Draws the still parts using the same layout choices as drawMeterBars. Both need the same flags,
// bounds and channel counts, otherwise the bars will not sit on their backgrounds.
void HarvexLookAndFeel::drawMeterBarsBackground (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds,
                                                 int numChannels, int fixedNumChannels)
{
    const auto inner = getMeterInnerBounds (bounds, flags);

    if (has (flags, LevelMeter::Minimal))
    {
        for (int i = 0; i < numChannels; ++i)
        {
            const auto strip = stripOf (inner, flags, numChannels, 2 * i);
            drawMeterBarBackground (g, flags, getMeterBarBounds (strip, flags));

            if (const auto clip = getMeterClipIndicatorBounds (strip, flags); ! clip.isEmpty())
                drawClipIndicatorBackground (g, flags, clip);

            if (i < numChannels - 1)
                if (const auto ticks = getMeterTickmarksBounds (stripOf (inner, flags, numChannels, 2 * i + 1), flags);
                    ! ticks.isEmpty())
                    drawTickMarks (g, flags, ticks);
        }
    }
    else if (has (flags, LevelMeter::SingleChannel))
    {
        drawMeterChannelBackground (g, flags, inner);
    }
    else
    {
        const auto shown = fixedNumChannels >= 0 ? fixedNumChannels : numChannels;

        for (int i = 0; i < numChannels; ++i)
            drawMeterChannelBackground (g, flags, getMeterBounds (inner, flags, shown, i));
    }
}

void HarvexLookAndFeel::drawMeterChannel (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds,
                                          const LevelReadings* source, int channel)
{
    // The index is checked here, before any reading is fetched, so callers can pass a selection
    // that the current source does not have.
    if (source == nullptr || channel < 0 || channel >= source->getNumChannels())
        return;

    if (const auto bar = getMeterBarBounds (bounds, flags); ! bar.isEmpty())
    {
        if (has (flags, LevelMeter::Reduction))
        {
            // In Reduction mode the reduction gain takes the place of the level. The peak is
            // passed as 0 because drawMeterBar returns before its peak line in that mode.
            drawMeterBar (g, flags, bar, source->getReductionLevel (channel), 0.0f);
        }
        else
        {
            drawMeterBar (g, flags, bar, source->getRMSLevel (channel), source->getMaxLevel (channel));

            if (const auto reduction = source->getReductionLevel (channel); reduction < 1.0f)
                drawMeterReduction (g, flags, reductionHalf (bar, flags), reduction);
        }
    }

    // Only a lit clip light is drawn in this pass; the unlit one belongs to
    // drawMeterChannelBackground.
    if (source->getClipFlag (channel))
        if (const auto clip = getMeterClipIndicatorBounds (bounds, flags); ! clip.isEmpty())
            drawClipIndicator (g, flags, clip, true);

    if (const auto number = getMeterMaxNumberBounds (bounds, flags); ! number.isEmpty())
        drawMaxNumber (g, flags, number,
                       has (flags, LevelMeter::Reduction) ? source->getReductionLevel (channel)
                                                          : source->getMaxOverallLevel (channel));
}

void HarvexLookAndFeel::drawMeterChannelBackground (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds)
{
    if (const auto bar = getMeterBarBounds (bounds, flags); ! bar.isEmpty())
        drawMeterBarBackground (g, flags, bar);

    if (const auto clip = getMeterClipIndicatorBounds (bounds, flags); ! clip.isEmpty())
        drawClipIndicatorBackground (g, flags, clip);

    if (const auto ticks = getMeterTickmarksBounds (bounds, flags); ! ticks.isEmpty())
        drawTickMarks (g, flags, ticks);

    if (const auto number = getMeterMaxNumberBounds (bounds, flags); ! number.isEmpty())
        drawMaxNumberBackground (g, flags, number);
}

void HarvexLookAndFeel::drawMeterBar (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds, float rms,
                                      float peak)
{
    if (has (flags, LevelMeter::Vintage))
        return;

    // The floor is the bottom of the scale. Dividing a decibel value by it gives the distance from
    // the top as a fraction: -20 over -80 is 0.25, and silence gives 1, an empty bar.
    const auto floor = has (flags, LevelMeter::Reduction) ? -30.0f : -80.0f;
    const auto rmsDb = toDecibels (rms, floor), peakDb = toDecibels (peak, floor);
    const auto inset = insetOf (bounds);
    const auto x = inset.getX(), y = inset.getY(), w = inset.getWidth(), h = inset.getHeight();

    if (has (flags, LevelMeter::Reduction))
    {
        g.setColour (findColour (LevelMeter::lmMeterReductionColour));

        if (isHorizontal (flags))
            g.fillRect (inset.withLeft (x + w * rmsDb / floor));
        else
            g.fillRect (inset.withBottom (y + h * rmsDb / floor));

        return;
    }

    // Builds a gradient only when the cache is empty; otherwise the stored colours and end points
    // are used again, whatever points are passed in. The low colour holds for the lower half and
    // blends through the middle colour at 0.75 to the maximum. On the -80 scale those stops lie at
    // -40 and -20 dB.
    const auto buildGradient = [this] (juce::ColourGradient& gradient, juce::Point<float> low, juce::Point<float> top)
    {
        if (gradient.getNumColours() >= 2)
            return;

        gradient = juce::ColourGradient (findColour (LevelMeter::lmMeterGradientLowColour), low,
                                         findColour (LevelMeter::lmMeterGradientMaxColour), top, false);
        gradient.addColour (0.5, findColour (LevelMeter::lmMeterGradientLowColour));
        gradient.addColour (0.75, findColour (LevelMeter::lmMeterGradientMidColour));
    };

    if (isHorizontal (flags))
    {
        buildGradient (horizontalGradient, {x, y}, {x + w, y});
        g.setGradientFill (horizontalGradient);

        // A level of -20 dB in a bar 100 wide fills 100 - 25 = 75 pixels from the left. The lower
        // limit keeps the width from going negative through rounding.
        const auto right = juce::jmax (x, x + w - w * rmsDb / floor);
        g.fillRoundedRectangle (x, y, right - x, h, 1.0f);

        if (const auto id = getPeakLineColourId (peakDb); id != 0)
        {
            g.setColour (findColour (id));
            // The limit at zero holds the line at the end of the bar for peaks above 0 dB, where
            // the fraction turns negative.
            g.drawVerticalLine ((int) (x + w - juce::jmax (w * peakDb / floor, 0.0f)), y, y + h);
        }
    }
    else
    {
        buildGradient (verticalGradient, {x, y + h}, {x, y});
        g.setGradientFill (verticalGradient);
        // A vertical bar grows from the bottom, so only its top edge moves: -20 dB in a height of
        // 100 puts it 25 below the top.
        g.fillRect (inset.withTop (y + h * rmsDb / floor));

        if (const auto id = getPeakLineColourId (peakDb); id != 0)
        {
            g.setColour (findColour (id));
            g.drawHorizontalLine ((int) (y + juce::jmax (h * peakDb / floor, 0.0f)), x, x + w);
        }
    }
}

// Chooses the peak line's colour id, with 0 meaning that no line is drawn. Peaks at -49 dB or
// lower get none, -12 gets the normal colour, -3 the warning colour and -0.1 the over colour. The
// normal colour is transparent by default, so that line shows only once another colour is set.
int HarvexLookAndFeel::getPeakLineColourId (float peakDb)
{
    if (peakDb <= -49.0f)
        return 0;

    if (peakDb > -0.3f)
        return LevelMeter::lmMeterMaxOverColour;

    return peakDb > -5.0f ? LevelMeter::lmMeterMaxWarnColour : LevelMeter::lmMeterMaxNormalColour;
}

void HarvexLookAndFeel::drawMeterReduction (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds,
                                            float reduction)
{
    // The reduction scale ends at -30 dB here, even on a bar whose level runs to -80. A gain of
    // 0.5 is about -6 dB, a fraction of 0.2; on a vertical bar the block then hangs from the top
    // over a fifth of the height.
    const auto db = toDecibels (reduction, -30.0f);
    const auto inset = insetOf (bounds);

    g.setColour (findColour (LevelMeter::lmMeterReductionColour));

    if (isHorizontal (flags))
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (inset.getX() + inset.getWidth() * db / -30.0f,
                                                                inset.getY(), inset.getRight(), inset.getBottom()));
    else
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (inset.getX(), inset.getY(), inset.getRight(),
                                                                inset.getY() + inset.getHeight() * db / -30.0f));
}

void HarvexLookAndFeel::drawMeterBarBackground (juce::Graphics& g, MeterFlags, juce::Rectangle<float> bounds)
{
    g.setColour (findColour (LevelMeter::lmMeterBackgroundColour));
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (findColour (LevelMeter::lmMeterOutlineColour));
    g.drawRect (bounds, 1.0f);
}

void HarvexLookAndFeel::drawTickMarks (juce::Graphics& g, MeterFlags flags, juce::Rectangle<float> bounds)
{
    // The floor affects only the labels; the spacing of the lines depends on the size alone.
    const auto floor = has (flags, LevelMeter::Reduction) ? -30.0f : -80.0f;
    const auto left = bounds.getX(), top = bounds.getY(), width = bounds.getWidth(), height = bounds.getHeight();

    g.setColour (findColour (LevelMeter::lmTicksColour));

    if (isHorizontal (flags))
    {
        // Eleven lines mark the tenths of the width, both ends included, and horizontal meters get
        // no labels.
        for (int i = 0; i <= 10; ++i)
            g.drawVerticalLine ((int) (left + (float) i * 0.1f * width), top + 4.0f, bounds.getBottom() - 4.0f);
        return;
    }

    if (has (flags, LevelMeter::Minimal))
    {
        // Two pixels are held back so that the last line still falls inside: for a height of 202
        // the step is 20 and the lines run from 1 to 201 below the top.
        const auto step = (height - 2.0f) * 0.1f;

        for (int i = 0; i <= 10; ++i)
            g.drawHorizontalLine ((int) (top + 1.0f + (float) i * step), left + 4.0f, bounds.getRight());

        // Labels are left out when the strip is too small to read them. Each one names the value
        // at the line above it, so i = 5 on the -80 scale reads -40.
        if (step > 10.0f && width > 20.0f)
        {
            g.setFont (step * 0.5f);

            for (int i = 0; i < 10; ++i)
                g.drawFittedText (
                    juce::String ((float) i * 0.1f * floor),
                    juce::Rectangle<float> (left, top + 2.0f + (float) i * step, width, step * 0.6f).toNearestInt(),
                    juce::Justification (12), 1);
        }
        return;
    }

    if (has (flags, LevelMeter::Vintage))
        return;

    // Here the scale has 20 steps. Odd lines reach half the width and carry no label; even ones go
    // all the way across. With the -80 floor labels are 8 dB apart, with -30 they are 3 dB apart.
    const auto step = (height - 2.0f) * 0.05f;
    g.setFont (step * 0.8f);

    for (int i = 0; i <= 20; ++i)
    {
        const auto y = top + (float) i * step;

        if (i % 2 == 1)
        {
            g.drawHorizontalLine ((int) (y + 2.0f), left + 4.0f, left + width * 0.5f);
        }
        else
        {
            g.drawHorizontalLine ((int) (y + 1.0f), left + 4.0f, bounds.getRight());

            // The last line gets no label, since its text would start below the bottom of the
            // bounds.
            if (i < 20)
                g.drawFittedText (juce::String ((float) i * 0.05f * floor),
                                  juce::Rectangle<float> (left, y + 4.0f, width, step * 0.6f).toNearestInt(),
                                  juce::Justification (10), 1);
        }
    }
}

// Lit and unlit differ only in the fill; the unlit state matches drawClipIndicatorBackground
// exactly.
void HarvexLookAndFeel::drawClipIndicator (juce::Graphics& g, MeterFlags, juce::Rectangle<float> bounds,
                                           bool hasClipped)
{
    g.setColour (findColour (hasClipped ? LevelMeter::lmBackgroundClipColour : LevelMeter::lmMeterBackgroundColour));
    g.fillRect (bounds);
    g.setColour (findColour (LevelMeter::lmMeterOutlineColour));
    g.drawRect (bounds, 1.0f);
}

void HarvexLookAndFeel::drawClipIndicatorBackground (juce::Graphics& g, MeterFlags, juce::Rectangle<float> bounds)
{
    g.setColour (findColour (LevelMeter::lmMeterBackgroundColour));
    g.fillRect (bounds);
    g.setColour (findColour (LevelMeter::lmMeterOutlineColour));
    g.drawRect (bounds, 1.0f);
}

void HarvexLookAndFeel::drawMaxNumber (juce::Graphics& g, MeterFlags, juce::Rectangle<float> bounds, float maxGain)
{
    g.setColour (findColour (LevelMeter::lmMeterBackgroundColour));
    g.fillRect (bounds);

    // The number always uses the -80 floor, so silence reads -80.0 dB. The clip text colour needs
    // a value above 0: a gain of exactly 1 stays in the normal colour.
    const auto db = toDecibels (maxGain, -80.0f);
    g.setColour (findColour (db > 0.0f ? LevelMeter::lmTextClipColour : LevelMeter::lmTextColour));
    g.setFont (bounds.getHeight() * 0.5f);
    g.drawFittedText (juce::String (db, 1) + " dB", bounds.reduced (2.0f).toNearestInt(), juce::Justification::centred,
                      1);

    g.setColour (findColour (LevelMeter::lmMeterOutlineColour));
    g.drawRect (bounds, 1.0f);
}

// Paints the fill alone. drawMaxNumber fills the same area again, which wipes out the previous
// number before the new one is written.
void HarvexLookAndFeel::drawMaxNumberBackground (juce::Graphics& g, MeterFlags, juce::Rectangle<float> bounds)
{
    g.setColour (findColour (LevelMeter::lmMeterBackgroundColour));
    g.fillRect (bounds);
}

// Returns the first channel whose clip light contains the point, or -1 when there is no source or
// no match. The areas come from the same layout methods as the drawing, so an empty clip rectangle
// can never be hit.
int HarvexLookAndFeel::hitTestClipIndicator (juce::Point<int> position, MeterFlags flags, juce::Rectangle<float> bounds,
                                             const LevelReadings* source) const
{
    if (source == nullptr)
        return -1;

    const auto n = source->getNumChannels();

    for (int i = 0; i < n; ++i)
        if (getMeterClipIndicatorBounds (getMeterBounds (bounds, flags, n, i), flags).contains (position.toFloat()))
            return i;

    return -1;
}

// Works like hitTestClipIndicator, with the number's rectangle in place of the clip light's.
int HarvexLookAndFeel::hitTestMaxNumber (juce::Point<int> position, MeterFlags flags, juce::Rectangle<float> bounds,
                                         const LevelReadings* source) const
{
    if (source == nullptr)
        return -1;

    const auto n = source->getNumChannels();

    for (int i = 0; i < n; ++i)
        if (getMeterMaxNumberBounds (getMeterBounds (bounds, flags, n, i), flags).contains (position.toFloat()))
            return i;

    return -1;
}

} // namespace harvex
