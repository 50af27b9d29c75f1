/*
 * Looks a name up among the shared assets and passes on the pointer and size it finds, without
 * copying the bytes.
 */
#include "settings-app/SettingsContent.h"

#include "ui/resources/Assets.h"

SettingsContentFile getSettingsContent (const juce::String& fileName)
{
    const auto file = harvex::assets::getFile (fileName);
    return {file.data, (int) file.size};
}
