#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The files the plug-in and the settings program compile in once and share.

namespace harvex::assets
{

/** A compiled-in file's bytes; empty when the build has no such file. */
struct Blob
{
    const void* data = nullptr;
    size_t size = 0;

    explicit operator bool() const noexcept { return data != nullptr && size > 0; }
};

/** A compiled-in file by its original name ("Saira-Light.ttf", "deepgrey.jpg"). */
Blob getFile (const juce::String& fileName);

/** False in a build made without the typefaces (scripts/fonts.sh not run). */
bool haveTypefaces();

//==============================================================================
/** The themes, each a 2000 x 1400 picture, in the order a theme name is matched. */
constexpr std::array<const char*, 9> themeNames{"blue",  "deepblue", "deepgrey", "grey", "purple",
                                                "brown", "lights",   "nature",   "lava"};
constexpr const char* defaultThemeName = "deepgrey";

/** The theme a name selects: one of themeNames compared exactly, else "deepgrey". */
juce::String resolveThemeName (const juce::String& name);

/** The bytes of the picture of the theme a name selects. */
Blob getThemePicture (const juce::String& name);

/** The decoded picture, through JUCE's image cache (keyed by the bytes, so switching back to a
    recent theme does not decode it again). Message thread only. */
juce::Image loadThemePicture (const juce::String& name);

} // namespace harvex::assets
