#include "settings-app/HarvexNotInstalled.h"

#include "settings-app/ManagerImpl.h"

HarvexNotInstalled::HarvexNotInstalled (ManagerImpl& m)
    : label ("harvexNotInstalledLabel", "Please install Harvex2 and refresh")
    , refreshButton (m)
    , manager (m)
{
    label.setFont (manager.getLookAndFeel().getRegularFont (16.0f));
    refreshButton.setButtonText ("refresh");
    refreshButton.onClick = [this]
    {
        if (onRefresh)
            onRefresh();
    };
    addAndMakeVisible (label);
    addAndMakeVisible (refreshButton);
}

void HarvexNotInstalled::resized()
{
    const auto r = getWidth() - 20;
    const auto c = juce::jmin (r, (int) (r * 0.7));
    const auto y = (getHeight() - 25) / 2;
    label.setBounds (10, y, c, 25);
    refreshButton.setBounds (c + 10, y, r - c, 25);
}

void HarvexNotInstalled::paint (juce::Graphics& g)
{
    g.fillAll (manager.getLookAndFeel().findColour (110).withAlpha ((juce::uint8) 51));
}
