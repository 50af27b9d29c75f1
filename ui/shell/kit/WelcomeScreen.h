#pragma once

#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/**
    The result list's introduction: the greeting and what the plug-in does, over the emblem as an
    embossed watermark and with the publisher's mark at the bottom right. No controls.
*/
class WelcomeScreen : public juce::Component
{
public:
    WelcomeScreen();
    ~WelcomeScreen() override;

    void paint (juce::Graphics&) override;

    /** Where the publisher's mark is fitted for a screen of that size. */
    static juce::Rectangle<float> getPublisherLogoBox (int width, int height);

    juce::DropShadow highlightShadow, darkShadow;

private:
    juce::DropShadowEffect shadowEffect;
    juce::Path emblem, publisherLogo;
};

/** The small round information button of the scale and detection rows. */
class InfoMoreButton : public HarvexButton
{
public:
    InfoMoreButton();
};

} // namespace harvex
