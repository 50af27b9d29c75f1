#pragma once

#include "ui/shell/LogoButton.h"
#include "ui/shell/kit/Switches.h"

namespace harvex
{

class HarvexManager;

/**
    The strip across the top of the main view: the logo, the places of the live status and live
    settings panels, and the settings button. It draws and reacts to nothing itself.
*/
class Header : public juce::Component
{
public:
    explicit Header (HarvexManager& manager);

    /** Puts the live panels into their places; either may be null. */
    void setLivePanels (std::unique_ptr<juce::Component> statusPanel, std::unique_ptr<juce::Component> settingsPanel);

    juce::Component* getLiveStatusPanel() const noexcept { return liveStatusPanel.get(); }
    juce::Component* getLiveSettingsPanel() const noexcept { return liveSettingsPanel.get(); }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    HarvexManager& manager;
    std::unique_ptr<juce::Component> liveStatusPanel, liveSettingsPanel;

public:
    LogoButton logoButton;
    SettingsButton settingsButton;
};

} // namespace harvex
