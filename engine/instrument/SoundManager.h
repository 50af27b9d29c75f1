#pragma once

#include "core/settings/ISettingsManager.h"
#include "core/state/HarvexState.h"
#include "engine/instrument/BlockReverb.h"
#include "engine/instrument/HarvexSynthesiser.h"
#include "engine/instrument/SharedSampleCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>

namespace harvex
{

/**
    The preview instrument: the compiled-in sound list, a 32-voice sampler and its reverb. It has
    the sound of AudioState.playbackSoundId loaded from the sounds folder by the process's loader
    thread (SharedSampleCache, which every instance shares), keeps playing the sound it has until
    the new one is in, and on the audio thread plays the block's outgoing MIDI into a scratch buffer
    that is added into the host's buffer, so the audio effect's own track passes untouched.

    A finished load is put into the sampler on the message thread, under the sampler's lock, which
    the audio thread only tries (a chunk that finds it taken plays without the sampler); the sounds
    it replaces are handed back to the cache there, after the voices have let them go.

    The audio thread reads no state tree: the switches it needs are mirrored in atomics by the
    property listeners, which run on the message thread. The reverb is on while the loaded sound
    has reverb settings, or as ReverbState.isOn was last written.
*/
class SoundManager : public HarvexState::PropertyListener, private juce::AsyncUpdater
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

    /** Message thread: starts loading the sound of AudioState.playbackSoundId and returns at once;
        the sampler plays it once it has loaded. A load still running for an earlier choice stops. */
    void requestCurrentSound();

    /** Message thread: waits for the load under way, if any, and puts it into the sampler. */
    LoadResult finishLoading();

    /** Loads the sound of AudioState.playbackSoundId and waits for it. */
    LoadResult loadCurrentSound();

    /** Message thread: the progress of the load under way, from 0 to 1; -1 shows no progress line. */
    double getLoadProgress() const noexcept;
    void setLoadProgress (double progress) noexcept { loadProgress = progress; }

    /** Counts the installed sounds per pack; tells the user when asked or when none is installed. */
    ScanResult scanSounds (bool showResult);

    /** Reads the header of every sample file of the list's sounds in the folder. With a stop flag,
        it stops at the next file once the flag is set (what it found so far is then incomplete). */
    static ScanResult scan (const juce::var& soundList, const juce::File& folder,
                            const std::atomic<bool>* stop = nullptr);

    /** The start-up scan: runs on the loader thread, after the loads asked for before it, and
        tells the user on the message thread when no sound is installed. */
    void scanSoundsInBackground();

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
    struct PendingSound
    {
        std::shared_ptr<SharedSampleCache::Load> load;
        bool hasReverb = false;
        juce::Reverb::Parameters reverb;
    };

    struct PendingScan
    {
        std::shared_ptr<SharedSampleCache::Load> load;
        std::shared_ptr<ScanResult> result;
    };

    void report (const ScanResult& result, bool showResult);
    juce::File getSoundsFolder();
    void handleAsyncUpdate() override;
    void cancelPending();
    LoadResult install();
    void renderChunk (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start, int numSamples);

    HarvexState& state;
    harvex_settings_data::ISettingsManager& settings;
    Notifier notify;
    HarvexSynthesiser synth;
    BlockReverb reverb;
    juce::var soundList;
    SharedSampleCacheHolder cache;
    PendingSound pending;
    PendingScan pendingScan;
    /** The sounds in the sampler, as the cache handed them out. */
    std::vector<HarvexSamplerSound::Ptr> held;
    std::atomic<double> loadProgress{-1.0};

    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer chunkMidi;
    std::atomic<bool> soundOutputOn{true};
    std::atomic<bool> dropSustainPedal{false};
    std::atomic<bool> reverbOn{false};
    bool loading = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundManager)
};

} // namespace harvex
