/*
 * Links global settings to properties of an instance's state and reads any of them as a var. A
 * caller can walk the table and pass each entry's setting to readSettingValue() without knowing
 * its type.
 */
#include "core/settings/StateDefaultSettings.h"

namespace harvex_settings_data
{

// The entries point into the given schema, so they must not outlive it. The array size has to
// follow the list: with fewer than 18 entries the rest would hold null pointers.
std::array<StateDefaultSetting, 18> getStateDefaultSettings (SettingsSchema& s)
{
    return {{
        {&s.defaultTooltips, "DisplayState", "tooltips"},
        {&s.defaultPlaybackSoundId, "AudioState", "playbackSoundId"},
        {&s.defaultPlayChordOnChange, "TriggerState", "playChordOnChange"},
        {&s.defaultExternalPlayback, "TriggerState", "externalPlayback"},
        {&s.defaultBackgroundColour, "DisplayState", "backgroundColour"},
        {&s.defaultUiWidth, "DisplayState", "uiWidth"},
        {&s.defaultUiHeight, "DisplayState", "uiHeight"},
        {&s.defaultDarkChordItem, "DisplayState", "darkChordItem"},
        {&s.defaultFont, "DisplayState", "font"},
        {&s.defaultBassNotation, "DisplayState", "bassNotation"},
        {&s.defaultPlaybackChordDuration, "TriggerState", "playbackSpeedFactor"},
        {&s.defaultBlinkActive, "DisplayState", "blinkActive"},
        {&s.defaultQuantizeMode, "TriggerState", "quantizeMode"},
        {&s.defaultMidiChannel, "TriggerState", "outputMIDIChannel"},
        {&s.defaultFontSizeDiff, "DisplayState", "userFontSizeDiff"},
        {&s.defaultExportMIDIChordMarkers, "TriggerState", "exportMIDIChordMarkers"},
        {&s.defaultSustainPedalBehaviour, "TriggerState", "sustainPedalBehaviour"},
        {&s.defaultGroupPlaybackBehaviour, "TriggerState", "groupPlaybackBehaviour"},
    }};
}

// Finds the setting's type by trying the four value types the schema uses.
juce::var readSettingValue (ISettingData& setting, ISettingsManager& manager)
{
    if (auto* s = dynamic_cast<SettingData<juce::String>*> (&setting))
        return s->getValue (manager);

    // A var holds floating-point numbers as doubles.
    if (auto* f = dynamic_cast<SettingData<float>*> (&setting))
        return (double) f->getValue (manager);

    if (auto* i = dynamic_cast<SettingData<int>*> (&setting))
        return i->getValue (manager);

    if (auto* b = dynamic_cast<SettingData<bool>*> (&setting))
        return b->getValue (manager);

    // A setting of a new type needs its own branch above; until then it stops debug builds here
    // and gives a void var.
    jassertfalse;
    return {};
}

} // namespace harvex_settings_data
