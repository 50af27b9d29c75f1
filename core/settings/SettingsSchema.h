#pragma once

#include "core/settings/SettingComboBoxDuoData.h"
#include "core/settings/SettingComboBoxOnOrOffData.h"
#include "core/settings/SettingComboBoxSimpleData.h"
#include "core/settings/SettingLocationData.h"
#include "core/settings/SettingsComboBoxPlaybackSoundIdData.h"

namespace harvex_settings_data
{

/** Every global setting with its default, and the choice lists of the settings screens. */
struct SettingsSchema
{
    SettingsSchema();

    /** Whether a text read from the file is usable for that key: ints and floats must be numbers
        within the setting's range, switches whole numbers, folders full paths. No text may reach
        maxStoredTextBytes. Other keys accept any text. */
    static bool acceptsStoredText (const juce::String& key, const juce::String& text);

    /** The system's path limit (PATH_MAX on Linux, with its closing zero): no folder can have a
        longer name, and no other value of the file comes near it. */
    static constexpr int maxStoredTextBytes = 4096;

    //==============================================================================
    SettingData<juce::String> currentVersion{"currentVersion", "0.0"};
    SettingData<juce::String> soundsFolderPath;
    SettingData<juce::String> setsFolderPath;
    SettingData<juce::String> defaultBackgroundColour{"defaultBackgroundColour", "deepgrey"};
    SettingData<juce::String> defaultFont{"defaultFont", "Saira"};
    SettingData<float> defaultPlaybackChordDuration{"defaultPlaybackChordDuration", 2.0f};
    SettingData<float> defaultFontSizeDiff{"defaultFontSizeDiff", 0.0f};
    SettingData<int> defaultQuantizeMode{"defaultQuantizeMode", 1};
    SettingData<bool> guide{"guide", true};
    SettingData<bool> openGLRendering{"openGLRendering", true};
    SettingData<bool> defaultExternalPlayback{"defaultExternalPlayback", false};
    SettingData<bool> defaultDarkChordItem{"defaultDarkChordItem", true};
    SettingData<bool> defaultPlayChordOnChange{"defaultPlayChordOnChange", true};
    SettingData<bool> defaultBlinkActive{"defaultBlinkActive", true};
    SettingData<bool> defaultExportMIDIChordMarkers{"defaultExportMIDIChordMarkers", false};
    SettingData<bool> defaultTooltips{"defaultTooltips", true};
    SettingData<int> defaultUiWidth{"defaultUiWidth", 1000};
    SettingData<int> defaultUiHeight{"defaultUiHeight", 700};
    SettingData<int> defaultPlaybackSoundId{"defaultPlaybackSoundId", 41};
    SettingData<int> defaultMidiChannel{"defaultMidiChannel", 1};
    SettingData<bool> defaultBassNotation{"defaultBassNotation", true};
    SettingData<int> defaultSustainPedalBehaviour{"defaultSustainPedalBehaviour", 1};
    SettingData<int> defaultGroupPlaybackBehaviour{"defaultGroupPlaybackBehaviour", 3};

    /** The 23 settings above, in the same order. */
    const std::vector<ISettingData*> settings;

    //==============================================================================
    SettingComboBoxSimpleData<juce::String> theme;
    SettingComboBoxSimpleData<juce::String> font;
    SettingComboBoxSimpleData<float> chordDuration;
    SettingComboBoxSimpleData<float> fontSize;
    SettingComboBoxSimpleData<int> playQuantizeTo;
    SettingComboBoxOnOrOffData showGuideOnStartup;
    SettingComboBoxOnOrOffData renderWithOpenGL;
    SettingComboBoxOnOrOffData dawSync;
    SettingComboBoxOnOrOffData chordItems;
    SettingComboBoxOnOrOffData playChordsOnChange;
    SettingComboBoxOnOrOffData blinkEffect;
    SettingComboBoxOnOrOffData exportMidiMarkers;
    SettingComboBoxOnOrOffData tooltipsOnMouseHover;
    SettingComboBoxOnOrOffData showBassInversion;
    SettingComboBoxDuoData<int, 7> viewSize;
    SettingComboBoxSimpleData<int> midiChannel;
    SettingsComboBoxPlaybackSoundIdData playbackSound;
    SettingComboBoxSimpleData<int> sustainPedalCC;
    SettingComboBoxSimpleData<int> performMode;

    /** The 19 choice lists above, in the same order. */
    const std::vector<ISettingComboBoxData*> choiceLists;

    SettingLocationData soundsLocation;
    SettingLocationData chordsetsLocation;

    JUCE_DECLARE_NON_COPYABLE (SettingsSchema)
};

} // namespace harvex_settings_data
