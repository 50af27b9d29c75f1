/*
 * Paints the editor's buttons from a style key, a set of colours copied at construction and a few
 * more looked up during each paint. HarvexButton::paintButton draws the background first, then
 * picks text colours by key, lets the override colours replace them, fits the font and draws the
 * text. It also records whether the text was shortened, which getTooltip reads later. The icon
 * button shares the background but draws its own glyph and text, while the small presets at the
 * end mostly just fill in the members that the shared painting reads.
 */
#include "ui/shell/kit/HarvexButton.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

namespace
{
    bool isOneOf (const juce::String& key, std::initializer_list<const char*> keys)
    {
        for (const auto* k : keys)
            if (key == k)
                return true;

        return false;
    }

    // The button's bounds moved in by n on each side: 40 by 20 with n = 2 gives 36 by 16 at (2,
    // 2). Sizes stop at 0, so a tiny button never yields a negative rectangle.
    juce::Rectangle<float> inset (int w, int h, int n)
    {
        return {(float) n, (float) n, (float) juce::jmax (0, w - 2 * n), (float) juce::jmax (0, h - 2 * n)};
    }

    juce::Path rounded (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    // The arguments change order here: compositeOver receives the upper colour first.
    juce::Colour overlaid (juce::Colour under, juce::Colour over)
    {
        return juce::Colour (palette::compositeOver (over.getARGB(), under.getARGB()));
    }

    // Compares the whole ARGB value, so a default juce::Colour (transparent black) counts as set
    // and would make the text invisible.
    bool isSet (juce::Colour c)
    {
        return c.getARGB() != HarvexButton::notSet;
    }
} // namespace

BasicHarvexTextButton::BasicHarvexTextButton()
{
    setWantsKeyboardFocus (false);
    // Refusing focus is not enough by itself: JUCE would still let a click pass the focus on to a
    // parent that wants it.
    setMouseClickGrabsKeyboardFocus (false);
}

BasicHarvexToggleButton::BasicHarvexToggleButton()
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

//==============================================================================
HarvexButton::HarvexButton (juce::String key)
    : font (getRegularFont (14.0f))
    , styleKey (std::move (key))
{
    // Read once, before the button has a parent, so the values come from the default
    // look-and-feel, and a later colour change does not reach an existing button. The other
    // findColour calls in this class run at each paint.
    for (size_t i = 0; i < styleColours.size(); ++i)
        styleColours[i] = findColour (colourIds::buttonStyle + (int) i);

    setMouseCursor (juce::MouseCursor::ParentCursor);
}

bool HarvexButton::isNoBackgroundKey (const juce::String& key)
{
    return isOneOf (key, {"nobackground", "nobackground2", "harvex2bt1", "harvex2bt2", "harvex2bt4",
                          "nobackgroundalwayson", "nobackgroundorange", "nobackgroundraised", "harvexRound"});
}

bool HarvexButton::isSelectableKey (const juce::String& key)
{
    return isOneOf (
        key, {"selectable", "darkselectable", "draggable", "darkselectablealwayson", "harvex2bt3", "harvex2bt4"});
}

bool HarvexButton::isDarkKey (const juce::String& key)
{
    return isOneOf (key, {"dark", "darkselectable", "harvex2bt3"});
}

void HarvexButton::paintBackground (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto toggled = getToggleState();

    // This paint's colours; the stored ones never change, so hovering cannot accumulate.
    auto outline = styleColours[0x0C], fill = styleColours[0x0D], toggledFill = styleColours[0x0E];
    auto top = styleColours[0x0F], bottom = styleColours[0x10];
    auto toggledTop = styleColours[0x11], toggledBottom = styleColours[0x12];

    // Must come before the selectable test below, which copies these values: a toggled "dark"
    // button keeps its dark body, while a toggled "darkselectable" one switches to the toggled
    // colours.
    if (isDarkKey (styleKey))
    {
        outline = styleColours[0x17];
        fill = styleColours[0x18];
        top = styleColours[0x19];
        bottom = styleColours[0x1A];
    }

    // Keys that are not selectable get the same background whether toggled or not; their toggle
    // state shows in the text colour alone.
    if (! isSelectableKey (styleKey))
    {
        toggledFill = fill;
        toggledTop = top;
        toggledBottom = bottom;
    }

    if (styleKey == "draggable" && isDragOver && ! toggled)
    {
        top = toggledTop = styleColours[0x13];
        bottom = toggledBottom = styleColours[0x14];
    }

    if (! isNoBackgroundKey (styleKey))
    {
        const juce::Rectangle<float> frame (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
        g.setColour (outline);
        g.drawRoundedRectangle (frame, 2.0f, 1.0f);

        const auto alwaysOn = toggled || styleKey == "darkselectablealwayson";

        // Toggled wins over hovering, and a pressed button loses the hover tint, which makes the
        // press visible.
        if (alwaysOn)
        {
            fill = toggledFill;
            top = toggledTop;
            bottom = toggledBottom;
        }
        else if (isMouseOver && ! isButtonDown)
        {
            top = overlaid (top, styleColours[0x15]);
            bottom = overlaid (bottom, styleColours[0x15]);
        }

        g.setColour (fill);
        g.fillRoundedRectangle (frame, 2.0f);
        // The gradient ends at half the height and continues in the bottom colour: at a height of
        // 24 it blends from 0 to 12, and the lower half is flat.
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) h / 2.0f, false));
        g.fillRoundedRectangle (frame, 2.0f);

