#include "settings-app/HelpPane.h"

#include "settings-app/ManagerImpl.h"

HelpPane::HelpPane (ManagerImpl& m)
    : resetButton (m)
    , openGLButton (m)
    , manager (m)
{
    resetButton.setButtonText ("reset to defaults");
    openGLButton.setButtonText ("turn off opengl");
    resetButton.onClick = [this] { resetAll(); };
    openGLButton.onClick = [this] { turnOffOpenGL(); };
    addAndMakeVisible (resetButton);
    addAndMakeVisible (openGLButton);
    manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
    updateResetButton();
    updateOpenGLButton();
}

HelpPane::~HelpPane()
{
    manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
}

void HelpPane::updateResetButton()
{
    auto anyChanged = false;

    for (auto* setting : manager.getSchema().settings)
        anyChanged = anyChanged || ! setting->isDefault (manager);

    resetButton.setEnabled (anyChanged);
}

void HelpPane::updateOpenGLButton()
{
    openGLButton.setEnabled (manager.getBool ("openGLRendering"));
}

void HelpPane::resetAll()
{
    for (auto* setting : manager.getSchema().settings)
        setting->resetToDefault (manager);
}

void HelpPane::turnOffOpenGL()
{
    manager.setValue ("openGLRendering", false, true);
}

void HelpPane::settingChanged (const juce::String& key)
{
    updateResetButton();

    if (key == "openGLRendering")
        updateOpenGLButton();
}

void HelpPane::resized()
{
    const auto x = (getWidth() - 140) / 2, y = (getHeight() - 70) / 2;
    panel = juce::Rectangle<int> (x, y, 140, 70).toFloat();
    resetButton.setBounds (x, y, 140, 25);
    openGLButton.setBounds (x, y + 45, 140, 25);
}

void HelpPane::paint (juce::Graphics& g)
{
    g.setColour (manager.getLookAndFeel().findColour (0).withAlpha ((juce::uint8) 76));
    g.fillRoundedRectangle (panel.expanded (20.0f), 10.0f);
}
