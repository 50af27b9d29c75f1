/*
 * Compiled-in files are found by scanning the resource table, and theme names are resolved to a
 * known theme before they become a file name.
 */
#include "ui/resources/Assets.h"

#include "HarvexAssetsData.h"

namespace harvex::assets
{

Blob getFile (const juce::String& fileName)
{
    for (int i = 0; i < HarvexAssetsData::namedResourceListSize; ++i)
    {
        if (fileName == HarvexAssetsData::originalFilenames[i])
        {
            int size = 0;
            // The two name arrays run in parallel: the index found by original name picks the
            // resource name that getNamedResource expects.
            const auto* data = HarvexAssetsData::getNamedResource (HarvexAssetsData::namedResourceList[i], size);
            return {data, (size_t) juce::jmax (0, size)};
        }
    }

    return {};
}

bool haveTypefaces()
{
    return static_cast<bool> (getFile ("Saira-Light.ttf"));
}

juce::String resolveThemeName (const juce::String& name)
{
    for (const auto* known : themeNames)
        if (name == known)
            return known;

    return defaultThemeName;
}

Blob getThemePicture (const juce::String& name)
{
    return getFile (resolveThemeName (name) + ".jpg");
}

juce::Image loadThemePicture (const juce::String& name)
{
    const auto blob = getThemePicture (name);
    // An empty blob gives a null image, which callers can test with isValid.
    return blob ? juce::ImageCache::getFromMemory (blob.data, (int) blob.size) : juce::Image();
}

} // namespace harvex::assets
