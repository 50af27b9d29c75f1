#include "settings-app/SettingComboBox.h"

#include "settings-app/ManagerImpl.h"

SettingComboBox::SettingComboBox (ManagerImpl& m, std::unique_ptr<ISettingComboBoxAdapter> a)
    : manager (m)
    , adapter (std::move (a))
    , selector (m)
    , label (m)
{
    manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
    selector.comboBox.setTextWhenNothingSelected ("CUSTOM");
    selector.updateLabel();
    adapter->fill (manager, selector.comboBox);

    if (const auto index = adapter->getData().getSelectedIndex (manager); index != -1)
        selector.comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);

    selector.onChange = [this]
    {
        if (const auto index = selector.comboBox.getSelectedItemIndex(); index != -1)
            adapter->getData().select (manager, index);
    };
    addAndMakeVisible (selector);
    label.setText (adapter->getData().name.toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (label);
}

SettingComboBox::~SettingComboBox()
{
    manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
}

void SettingComboBox::refreshSelection()
{
    if (const auto index = adapter->getData().getSelectedIndex (manager); index != -1)
        selector.comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void SettingComboBox::settingChanged (const juce::String& key)
{
    if (adapter->getData().refersTo (key))
        refreshSelection();
}

void SettingComboBox::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto c = juce::jmin (w, (int) (w * 0.5));
    label.setBounds (0, 0, c, h);
    selector.setBounds (c, 0, w - c, h);
}
