/*
 * Builds the top strip from a logo, a settings button and two replaceable panels, all at fixed
 * places except the settings button, which follows the right edge. The constructor installs its
 * panels through setLivePanels, so first build and later replacement share one path.
 */
#include "ui/shell/Header.h"

#include "ui/menus/LiveSettingsPanel.h"
#include "ui/menus/LiveStatusPanel.h"

namespace harvex
{

Header::Header (HarvexManager& m)
    : manager (m)
    , logoButton (&m)
{
    addAndMakeVisible (logoButton);
    settingsButton.setTooltip ("Settings");
    addAndMakeVisible (settingsButton);
    setLivePanels (std::make_unique<LiveStatusPanel> (m), std::make_unique<LiveSettingsPanel> (m));
}

void Header::setLivePanels (std::unique_ptr<juce::Component> statusPanel,
                            std::unique_ptr<juce::Component> settingsPanel)
{
    // Detached while still alive: the assignments below delete the old panels.
    if (liveStatusPanel != nullptr)
        removeChildComponent (liveStatusPanel.get());
    if (liveSettingsPanel != nullptr)
        removeChildComponent (liveSettingsPanel.get());

    liveStatusPanel = std::move (statusPanel);
    liveSettingsPanel = std::move (settingsPanel);

    for (auto* panel : {liveStatusPanel.get(), liveSettingsPanel.get()})
        if (panel != nullptr)
            addAndMakeVisible (panel);

    settingsButton.toFront (false); // in front of the panels
    // New panels have no bounds yet, and the header's own size has not changed, so they are laid
    // out here.
    resized();
}

void Header::resized()
{
    logoButton.setBounds (8, 1, 110, 40);
    if (liveStatusPanel != nullptr)
        liveStatusPanel->setBounds (124, 0, 390, 45);
    if (liveSettingsPanel != nullptr)
        liveSettingsPanel->setBounds (524, 0, 426, 45);
    settingsButton.setBounds (getWidth() - 40, 6, 30, 30);
}

} // namespace harvex
