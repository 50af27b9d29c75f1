#include "settings-app/ManagerImpl.h"

ManagerImpl::ManagerImpl()
{
    start();
}

ManagerImpl::ManagerImpl (const juce::File& settingsFile)
    : Manager (settingsFile)
{
    start();
}

void ManagerImpl::start()
{
    applyTheme();
    applyFont();
    applyFontSize();
    ensureFolders();
}

//==============================================================================
void ManagerImpl::setFont (const juce::String& name)
{
    lookAndFeel->setFont (name);
    notifyListeners();
}

void ManagerImpl::setFontSizeDiff (float difference)
{
    lookAndFeel->fontSizeDiff = juce::jlimit (-1.0f, 1.0f, difference);
    notifyListeners();
}

void ManagerImpl::applyTheme()
{
    lookAndFeel->setTheme (getString ("defaultBackgroundColour"));
    notifyListeners();
}

void ManagerImpl::applyFont()
{
    lookAndFeel->setFont (getString ("defaultFont"));
    notifyListeners();
}

void ManagerImpl::applyFontSize()
{
    lookAndFeel->fontSizeDiff = (float) juce::jlimit (-1.0, 1.0, getDouble ("defaultFontSizeDiff"));
    notifyListeners();
}

void ManagerImpl::settingChanged (const juce::String& key, const juce::var&)
{
    if (key == "defaultBackgroundColour")
        applyTheme();
    else if (key == "defaultFont")
        applyFont();
    else if (key == "defaultFontSizeDiff")
        applyFontSize();

    notifyChangeListeners (key);
}

void ManagerImpl::ensureFolders()
{
    for (auto* key : {"setsFolderPath", "soundsFolderPath"})
    {
        const auto path = getString (key);

        // The settings layer reads a stored folder that is not a full path as its default.
        if (! juce::File::isAbsolutePath (path))
            continue;

        if (const juce::File folder (path); ! folder.exists())
            folder.createDirectory();
    }
}
