/*
 * Shows the Quick Tour over the main view and paints it. guideName and pageIndex hold the state:
 * the page buttons, Escape, show() and dontShowAgain() change them and then call update(), which
 * works out from them and the stored guide setting what is visible. While the guide is open, a
 * short timer waits until it is on screen and then moves the focus to it. Free functions paint the
 * page in the coordinates of a 1000 x 700 view, and the link to the user guide is a child button
 * above that picture.
 */
#include "ui/shell/Guide.h"

#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "data/FolderPaths.h"
#include "ui/resources/Artwork.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

#include <array>

namespace harvex
{

namespace
{
    constexpr int rightAndBottom = juce::Justification::right | juce::Justification::bottom;

    juce::Colour stateColour (const juce::Button& b, ColourGroup group, bool over, bool down)
    {
        // The toggled colour wins over hovering, and a pressed button falls back to the normal
        // colour: over and down gives 0, over alone gives 2.
        const int entry = b.getToggleState() ? 1 : (over && ! down) ? 2 : 0;
        return b.findColour (colourId (group, entry));
    }

    void drawText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                   juce::Rectangle<int> area)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }
} // namespace

//==============================================================================
GuideActionButton::GuideActionButton()
    : HarvexButton ("nobackground")
{
    font = font.withHeight (28.0f).withStyle (juce::Font::plain);
    font.setTypefaceStyle ("Regular");
    justification = rightAndBottom;
}

void GuideActionButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    g.setColour (stateColour (*this, ColourGroup::guideActionButton, over, down));
    // Guide::resized() measures the label with this same font member, so the button's width
    // follows any change to it.
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification (justification), true);
}

GuideExitButton::GuideExitButton()
    : HarvexButton ("nobackground")
{
    font = font.withHeight (22.0f);
    // A style name reaches a weight that JUCE's bold and italic flags cannot express.
    font.setTypefaceStyle ("Light");
    justification = rightAndBottom;
}

void GuideExitButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    g.setColour (stateColour (*this, ColourGroup::guideExitButton, over, down));
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification (justification), true);
}

//==============================================================================
GuideButton::GuideButton (juce::String t, juce::String tgt, int h)
    : title (std::move (t))
    , target (std::move (tgt))
    , hidden (h)
{
    setWantsKeyboardFocus (false);
    // A click on the link leaves the focus where it is, so a focused guide goes on receiving
    // Escape.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    onClick = [this] { openTarget(); };
}

void GuideButton::openTarget()
{
    if (target.endsWith (".pdf"))
    {
        // Only a plain name inside the installed documents folder; a missing file opens nothing.
        const auto document = FolderPaths::childOf (documentsFolder, target);
        // Refuses separators of either kind before anything is launched: "sub/a.pdf" stops here,
        // "a.pdf" goes on.
        if (target.containsAnyOf ("/\\") || ! FolderPaths::isInside (document, documentsFolder))
            return;
        launcher->openDocument (document);
        return;
    }

    if (target.isNotEmpty())
        launcher->openWebAddress (target);
}

// Looks at the disk on each call. update() asks again whenever it shows the page, so a user guide
// installed in the meantime gets its link the next time.
bool GuideButton::hasSomewhereToGo() const
{
    if (target.endsWith (".pdf"))
        return ! target.containsAnyOf ("/\\") && FolderPaths::childOf (documentsFolder, target).existsAsFile();
    return target.isNotEmpty();
}

void GuideButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    // Only the painting stops here; whether the button takes clicks still depends on its
    // visibility.
    if (hidden != 0)
        return;

    const bool hover = over && ! down;
    // The first 110 pixels stay empty for the tile that paintQuickTourPage() draws behind this
    // button.
    drawText (g, title, getLightFont (28.0f), juce::Colour (hover ? 0xffe8e8e8 : 0xffe0e0e0), {110, 0, 200, 36});
    drawText (g, juce::String::charToString (0xf08e), getIconFontRegular (12.0f),
              juce::Colour (hover ? 0xffcacaca : 0xffb6b6b6), {113, 37, 36, 13});
    drawText (g, target, getBoldFont (12.0f), juce::Colour (hover ? 0xff8b8b8b : 0xff5d5d5d), {134, 36, 400, 15});
}

//==============================================================================
const juce::String Guide::quickTourName = "QuickTour2.0";
// Shared by resized() and the painted tile. The tile takes only its y from here, so a change of x
// must be made there as well.
const juce::Rectangle<int> Guide::manualLinkBounds{316, 347, 500, 51};
Guide::Guide (HarvexManager& m)
    : // One name for the user guide wherever it is opened: the file the settings program installs.
    manualLink ("Manual", harvex_settings_data::getManualFile().getFileName(), 0)
    , manager (m)
{
    actionButton.onClick = [this]
    {
        // Stepping past the last page is how the guide closes: with one page, 0 becomes 1 and
        // update() turns that into -1.
        ++pageIndex;
        update();
    };
    prevButton.onClick = [this]
    {
        // Going back from page 0 gives -1, which closes the guide. Without the test a closed guide
        // would reach -2, which update() does not treat as closed.
        if (pageIndex >= 0)
        {
            --pageIndex;
            update();
        }
    };
    exitButton.onClick = [this] { dontShowAgain(); };

    // Runs before the children are added: it sets their visible flags, and addChildComponent()
    // leaves those flags alone.
    update();

    for (auto* b : {(juce::Component*) &actionButton, (juce::Component*) &prevButton, (juce::Component*) &exitButton})
        b->setAlwaysOnTop (true);

    for (juce::Component* b :
         std::initializer_list<juce::Component*>{&actionButton, &prevButton, &exitButton, &manualLink})
        addChildComponent (b);

    setWantsKeyboardFocus (true);
}

