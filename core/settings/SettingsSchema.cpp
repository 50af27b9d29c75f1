/*
 * Builds the table of global settings and the lists of choices offered for them, and decides which
 * texts from the settings file may be used. The choice lists hold pointers to the settings inside
 * the same object, so a schema must stay where it was built. Allowed values are held in two
 * places: the choice lists in the constructor and the ranges in storedTextRules.
 * acceptsStoredText() looks a key up in those rules and tests the text with isIntegerText() or
 * isNumberText(). A new choice outside its rule's range could be picked but would be refused when
 * read back from the file.
 */
#include "core/settings/SettingsSchema.h"

#include "core/settings/SettingsPaths.h"

#include <cmath>

namespace harvex_settings_data
{

namespace
{
    // Gives 1 to 16 with both ends included, the same range that storedTextRules allows for
    // "defaultMidiChannel".
    std::vector<int> channelNumbers()
    {
        std::vector<int> channels;

        for (int c = 1; c <= 16; ++c)
            channels.push_back (c);

        return channels;
    }

    // Whole numbers as the manager reads them: "5", "-1", or "1200.0" as a double's text writes it.
    bool isIntegerText (const juce::String& text)
    {
        const auto t = text.trim();
        // One leading sign is dropped; a second one stays in the digits and fails the test below,
        // so "+-5" is refused.
        const auto unsignedPart = t.startsWithChar ('-') || t.startsWithChar ('+') ? t.substring (1) : t;
        const auto digits = unsignedPart.upToFirstOccurrenceOf (".", false, false);
        const auto fraction = unsignedPart.fromFirstOccurrenceOf (".", false, false);

        // Nine digits at most keep the value within an int: 999999999 fits, while ten digits could
        // pass 2147483647. The empty test refuses ".0", which has nothing before the point.
        if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
            return false;

        // With a point, at least one zero and nothing else must follow it: "1200.0" passes,
        // "1200." and "1200.5" do not. Only the first point splits the text, so "1.0.0" leaves
        // "0.0" as its fraction and fails.
        return ! unsignedPart.containsChar ('.') || (fraction.isNotEmpty() && fraction.containsOnly ("0"));
    }

    bool isNumberText (const juce::String& text)
    {
        const auto t = text.trim();

        // The character test also keeps out words such as "nan" and "inf", which the parser below
        // would read as numbers.
        if (t.isEmpty() || ! t.containsOnly ("0123456789+-.eE"))
            return false;

        // The parser moves p past what it has read, so text left over means that only a part was a
        // number: "1-2" stops at the minus and is refused. A value too large for a double, such as
        // "1e999", becomes infinite and fails the finite test.
        auto p = t.getCharPointer();
        const auto value = juce::CharacterFunctions::readDoubleValue (p);
        return p.isEmpty() && std::isfinite (value);
    }

    // One key's test for text from the file. A key should have one rule at most, since the first
    // match decides.
    struct StoredTextRule
    {
        const char* key;
        enum Kind
        {
            integer,
            number,
            positiveNumber,
            integerOrOff,
            flag,
            fullPath
        } kind;
        // Both limits are themselves allowed. Only number, integer and integerOrOff read them; the
        // other kinds carry zeros that are not looked at.
        double lowest, highest;
    };

