#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex_settings_data
{

/** The compiled-in catalogue of the preview instrument's sounds, as JSON text. */
juce::String getSoundCatalogueText();

/** The same, parsed once per process: every instance reads it and nobody writes it. */
const juce::var& getSoundCatalogue();

/** The ids of the compiled-in catalogue's sounds in one group ("Bass", "Piano", ...), in catalogue order. */
std::vector<int> getSoundIdsInGroup (const juce::String& group);

/** The same from the given catalogue text; a text that is not a list of sounds is logged and gives none. */
std::vector<int> getSoundIdsInGroup (const juce::String& group, const juce::String& catalogueJson);

} // namespace harvex_settings_data
