/*
 * Supplies the fonts, colours and popup drawing that the settings views share. The constructor
 * fills the typeface table and the palette; setTheme() and setFont() later replace the picture,
 * the family and the height offset that the drawing methods read. Fonts carry just a family and a
 * style name, and getTypefaceForFont() turns these into one of the loaded faces. Stock popup items
 * and custom ones go through the same frame and size helpers, so both kinds keep the same margins
 * and tick column.
 */
#include "settings-app/HarvexCoreLookAndFeel.h"

#include "settings-app/SettingsContent.h"
#include "ui/resources/IconFont.h"

namespace
{
// The palette: the program's own ids, then the toolkit's.
constexpr std::pair<int, juce::uint32> ownColours[] = {
    {0, 0xFF000000},    {1, 0xFFFFFFFF},      {2, 0x00000000},   {3, 0x00FFFFFF},   {10, 0xFFD3D3D3},
    {11, 0xFF555555},   {50, 0x83070A10},     {51, 0x87010203},  {70, 0xFF425665},  {71, 0xFF05090C},
    {72, 0xFF22272E},   {73, 0x383D606C},     {74, 0x6B061017},  {100, 0xFF02A3DA}, {110, 0xFFF2545B},
    {120, 0xFF7FB800},  {130, 0xFFF4F01E},    {140, 0xFF353845}, {150, 0xFFF8F278}, {151, 0xFFFF8C19},
    {152, 0xFFE67300},  {190, 0xFF0B0D0E},    {195, 0xFF1A1C1D}, {200, 0xFF17191D}, {205, 0xFF1D2126},
    {207, 0xFF5E626E},  {210, 0xFF22252A},    {215, 0xFF2A2F35}, {220, 0xFF333943}, {230, 0xFF3C434F},
    {240, 0xFF3F4349},  {250, 0xFF46505A},    {260, 0xFF586069}, {270, 0xFF7C848C}, {275, 0xFFBCC1C5},
    {277, 0xFFCCCFD2},  {278, 0xFFE1E3E5},    {280, 0xFFA9B7C5}, {285, 0xFFD4DBE2}, {287, 0xFFE5E9ED},
    {290, 0xFFB0B2B6},  {295, 0xFFCBCCCF},    {300, 0xFFDDE1E3}, {305, 0xFFE0E3E7}, {307, 0xFFE3E6E9},
    {308, 0xFFE5E8EB},  {309, 0xFFE9EBEE},    {310, 0xFFEDEFF1}, {312, 0xFFF0F2F3}, {313, 0xFFF2F3F5},
    {315, 0xFFF6F7F8},  {318, 0xFFF8F9F9},    {320, 0xFFFBFBFC}, {400, 0xFF687987}, {5000, 0xFF848F9C},
    {6000, 0xFFABB0B6}, {100001, 0xFFD2C9AD},
};

constexpr std::pair<int, juce::uint32> componentColours[] = {
    {201401856, 0xFF02A3DA}, {201401857, 0xFFFFFFFF}, {201414144, 0xFF02A3DA}, {201414145, 0xFF81D1EC},
    {201414400, 0x59FFFFFF}, {201414401, 0x99FFFFFF}, {201414402, 0x1AFFFFFF},
};

// Light, Regular and Bold of each text family; the icon faces come from the shared icon layer.
constexpr const char* faceFiles[] = {
    "Ubuntu-Light.ttf", "Ubuntu-Regular.ttf", "Ubuntu-Bold.ttf",     "Saira-Light.ttf",  "Saira-Regular.ttf",
    "Saira-Bold.ttf",   "Poppins-Light.ttf",  "Poppins-Regular.ttf", "Poppins-Bold.ttf",
};

// The match is exact, and an id outside the list gets the "deepgrey" picture. The result points at
// a string literal, so it stays valid for the caller.
const char* themeFileFor (const juce::String& id)
{
    for (auto* known : {"blue", "deepblue", "grey", "purple", "brown", "lights", "nature", "lava"})
        if (id == known)
            return known;

    return "deepgrey";
}
} // namespace

//==============================================================================
HarvexCoreLookAndFeel::HarvexCoreLookAndFeel()
{
    // The position in faceFiles is the index in the Face enum, so the two lists must keep the same
    // order. A file that is not found leaves its entry null, which getTypefaceForFont() handles.
    for (size_t i = 0; i < std::size (faceFiles); ++i)
        if (const auto resource = getSettingsContent (faceFiles[i]); resource.data != nullptr)
            typefaces[i] = juce::Typeface::createSystemTypefaceFor (resource.data, (size_t) resource.size);

    typefaces[iconLight] = harvex::icons::createIconTypeface (harvex::icons::Style::light);
    typefaces[iconRegular] = harvex::icons::createIconTypeface (harvex::icons::Style::regular);
    typefaces[iconSolid] = harvex::icons::createIconTypeface (harvex::icons::Style::solid);

    // The program's own ids go in first because the toolkit colours below read some of them
    // through findColour().
    for (const auto& [id, argb] : ownColours)
        setColour (id, juce::Colour (argb));

    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x33FFFFFF));
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    // This copies the colour as it is now; setting 290 again later does not change the menu
    // header.
    setColour (juce::PopupMenu::headerTextColourId, findColour (290));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF2B313B));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xB2FFFFFF));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xF2FFFFFF));
    setColour (juce::TooltipWindow::backgroundColourId, findColour (280));
    setColour (juce::TooltipWindow::outlineColourId, findColour (270));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0x99FFFFFF));
    setColour (juce::ComboBox::backgroundColourId, findColour (210));
    setColour (juce::ComboBox::arrowColourId, findColour (290));
    setColour (juce::ComboBox::outlineColourId, findColour (220));
    setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
    // The transparent text goes with the empty drawComboBox() in the header: this look paints
    // neither the box nor its label text.
    setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);

    for (const auto& [id, argb] : componentColours)
        setColour (id, juce::Colour (argb));
}

