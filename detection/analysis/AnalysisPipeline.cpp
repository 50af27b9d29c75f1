#include "detection/analysis/AnalysisPipeline.h"

#include "core/state/SharedTexts.h"
#include "theory/ChordAnalysis.h"

#include <algorithm>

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
    , chordTable (ChromaWeighting::emptyTable())
    , bassTable (ChromaWeighting::emptyTable())
{
    input.resize ((size_t) largeStep);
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

    chordFrames.clear();
    bassFrames.clear();
    cutFrames.clear();
    framesRead = 0;
    changedFrames = 0;
    framesNeeded = ChromaWeighting::minFrames;
}

void AnalysisPipeline::restart()
{
    applyPendingRate();
    reset (true, true);
    resampler.reset();
    cutter.reset();
    silenceRate.reset();
    hasSilence = false;
    estimatePending = estimateMade = false;
    soundingRun = silentRun = 0;
    previousNotes.clear();
    currentChord.reset();
    heldRoot = -1;
    lastEstimateTime = 0.0f;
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
        restart();

    // Resample, cut and measure the silence of every new frame.
    const auto taken = ring.read (input.data(), getStepSize());
    samplesFed += taken;
    resampled.clear();
    resampler.process (input.data(), taken, resampled);

    const auto firstNew = cutFrames.size();
    cutter.process (resampled, cutFrames);

    for (auto i = firstNew; i < cutFrames.size(); ++i)
    {
        lastSilence = silenceRate.process (cutFrames[i], FrameCutter::hopSize / Resampler::outputRate);
        hasSilence = true;
    }

    chordTable = ChromaWeighting::emptyTable();
    bassTable = ChromaWeighting::emptyTable();

    const auto index = silenceIndex.load();
    if (index >= 0 && index < SilenceRate::numLevels)
        levelInUse = index;

    const auto silent = isSilent();

    if (silent)
    {
        reset (false, false);
        estimatePending = false;
        heldRoot = -1;

        // The first silent step after an estimate keeps the labels showing it.
        if (estimateMade)
            estimateMade = false;
        else
            labels.setAudioLabels (texts::labelNothing());
    }

    // Profile only the frames added since the last step.
    bool produced = false;

    for (; framesRead < cutFrames.size(); ++framesRead)
    {
        windowed = cutFrames[framesRead];
        window.apply (windowed);
        spectrum.process (windowed, magnitudes);
        peaks.process (magnitudes, peakList);
        harmonicNotes.process (peakList, noteList);
        HarmonicNotes::lowest (noteList, bassLow, bassHigh, bassShare, bassNote);

        chordFrames.emplace_back();
        chordHpcp.process (noteList, chordFrames.back());
        bassFrames.emplace_back();
        bassHpcp.process (bassNote, bassFrames.back());
        produced = true;
        followChordChange();
    }

    if (! silent)
        weightChroma();

    if (estimatePending)
    {
        estimatePending = false;
        estimateChord();
    }

    return produced;
}

void AnalysisPipeline::followChordChange()
{
    // Two frames in a row unlike the ones before them start the frames again from those two and
    // the three before them, whose weights are slight, and the next estimate comes two frames
    // later: the new chord is named about as soon after the change as a chord after silence.
    const auto count = chordFrames.size();
    if (count < 3)
        return;

    const auto before = count - 1 - (size_t) changedFrames;
    const auto alike = ChromaWeighting::similarity (chordFrames, 0, before, chordFrames.back());
    if (before < 2 || alike >= changeSimilarity)
    {
        changedFrames = 0;
        return;
    }

    if (++changedFrames < 2)
        return;

    const auto keep = (std::ptrdiff_t) std::min (count, keptAtChange);
    chordFrames.erase (chordFrames.begin(), chordFrames.end() - keep);
    bassFrames.erase (bassFrames.begin(), bassFrames.end() - std::min (keep, (std::ptrdiff_t) bassFrames.size()));
    changedFrames = 0;
    framesNeeded = framesAfterChange;
    estimateMade = false;
    heldRoot = -1;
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

void AnalysisPipeline::weightChroma()
{
    if (chordFrames.empty())
        return;

    if (estimateMade)
    {
        if (! live && currentChord != nullptr)
        {
            reset (false, false);
            currentChord.reset();
            estimatePending = estimateMade = false;
            return;
        }

        const auto now = getNow();
        if (now - lastEstimateTime > expirySeconds)
        {
            // Frames started again on a chord that still sounds hear its decay, whose partials fade
            // unevenly and whose bass's overtones outlast the upper voices: while no change is
            // heard, an estimate on the same root keeps the label.
            heldRoot = live && currentChord != nullptr ? rootOf (*currentChord) : -1;
            reset (false, false);
            lastEstimateTime = now;
            estimatePending = estimateMade = false;
            return;
        }
    }

    if ((int) chordFrames.size() < framesNeeded)
        return;

    ChromaWeighting::accumulate (chordFrames, chordTable);
    ChromaWeighting::accumulate (bassFrames, bassTable);
    ChromaWeighting::sortByWeight (chordTable);
    ChromaWeighting::sortByWeight (bassTable);

    const auto top = chordTable.front().pitchClass;
    const auto bass = bassTable.front().pitchClass;

    ChromaWeighting::applyTemplate (chordTable, ChromaWeighting::chooseTemplate (chordTable, bass), bass);

    // Frames in which no tone sounded in the bass band leave a bass table without a bass.
    if ((int) bassFrames.size() < framesNeeded || bassTable.front().weight <= 0.0f ||
        ! ChromaWeighting::isAcceptedInterval (top, bass))
    {
        reset (false, false);
        return;
    }

    estimatePending = estimateMade = true;
}

void AnalysisPipeline::estimateChord()
{
    auto gate = ChromaWeighting::gateNotes (chordTable, bassTable.front().pitchClass);
    auto& notes = gate.notes;

    if (! gate.accepted)
    {
        reset (true, false);
        return;
    }

    std::sort (notes.begin(), notes.end());

    if (notes != previousNotes)
    {
        previousNotes = notes;
        const auto named = analyseChordFromPitches (notes);

        if (named != nullptr && named->getType() != nullptr && ! named->getType()->isUnidentified)
        {
            lastEstimateTime = getNow();
            const auto name = named->getName (false);

            if (heldRoot >= 0 && rootOf (*named) == heldRoot)
            {
                // The same chord heard again late in its decay: the label stays.
            }
            else if (notes.size() == 3 && ChromaWeighting::lacksThirdOrFifth (named->getType()->formula))
            {
                // A fragment of what sounds: the label keeps the chord it named before.
            }
            else if (name.contains ("(sus") || name.contains ("(no3") || named->getType()->formula.size() > 4)
            {
                currentChord.reset();
            }
            else
            {
                auto chord = std::make_shared<Chord> (*named);
                chord->setOctaveAndInversion (3, 0);
                chord->rebuildNotes();
                currentChord = chord;
            }
        }
    }

    if (currentChord == nullptr)
        return;

    if (lastChord != nullptr && isRepeatOf (*lastChord, *currentChord))
    {
        reset (false, false);
        return;
    }

    publish();
}

void AnalysisPipeline::publish()
{
    if (live)
    {
        labels.showAudioChord (*currentChord);

        if (target.isRecordingAudio())
        {
            target.recordItem (std::make_shared<RecordedItem> (std::make_shared<Chord> (*currentChord)));
            lastChord = currentChord;
        }
        else
        {
            lastChord.reset();
        }
        return;
    }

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
