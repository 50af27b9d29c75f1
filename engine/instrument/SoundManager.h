#pragma once

#include "core/settings/ISettingsManager.h"
#include "core/state/HarvexState.h"
#include "engine/instrument/HarvexSynthesiser.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>

namespace harvex
{

/**
    The preview instrument: the compiled-in sound list, a 32-voice sampler and its reverb. It loads
    the sound of AudioState.playbackSoundId from the sounds folder on the thread that chose it, and
    on the audio thread plays the block's outgoing MIDI into a scratch buffer that is added into the
    host's buffer, so the audio effect's own track passes untouched.

    The audio thread reads no state tree: the switches it needs are mirrored in atomics by the
    property listeners, which run on the message thread. The reverb is on while the loaded sound
    has reverb settings, or as ReverbState.isOn was last written.
*/
class SoundManager : public HarvexState::PropertyListener
{
public:
    using Notifier = std::function<void (const juce::String&)>;

    static constexpr int numVoices = 32;
    static constexpr int defaultSoundId = 41;
    static constexpr int maxSoundId = 56;

    /** With an empty list text the compiled-in list is used. */
    SoundManager (HarvexState& state, harvex_settings_data::ISettingsManager& settings, Notifier notify,
                  const juce::String& soundListJson = {});
    ~SoundManager() override;

    struct LoadResult
    {
        int filesLoaded = 0;
        /** The files of the sound that are missing or could not be read; their keys stay silent. */
        juce::StringArray filesSkipped;
    };

    struct ScanResult
    {
        int essentialFound = 0, essentialTotal = 0, extraFound = 0, extraTotal = 0;
        /** Files present but unreadable; their sounds do not count as found. */
        juce::StringArray unreadableFiles;
    };

    /** Replaces voices and sounds with those of AudioState.playbackSoundId. */
    LoadResult loadCurrentSound();

    /** Counts the installed sounds per pack; tells the user when asked or when none is installed. */
    ScanResult scanSounds (bool showResult);

    /** Message thread, before playing: the output rate and the largest block the host will send. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Audio thread: adds the sampler and its reverb, halved, into the buffer. */
    void renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);

    void propertyChanged (const juce::Identifier& property) override;

    HarvexSynthesiser& getSynthesiser() noexcept { return synth; }
    bool isReverbOn() const noexcept { return reverbOn.load(); }
    const juce::var& getSoundList() const noexcept { return soundList; }

    /** The file of one note and octave of a sound, as "<folder>/<filename><note><octave><extension>". */
    static juce::String getSampleFileName (const juce::var& entry, const juce::String& note, int octave);

private:
    juce::File getSoundsFolder();
    void renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start, int numSamples);

    HarvexState& state;
    harvex_settings_data::ISettingsManager& settings;
    Notifier notify;
    HarvexSynthesiser synth;
    juce::Reverb reverb;
    juce::AudioFormatManager formatManager;
    juce::var soundList;

    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer chunkMidi;
    std::atomic<bool> soundOutputOn{true};
    std::atomic<bool> dropSustainPedal{false};
    std::atomic<bool> reverbOn{false};
    bool loading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundManager)
};

} // namespace harvex
