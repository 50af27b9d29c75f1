#include "detection/analysis/AnalysisPipeline.h"

#include "core/state/SharedTexts.h"
#include "theory/Chord.h"
#include "theory/MusicDatabase.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    juce::String secondFormulaEntry (const Chord& chord)
    {
        const auto& type = chord.getType();
        return type != nullptr && type->formula.size() > 1 ? type->formula[1] : juce::String();
    }

    int rootOf (const Chord& chord)
    {
        return chord.getRoot() != nullptr ? chord.getRoot()->pitchClass : -1;
    }

    bool isRepeatOf (const Chord& a, const Chord& b)
    {
        const auto& ta = a.getType();
        const auto& tb = b.getType();
        return rootOf (a) == rootOf (b) && ta != nullptr && tb != nullptr && ta->isMinor == tb->isMinor &&
               secondFormulaEntry (a) == secondFormulaEntry (b);
    }
} // namespace

AnalysisPipeline::AnalysisPipeline (HarvexAnalyserManager& m, AudioLabels& l, AudioChordTarget& t, bool isLive)
    : manager (m)
    , labels (l)
    , target (t)
    , live (isLive)
{
    input.resize ((size_t) largeStep);
    history.resize ((size_t) analysisSize, 0.0f);
    windowed.resize ((size_t) analysisSize);
    window = newestWeighted (analysisSize, windowFall);
    fresh.reserve ((size_t) (2 * largeStep + analysisHop));
    shortWindowed.resize ((size_t) analysisSize / 2);
    shortWindow = newestWeighted (analysisSize / 2, shortWindowFall);
}

std::vector<float> AnalysisPipeline::newestWeighted (int size, int fall)
{
    // Rises as the first half of a Hann window over the older samples and falls as the second half
    // of a shorter one over the newest: the frequency resolution of a Hann window nearly as long,
    // with its weight nearer the present, so the last chord leaves the analysis sooner. It sums to
    // size, as a Hann window does, so a steady tone reads the same height through either.
    fall = juce::jlimit (1, size - 1, fall);
    const auto rise = size - fall;
    std::vector<float> w ((size_t) size);
    for (int i = 0; i < size; ++i)
        w[(size_t) i] =
            (float) (i < rise ? 1.0 - std::cos (M_PI * i / rise) : 1.0 + std::cos (M_PI * (i - rise) / fall));
    return w;
}

AnalysisPipeline::~AnalysisPipeline() = default;

void AnalysisPipeline::addSamples (const float* samples, int count) noexcept
{
    if (ready.load (std::memory_order_relaxed))
        ring.write (samples, count);
}

void AnalysisPipeline::setSampleRate (double rate, int newBlockSize)
{
    if (newBlockSize >= 0)
        blockSize.store (newBlockSize);
    pendingRate.store (rate);
}

void AnalysisPipeline::applyPendingRate()
{
    stepSize.store (blockSize.load() >= 1024 ? largeStep : smallStep, std::memory_order_relaxed);

    const auto rate = pendingRate.exchange (0.0);
    if (rate > 0.0 && resampler.setInputRate (rate))
        inputRate = rate;
}

void AnalysisPipeline::reset (bool resetInput, bool resetResults)
{
    if (resetResults)
    {
        {
            const juce::ScopedLock sl (resultLock);
            resultQueue.clear();
        }
        lastChord.reset();
    }

    if (resetInput)
        ring.clear();

    cutFrames.clear();
    salience.reset();
    decoder.reset();
    decidedState = ChordDecoder::noChord;
    currentChord.reset();
    hopsSounding = 0;
}

void AnalysisPipeline::restart()
{
    applyPendingRate();
    reset (true, true);
    resampler.reset();
    cutter.reset();
    fresh.clear();
    silenceRate.reset();
    noteSpectrum.reset();
    std::fill (history.begin(), history.end(), 0.0f);
    hasSilence = false;
    estimateMade = false;
    soundingRun = silentRun = 0;
    samplesFed = 0.0;
}

float AnalysisPipeline::getNow()
{
    return live ? manager.getElapsedSeconds() : (float) (samplesFed / inputRate);
}

bool AnalysisPipeline::processStep()
{
    if (! ready.load())
        return false;

    applyPendingRate();

    if (resetRequested.exchange (false))
    {
        // Audio written after the request is the new start; the worker may come to it late.
        restart();
        ring.startReadingAt (resetFrom.load());
    }

    // Resample, cut and measure the silence of every new frame.
    const auto taken = ring.read (input.data(), getStepSize());
    samplesFed += taken;
    resampled.clear();
    resampler.process (input.data(), taken, resampled);

    cutFrames.clear();
    cutter.process (resampled, cutFrames);

    for (const auto& frame : cutFrames)
    {
        lastSilence = silenceRate.process (frame, FrameCutter::hopSize / Resampler::outputRate);
        hasSilence = true;
    }

    const auto index = silenceIndex.load();
    if (index >= 0 && index < SilenceRate::numLevels)
        levelInUse = index;

    const auto produced = ! cutFrames.empty();
    const auto silent = isSilent();

    if (silent)
    {
        reset (false, false);

        // The first silent step after an estimate keeps the labels showing it.
        if (estimateMade)
            estimateMade = false;
        else
            labels.setAudioLabels (texts::labelNothing());
    }

    // The analysis takes the resampled audio a hop at a time, more often than frames are cut.
    fresh.insert (fresh.end(), resampled.begin(), resampled.end());
    size_t used = 0;
    for (; fresh.size() - used >= (size_t) analysisHop; used += (size_t) analysisHop)
    {
        if (silent)
        {
            // The window keeps the newest audio, so that a chord after the silence is heard whole.
            slide (fresh.data() + used);
        }
        else
        {
            analyseHop (fresh.data() + used);
        }
    }
    fresh.erase (fresh.begin(), fresh.begin() + (std::ptrdiff_t) used);

    return produced;
}