// The default look is reset only while it is still this object, so another look installed since
// then stays in place.
HarvexCoreLookAndFeel::~HarvexCoreLookAndFeel()
{
    // Fonts still cached would keep typefaces that point into this look's lifetime.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    juce::Typeface::clearTypefaceCache();
}

//==============================================================================
juce::Typeface::Ptr HarvexCoreLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The Face enum lists each family as Light, middle, last, and pick() adds 0, 1 or 2 to the
    // family's first index. Poppins in "Bold" is 6 + 2 = 8, poppinsBold. The icon family names its
    // last face "Solid", so "Bold" there falls back to the Light icons.
    const auto family = font.getTypefaceName();
    const auto style = font.getTypefaceStyle();

    // Each family has three faces; a style it lacks gets the Light one.
    auto pick = [&style] (int first, const char* middleStyle, const char* lastStyle)
    { return style == middleStyle ? first + 1 : (style == lastStyle ? first + 2 : first); };

    // A family outside the four below gets Saira Light whatever its style, since pick() does not
    // run for it.
    int face = sairaLight;

    if (family == "Ubuntu")
        face = pick (ubuntuLight, "Regular", "Bold");
    else if (family == "Saira")
        face = pick (sairaLight, "Regular", "Bold");
    else if (family == "Poppins")
        face = pick (poppinsLight, "Regular", "Bold");
    else if (family == iconFamily)
        face = pick (iconLight, "Regular", "Solid");

    if (auto t = typefaces[(size_t) face])
        return t;

    // Without the compiled-in faces (a build without them) the system's sans-serif serves.
    return juce::Font::getDefaultTypefaceForFont (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), font.getHeight(), juce::Font::plain));
}

void HarvexCoreLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                      juce::TextEditor& editor)
{
    // The inset of 1 and the radius of 4 match drawTextEditorOutline(), so the outline follows the
    // edge of the fill; change both together.
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f);
}

void HarvexCoreLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0x1AA1A7AE));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 4.0f, 1.0f);
}

void HarvexCoreLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Three layers build the menu: a solid base, the top left part of the theme picture 2 pixels
    // in, and a half-transparent dark wash 1 pixel in. The outermost pixel keeps the plain base
    // colour and serves as the border.
    const auto w = (float) width, h = (float) height;
    g.setColour (juce::Colour (0xFF3C4852));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, 2, 2, width - 4, height - 4, 0, 0, width, height);

    g.setColour (juce::Colour (0x8006070A));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
}

juce::Rectangle<int> HarvexCoreLookAndFeel::drawPopupItemFrame (juce::Graphics& g, juce::Rectangle<int> area,
                                                                bool active, bool highlighted, bool ticked,
                                                                bool hasSubMenu)
{
    // For an item 100 wide at x = 0, the highlight covers 2 to 98, the tick column 9 to 25 and the
    // text area 25 to 91.
    auto r = juce::Rectangle<int> (area.getX() + 2, area.getY(), juce::jmax (area.getWidth() - 4, 0), area.getHeight());

    if (highlighted && active)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
    }

    r = r.reduced (7, 0);
    // The tick column is cut off even when no tick is drawn, so the texts of ticked and unticked
    // items line up.
    const auto tickArea = r.removeFromLeft (juce::jmin (16, r.getWidth()));

    if (ticked && ! hasSubMenu)
    {
        g.setColour (findColour (active ? 100 : 275));
        g.setFont (getIconFont ("Regular", 8.0f));
        g.drawText (juce::String::charToString (toFreeIconGlyph (0xF00C)), tickArea, juce::Justification::centredLeft,
                    false);
    }

    return r;
}

void HarvexCoreLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                               const juce::String& text, const juce::String&, const juce::Drawable*,
                                               const juce::Colour* textColour)
{
    if (isSeparator)
        return;

    const auto textArea = drawPopupItemFrame (g, area, isActive, isHighlighted, isTicked, hasSubMenu);

    // The order matters: an item's own colour replaces the default, an active highlight replaces
    // both, and a disabled item is dimmed last. The default alpha of 178 becomes about 71.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isActive && isHighlighted)
        colour = findColour (juce::PopupMenu::highlightedTextColourId);

    if (! isActive)
        colour = colour.withMultipliedAlpha (0.4f);

    g.setColour (colour);
    g.setFont (getRegularFont (14.0f).withExtraKerningFactor (0.01f));
    // The limit of one line makes a text that is too wide get squeezed or cut short instead of
    // wrapping.
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);
}

