#pragma once

#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/HarvexPopup.h"

namespace harvex::test
{

/** A stand-in for the main view: it owns the popup it is given and counts the requests to close. */
struct TestPopupHost : juce::Component, PopupHost
{
    TestPopupHost() { setSize (1000, 700); }

    void show (std::unique_ptr<juce::Component> popup)
    {
        shown = std::move (popup);
        shown->setBounds (getLocalBounds());
        addAndMakeVisible (*shown);
    }

    void closePopup() override { ++closeRequests; }

    std::unique_ptr<juce::Component> shown;
    int closeRequests = 0;
};

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, {}, position, {}, 1, false);
}

} // namespace harvex::test
