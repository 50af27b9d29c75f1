/*
 * Draws the framed dialogs laid over the main view and passes their answers on. The base popup
 * paints the backdrop and panel and asks its parent to close it; the question popup reuses that
 * frame with its own panel, text and buttons. Its wrapped text decides how tall the panel is and
 * where the buttons sit, so painting and layout measure it through the same function.
 */
#include "ui/shell/kit/HarvexPopup.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    constexpr int backdropId = colourIds::popupBackdrop, outlineId = colourIds::popupOutline,
                  questionId = colourIds::confirmQuestion;
} // namespace

HarvexPopup::HarvexPopup()
{
    closeButton.setButtonText ("CLOSE");
    closeButton.onClick = [this] { askToClose(); };
    addAndMakeVisible (closeButton);
}

void HarvexPopup::paint (juce::Graphics& g)
{
    paintFrame (g, {300, 65, 400, 490});
}

void HarvexPopup::resized()
{
    closeButton.setBounds (530, 500, 120, 20);
}

void HarvexPopup::askToClose()
{
    // Only the direct parent is asked: with no parent, or one of another type, the cast gives null
    // and nothing happens.
    if (auto* host = dynamic_cast<PopupHost*> (getParentComponent()))
        host->closePopup();
}

void HarvexPopup::paintFrame (juce::Graphics& g, juce::Rectangle<int> panel)
{
    g.fillAll (findColour (backdropId));

    // Source and target sizes are equal, so the picture is not scaled: the default panel takes its
    // pixels from (100, 200) to (500, 690).
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, panel.getX(), panel.getY(), panel.getWidth(), panel.getHeight(), 100, 200,
                     panel.getWidth(), panel.getHeight());

    g.setColour (juce::Colour (0xff06070a).withAlpha ((juce::uint8) 102));
    g.fillRect (panel);

    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0x0dffffff), 0.0f, 0.0f, juce::Colour (0x00ffffff), 0.0f, 75.0f, false));
    g.fillRect (panel.withHeight (juce::jmin (juce::jmax (panel.getHeight(), 0), 100)));

    g.setColour (findColour (outlineId));
    g.drawRoundedRectangle (panel.toFloat(), 6.0f, 1.0f);
}

//==============================================================================
ConfirmPopup::ConfirmPopup (juce::String text, std::function<void()> yes, std::function<void()> no)
    : message (std::move (text))
    , yesCallback (std::move (yes))
    , noCallback (std::move (no))
{
    jassert (yesCallback != nullptr);

    // Only an answer closes a question: its frame's CLOSE button does nothing.
    closeButton.onClick = nullptr;

    addAndMakeVisible (yesButton);
    yesButton.setButtonText ("YES");
    yesButton.onClick = [this] { answer (true); };
    addAndMakeVisible (noButton);
    noButton.setButtonText ("NO");
    noButton.onClick = [this] { answer (false); };
}

namespace
{
    juce::Font questionFont()
    {
        return getRegularFont (18.0f).withExtraKerningFactor (0.02f);
    }

    /** The question wrapped into the panel's width, from the top of the question area. */
    juce::GlyphArrangement layOutQuestion (const juce::String& message)
    {
        juce::GlyphArrangement lines;
        // Capitals are made before wrapping, so lines break at the width really drawn. Lines of up
        // to 430 pixels from x = 285 leave 10 pixels to each side of the panel.
        lines.addJustifiedText (questionFont(), message.toUpperCase(), 285.0f, 262.0f + questionFont().getAscent(),
                                430.0f, juce::Justification::horizontallyCentred);
        return lines;
    }
} // namespace

int ConfirmPopup::getExtraHeight() const
{
    // Two lines fit above the buttons; the panel grows by a line for each further one.
    auto lines = layOutQuestion (message);
    auto bottom = 262.0f;

    for (int i = 0; i < lines.getNumGlyphs(); ++i)
        bottom = juce::jmax (bottom, lines.getGlyph (i).getBaselineY() + questionFont().getDescent());

    // The usual panel holds text down to 308, two pixels above the buttons: a bottom of 325.4
    // rounds up to 326 and gives 18 more pixels.
    return juce::jmax (0, (int) std::ceil (bottom) - 308);
}

void ConfirmPopup::paint (juce::Graphics& g)
{
    paintFrame (g, {275, 250, 450, 95 + getExtraHeight()});
    g.setColour (findColour (questionId));
    layOutQuestion (message).draw (g);
}

void ConfirmPopup::resized()
{
    // The base's resized() is not called, so the CLOSE button keeps its empty bounds and does not
    // show. A message changed later needs a new resized() as well as a repaint.
    const auto extra = getExtraHeight();
    noButton.setBounds (285, 310 + extra, 42, 25);
    yesButton.setBounds (673, 310 + extra, 42, 25);
}

void ConfirmPopup::answer (bool yes)
{
    if (answered)
        return;

    // Set before closing, as members may be gone afterwards; it also drops a second click during
    // the fade.
    answered = true;

    // Closing may delete this popup, and the callback may show another one that replaces it: so
    // the popup closes first, and the callback runs from the message loop, from its own copy.
    auto callback = yes ? yesCallback : noCallback;
    askToClose();

    if (callback != nullptr)
        juce::MessageManager::callAsync (std::move (callback));
}

//==============================================================================
juce::String getClearStateQuestion()
{
    return "Clear the whole session of this instance? It cannot be undone.";
}

std::unique_ptr<ConfirmPopup> makeClearStateConfirmation (HarvexManager& manager)
{
    // The lambda holds a plain pointer, so the manager must still exist when the queued callback
    // runs.
    auto* hub = &manager;
    return std::make_unique<ConfirmPopup> (
        getClearStateQuestion(), [hub] { hub->clearState(); }, nullptr);
}

} // namespace harvex
