#include "settings-app/SettingLabel.h"

#include "settings-app/ManagerImpl.h"

SettingLabel::SettingLabel (ManagerImpl& m)
    : manager (m)
{
    applyLook();
    setJustificationType (juce::Justification::centredLeft);
    repaint();
}

void SettingLabel::lookAndFeelChanged()
{
    FittedLabel::lookAndFeelChanged();
    applyLook();
}

void SettingLabel::applyLook()
{
    auto& look = manager.getLookAndFeel();
    setColour (juce::Label::textColourId, look.findColour (270));
    setFont (look.getRegularFont (12.0f));
}
