#pragma once

#include "core/DragAndDropMaskDisabler.h"
#include "core/HarvexManager.h"
#include "core/LevelMeterSource.h"
#include "core/PluginVariant.h"
#include "core/PluginvalHook.h"
#include "core/state/HarvexLogger.h"
#include "core/state/MidiKeyboardState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

/**
    The object every plug-in wrapper creates for one instance. It owns the hub and wires the host's
    buffers to the instance's real-time parts in a fixed order; the variant decides its name and
    whether the track's audio passes through.
*/
class HarvexAudioProcessor : public juce::AudioProcessor,
                             public harvex::DragAndDropMaskDisabler,
                             public juce::AudioProcessorParameter::Listener,
                             public juce::ChangeBroadcaster
{
public:
    explicit HarvexAudioProcessor (harvex::PluginVariant variant);
    ~HarvexAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    /** The editor lives in the layer above the processor, so the plug-in's entry point hands in
        what builds it; without one the instance has no editor. */
    using EditorFactory = std::function<juce::AudioProcessorEditor*(HarvexAudioProcessor&)>;
    void setEditorFactory (EditorFactory factory);

    //==============================================================================
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The state document that the host's project stores, owned by the caller. Message thread,
        or with the message manager locked. */
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** Restores from a state document (root "Harvex" in any case); anything else restores nothing.
        Message thread. */
    void restoreStateFromXml (std::unique_ptr<juce::XmlElement> document);

    /** Restores the editor size and the content of a legacy state file (root "HARVEX"). */
    void restoreLegacyStateFromXml (std::unique_ptr<juce::XmlElement> document);

    //==============================================================================
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    void setMaskDisabled (bool disabled) override;
    bool isMaskDisabled() override;

    //==============================================================================
    harvex::PluginVariant getVariant() const noexcept { return variant; }
    harvex::HarvexManager& getManager() noexcept { return manager; }
    harvex::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    harvex::LevelMeterSource& getInputLevelMeter() noexcept { return inputLevelMeter; }
    const juce::AudioBuffer<float>& getAnalysisBuffer() const noexcept { return analysisBuffer; }
    /** The running time of the audio stream; any thread may read it. */
    double getElapsedSeconds() const noexcept { return elapsedSeconds.load (std::memory_order_relaxed); }

private:
    const harvex::PluginVariant variant;
    EditorFactory editorFactory;

    // Shared by every instance of the process; declared first, so it goes after the instance's threads.
    const std::shared_ptr<harvex::HarvexLogger> logger{harvex::HarvexLogger::acquire()};
    harvex::HarvexManager manager;
    harvex::PluginvalHook pluginvalHook{&manager};
    harvex::MidiKeyboardState keyboardState;
    std::atomic<double> elapsedSeconds{0.0}; // written by the audio thread only
    harvex::LevelMeterSource inputLevelMeter{500};
    juce::AudioBuffer<float> analysisBuffer{1, 4096};
    int analysisCapacity = 4096; // samples the analysis buffer holds without reallocating

    // The audio thread never reads a cached value that the message thread may be writing: every
    // property it needs is mirrored here by a property callback.
    std::atomic<bool> detectionRunning{true};
    std::atomic<bool> meterFollowsAudio{false};
    juce::Uuid detectionRunningCallback, analyserSourceCallback;

    void mixInputForAnalysis (const juce::AudioBuffer<float>& buffer, int start, int numSamples);

    // A host may call save and restore on another thread while it holds the message thread in a
    // lock of its own (JUCE's VST3 host does), so the message thread cannot serve ours. Then a
    // restore waits for the message thread, and a save gives the state last taken: the restore
    // still waiting, or the last one saved or restored on the message thread.
    void restoreFromHost (const juce::XmlElement& document);
    void applyPendingRestore();
    void keepSavedState();
    void writeStateChunk (juce::MemoryBlock& destData);

    std::mutex hostStateMutex;
    juce::MemoryBlock lastSavedState;                 // guarded by hostStateMutex
    std::shared_ptr<juce::XmlElement> pendingRestore; // guarded by hostStateMutex

    struct PendingRestoreUpdater : juce::AsyncUpdater
    {
        explicit PendingRestoreUpdater (HarvexAudioProcessor& p)
            : processor (p)
        {
        }
        void handleAsyncUpdate() override;
        HarvexAudioProcessor& processor;
    } pendingRestoreUpdater{*this};

    // Edits made since the last save would be missing from a save that meets a held message
    // thread, so the state it gives is taken again every second.
    struct SavedStateKeeper : juce::Timer
    {
        explicit SavedStateKeeper (HarvexAudioProcessor& p)
            : processor (p)
        {
        }
        void timerCallback() override { processor.pendingRestoreUpdater.handleAsyncUpdate(); }
        HarvexAudioProcessor& processor;
    } savedStateKeeper{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexAudioProcessor)
};

/** True for the root of first-generation state documents. */
bool isLegacyStateXml (const juce::XmlElement& xml);
