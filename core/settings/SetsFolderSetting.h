#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/** The folder that "setsFolderPath" names in the settings file at this moment; the default sets
    folder when the file has no usable value. */
juce::File getSetsFolderFromSettings();

} // namespace harvex
