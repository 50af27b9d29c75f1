#include "settings-app/SettingsContent.h"

#include "HarvexSettingsContent.h"

SettingsContentFile getSettingsContent (const juce::String& fileName)
{
    for (int i = 0; i < HarvexSettingsContent::namedResourceListSize; ++i)
    {
        if (fileName == HarvexSettingsContent::originalFilenames[i])
        {
            int size = 0;
            const auto* data =
                HarvexSettingsContent::getNamedResource (HarvexSettingsContent::namedResourceList[i], size);
            return {data, size};
        }
    }

    return {};
}