    // Values the rest of the plug-in would misread: kept out so that the key reads its default.
    const StoredTextRule storedTextRules[] = {
        {"soundsFolderPath", StoredTextRule::fullPath, 0, 0},
        {"setsFolderPath", StoredTextRule::fullPath, 0, 0},
        {"defaultPlaybackChordDuration", StoredTextRule::positiveNumber, 0, 0},
        {"defaultFontSizeDiff", StoredTextRule::number, -1, 1},
        {"defaultQuantizeMode", StoredTextRule::integer, 1, 2},
        {"defaultUiWidth", StoredTextRule::integer, 840, 2000},
        {"defaultUiHeight", StoredTextRule::integer, 588, 1400},
        {"defaultPlaybackSoundId", StoredTextRule::integerOrOff, 1, 56},
        {"defaultMidiChannel", StoredTextRule::integer, 1, 16},
        {"defaultSustainPedalBehaviour", StoredTextRule::integer, 1, 2},
        {"defaultGroupPlaybackBehaviour", StoredTextRule::integer, 2, 3},
        {"guide", StoredTextRule::flag, 0, 0},
        {"openGLRendering", StoredTextRule::flag, 0, 0},
        {"defaultExternalPlayback", StoredTextRule::flag, 0, 0},
        {"defaultDarkChordItem", StoredTextRule::flag, 0, 0},
        {"defaultPlayChordOnChange", StoredTextRule::flag, 0, 0},
        {"defaultBlinkActive", StoredTextRule::flag, 0, 0},
        {"defaultExportMIDIChordMarkers", StoredTextRule::flag, 0, 0},
        {"defaultTooltips", StoredTextRule::flag, 0, 0},
        {"defaultBassNotation", StoredTextRule::flag, 0, 0},
    };
} // namespace

// Members are set up in the order of their declaration, not of this list, so the settings must
// stay declared before the choice lists that point at them. Values and labels are matched by
// position, and the stored value is the number and not the position: "Retrigger" comes first in
// performMode but stores 3. In viewSize each height is 0.7 of the width at the same place, for
// example 1000 with 700, the default size.
SettingsSchema::SettingsSchema()
    : soundsFolderPath ("soundsFolderPath", getDefaultSoundsFolder().getFullPathName())
    , setsFolderPath ("setsFolderPath", getDefaultSetsFolder().getFullPathName())
    , settings{&currentVersion,
               &soundsFolderPath,
               &setsFolderPath,
               &defaultBackgroundColour,
               &defaultFont,
               &defaultPlaybackChordDuration,
               &defaultFontSizeDiff,
               &defaultQuantizeMode,
               &guide,
               &openGLRendering,
               &defaultExternalPlayback,
               &defaultDarkChordItem,
               &defaultPlayChordOnChange,
               &defaultBlinkActive,
               &defaultExportMIDIChordMarkers,
               &defaultTooltips,
               &defaultUiWidth,
               &defaultUiHeight,
               &defaultPlaybackSoundId,
               &defaultMidiChannel,
               &defaultBassNotation,
               &defaultSustainPedalBehaviour,
               &defaultGroupPlaybackBehaviour}
    , theme ("Theme", &defaultBackgroundColour,
             {"blue", "deepblue", "deepgrey", "brown", "grey", "purple", "lights", "nature", "lava"},
             {"Classic - Blue", "Classic - Deepblue", "Classic - Deepgrey", "Classic - Bronze", "Classic - Grey",
              "Classic - Purple", "Abstract - Lights", "Abstract - Nature", "Abstract - Lava"})
    , font ("Font", &defaultFont, {"Ubuntu", "Saira", "Poppins"}, {"Ubuntu", "Saira", "Poppins"})
    , chordDuration ("Chord Duration", &defaultPlaybackChordDuration,
                     {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 16.0f},
                     {"1/2 Beat", "1 Beat", "2 Beats", "3 Beats", "4 Beats", "5 Beats", "6 Beats", "7 Beats", "8 Beats",
                      "16 Beats"})
    , fontSize ("Font Size", &defaultFontSizeDiff, {-1.0f, 0.0f, 1.0f}, {"Small", "Default", "Large"})
    , playQuantizeTo ("Play Quantize To", &defaultQuantizeMode, {1, 2}, {"Next Beat", "Chord Duration"})
    , showGuideOnStartup ("Show Guide On Startup", &guide, "OFF", "ON")
    , renderWithOpenGL ("Render With OpenGL", &openGLRendering, "OFF", "ON")
    , dawSync ("Daw Sync", &defaultExternalPlayback, "OFF", "ON")
    , chordItems ("Chord Items", &defaultDarkChordItem, "LIGHT", "DARK")
    , playChordsOnChange ("Play Chords On Change", &defaultPlayChordOnChange, "OFF", "ON")
    , blinkEffect ("Blink Effect", &defaultBlinkActive, "OFF", "ON")
    , exportMidiMarkers ("Export MIDI Markers", &defaultExportMIDIChordMarkers, "OFF", "ON")
    , tooltipsOnMouseHover ("Tooltips On Mouse Hover", &defaultTooltips, "OFF", "ON")
    , showBassInversion ("Show Bass/Inversion", &defaultBassNotation, "OFF", "ON")
    , viewSize ("View Size", &defaultUiWidth, &defaultUiHeight, {840, 1000, 1200, 1400, 1600, 1800, 2000},
                {588, 700, 840, 980, 1120, 1260, 1400})
    , midiChannel ("Midi Channel", &defaultMidiChannel, channelNumbers(),
                   std::function<juce::String (int)> ([] (int c) { return "CHANNEL " + juce::String (c); }))
    , playbackSound ("Playback Sound", &defaultPlaybackSoundId, &soundsFolderPath)
    , sustainPedalCC ("Sustain Pedal CC", &defaultSustainPedalBehaviour, {1, 2}, {"Consume", "Pass-Through"})
    , performMode ("Perform Mode", &defaultGroupPlaybackBehaviour, {3, 2}, {"Retrigger", "Follow"})
    , choiceLists{&theme,
                  &font,
                  &chordDuration,
                  &fontSize,
                  &playQuantizeTo,
                  &showGuideOnStartup,
                  &renderWithOpenGL,
                  &dawSync,
                  &chordItems,
                  &playChordsOnChange,
                  &blinkEffect,
                  &exportMidiMarkers,
                  &tooltipsOnMouseHover,
                  &showBassInversion,
                  &viewSize,
                  &midiChannel,
                  &playbackSound,
                  &sustainPedalCC,
                  &performMode}
    , soundsLocation{&soundsFolderPath, "Sounds Location"}
    , chordsetsLocation{&setsFolderPath, "Chordsets Location"}
{
}

// Tests the length first, for all keys, then applies the key's rule.
bool SettingsSchema::acceptsStoredText (const juce::String& key, const juce::String& text)
{
    // The count leaves out the closing zero, so the longest text that passes has 4095 bytes.
    if (text.getNumBytesAsUTF8() >= (size_t) maxStoredTextBytes)
        return false;

    for (const auto& rule : storedTextRules)
    {
        // Keys are compared exactly, including upper and lower case.
        if (key != rule.key)
            continue;

        switch (rule.kind)
        {
            // A relative name such as "Sounds" is refused, as it would depend on the current
            // folder of the host process.
            case StoredTextRule::fullPath:
                return juce::File::isAbsolutePath (text);

            // A switch reads a whole number as on or off; any other text would read as off.
            case StoredTextRule::flag:
                return isIntegerText (text);

            // Zero and negative numbers are refused, and there is no upper limit.
            case StoredTextRule::positiveNumber:
                return isNumberText (text) && text.getDoubleValue() > 0.0;

            case StoredTextRule::number:
            {
                if (! isNumberText (text))
                    return false;

                // Compared as a double, so values between the listed choices pass too: 0.5 is
                // accepted for "defaultFontSizeDiff", whose range is -1 to 1.
                const auto v = text.getDoubleValue();
                return v >= rule.lowest && v <= rule.highest;
            }

            // 9999 lies outside the range 1 to 56, so it has to be let through before the range
            // test; other texts go on to that test.
            case StoredTextRule::integerOrOff:
                if (isIntegerText (text) && text.getIntValue() == 9999)
                    return true;

                [[fallthrough]];

            case StoredTextRule::integer:
            {
                if (! isIntegerText (text))
                    return false;

                // The text is known to be a whole number of up to nine digits here, so reading it
                // as an int cannot overflow. "1200.0" reads as 1200.
                const auto v = text.getIntValue();
                return v >= rule.lowest && v <= rule.highest;
            }
        }
    }

    // Reached for keys without a rule, which are "currentVersion", "defaultBackgroundColour",
    // "defaultFont" and names the schema does not know.
    return true;
}

} // namespace harvex_settings_data