        // A one-pixel line along the top edge of the body, drawn last so that the fills do not
        // cover it.
        g.setColour (styleColours[0x16]);
        g.fillRoundedRectangle (2.0f, 1.0f, (float) juce::jmax (0, w - 4), 1.0f, 2.0f);
        // From here on the key is one that isNoBackgroundKey lists. Those matched by neither
        // branch below, such as "nobackground" and "nobackgroundorange", paint nothing.
        return;
    }

    const auto accent = findColour (100);
    // The light shadow goes up and left and the dark one down and right, which makes the shape
    // look raised.
    const auto shadows = [&] (juce::Path path, juce::Colour light, juce::Colour dark) {
        ShadowCache::draw (g, path, {juce::DropShadow (light, 1, {-1, -1}), juce::DropShadow (dark, 1, {1, 1})});
    };
    // White tinted with the accent. The last withAlpha replaces the opacity of the mix rather than
    // scaling it, so the parameter is the final alpha.
    const auto lightShadow = [&] (int alpha)
    { return overlaid (juce::Colours::white, accent.withAlpha ((juce::uint8) 0x12)).withAlpha ((juce::uint8) alpha); };

    if (isOneOf (styleKey, {"harvex2bt1", "harvex2bt2", "harvex2bt4"}))
    {
        shadows (rounded (inset (w, h, 1), 6.0f), lightShadow (0x12),
                 juce::Colours::black.withAlpha ((juce::uint8) 0x4c));

        juce::Colour from, to;
        if (styleKey == "harvex2bt1")
        {
            from = findColour (400).withAlpha ((juce::uint8) 0x59);
            to = findColour (400).withAlpha ((juce::uint8) 0x45);
        }
        else if (styleKey == "harvex2bt2")
        {
            from = findColour (50);
            to = findColour (51);
        }
        else
        {
            // Its body colours are the button's own where it sets them (the record button's red).
            from = isColourSpecified (juce::TextButton::buttonOnColourId)
                       ? findColour (juce::TextButton::buttonOnColourId)
                       : top;
            // Both colours are used together, as the top and bottom of the gradient, whatever the
            // toggle state. The fallbacks are the plain pair 0x0F and 0x10, since this key is
            // neither dark nor draggable.
            to = isColourSpecified (juce::TextButton::buttonColourId) ? findColour (juce::TextButton::buttonColourId)
                                                                      : bottom;
        }

        const auto body = inset (w, h, 2);
        g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, 0.0f, (float) h, false));
        g.fillRoundedRectangle (body, 3.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (styleKey == "harvex2bt1" ? 0x1a : 0x12)));
        g.drawRoundedRectangle (body, 3.0f, 0.5f);
    }
    else if (styleKey == "nobackgroundraised" || styleKey == "harvexRound")
    {
        // The two keys share one construction and differ in numbers: the body lies two pixels
        // inside the shadow's shape, at 5 against 3 when raised and at 4 against 2 otherwise.
        const auto raised = styleKey == "nobackgroundraised";
        const auto light =
            raised ? lightShadow (0x1c) : overlaid (juce::Colours::white, accent.withAlpha (0.07f)).withAlpha (0.08f);
        shadows (rounded (inset (w, h, raised ? 3 : 2), raised ? 10.0f : 8.0f), light,
                 juce::Colours::black.withAlpha ((juce::uint8) (raised ? 0x3d : 0x29)));

        const auto body = inset (w, h, raised ? 5 : 4);
        const auto corner = raised ? 10.0f : 8.0f;
        g.setColour (
            (raised ? findColour (400) : findColour (colourIds::buttonBackgroundText)).withAlpha ((juce::uint8) 0x0d));
        g.drawRoundedRectangle (body, corner, 0.5f);
        g.setColour (findColour (71).withAlpha (0.8f));
        g.fillRoundedRectangle (body, corner);
    }
}

void HarvexButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    paintBackground (g, isMouseOver, isButtonDown);

    const auto w = getWidth(), h = getHeight();
    const auto whiteAt = [] (int alpha) { return juce::Colours::white.withAlpha ((juce::uint8) alpha); };
    const auto style = [this] (int index) { return styleColours[(size_t) index]; };

    // The text colours form a table of three rows (normal, over, toggled) with four entries each.
    // The key picks the column: plain 0, 4, 8; draggable 1, 5, 9; selectable 2, 6, 0x0A; no
    // background 3, 7, 0x0B.
    juce::Colour normal = style (0x00), over = style (0x04), on = style (0x08);
    // Space left free under the text, which lifts centred text by one pixel. Several of the keys
    // below set it to 0.
    int bottomInset = 2;

    if (styleKey == "draggable")
    {
        normal = style (0x01), over = style (0x05), on = style (0x09);
    }
    else if (styleKey == "selectable")
    {
        normal = style (0x02), over = style (0x06), on = style (0x0A);
    }
    else if (isOneOf (styleKey, {"nobackground", "nobackground2", "nobackgroundraised"}))
    {
        normal = style (0x03), over = style (0x07), on = style (0x0B), bottomInset = 0;
    }
    else if (isOneOf (styleKey, {"harvex2bt1", "harvex2bt2", "harvex2bt3"}))
    {
        normal = whiteAt (0xcc), over = whiteAt (0xf2), on = style (0x0B), bottomInset = 0;

        // The offset is rewritten at each paint for these two keys and for "harvex2bt4", so a
        // value set by an owner does not last there; other keys leave it alone.
        if (styleKey == "harvex2bt1")
            textOffset = {0, 1};
        else if (styleKey == "harvex2bt2")
            textOffset = {0, 0};
    }
    else if (styleKey == "harvex2bt4")
    {
        normal = whiteAt (0xcc), over = style (0x04), on = style (0x08), bottomInset = 0;
        textOffset = {0, 1};
    }
    else if (styleKey == "nobackgroundalwayson" || styleKey == "nobackgroundorange")
    {
        normal = whiteAt (0xcc), over = whiteAt (0xf2);
        on = findColour (styleKey == "nobackgroundalwayson" ? 100 : 151);
    }
    else if (styleKey == "harvexRound")
    {
        normal = findColour (colourIds::buttonBackgroundText).withAlpha ((juce::uint8) 0xb2),
        over = findColour (colourIds::buttonBackgroundOver);
        on = style (0x0B), bottomInset = 0;
    }

    // Applied after the key's choice, so an owner's colour wins for every key, each of the three
    // states on its own.
    if (isSet (overrideTextColour))
        normal = overrideTextColour;
    if (isSet (overrideOverColour))
        over = overrideOverColour;
    if (isSet (overrideToggledColour))
        on = overrideToggledColour;

    // Leaves 6 pixels of the width free and stops at height 10: a button 60 wide fits its text to
    // 54.
    if (autoFitText)
        font = getFittedFont (font, w - 6, 10.0f, getButtonText());

    const auto enabled = isEnabled();
    // A disabled button uses the normal colour even when toggled or hovered; enablementChanged
    // does the dimming.
    const auto colour = getToggleState() && enabled ? on : isMouseOver && ! isButtonDown && enabled ? over : normal;

    const auto drawn = font.withExtraKerningFactor (0.02f);
    // The offset moves the left and top edges while the right and bottom stay: 80 by 24 with
    // offset (0, 1) and no bottom inset gives 80 by 23 at (0, 1).
    const auto area = juce::Rectangle<int> (textOffset.x, textOffset.y, juce::jmax (0, w - textOffset.x),
                                            juce::jmax (0, h - bottomInset - textOffset.y));
    // Measured with the kerned font and the real text area, because getFittedFont saw neither and
    // may have stopped at its minimum height with the text still too wide.
    textShortened = std::ceil (drawn.getStringWidthFloat (getButtonText())) > (float) area.getWidth();
    g.setColour (colour);
    g.setFont (drawn);
    g.drawText (getButtonText(), area, juce::Justification (justification), true);
}

