// A sample file of the preview instrument's sounds folder: the default sound loaded with the
// input as its C3 sample, then one block played on it.
#include "FuzzSupport.h"
#include "core/settings/ISettingsManager.h"
#include "core/state/HarvexState.h"
#include "engine/instrument/SoundManager.h"

#include <map>

namespace
{
// Plays one block on a sound whose sample file holds the input. State, settings and sound manager
// are made on the first input and kept for the later ones, so each input rewrites the same file
// and loads it again. The file has to be written before the load, and the load done before the
// block is rendered.
struct FolderSettings : harvex_settings_data::ISettingsManager
{
    void setValue (const juce::String& name, const juce::var& value, bool) override { values[name] = value.toString(); }
    // Values are kept as text and converted on reading. A name never set gains an empty entry
    // here, so it reads as 0, false or an empty string.
    double getDouble (const juce::String& name) override { return values[name].getDoubleValue(); }
    int getInt (const juce::String& name) override { return values[name].getIntValue(); }
    bool getBool (const juce::String& name) override { return values[name].getIntValue() != 0; }
    juce::String getString (const juce::String& name) override { return values[name]; }
    std::map<juce::String, juce::String> values;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static auto* state = new harvex::HarvexState();
    static auto* settings = new FolderSettings();
    static auto* sounds = []
    {
        // The folder path is stored before the manager is built, so it is already there whenever
        // the manager asks for it.
        settings->values["soundsFolderPath"] = harvex::fuzz::scratchFolder().getChildFile ("Sounds").getFullPathName();
        auto* s = new harvex::SoundManager (*state, *settings, nullptr);
        s->prepare (48000.0, 256);
        return s;
    }();
    static const auto sample = []
    {
        // The list entry whose id equals the state's playback sound gives the file name; with no
        // match the result is an empty File, which the check below traps on.
        for (const auto& entry : *sounds->getSoundList().getArray())
            if ((int) entry["id"] == (int) state->audioState.playbackSoundId.get())
                return juce::File (settings->values["soundsFolderPath"])
                    .getChildFile (harvex::SoundManager::getSampleFileName (entry, "C", 3));
        return juce::File();
    }();

    if (sample == juce::File())
        __builtin_trap(); // the default sound is missing from the list

    sample.getParentDirectory().createDirectory();

    if (! harvex::fuzz::writeFile (sample, data, size))
        return 0;

    sounds->loadCurrentSound();

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 49, (juce::uint8) 100), 0);
    sounds->renderNextBlock (buffer, midi);
    return 0;
}
