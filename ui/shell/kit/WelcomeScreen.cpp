/*
 * Draws the introduction from back to front: embossed emblem, title, four text rows and the
 * publisher's mark, all placed from the current size. Both paths are parsed once in the
 * constructor and copied at each paint, because fitting changes a path in place. The information
 * button's setup is here too.
 */
#include "ui/shell/kit/WelcomeScreen.h"

#include "ui/resources/Artwork.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

namespace
{
    constexpr int titleId = colourIds::welcomeTitle, headingId = colourIds::welcomeHeading,
                  descriptionId = colourIds::welcomeDescription;

    const char* const rows[][2] = {
        {"Detect: ", "Analyse what key and scale you are in by playing some notes and / or chords."},
        {"Explore: ", "Discover hundreds of scales and chord sets from various genres and artists."},
        {"Perform: ", "Use expressions and performances crafted by leading pianists and musicians."},
        {"Build: ", "Create, edit, save and export your own chord sets."},
    };
} // namespace

WelcomeScreen::WelcomeScreen()
    : emblem (juce::Drawable::parseSVGPath (logoMarkPath))
    , publisherLogo (juce::Drawable::parseSVGPath (publisherLogoPath))
{
    // Worked out once at construction, whereas the text colours are looked up at each paint.
    const auto light = juce::Colours::white.overlaidWith (findColour (palette::accent).withAlpha ((juce::uint8) 18))
                           .withAlpha ((juce::uint8) 26);
    highlightShadow = juce::DropShadow (light, 1, {-1, -1});
    darkShadow = juce::DropShadow (juce::Colour (0x4c000000), 1, {1, 1});
    shadowEffect.setShadowProperties (juce::DropShadow (juce::Colour (0x1f000000), 2, {0, 2}));
    setComponentEffect (&shadowEffect);
    // Clicks pass through to whatever lies behind the screen.
    setInterceptsMouseClicks (false, false);
}

WelcomeScreen::~WelcomeScreen()
{
    // The component holds a bare pointer to the effect, and the member is destroyed before the
    // base class, so it is detached first.
    setComponentEffect (nullptr);
}

juce::Rectangle<float> WelcomeScreen::getPublisherLogoBox (int width, int height)
{
    // At 900 by 600 the box spans 732 to 882 across and 462 to 491 down, 18 from the right edge.
    return juce::Rectangle<float> ((float) width - 168.0f, (float) height - 138.0f, 150.0f, 29.0f);
}

void WelcomeScreen::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();

    auto watermark = emblem;
    // The emblem gets at most 50 units of width after the left margin of 20; a screen 60 wide
    // leaves it 40.
    const int m = juce::jmin (juce::jmax (0, W - 20), 50);
    watermark.applyTransform (watermark.getTransformToScaleToFit ({20.0f, 0.0f, (float) m, (float) H}, true,
                                                                  juce::Justification::centredLeft));
    // Fitting comes before the shadows so that their one-pixel offsets apply at the final size.
    // The translucent fill then goes on top.
    ShadowCache::draw (g, watermark, {highlightShadow, darkShadow});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x33ffffff), 20.0f, 0.0f, juce::Colour (0x1affffff),
                                             (float) m + 20.0f, (float) H, false));
    g.fillPath (watermark);

    g.setColour (findColour (titleId));
    g.setFont (getRegularFont (30.0f));
    g.drawText ("Welcome to Harvex 2", juce::Rectangle<int> (106, 16, W - 100, 23), juce::Justification::centredLeft,
                true);

    const auto font = getLightFont (22.0f);
    g.setFont (font);
    int y = 66;
    for (const auto& row : rows)
    {
        // Rounded up, since a box narrower than the heading would let drawText shorten it with an
        // ellipsis.
        const int w = (int) std::ceil (font.getStringWidthFloat (row[0]));
        g.setColour (findColour (headingId));
        g.drawText (row[0], juce::Rectangle<int> (106, y, w, 23), juce::Justification::centredLeft, true);
        g.setColour (findColour (descriptionId).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 26)));
        // The description starts where the heading's box ends, and taking w off the width keeps
        // every row's right edge at 906.
        g.drawText (row[1], juce::Rectangle<int> (106 + w, y, 800 - w, 23), juce::Justification::centredLeft, true);
        // Rows start at 66, 108, 150 and 192; a fifth would start at 234.
        y += 42;
    }

    auto mark = publisherLogo;
    mark.applyTransform (mark.getTransformToScaleToFit (getPublisherLogoBox (W, H), true));
    g.setColour (juce::Colours::white);
    g.fillPath (mark);
}

InfoMoreButton::InfoMoreButton()
    : HarvexButton ("harvexRound")
{
    font = getIconFontSolid (6.0f);
    // The text is a code point of the icon font set above, so font and text belong together.
    setButtonText (juce::String::charToString (0xf129));
    justification = juce::Justification::centred;
}

} // namespace harvex
