/*
 * Paints the settings cog and the two toggle looks, and passes a press of the cog on to the side
 * menu's host. The painters keep nothing between calls: size, colours, toggle, enabled and hover
 * state are read afresh each time, so any change shows at the next repaint. In all three, hover
 * counts only while the button is not held down. Layers go from back to front, and the toggles
 * draw their clipped outline last.
 */
#include "ui/shell/kit/Switches.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

namespace
{
    // The arguments change places on the way: compositeOver is handed the upper colour first.
    juce::Colour overlaid (juce::Colour under, juce::Colour over)
    {
        return juce::Colour (palette::compositeOver (over.getARGB(), under.getARGB()));
    }

    // Replaces the alpha instead of multiplying it, so a colour that was already translucent loses
    // its own alpha. The cast selects JUCE's 0 to 255 overload, where 0x40 is about a quarter; the
    // float one expects 0 to 1.
    juce::Colour at (juce::Colour c, int alpha)
    {
        return c.withAlpha ((juce::uint8) alpha);
    }

    juce::Path rounded (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }
} // namespace

//==============================================================================
SettingsButton::SettingsButton()
    : HarvexButton ({})
{
    onClick = [this] { toggleSideMenu(); };
}

// Asks the host whether the menu shows instead of remembering it here, so the toggle stays right
// when something else has opened or closed the menu. Without a SideMenuHost among the parents a
// press does nothing.
void SettingsButton::toggleSideMenu()
{
    if (auto* host = findParentComponentOfClass<SideMenuHost>())
    {
        host->getSideMenu().setAlwaysOnTop (true);
        host->setSideMenuOpen (! host->isSideMenuShowing());
    }
}

void SettingsButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    // The clamps keep a button under 6 pixels from getting a negative size. At 30 by 30 the body
    // runs from 3 to 27 and the inner face below from 5 to 25, which leaves a rim for the shadows.
    const auto body = rounded ({3.0f, 3.0f, (float) juce::jmax (0, w - 6), (float) juce::jmax (0, h - 6)}, 10.0f);
    const auto light = at (overlaid (juce::Colours::white, at (findColour (palette::accent), 0x12)), 0x1c);

    ShadowCache::draw (
        g, body,
        {juce::DropShadow (light, 1, {-1, -1}), juce::DropShadow (at (juce::Colours::black, 0x3d), 1, {1, 1})});

    const juce::Rectangle<float> inner (5.0f, 5.0f, (float) juce::jmax (0, w - 10), (float) juce::jmax (0, h - 10));
    // The hairline goes under the face, whose translucent fill then dims the inner half of the
    // stroke.
    g.setColour (at (findColour (400), 0x0d));
    g.drawRoundedRectangle (inner, 10.0f, 0.5f);
    g.setColour (at (findColour (71), 0xcc));
    g.fillRoundedRectangle (inner, 10.0f);

    g.setColour (isMouseOver && ! isButtonDown ? findColour (400) : at (findColour (400), 0xb2));
    g.setFont (getIconFontSolid (14.0f));
    g.drawText (juce::String::charToString (0xF013), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void SettingsButtonToggle::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth(), h = getHeight();
    // Integer division keeps the lamp on whole pixel rows: a height of 25 gives 12 - 7 = 5, so the
    // lamp spans 5 to 17.
    const auto s = (float) (h / 2 - 7);
    const auto on = getToggleState(), enabled = isEnabled(), hover = isMouseOver && ! isButtonDown;
    const auto p = [this] (int id) { return findColour (id); };

    auto outline = p (0), top = p (230), bottom = p (220), highlight = at (p (1), 0x1a);
    auto light = on ? p (100) : p (210);
    auto ring = on ? overlaid (p (100), at (p (0), 0x26)) : at (p (195), 0x80);
    // Hover outranks the on state for the label, while the light and ring change on hover only
    // when the switch is off.
    auto label = hover ? p (275) : on ? p (300) : p (270);

    if (! enabled)
    {
        outline = at (outline, 0x40);
        top = at (top, 0x40);
        bottom = at (bottom, 0x40);
        highlight = at (p (1), 0x0d);
        light = ring = p (2);
        // Chosen again from the toggle state, which drops any hover colour picked above. Light and
        // ring are now the same for on and off, so the label alone still depends on the state.
        label = at (on ? p (300) : p (270), 0x4c);
    }
    else if (hover && ! on)
    {
        light = overlaid (p (100), at (p (0), 0xbf));
        ring = at (overlaid (p (100), at (p (0), 0x26)), 0x73);
    }

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, 6.0f, false));
    g.fillRoundedRectangle (6.0f, s + 1.0f, 10.0f, 10.0f, 2.0f);
    g.setColour (highlight);
    g.fillRoundedRectangle (7.0f, s + 1.0f, 8.0f, 1.0f, 3.0f);
    g.setColour (light);
    g.fillRoundedRectangle (8.0f, s + 3.0f, 6.0f, 6.0f, 3.0f);

    g.setColour (label);
    g.setFont (getRegularFont (12.0f));
    g.drawText (getButtonText(), juce::Rectangle<int> (21, 0, juce::jmax (0, w - 21), juce::jmax (0, h - 3)),
                juce::Justification::centredLeft, true);

    g.setColour (ring);
    g.drawRoundedRectangle (8.0f, s + 3.0f, 6.0f, 6.0f, 3.0f, 1.0f);

    // Only the inner half of the lamp's outline shows.
    juce::Graphics::ScopedSaveState clip (g);
    // The clip has the stroke's own shape: at the left edge the stroke covers 4.5 to 5.5 and 5 to
    // 5.5 remains. Anything drawn after this in the method would be cut to the lamp too.
    g.reduceClipRegion (rounded ({5.0f, s, 12.0f, 12.0f}, 3.0f));
    g.setColour (outline);
    g.drawRoundedRectangle (5.0f, s, 12.0f, 12.0f, 3.0f, 1.0f);
}

