#pragma once

#include "ui/menus/OptionSetting.h"

namespace harvex
{

/**
    The preview instrument's sound, or "OFF": an option row over the installed sounds, grouped in
    its menu by instrument family. "OFF" switches the sound output off and keeps the sound; a sound
    is chosen first and then switched on. It follows both properties, wherever they change.
*/
class SoundSelectItem : public OptionSetting
{
public:
    explicit SoundSelectItem (HarvexManager* manager);

    void propertyChanged (const juce::Identifier&) override;

    const int soundOffId = 9999;

private:
    void soundChosen();
    void selectSound (int soundId);

    SubscriptionHandle outputWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundSelectItem)
};

} // namespace harvex
