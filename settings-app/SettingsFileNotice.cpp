/*
 * Turns the state of the settings file into one message and draws it as a strip with a button. The
 * text comes in through setMessage; a click on the button is handed on to onDismiss, so whoever
 * sets that callback decides what putting the strip away means. Colours and font are asked of the
 * manager at each paint, so nothing has to be refreshed here but the drawing.
 */
#include "settings-app/SettingsFileNotice.h"

#include "settings-app/ManagerImpl.h"

juce::String describeFileStatus (const harvex_settings_data::SettingsManager::FileStatus& status)
{
    // The order sets the priority: a failed save wins over a kept copy, and a kept copy over an
    // unreadable file, so a status with several of them set gives one message.
    if (status.saveFailed)
        return "Your changes could not be saved: the settings file cannot be written. "
               "They are kept and saved as soon as it can be.";

    if (status.keptCopy != juce::File())
        return "The settings file could not be read. It was kept as " + status.keptCopy.getFileName() + ".";

    if (status.unreadableAtOpen)
        return "The settings file could not be read, so the defaults are shown. "
               "Your first change keeps it under a dated name.";

    return {};
}

//==============================================================================
SettingsFileNotice::SettingsFileNotice (ManagerImpl& m)
    : dismissButton (m)
    , manager (m)
{
    dismissButton.setButtonText ("ok");
    dismissButton.onClick = [this]
    {
        if (onDismiss)
            onDismiss();
    };
    addAndMakeVisible (dismissButton);
}

void SettingsFileNotice::setMessage (const juce::String& text)
{
    message = text;
    repaint();
}

juce::Rectangle<int> SettingsFileNotice::getMessageArea() const
{
    // At a width of 400 the text runs from 10 to 320 and the button, placed in resized, from 330
    // to 390. Change the 90 here and the 70 there together, or the two overlap.
    return {10, 0, juce::jmax (0, getWidth() - 90), getHeight()};
}

void SettingsFileNotice::resized()
{
    dismissButton.setBounds (getWidth() - 70, (getHeight() - 25) / 2, 60, 25);
}

void SettingsFileNotice::paint (juce::Graphics& g)
{
    auto& look = manager.getLookAndFeel();
    g.fillAll (look.findColour (110).withAlpha ((juce::uint8) 51));
    // The banner's text colour, on two lines at full width rather than one squeezed.
    g.setColour (look.findColour (juce::Label::textColourId));
    g.setFont (look.getRegularFont (13.0f));
    g.drawFittedText (message, getMessageArea(), juce::Justification::centredLeft, 2, 1.0f);
}
