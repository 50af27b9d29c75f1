#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ManagerImpl;

/** A row's title, in colour 270 and the regular font of height 12. */
class SettingLabel : public juce::Label
{
public:
    explicit SettingLabel (ManagerImpl& manager);

    void lookAndFeelChanged() override;

private:
    void applyLook();

    ManagerImpl& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingLabel)
};