Guide::~Guide()
{
    // Stopped while the object is still whole, so that no tick can reach a partly destroyed guide.
    stopTimer();
}

int Guide::getNumPages() const noexcept
{
    // Any other name has no pages, so update() closes it at once.
    return guideName == quickTourName ? 1 : 0;
}

void Guide::show (const juce::String& name)
{
    guideName = name;
    pageIndex = 0;
    update();
}

// A pageIndex of 0 or more is a page on show, -1 is closed. Call this after each change of
// pageIndex or guideName; nothing else brings the component in line with them.
void Guide::update()
{
    // While the setting is on, it replaces whatever name show() was given. It does not reopen a
    // closed guide, as pageIndex stays at -1 until show() resets it.
    if (manager.getSchema().guide.getValue (manager))
        guideName = quickTourName;

    if (guideName.isNotEmpty())
    {
        const int pages = getNumPages();
        if (pageIndex >= pages)
            pageIndex = -1;
        else if (pageIndex >= 0)
        {
            setAlwaysOnTop (true);
            setVisible (true);
            // An opaque component must cover its whole area; the page's background fill does so.
            setOpaque (true);
            startTimer (20);

            const bool last = pageIndex == pages - 1;
            prevButton.setButtonText ("Prev");
            if (pageIndex == 0 && guideName == quickTourName)
            {
                prevButton.setVisible (false);
                actionButton.setButtonText ("Close");
                actionButton.setVisible (true);
                exitButton.setButtonText ("Don't show again");
                exitButton.setVisible (true);
                // Only a link with somewhere to go: the user guide once it is installed.
                manualLink.setVisible (manualLink.hasSomewhereToGo());
            }
            else
            {
                prevButton.setVisible (true);
                actionButton.setButtonText (last ? "Close" : "Next");
                actionButton.setVisible (true);
                exitButton.setButtonText ("Close");
                exitButton.setVisible (! last);
            }

            // Called by hand because the labels and visible buttons may have changed while the
            // size has not, in which case JUCE would not call it.
            resized();
            repaint();
        }
    }

    // A test of its own rather than an else, since the block above may just have set -1.
    if (pageIndex == -1)
    {
        setAlwaysOnTop (false);
        setOpaque (false);
        setVisible (false);
        guideName = {};
        stopTimer();
    }
}

void Guide::dontShowAgain()
{
    pageIndex = -1;
    // Written before update(), which reads the setting again.
    manager.getSchema().guide.setValue (manager, false, true);
    update();
}

bool Guide::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Plain Escape acts like the action button and, unlike the exit button, leaves the setting as
    // it is. Returning true keeps the key from the components behind.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() &&
        ! mods.isAltDown())
    {
        ++pageIndex;
        update();
        return true;
    }
    return false;
}

void Guide::timerCallback()
{
    // The timer keeps ticking until the guide is really on screen, since a hidden component cannot
    // take the focus.
    if (! isShowing())
        return;
    stopTimer();

    // Taking the focus from outside the editor makes X look up whichever window holds it, which the
    // host may be destroying at that moment; so the tour moves the focus only within the editor, and
    // a click on it gives it the focus too.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (getTopLevelComponent()->isParentOf (focused))
            grabKeyboardFocus();
}

void Guide::resized()
{
    const int wA = (int) std::ceil (actionButton.font.getStringWidthFloat (actionButton.getButtonText()));
    const int wP = (int) std::ceil (prevButton.font.getStringWidthFloat (prevButton.getButtonText()));
    // Right-aligned at x = 960: labels 50 and 45 wide put this button at 910 and the previous one
    // at 845, with 20 between them. Widths are rounded up so that the text is not cut short.
    actionButton.setBounds (960 - wA, 638, wA, 30);
    prevButton.setBounds (960 - wA - 20 - wP, 638, wP, 30);

    if (guideName == quickTourName)
    {
        manualLink.setBounds (manualLinkBounds);
        exitButton.setBounds (355, 600, 140, 30);
        // Replaces the bounds set above, so this has to come after them.
        actionButton.setBounds (510, 602, 100, 30);
    }
    else
    {
        const int x = prevButton.isVisible() ? prevButton.getX() : actionButton.getX();
        exitButton.setBounds (x - 180, 638, 140, 30);
    }
}

void Guide::paint (juce::Graphics& g)
{
    paintQuickTourPage (g, getLocalBounds(), findColour (palette::accent), manualLink.isVisible());
}

