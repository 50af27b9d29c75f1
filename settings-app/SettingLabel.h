#pragma once

#include "settings-app/TextFit.h"

class ManagerImpl;

/** A row's title, in colour 270 and the regular font of height 12, fitted to the row. */
class SettingLabel : public FittedLabel
{
public:
    explicit SettingLabel (ManagerImpl& manager);

    void lookAndFeelChanged() override;

private:
    void applyLook();

    ManagerImpl& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingLabel)
};
