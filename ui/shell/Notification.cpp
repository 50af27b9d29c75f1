#include "ui/shell/Notification.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

Notification::Notification (HarvexManager* managerToUse, juce::String textToShow, int idToShow)
    : manager (managerToUse)
    , text (std::move (textToShow))
    , id (idToShow)
{
    closeButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf00d));
    closeButton.font = getIconFontLight (16.0f);
    closeButton.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0xcc);
    closeButton.overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xf2);
    // The click's own handling is still on the stack, so the toast goes once it has returned.
    closeButton.onClick = [this]
    {
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<Notification> (this)]
            {
                if (safe != nullptr)
                    safe->close();
            });
    };
    addAndMakeVisible (closeButton);

    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x8c), 4, {}));
    setComponentEffect (&shadow);
    // The shadow is blurred once, not on every repaint around the toast.
    setBufferedToImage (true);
}

Notification::~Notification()
{
    setComponentEffect (nullptr);
}

void Notification::close()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    const auto closedId = id;
    auto* hub = manager;

    if (onClose != nullptr)
        onClose (*this); // the view lets go of the toast here

    if (hub != nullptr)
        hub->removeNotification (closedId);
}

void Notification::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (findColour (palette::accent));
    g.fillRoundedRectangle (4.0f, 4.0f, w - 8.0f, h - 8.0f, 4.0f);
    g.setColour (findColour (72));
    g.fillRoundedRectangle (5.0f, 5.0f, w - 10.0f, h - 10.0f, 3.0f);

    // The text ends before the close glyph's button, on a second line when one is too short.
    const auto textArea = juce::Rectangle<int>::leftTopRightBottom (14, 4, juce::jmax (14, closeButton.getX() - 4),
                                                                    juce::jmax (4, getHeight() - 4));
    g.setColour (juce::Colours::white);
    g.setFont (getRegularFont (14.0f));
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 2, 1.0f);
}

void Notification::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto b = juce::jmin (w - 8, 20);
    closeButton.setBounds (w - 8 - b, 0, b, h);
}

} // namespace harvex