//==============================================================================
const std::array<QuickTourPart, 5>& getQuickTourParts()
{
    // Rows in 1000 x 700 coordinates with gaps of 6: the header ends at 6 + 46 = 52 and the
    // keyboard starts at 58.
    static const std::array<QuickTourPart, 5> parts{{
        {"Header", "What you play, named as you play it", {8, 6, 986, 46}},
        {"Keyboard", "Hear and see every chord", {8, 58, 986, 112}},
        {"Chord browser", "Detect, explore scales and chord sets", {8, 176, 986, 100}},
        {"Scale list", "The scales that fit, and their chords", {8, 282, 986, 288}},
        {"Progression builder", "Patterns of eight chords to play and drag out", {8, 576, 986, 118}},
    }};
    return parts;
}

void paintQuickTourPage (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour accent, bool showManual)
{
    // The editor sketched and darkened, its parts pointed out along the left, with the product
    // mark, the link tiles and the publisher's mark over it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff15181d), 0.0f, 0.0f, juce::Colour (0xff0b0d10), 0.0f,
                                             (float) area.getHeight(), false));
    g.fillRect (area);

    // Only the sketch and the fills follow the area's size. The rest uses fixed positions, so the
    // two line up at 1000 x 700 with the area starting at 0, 0.
    const auto sketchTransform =
        juce::AffineTransform::scale ((float) area.getWidth() / 1000.0f, (float) area.getHeight() / 700.0f);
    auto panels = juce::Drawable::parseSVGPath (tourPanelsPath);
    auto details = juce::Drawable::parseSVGPath (tourDetailsPath);
    g.setColour (juce::Colour (0xff1e2229));
    g.fillPath (panels, sketchTransform);
    g.setColour (juce::Colour (0xff2a2f37));
    g.fillPath (details, sketchTransform);
    // Darkens the sketch only; everything painted after this keeps its full brightness.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (area);

    for (const auto& part : getQuickTourParts())
    {
        const auto r = part.area.toFloat();
        g.setColour (accent.withAlpha (0.8f));
        g.fillRoundedRectangle (2.0f, r.getY() + 6.0f, 3.0f, r.getHeight() - 12.0f, 1.5f);
        g.setColour (accent.withAlpha (0.35f));
        // Half a pixel inwards, so that the one-pixel outline falls on whole pixels.
        g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);

        // The name sits above this line and the description below: for the header, 6 + 23 = 29
        // gives 11 to 29 and 29 to 45.
        const int middle = (int) r.getCentreY();
        g.setColour (juce::Colour (0xffe0e0e0));
        g.setFont (getRegularFont (15.0f));
        g.drawText (part.name, juce::Rectangle<int> (16, middle - 18, 290, 18), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xff9aa0a8));
        g.setFont (getLightFont (13.0f));
        g.drawText (part.description, juce::Rectangle<int> (16, middle, 290, 16), juce::Justification::centredLeft,
                    true);
    }

    auto mark = juce::Drawable::parseSVGPath (logoBadgePath);
    mark.applyTransform (mark.getTransformToScaleToFit ({420.0f, 90.0f, 60.0f, 60.0f}, true));
    g.setColour (accent);
    g.fillPath (mark);
    auto emblem = juce::Drawable::parseSVGPath (logoMarkPath);
    // Centred on the badge with 10 pixels to spare on each side, so it must be filled after it.
    // The banner below reuses the white set here.
    emblem.applyTransform (emblem.getTransformToScaleToFit ({430.0f, 100.0f, 40.0f, 40.0f}, true));
    g.setColour (juce::Colours::white);
    g.fillPath (emblem);
    auto banner = juce::Drawable::parseSVGPath (logoBannerPath);
    banner.applyTransform (banner.getTransformToScaleToFit ({495.0f, 95.0f, 110.0f, 50.0f}, true));
    g.fillPath (banner);

    g.setColour (juce::Colour (0xffb0b5bc));
    g.setFont (getLightFont (20.0f));
    g.drawText ("Quick Tour", juce::Rectangle<int> (300, 180, 400, 30), juce::Justification::centred, true);

    // The user guide's tile beside its link, while the link shows.
    if (showManual)
    {
        // Spans x 329 to 401, clear of the link's title, which starts at 316 + 110 = 426.
        const auto tile = juce::Rectangle<float> (329.0f, (float) Guide::manualLinkBounds.getY(), 72.0f, 51.0f);
        g.setColour (juce::Colour (0xff23272e));
        g.fillRoundedRectangle (tile, 8.0f);
        g.setColour (accent);
        g.setFont (getIconFontSolid (26.0f));
        g.drawText (juce::String::charToString (0xf1c1), tile, juce::Justification::centred, false);
    }

    auto publisher = juce::Drawable::parseSVGPath (publisherLogoPath);
    publisher.applyTransform (publisher.getTransformToScaleToFit ({429.0f, 526.0f, 140.0f, 36.0f}, true));
    g.setColour (juce::Colour (0xffc9cdd3));
    g.fillPath (publisher);
}

} // namespace harvex
