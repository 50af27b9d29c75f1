#pragma once

#include "detection/AudioChordTarget.h"
#include "detection/AudioLabels.h"
#include "detection/HarvexAnalyserManager.h"
#include "detection/analysis/ChordDecoder.h"
#include "detection/analysis/FrameCutter.h"
#include "detection/analysis/NoteSalience.h"
#include "detection/analysis/NoteSpectrum.h"
#include "detection/analysis/Resampler.h"
#include "detection/analysis/SampleRing.h"
#include "detection/analysis/SilenceRate.h"
#include "detection/analysis/Spectrum.h"
#include "theory/RecordedItem.h"

#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

/**
    Turns a stream of mono audio into chords. Samples go into a ring buffer (any thread, no lock);
    every step on the worker then resamples to 44.1 kHz, cuts 4096-sample frames every 2048
    samples and measures silence at seven levels. While the step is not silent, every 1024 new
    samples extend an 8192-sample analysis window, weighted towards its newest samples: its spectrum
    (with that of the window's newest half above middle C), read on a semitone grid at the input's
    own tuning, is transcribed into note saliences, and the chord decoder names the chord, smoothed
    over the frames before it.

    Both pipelines clear the audio labels once the audio goes silent. A live pipeline shows each
    newly decided chord on them and, while recording, sends it into the detection results once
    confirmHops more frames confirm it; its silence level is set from outside. A file pipeline
    queues its chords for getResults, adapts its silence level to the file and keeps its own clock
    (the samples fed at the file's rate).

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
    /** The analysis window: two cut frames' worth, for semitones down in the bass. */
    static constexpr int analysisSize = 8192;
    /** Samples over which the long and the short window fall at their newest end, having risen
        over the rest (see newestWeighted). */
    static constexpr int windowFall = 1536;
    static constexpr int shortWindowFall = 768;
    /** New samples between two analyses: a label is at most this old, 23 ms. The silence is
        still measured on the cut frames. */
    static constexpr int analysisHop = 1024;
    /** Hops after silence that name nothing: until the new sound fills half the window. */
    static constexpr int onsetHops = 4;
    /** Further hops that must name a new chord before it is recorded. */
    static constexpr int confirmHops = 2;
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
        (results); the decoding always. Worker thread. */
    void reset (bool input, bool results);

    /** Back to the start of a stream: everything of reset (true, true), and the framing, the
        resampler's history, the silence history, the tuning and the clock. Worker. */
    void restart();

    /** The next step starts with restart(). Any thread. */
    void requestReset() noexcept
    {
        resetFrom.store (ring.getNumWritten());
        resetRequested.store (true);
    }

    /** One analysis step; returns whether new frames were cut. */
    bool processStep();

    /** An analysis window of size samples that rises slowly over the older ones and falls over
        the newest fall. */
    static std::vector<float> newestWeighted (int size, int fall);

    /** Steps until a step cuts nothing new and less than a step of audio waits, or until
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
    const ChordDecoder& getDecoder() const noexcept { return decoder; }

private:
    void applyPendingRate();
    void slide (const float* hop);
    void analyseHop (const float* hop);
    void follow (const ChordDecoder::Decision& decision);
    void record();

    std::atomic<int> silenceIndex{4};
    HarvexAnalyserManager& manager;
    AudioLabels& labels;
    AudioChordTarget& target;
    const bool live;
    std::atomic<bool> ready{true};
    std::atomic<bool> resetRequested{false};
    // Where the stream stood when the reset was asked for: what came after it is not stale.
    std::atomic<std::uint64_t> resetFrom{0};
    std::atomic<double> pendingRate{0.0};
    std::atomic<int> blockSize{1024};
    // Written by the worker, read by the audio callback to decide when to wake it.
    std::atomic<int> stepSize{largeStep};

    SampleRing ring{ringSize};
    Resampler resampler;
    FrameCutter cutter;
    Spectrum spectrum{analysisSize};
    // The window's newest half, for the treble: a change of chord is heard sooner there.
    Spectrum shortSpectrum{analysisSize / 2};
    NoteSpectrum noteSpectrum{analysisSize, Resampler::outputRate};
    NoteSalience salience;
    ChordDecoder decoder;

    // Worker scratch, kept so that steps do not allocate once they have grown.
    std::vector<float> input, resampled, history, windowed, magnitudes, window;
    // Resampled audio not yet in the analysis window: less than a hop between steps.
    std::vector<float> fresh;
    std::vector<float> shortWindowed, shortMagnitudes, shortWindow;
    std::vector<std::vector<float>> cutFrames;
    NoteSpectrum::Notes semitones{};
    NoteSalience::Notes notes{};

    // The newest frame's silence at each level; none before the first frame.
    SilenceRate silenceRate;
    bool hasSilence = false;
    std::array<int, SilenceRate::numLevels> lastSilence{};
    int levelInUse = 4;

    bool estimateMade = false;
    int hopsSounding = 0;
    bool recorded = false;
    int confirmations = 0;
    int soundingRun = 0, silentRun = 0;
    int decidedState = ChordDecoder::noChord, decidedBass = 0;
    ChordPtr currentChord, lastChord;
    double samplesFed = 0.0;
    double inputRate = Resampler::outputRate;

    juce::CriticalSection resultLock;
    std::vector<RecordedItemPtr> resultQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalysisPipeline)
};

} // namespace harvex
