#pragma once

#include "settings-app/TextButton.h"
#include "settings-app/TextFit.h"

#include <functional>

/** The banner shown while the plug-ins are not installed, with a button to look again. */
class HarvexNotInstalled : public juce::Component
{
public:
    explicit HarvexNotInstalled (ManagerImpl& manager);

    void resized() override;
    void paint (juce::Graphics&) override;

    std::function<void()> onRefresh;

    FittedLabel label;
    TextButton refreshButton;

private:
    ManagerImpl& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexNotInstalled)
};
