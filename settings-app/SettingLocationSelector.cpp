#include "settings-app/SettingLocationSelector.h"

#include "settings-app/ManagerImpl.h"

SettingLocationSelector::SettingLocationSelector (ManagerImpl& m, harvex_settings_data::SettingLocationData& l)
    : chooseButton (m)
    , openButton (m)
    , manager (m)
    , location (&l)
    , label (m)
{
    const auto stored = manager.getString (location->setting->getKey());
    // The chooser keeps the folder stored when the row was built for every later run.
    chooser = std::make_unique<juce::FileChooser> (
        location->label, juce::File::isAbsolutePath (stored) ? juce::File (stored) : juce::File(), juce::String());

    pickFolder = [this]() -> std::optional<juce::File>
    {
        if (chooser->browseForDirectory())
            return chooser->getResult();

        return std::nullopt;
    };
    onRefused = [] (const juce::String& message)
    { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "HarvexSettings", message); };

    manager.addChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
    applyLook();
    refreshPath();
    addAndMakeVisible (pathField);
    chooseButton.setButtonText (juce::String::charToString (0xF660));
    chooseButton.onClick = [this] { chooseFolder(); };
    addAndMakeVisible (chooseButton);
    openButton.setButtonText (juce::String::charToString (0xF07C));
    openButton.onClick = [this] { openFolder(); };
    addAndMakeVisible (openButton);
    label.setText (location->label.toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (label);
}

SettingLocationSelector::~SettingLocationSelector()
{
    manager.removeChangeListener (static_cast<SettingsManager::ChangeListener*> (this));
}

void SettingLocationSelector::applyLook()
{
    auto& look = manager.getLookAndFeel();
    const auto background = look.findColour (51);
    const auto outline = background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 51));
    pathField.setColours (look.findColour (300), background, outline);
    pathField.setFont (look.getRegularFont (12.0f));
    chooseButton.setFont (HarvexCoreLookAndFeel::getIconFontLight (12.0f));
    openButton.setFont (HarvexCoreLookAndFeel::getIconFontLight (12.0f));
}

void SettingLocationSelector::refreshPath()
{
    pathField.setText (manager.getString (location->setting->getKey()));
}

void SettingLocationSelector::chooseFolder()
{
    if (const auto chosen = pickFolder())
        applyChosenFolder (*chosen);
}

bool SettingLocationSelector::applyChosenFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        onRefused ("The folder " + path + " cannot be created. The " + location->label.toLowerCase() +
                   " stays as it was.");
        return false;
    }

    if (! folder.isDirectory() || ! folder.hasWriteAccess())
    {
        onRefused ("The folder " + path + " cannot be written to. The " + location->label.toLowerCase() +
                   " stays as it was.");
        return false;
    }

    location->setting->setValue (manager, path, true);
    refreshPath();
    return true;
}

void SettingLocationSelector::openFolder()
{
    const auto path = manager.getString (location->setting->getKey());

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).exists())
        return;

#if JUCE_LINUX || JUCE_BSD
    // The path goes to the opener as one argument, never through a shell, since it comes from the
    // settings file and may hold any character.
    opener.start (juce::StringArray{"xdg-open", juce::File (path).getFullPathName()}, 0);
#else
    juce::File (path).startAsProcess();
#endif
}

void SettingLocationSelector::settingChanged (const juce::String& key)
{
    if (key == location->setting->getKey())
        refreshPath();
}

void SettingLocationSelector::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = juce::jmin (h, 20);
    const auto o = juce::jmin (w, 20);
    const auto c = juce::jmin (w - o, 20);
    label.setBounds (0, 0, w, t);
    openButton.setBounds (w - o, t, o, h - t);
    chooseButton.setBounds (w - o - c, t, c, h - t);
    pathField.setBounds (0, t, w - o - c, h - t);
}
