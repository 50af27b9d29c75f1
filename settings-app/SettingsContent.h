#pragma once

#include <juce_core/juce_core.h>

/** A file compiled in with the assets the program shares with the plug-in (typefaces, theme pictures). */
struct SettingsContentFile
{
    const void* data = nullptr;
    int size = 0;
};

/** The compiled-in file of that name, or none. */
SettingsContentFile getSettingsContent (const juce::String& fileName);
