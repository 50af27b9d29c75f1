#include "settings-app/HarvexSelector3.h"

#include "settings-app/ManagerImpl.h"

HarvexSelector3::HarvexSelector3 (ManagerImpl& m)
    : display (m)
    , previous (m)
    , next (m)
    , manager (m)
{
    comboBox.onChange = [this] { comboBoxChanged(); };
    display.onClick = [this] { comboBox.showPopup(); };
    previous.onClick = [this]
    {
        if (onPrevious)
            onPrevious();
        else
            step (-1);
    };
    next.onClick = [this]
    {
        if (onNext)
            onNext();
        else
            step (1);
    };

    previous.setButtonText (juce::String::charToString (0xF104));
    next.setButtonText (juce::String::charToString (0xF105));
    previous.setEnabled (false);
    next.setEnabled (false);

    addAndMakeVisible (comboBox);
    addAndMakeVisible (display);
    addAndMakeVisible (previous);
    addAndMakeVisible (next);
    updateFont();
}

void HarvexSelector3::step (int delta)
{
    comboBox.setSelectedId (comboBox.getItemId (comboBox.getSelectedItemIndex() + delta), juce::sendNotificationAsync);
}

void HarvexSelector3::comboBoxChanged()
{
    const auto index = comboBox.getSelectedItemIndex();
    // Section headings are not items, so the arrows step over them.
    previous.setEnabled (index >= 1 && index - 1 < comboBox.getNumItems());
    next.setEnabled (index + 1 >= 0 && index + 1 < comboBox.getNumItems());
    updateLabel();

    if (onChange)
        onChange();
}

void HarvexSelector3::updateLabel()
{
    display.setButtonText (comboBox.getSelectedItemIndex() < 0 ? comboBox.getTextWhenNothingSelected()
                                                               : comboBox.getText());
}

void HarvexSelector3::updateFont()
{
    display.setFont (manager.getLookAndFeel().getRegularFont (12.0f));
    display.repaint();
}

void HarvexSelector3::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto p = juce::jmin (w, 20);
    const auto n = juce::jmin (w - p, 20);
    previous.setBounds (0, 0, p, h);
    next.setBounds (w - n, 0, n, h);
    comboBox.setBounds (p, 0, w - p - n, h);
    display.setBounds (p, 0, w - p - n, h);
}
