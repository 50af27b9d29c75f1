#pragma once

#include <juce_core/juce_core.h>

#include <map>

/**
    Texts that several subsystems exchange and compare by value. Each is a function-local static,
    so it exists before any processor does and no static initialisation order can bite.
*/
namespace harvex::texts
{

#define HARVEX_SHARED_TEXT(name, text)                                                                   \
    inline const juce::String& name()                                                                    \
    {                                                                                                    \
        static const juce::String value (text);                                                          \
        return value;                                                                                    \
    }

// Detection sources and labels
HARVEX_SHARED_TEXT (sourceMidi, "midi")
HARVEX_SHARED_TEXT (sourceAudio, "audio")
HARVEX_SHARED_TEXT (isRunning, "isRunning")
HARVEX_SHARED_TEXT (labelNothing, "-")
HARVEX_SHARED_TEXT (labelMidi, "- MIDI -")
HARVEX_SHARED_TEXT (labelEdit, "- Edit -")
HARVEX_SHARED_TEXT (labelOff, "- OFF -")

// Playback engine messages
HARVEX_SHARED_TEXT (internalPlaybackChanged, "InternalPlaybackChanged")
HARVEX_SHARED_TEXT (dawStateChanged, "DawStateChanged")
HARVEX_SHARED_TEXT (playbackStarted, "PlaybackStarted")
HARVEX_SHARED_TEXT (playbackStopped, "PlaybackStopped")

// Playback sources
HARVEX_SHARED_TEXT (sourceBrowser, "browser")
HARVEX_SHARED_TEXT (sourceScaleExplorer, "scaleExplorer")
HARVEX_SHARED_TEXT (sourceBuilder, "builder")
HARVEX_SHARED_TEXT (sourceMulti, "multi")
HARVEX_SHARED_TEXT (sourceScale, "scale")

// Stop requests
HARVEX_SHARED_TEXT (stopAll, "all")
HARVEX_SHARED_TEXT (stopBrowserAndScaleExplorer, "stopBrowserAndScaleExplorer")
HARVEX_SHARED_TEXT (stopScaleExplorer, "stopScaleExplorer")
HARVEX_SHARED_TEXT (stopBrowser, "stopBrowser")
HARVEX_SHARED_TEXT (stopBuilder, "stopBuilder")

// Look and files
HARVEX_SHARED_TEXT (themeDark, "Dark")
HARVEX_SHARED_TEXT (defaultFontFamily, "Saira")
HARVEX_SHARED_TEXT (syncFolderName, ".sync")
HARVEX_SHARED_TEXT (syncFileBaseName, "harvex2")

// Model messages
HARVEX_SHARED_TEXT (selectedBrowserTab, "SelectedBrowserTab")
HARVEX_SHARED_TEXT (progressionGeneral, "General")
HARVEX_SHARED_TEXT (selectedTabNum, "SelectedTabNum")
HARVEX_SHARED_TEXT (selectedMultiTab, "SelectedMultiTab")
HARVEX_SHARED_TEXT (initFromXml, "InitFromXML")
HARVEX_SHARED_TEXT (rebuildTabs, "RebuildTabs")

#undef HARVEX_SHARED_TEXT

/** The names of the seven silence-rate outputs of the audio analysis, "silence_rate_0" to "silence_rate_6". */
const std::map<int, juce::String>& silenceRateNames();

} // namespace harvex::texts
