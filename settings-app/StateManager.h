#pragma once

#include "settings-app/HarvexCoreLookAndFeel.h"

/** The look side of the program's hub: the shared look-and-feel and who follows its changes. */
class StateManager
{
public:
    class ChangeListener
    {
    public:
        virtual ~ChangeListener() = default;
        virtual void stateChanged() = 0;
    };

    virtual ~StateManager() = default;

    virtual void setFont (const juce::String& name) = 0;
    virtual void setFontSizeDiff (float difference) = 0;
    virtual void applyTheme() = 0;
    virtual void applyFont() = 0;
    virtual void applyFontSize() = 0;
    virtual HarvexCoreLookAndFeel& getLookAndFeel() = 0;

    void addChangeListener (ChangeListener* listener) { stateListeners.addIfNotAlreadyThere (listener); }
    void removeChangeListener (ChangeListener* listener) { stateListeners.removeFirstMatchingValue (listener); }

    /** The newest listener first; a listener may remove itself during the walk. */
    void notifyListeners()
    {
        for (int i = stateListeners.size(); --i >= 0;)
        {
            i = juce::jmin (i, stateListeners.size() - 1);

            if (i < 0)
                break;

            stateListeners.getUnchecked (i)->stateChanged();
        }
    }

protected:
    juce::SharedResourcePointer<HarvexCoreLookAndFeel> lookAndFeel;

private:
    juce::Array<ChangeListener*> stateListeners;
};