bool AnalysisPipeline::isSilent()
{
    // Before the first frame nothing is known, so nothing is silent.
    const auto silent = hasSilence && lastSilence[(size_t) levelInUse] != 0;

    if (! live)
    {
        if (silent)
        {
            soundingRun = 0;
            if (++silentRun > 20)
            {
                silenceIndex.store (juce::jmin (silenceIndex.load() + 1, SilenceRate::numLevels - 1));
                silentRun = 0;
            }
        }
        else
        {
            silentRun = 0;
            if (++soundingRun > 30)
            {
                silenceIndex.store (juce::jmax (silenceIndex.load() - 1, leastFileSilenceIndex));
                soundingRun = 0;
            }
        }
    }

    return silent;
}

void AnalysisPipeline::slide (const float* hop)
{
    // The window slides by one hop. A sample that is not a number (a broken file, a host's
    // glitch) counts as silence, so that nothing downstream ever reads one.
    std::move (history.begin() + analysisHop, history.end(), history.begin());
    auto out = history.end() - analysisHop;
    for (int i = 0; i < analysisHop; ++i, ++out)
        *out = std::isfinite (hop[i]) ? hop[i] : 0.0f;
}

void AnalysisPipeline::analyseHop (const float* hop)
{
    slide (hop);

    // The first hops of a sound after silence hold only its onset, at the window's faint end,
    // where an abrupt start spreads over every bin: they name nothing.
    if (hopsSounding++ < onsetHops)
        return;

    for (size_t i = 0; i < history.size(); ++i)
        windowed[i] = history[i] * window[i];
    spectrum.process (windowed, magnitudes);
    const auto half = history.size() / 2;
    for (size_t i = 0; i < half; ++i)
        shortWindowed[i] = history[half + i] * shortWindow[i];
    shortSpectrum.process (shortWindowed, shortMagnitudes);
    noteSpectrum.process (magnitudes, shortMagnitudes, semitones);
    salience.process (semitones, notes);
    follow (decoder.process (notes));
}

void AnalysisPipeline::follow (const ChordDecoder::Decision& decision)
{
    if (! decision.decided || decision.state == ChordDecoder::noChord)
        return;

    estimateMade = true;
    if (decision.state == decidedState && decision.bassInterval == decidedBass && currentChord != nullptr)
    {
        // A chord is recorded once later hops confirm it, so that the mixture of two chords in
        // the window at a change does not go into the results.
        if (! recorded && ++confirmations >= confirmHops)
            record();
        return;
    }

    const auto& quality = ChordDecoder::qualities()[(size_t) ChordDecoder::qualityOf (decision.state)];
    const auto type = getChordTypeByName (quality.name);
    const auto cached =
        type != nullptr ? getCachedChordByIds (ChordDecoder::rootOf (decision.state), type->id) : nullptr;
    if (cached == nullptr)
        return;

    decidedState = decision.state;
    decidedBass = decision.bassInterval;

    auto inversion = 0;
    for (int t = 0; t < quality.size; ++t)
        if (quality.intervals[(size_t) t] == decision.bassInterval)
            inversion = t;

    auto chord = std::make_shared<Chord> (*cached);
    chord->setOctaveAndInversion (3, inversion);
    currentChord = chord;
    recorded = false;
    confirmations = 0;

    if (live)
        labels.showAudioChord (*currentChord);
}

void AnalysisPipeline::record()
{
    recorded = true;

    // A repeat of the chord recorded or queued last is not recorded again.
    const auto repeat = lastChord != nullptr && isRepeatOf (*lastChord, *currentChord);

    if (live)
    {
        if (target.isRecordingAudio())
        {
            if (! repeat)
                target.recordItem (std::make_shared<RecordedItem> (std::make_shared<Chord> (*currentChord)));
            lastChord = currentChord;
        }
        else
        {
            lastChord.reset();
        }
        return;
    }

    if (! repeat)
    {
        const juce::ScopedLock sl (resultLock);
        resultQueue.push_back (std::make_shared<RecordedItem> (std::make_shared<Chord> (*currentChord)));
    }
    lastChord = currentChord;
}

std::vector<RecordedItemPtr> AnalysisPipeline::getResults() const
{
    const juce::ScopedLock sl (resultLock);
    std::vector<RecordedItemPtr> copies;
    copies.reserve (resultQueue.size());
    for (const auto& item : resultQueue)
        copies.push_back (item->duplicate());
    return copies;
}

} // namespace harvex