juce::String HarvexButton::getTooltip()
{
    const auto own = BasicHarvexTextButton::getTooltip();

    // The flag dates from the last HarvexButton::paintButton, so before a first paint, and in
    // subclasses that paint without it, the button's own tip is returned. A shortened
    // "Progression" with the tip "Open" gives "Open: Progression".
    if (! textShortened || getButtonText().isEmpty())
        return own;

    return own.isEmpty() ? getButtonText() : own + ": " + getButtonText();
}

void HarvexButton::enablementChanged()
{
    // Fades the whole component, background included, so the painting code needs no disabled
    // colours. It overwrites any alpha an owner has set.
    setAlpha (isEnabled() ? 1.0f : 0.35f);
}

//==============================================================================
HarvexIconButton::HarvexIconButton()
    : HarvexButton ({})
{
    styleKey = "dark";
}

void HarvexIconButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto normal = isSet (overrideTextColour)
                            ? overrideTextColour
                            : findColour (colourId (ColourGroup::iconButton, styleKey == "nobackground" ? 0x00 : 0x03));
    // The over colour is the second choice for the toggled glyph; hovering does not use it in this
    // class.
    const auto toggled = isSet (overrideToggledColour) ? overrideToggledColour
                         : isSet (overrideOverColour)  ? overrideOverColour
                                                       : findColour (colourId (ColourGroup::iconButton, 0x01));

    paintBackground (g, isMouseOver, isButtonDown);

    const juce::Font glyphFont (iconFamilyName, glyphStyle, glyphSize);

    // With a text, the glyph moves to the right edge, 6 pixels in, and its colour follows the
    // toggle state but not the mouse.
    if (getButtonText().isNotEmpty())
    {
        g.setColour (findColour (colourId (ColourGroup::iconButton, 0x04)));
        g.setFont (getRegularFont (14.0f));
        g.drawText (getButtonText(), juce::Rectangle<int> (6, 0, juce::jmax (0, w - 6), juce::jmax (0, h - 2)),
                    juce::Justification::centredLeft, false);

        g.setColour (getToggleState() ? toggled : findColour (colourId (ColourGroup::iconButton, 0x02)));
        g.setFont (glyphFont);
        g.drawText (glyph, juce::Rectangle<int> (0, 0, juce::jmax (0, w - 6), h), juce::Justification::centredRight,
                    false);
        return;
    }

    g.setColour (getToggleState() ? toggled : (isMouseOver ? findColour (colourIds::octaveButtonOver) : normal));
    g.setFont (glyphFont);
    g.drawText (glyph, getLocalBounds(), juce::Justification (glyphJustification), false);
}

//==============================================================================
namespace
{
    // The glyph is the button's text, so HarvexButton::paintButton draws it like a label, in the
    // icon font. The "nobackground" key paints no body and leaves the text offset set here
    // untouched.
    void makeTunerButton (HarvexButton& b, juce::juce_wchar glyph)
    {
        b.overrideTextColour = juce::Colour (0x59ffffff);
        b.overrideOverColour = juce::Colour (0x99ffffff);
        b.setButtonText (juce::String::charToString (glyph));
        b.font = getIconFontLight (12.0f);
        b.styleKey = "nobackground";
        b.textOffset = {0, 1};
    }
} // namespace

TunerPlusButton::TunerPlusButton()
    : HarvexButton ({})
{
    makeTunerButton (*this, 0xF067);
}

TunerMinusButton::TunerMinusButton()
    : HarvexButton ({})
{
    makeTunerButton (*this, 0xF068);
}

ChordItemPlusButton::ChordItemPlusButton()
    : HarvexButton ({})
{
}

// Paints neither background nor button text and ignores the style key, which is why the
// constructor can pass an empty one. A disabled button still fades through its alpha.
void ChordItemPlusButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colours::white);
    g.setFont (getIconFontLight (20.0f));
    g.drawText (juce::String::charToString (0xF067), getLocalBounds(), juce::Justification::centred, true);
}

MoreButton::MoreButton (juce::String key)
    : HarvexButton (std::move (key))
{
    setButtonText ("EDIT");
}

} // namespace harvex
