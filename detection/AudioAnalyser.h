#pragma once

#include "core/state/HarvexState.h"
#include "detection/Analyser.h"
#include "detection/AudioChordTarget.h"
#include "detection/HarvexAnalyserManager.h"
#include "detection/analysis/AnalysisPipeline.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

#include <semaphore.h>

namespace harvex
{

/**
    Chord detection from audio. Two pipelines run on one worker thread, "ESSENTIA_THREAD": the
    live one, fed by the audio callback, and the file one, which reads a file the user opened in
    blocks of 1024 samples. Live chords go to the Analyser's audio labels and, while recording
    from audio, into the detection results; a file's chords replace the detection results when it
    is done.

    The audio thread only copies samples into the live ring and wakes the worker: it never
    allocates, never waits and never starts a thread (the message thread starts the worker when
    the host prepares to play or a file is requested). Nothing here is shared between instances.
*/
class AudioAnalyser : public juce::Thread, private AudioLabels, private AudioChordTarget, private juce::AsyncUpdater
{
public:
    /** The samples of a file read per analysis step. */
    static constexpr int fileBlockSize = 1024;

    AudioAnalyser (HarvexAnalyserManager& manager, Analyser& analyser, HarvexState& state);
    ~AudioAnalyser() override;

    /** Stops the worker for good (a file in progress ends early); the owner calls it before
        anything the worker reads goes away. The destructor calls it too. */
    void shutdown();

    /** Message thread: the host's rate and block size for the live pipeline; starts the worker. */
    void setSampleRate (double rate, int blockSize);

    /** Audio thread: one channel of input. Fed to the live pipeline while audio detection runs
        and no file is pending; wakes the worker whenever either is true. */
    void processAudio (const float* samples, int count) noexcept;

    /** Message thread: queues a file; ignored while another is pending. Stops recording first. */
    void requestFileAnalysis (const juce::String& path);

    bool isFileAnalysisPending() const noexcept { return filePending.load(); }

    /** Whether processAudio passes audio on: audio detection runs or a file is pending. */
    bool needsAudio() const noexcept { return liveRunning.load (std::memory_order_relaxed) || filePending.load(); }

    /** Message thread: 0 (least sensitive) .. 6; the detect page sets 6 minus its slider value. */
    void setLiveSilenceIndex (int index);
    int getLiveSilenceIndex() const noexcept { return livePipeline.getSilenceIndex(); }

    /** Message thread: the settings menu's audio-detection switch. Tells the user, flips
        AnalyserState.audioAnalyseRunning (switched on, the live pipeline starts afresh) and
        updates the audio labels, which stay "- OFF -" while it is off. */
    void toggleAudioAnalysis();

    /** Called on the message thread with a text for the user (a file that cannot be analysed,
        audio detection switched). */
    void setNotifier (std::function<void (const juce::String&)> notifier);

    /** Message thread: blocks until the pending file is done or the time-out passes; for tests
        and tools that drive the analyser without a host. Returns whether no file is pending. */
    bool waitForFileAnalysis (int timeoutMs);

    void run() override;

private:
    // Both pipelines write the labels through here, so that nothing they write shows while
    // audio detection is off, however much buffered audio they still work through.
    void setAudioLabels (const juce::String& text) override;
    void showAudioChord (const Chord& chord) override;

    bool isRecordingAudio() override { return recordingAudio.load(); }
    void recordItem (RecordedItemPtr item) override;
    void handleAsyncUpdate() override;

    void startWorker();
    void analyseFile();
    void finishFileJob();
    void tellUser (const juce::String& text);
    void followState();

    HarvexAnalyserManager& manager;
    Analyser& analyser;
    Analyse& analyse;
    HarvexState& state;
    AnalysisPipeline livePipeline;
    AnalysisPipeline filePipeline;
    juce::AudioBuffer<float> mixBuffer{2, fileBlockSize};

    juce::CriticalSection jobLock;
    std::atomic<bool> filePending{false};
    juce::String filePath;

    // The state properties the worker and the audio thread need, mirrored by property callbacks.
    std::atomic<bool> liveRunning{false}, recordingAudio{false};
    juce::Uuid runningCallback, recordingCallback, sourceCallback;
    // Held by the worker while it writes a label and by the switch while it writes "- OFF -".
    juce::CriticalSection labelLock;

    /** The worker's wake-up: a counting semaphore, which the audio thread posts without a lock. */
    class Wake
    {
    public:
        Wake() { sem_init (&semaphore, 0, 0); }
        ~Wake() { sem_destroy (&semaphore); }
        void post() noexcept { sem_post (&semaphore); }
        void wait (int timeoutMs) noexcept;

    private:
        sem_t semaphore;
    };
    Wake wake;
    std::atomic<bool> wakePosted{false};

    juce::CriticalSection messageLock;
    juce::StringArray pendingMessages;
    std::function<void (const juce::String&)> notify_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioAnalyser)
};

} // namespace harvex