juce::Font HarvexCoreLookAndFeel::getPopupMenuFont()
{
    return getLightFont (14.0f);
}

void HarvexCoreLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                       int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    getIdealItemSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void HarvexCoreLookAndFeel::getIdealItemSize (const juce::Font& font, const juce::String& text, bool isSeparator,
                                              int standardItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // A separator is a tenth of the standard height, such as 3 for 30, or 10 when no standard
        // height is given.
        idealWidth = 50;
        idealHeight = standardItemHeight > 0 ? standardItemHeight / 10 : 10;
        return;
    }

    auto f = font;

    // The font is held to the item height divided by 1.3, which leaves room around the line: an
    // item of 26 allows a font of up to 20.
    if (standardItemHeight > 0 && f.getHeight() > (float) standardItemHeight / 1.3f)
        f.setHeight ((float) standardItemHeight / 1.3f);

    // Without a standard height, the font sets it: a font of 16 gives 20.8, rounded to 21. The
    // width then adds twice that height, 42, to the text, so the height has to be known first.
    idealHeight = standardItemHeight > 0 ? standardItemHeight : juce::roundToInt (f.getHeight() * 1.3f);
    idealWidth = (int) std::ceil (f.getStringWidthFloat (text)) + idealHeight * 2;
}

//==============================================================================
HarvexCoreLookAndFeel::ResolvedFont HarvexCoreLookAndFeel::resolveFont (const juce::String& name, float sizeDifference)
{
    // The offset evens out the families, which differ in apparent size at one height. A difference
    // of 0.5 gives -1.5 for Ubuntu, 3.5 for Poppins and 2.5 for Saira; a difference of 3 counts as
    // 1. An unknown or empty name resolves to Saira.
    const auto diff = juce::jlimit (-1.0f, 1.0f, sizeDifference);

    if (name == "Ubuntu")
        return {"Ubuntu", diff - 2.0f};

    if (name == "Poppins")
        return {"Poppins", diff + 3.0f};

    return {"Saira", diff + 2.0f};
}

juce::Font HarvexCoreLookAndFeel::makeRegularFont (float height, float sizeDifference, const juce::String& name)
{
    // Height 14 with a difference of -1 in Poppins gives an offset of 2, so a font of 16.
    const auto resolved = resolveFont (name, sizeDifference);
    return juce::Font (resolved.family, "Regular", height + resolved.offset);
}

juce::Font HarvexCoreLookAndFeel::getLightFont (float height) const
{
    return juce::Font (fontName, "Light", height + resolveFont (fontName, fontSizeOffset).offset);
}

juce::Font HarvexCoreLookAndFeel::getIconFontLight (float height)
{
    return getIconFont ("Light", height);
}

juce::Font HarvexCoreLookAndFeel::getIconFont (const juce::String& style, float height)
{
    // Icons take the height as given: neither the family offset nor the user's size difference
    // applies to them.
    return juce::Font (iconFamily, style, height);
}

juce::juce_wchar HarvexCoreLookAndFeel::toFreeIconGlyph (juce::juce_wchar glyph)
{
    // The shared icon faces answer every code point the views use.
    return glyph;
}

juce::String HarvexCoreLookAndFeel::toFreeIconGlyphs (const juce::String& text)
{
    juce::String mapped;

    // Each character goes through toFreeIconGlyph(), so a change to the mapping there reaches
    // whole strings as well.
    for (auto c : text)
        mapped += juce::String::charToString (toFreeIconGlyph (c));

    return mapped;
}

void HarvexCoreLookAndFeel::setTheme (const juce::String& themeId)
{
    // A picture that cannot be found leaves an invalid image, and code that draws backgroundImage
    // has to test for that, as the popup background does. Nothing is repainted from here.
    const auto resource = getSettingsContent (juce::String (themeFileFor (themeId)) + ".jpg");
    backgroundImage = resource.data != nullptr ? juce::ImageCache::getFromMemory (resource.data, (size_t) resource.size)
                                               : juce::Image();
}

void HarvexCoreLookAndFeel::setFont (const juce::String& name)
{
    juce::Typeface::clearTypefaceCache();
    // Set fontSizeDiff before this call: fontSizeOffset is worked out from it only here, whereas
    // getRegularFont() reads the difference afresh each time. The resolved family is stored
    // instead of the name passed in, so an unknown name is kept as "Saira".
    const auto resolved = resolveFont (name, fontSizeDiff);
    fontName = resolved.family;
    fontSizeOffset = resolved.offset;
    setDefaultSansSerifTypeface (getTypefaceForFont (juce::Font (fontName, "Light", 12.0f)));
}
