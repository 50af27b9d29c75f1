/*
 * Turns the compiled-in JSON text into a shared parsed catalogue and into id lists filtered by
 * group.
 */
#include "core/settings/SoundCatalogue.h"

#include "HarvexSettingsData.h"

namespace harvex_settings_data
{

juce::String getSoundCatalogueText()
{
    return juce::String::fromUTF8 (HarvexSettingsData::sounds_json, HarvexSettingsData::sounds_jsonSize);
}

const juce::var& getSoundCatalogue()
{
    // A local static is set up once, even when several threads make the first call together.
    static const juce::var catalogue = juce::JSON::parse (getSoundCatalogueText());
    return catalogue;
}

std::vector<int> getSoundIdsInGroup (const juce::String& group)
{
    return getSoundIdsInGroup (group, getSoundCatalogueText());
}

std::vector<int> getSoundIdsInGroup (const juce::String& group, const juce::String& catalogueJson)
{
    const auto catalogue = juce::JSON::parse (catalogueJson);

    // Text that does not parse gives a void var, which ends up here as well.
    if (! catalogue.isArray())
    {
        juce::Logger::writeToLog ("Settings: the sound catalogue is not a list; it has no sounds");
        return {};
    }

    std::vector<int> ids;

    // Group names must match exactly, and an id stored as text is skipped.
    for (const auto& entry : *catalogue.getArray())
        if (entry["group"].toString() == group && entry["id"].isInt())
            ids.push_back ((int) entry["id"]);

    return ids;
}

} // namespace harvex_settings_data
