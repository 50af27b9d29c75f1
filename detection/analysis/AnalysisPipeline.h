#pragma once

#include "detection/AudioChordTarget.h"
#include "detection/AudioLabels.h"
#include "detection/HarvexAnalyserManager.h"
#include "detection/analysis/ChromaWeighting.h"
#include "detection/analysis/FrameCutter.h"
#include "detection/analysis/HarmonicNotes.h"
#include "detection/analysis/Hpcp.h"
#include "detection/analysis/Resampler.h"
#include "detection/analysis/SampleRing.h"
#include "detection/analysis/SilenceRate.h"
#include "detection/analysis/SpectralPeaks.h"
#include "detection/analysis/Spectrum.h"
#include "detection/analysis/Window.h"
#include "theory/RecordedItem.h"

#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

/**
    Turns a stream of mono audio into chords. Samples go into a ring buffer (any thread, no lock);
    every step on the worker then resamples to 44.1 kHz, cuts 4096-sample frames every 2048
    samples, measures silence at seven levels and, when the step is not silent, turns the new
    frames into a chord profile (110 Hz to 5 kHz) and a bass profile (27.5 to 880 Hz) and
    estimates a chord from those gathered since the last reset.

    Both pipelines clear the audio labels once the audio goes silent. A live pipeline shows its
    chords on them and, while recording, sends them into the detection results; its silence level is set from outside. A
   file pipeline queues its chords for getResults, adapts its silence level to the file and keeps its own clock (the
   samples fed at the file's rate), so a file read faster than real time still ages its estimates correctly.

    Everything but addSamples, setSampleRate, setSilenceIndex, requestReset and getResults runs
    on one worker thread.
*/
class AnalysisPipeline
{
public:
    static constexpr int ringSize = 16384;
    /** Samples one step takes from the ring: with host blocks of 1024 or more, and below. */
    static constexpr int largeStep = 4096;
    static constexpr int smallStep = 1024;
    static constexpr float expirySeconds = 0.9f;
    /** Where bass notes sound: the bass profile follows the lowest tone in this band. */
    static constexpr float bassLow = 27.5f, bassHigh = 262.0f;
    /** The least energy of the lowest tone, as a share of the strongest tone's, to count as the bass. */
    static constexpr float bassShare = 0.1f;
    /** Below this cosine similarity to the frames gathered so far, a frame heard twice is a new chord. */
    static constexpr float changeSimilarity = 0.8f;
    /** The newest frames kept when the chord changes. */
    static constexpr size_t keptAtChange = 5;
    /** The least frames for an estimate after a heard change: the kept ones and two more, since
        the change is heard already and the kept frames before it weigh little. */
    static constexpr int framesAfterChange = (int) keptAtChange + 2;
    /** The least index a file's silence level adapts to: music 35 dB into its decay still sounds. */
    static constexpr int leastFileSilenceIndex = 3;

    AnalysisPipeline (HarvexAnalyserManager& manager, AudioLabels& labels, AudioChordTarget& target, bool live);
    ~AnalysisPipeline();

    /** Any thread; allocation-free and lock-free. */
    void addSamples (const float* samples, int count) noexcept;

    /** The input's rate, and the host block size (-1 keeps the stored one). Takes effect at the
        next step. */
    void setSampleRate (double rate, int blockSize);

    /** Empties the ring and the resampler (input), and the queued results and last chord
        (results); the frames and profiles always. Worker thread. */
    void reset (bool input, bool results);

    /** Back to the start of a stream: everything of reset (true, true), and the framing, the
        resampler's history, the silence history, the clock and the estimate state. Worker. */
    void restart();

    /** The next step starts with restart(). Any thread. */
    void requestReset() noexcept { resetRequested.store (true); }

    /** One analysis step; returns whether new frames were profiled. */
    bool processStep();

    /** Steps until a step profiles nothing new and less than a step of audio waits, or until
        shouldStop says so: what the worker does at every wake. Worker. */
    template <typename ShouldStop>
    void catchUp (ShouldStop&& shouldStop)
    {
        while (! shouldStop() && (processStep() || ring.getNumReady() >= getStepSize()))
        {
        }
    }

    /** Whether the newest frame is silent at the current level; counts the runs of a file. */
    bool isSilent();

    bool isReady() const noexcept { return ready.load(); }
    void setReady (bool isReady) noexcept { ready.store (isReady); }

    int getSilenceIndex() const noexcept { return silenceIndex.load(); }
    void setSilenceIndex (int index) noexcept { silenceIndex.store (index); }

    /** Copies of the queued chords, in order. Any thread. */
    std::vector<RecordedItemPtr> getResults() const;

    /** The seconds this pipeline's estimates age by: host time for a live pipeline, the audio
        fed so far for a file. */
    float getNow();

    int getStepSize() const noexcept { return stepSize.load (std::memory_order_relaxed); }
    const SampleRing& getRing() const noexcept { return ring; }

private:
    void applyPendingRate();
    void followChordChange();
    void weightChroma();
    void estimateChord();
    void publish();

    std::atomic<int> silenceIndex{4};
    HarvexAnalyserManager& manager;
    AudioLabels& labels;
    AudioChordTarget& target;
    const bool live;
    std::atomic<bool> ready{true};
    std::atomic<bool> resetRequested{false};
    std::atomic<double> pendingRate{0.0};
    std::atomic<int> blockSize{1024};
    // Written by the worker, read by the audio callback to decide when to wake it.
    std::atomic<int> stepSize{largeStep};

    SampleRing ring{ringSize};
    Resampler resampler;
    FrameCutter cutter;
    Window window{FrameCutter::frameSize};
    Spectrum spectrum{FrameCutter::frameSize};
    SpectralPeaks peaks{Resampler::outputRate, 0.0f, 5000.0f};
    HarmonicNotes harmonicNotes;
    Hpcp chordHpcp{110.0f, 5000.0f};
    Hpcp bassHpcp{bassLow, bassHigh, true};

    // Worker scratch, kept so that steps do not allocate once they have grown.
    std::vector<float> input, resampled, windowed, magnitudes;
    std::vector<SpectralPeaks::Peak> peakList, noteList, bassNote;

    // The newest frame's silence at each level; none before the first frame.
    SilenceRate silenceRate;
    bool hasSilence = false;
    std::array<int, SilenceRate::numLevels> lastSilence{};
    int levelInUse = 4;

    std::vector<std::vector<float>> chordFrames, cutFrames, bassFrames;
    size_t framesRead = 0;
    int changedFrames = 0;
    int framesNeeded = ChromaWeighting::minFrames; // fewer after a heard change
    ChromaWeighting::Table chordTable, bassTable;

    bool estimatePending = false, estimateMade = false;
    int soundingRun = 0, silentRun = 0;
    std::vector<int> previousNotes;
    ChordPtr currentChord, lastChord;
    float lastEstimateTime = 0.0f;
    // The root of the chord shown when its frames expired while it still sounded, until a change
    // is heard; -1 when none.
    int heldRoot = -1;
    double samplesFed = 0.0;
    double inputRate = Resampler::outputRate;

    juce::CriticalSection resultLock;
    std::vector<RecordedItemPtr> resultQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalysisPipeline)
};

} // namespace harvex
