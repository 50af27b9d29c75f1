#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/shell/kit/Blinkable.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

class HarvexManager;

/** The pulsing light of a bind indicator; it lets clicks through to the indicator. */
class BindIndicatorFlash : public juce::Component, public Blinkable, private juce::AsyncUpdater
{
public:
    explicit BindIndicatorFlash (HarvexManager* manager);
    ~BindIndicatorFlash() override;

    /** 0: the accent colour, 1 (pads and modulation rows): green; anything else: transparent. */
    void setFlashMode (int mode);
    int getFlashMode() const noexcept { return flashMode; }
    juce::Colour getFlashColour() const { return flashColour.getColourAtPosition (0.0); }
    float getLevel() const noexcept { return level; }

    void blinkLevelChanged() override;
    void paint (juce::Graphics&) override;

private:
    void handleAsyncUpdate() override;

    juce::ColourGradient flashColour;
    int flashMode = 0;
    float level = 0.0f;
};

/** The bound state of a region: MappingState.isMapped, .source and the multi-tab list. */
bool isBindTargetBound (const juce::String& target, bool isMapped, int source, const std::vector<int>& multiTabs);

/**
    A region's button that binds incoming MIDI notes to its chords (or unbinds them); it greys out
    while the region has nothing to bind, and its light pulses while the region is bound.
*/
class BindIndicator : public BasicHarvexTextButton, public juce::ChangeListener
{
public:
    BindIndicator (HarvexManager* manager, juce::String target);
    ~BindIndicator() override;

    void refresh();
    bool isBound() const noexcept { return bound; }
    const juce::String& getLetter() const noexcept { return letter; }
    BindIndicatorFlash& getFlash() noexcept { return flash; }

    using juce::Button::clicked;
    void clicked() override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    bool isAvailable() const;
    int targetNumber() const;

    HarvexManager* manager;
    juce::String letter;
    juce::String target;
    BindIndicatorFlash flash;
    bool bound = false;
    SubscriptionHandle mappingWatch;
};

} // namespace harvex
