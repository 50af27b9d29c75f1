#pragma once

#include "settings-app/IconButton.h"
#include "settings-app/LabelButton.h"

#include <functional>

class ManagerImpl;

/** A value selector: the current choice between previous and next arrows; a click on it opens the list. */
class HarvexSelector3 : public juce::Component
{
public:
    explicit HarvexSelector3 (ManagerImpl& manager);

    /** Shows the current choice's text, or the text for "nothing selected". */
    void updateLabel();
    void updateFont();

    void resized() override;
    void lookAndFeelChanged() override { updateFont(); }

    //==============================================================================
    std::function<void()> onChange, onPrevious, onNext;

    juce::ComboBox comboBox;
    LabelButton display;
    IconButton previous, next;

private:
    void step (int delta);
    void comboBoxChanged();

    ManagerImpl& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSelector3)
};
