#pragma once

#include "settings-app/SettingsManager.h"
#include "settings-app/TextButton.h"

/** Reset every setting to its default, and turn OpenGL rendering off. */
class HelpPane : public juce::Component, public SettingsManager::ChangeListener
{
public:
    explicit HelpPane (ManagerImpl& manager);
    ~HelpPane() override;

    /** Enabled while any setting differs from its default. */
    void updateResetButton();

    /** Enabled while OpenGL rendering is on. */
    void updateOpenGLButton();

    void resetAll();
    void turnOffOpenGL();

    void settingChanged (const juce::String& key) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::Rectangle<float> getPanel() const { return panel; }

    TextButton resetButton, openGLButton;

private:
    ManagerImpl& manager;
    juce::Rectangle<float> panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPane)
};
