#pragma once

#include "core/settings/SettingsManager.h"

/** The settings layer with the program's listeners: the views hear of every notified write. */
class SettingsManager : public harvex_settings_data::SettingsManager
{
public:
    using harvex_settings_data::SettingsManager::SettingsManager;

    class ChangeListener
    {
    public:
        virtual ~ChangeListener() = default;
        virtual void settingChanged (const juce::String& key) = 0;
    };

    void addChangeListener (ChangeListener* listener) { changeListeners.addIfNotAlreadyThere (listener); }
    void removeChangeListener (ChangeListener* listener) { changeListeners.removeFirstMatchingValue (listener); }

protected:
    /** The newest listener first; a listener may remove itself during the walk. */
    void notifyChangeListeners (const juce::String& key)
    {
        for (int i = changeListeners.size(); --i >= 0;)
        {
            i = juce::jmin (i, changeListeners.size() - 1);

            if (i < 0)
                break;

            changeListeners.getUnchecked (i)->settingChanged (key);
        }
    }

private:
    juce::Array<ChangeListener*> changeListeners;
};