//==============================================================================
void TickButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto on = getToggleState(), enabled = isEnabled(), hover = isMouseOver && ! isButtonDown;
    const auto id = [this] (int entry) { return findColour (colourId (ColourGroup::tickButton, entry)); };

    auto outline = id (0x00), top = id (0x01), bottom = id (0x02);
    auto highlight = enabled ? id (0x03) : id (0x04);
    // Disabled outranks on, and on outranks hover, so hovering changes only an enabled box that is
    // off. The mark's outline below follows the same order.
    auto mark = ! enabled ? id (0x0b) : on ? id (0x06) : hover ? id (0x07) : id (0x05);
    auto markOutline = ! enabled ? id (0x0c) : on ? id (0x09) : hover ? id (0x0a) : id (0x08);

    // Only the frame colours are faded here; highlight and mark already took their own entries for
    // the disabled state.
    if (! enabled)
    {
        outline = at (outline, 0x40);
        top = at (top, 0x40);
        bottom = at (bottom, 0x40);
    }

    // The blend ends at half the height, and the rest of the box stays in the bottom colour.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h / 2.0f, false));
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 2.0f);
    g.setColour (highlight);
    g.fillRoundedRectangle (2.0f, 1.0f, juce::jmax (0.0f, w - 4.0f), 1.0f, 3.0f);

    const juce::Rectangle<float> markArea (3.0f, 3.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 6.0f));
    // Half the mark's width as corner makes it a circle when the box is square: 18 by 18 gives a
    // 12 pixel mark with a corner of 6.
    const auto markCorner = (w - 6.0f) / 2.0f;
    g.setColour (mark);
    g.fillRoundedRectangle (markArea, markCorner);
    g.setColour (markOutline);
    g.drawRoundedRectangle (markArea, markCorner, 1.0f);

    juce::Graphics::ScopedSaveState clip (g);
    // The clip's corner grows with the width while the stroke's stays at 3. They agree at a width
    // of 12; at 20 the clip's corner is 5 and trims more of the stroke there.
    g.reduceClipRegion (rounded ({0.0f, 0.0f, w, h}, w / 4.0f));
    g.setColour (outline);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 3.0f, 1.0f);
}

} // namespace harvex
