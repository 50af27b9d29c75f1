// The global settings file.
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsSchema.h"

// Parses the input into a fresh property set with case-sensitive names, then checks every stored
// pair against the schema. The answers are dropped: running the code is the test.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::PropertySet values (false);
    juce::String error;

    if (harvex_settings_data::readSettingsText (data, size, values, error))
    {
        const auto& all = values.getAllProperties();

        for (int i = 0; i < all.size(); ++i)
            harvex_settings_data::SettingsSchema::acceptsStoredText (all.getAllKeys()[i], all.getAllValues()[i]);
    }

    return 0;
}
