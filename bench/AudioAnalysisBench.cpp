#include "data/SharedMusicDatabase.h"
#include "detection/AudioAnalyser.h"
#include "detection/ChordCorpus.h"
#include "detection/SynthesizedAudio.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

using namespace harvex;
using namespace harvex::testing;

namespace
{
/** 60 s of stereo chords at 44.1 kHz, a new triad every 4 s. */
juce::File writeMinuteOfChords (const juce::File& folder)
{
    std::vector<float> audio;
    for (int i = 0; i < 15; ++i)
        appendTones (audio, triadWithBass ((i * 7) % 12, i % 3 == 1), 4.0, 44100.0);

    const auto file = folder.getChildFile ("minute.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
    const float* channels[] = {audio.data(), audio.data(), nullptr};
    writer->writeFromFloatArrays (channels, 2, (int) audio.size());
    return file;
}
} // namespace

// The whole file path on the worker: reading, mixing, analysis and the replaced results.
static void BM_AudioFileAnalysisOfAMinuteInStereo (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    const auto folder = juce::File::createTempFile ("audio-bench");
    folder.createDirectory();
    const auto file = writeMinuteOfChords (folder);

    FakeAnalyserManager manager;
    HarvexState harvexState;
    Analyser midiAnalyser (manager, harvexState.analyserState);
    auto& analyse = midiAnalyser.getAnalyse();
    AudioAnalyser analyser (manager, midiAnalyser, harvexState);
    size_t chords = 0;

    for (auto _ : state)
    {
        analyser.requestFileAnalysis (file.getFullPathName());
        analyser.waitForFileAnalysis (60000);
        chords = analyse.getItems().size();
    }

    state.counters["chords"] = (double) chords;
    state.counters["xRealTime"] = benchmark::Counter (60.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
    folder.deleteRecursively();
}
BENCHMARK (BM_AudioFileAnalysisOfAMinuteInStereo)->Unit (benchmark::kMillisecond)->UseRealTime();

// The audio thread's share of live detection: one 64-sample block into the ring and a wake.
static void BM_AudioLiveFeedOf64Samples (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    FakeAnalyserManager manager;
    HarvexState harvexState;
    Analyser midiAnalyser (manager, harvexState.analyserState);
    AudioAnalyser analyser (manager, midiAnalyser, harvexState);
    analyser.setSampleRate (44100.0, 64);

    std::vector<float> block;
    appendTones (block, triadWithBass (0, false), 64.0 / 44100.0, 44100.0);
    size_t allocations = 0;

    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        analyser.processAudio (block.data(), 64);
        allocations += counter.getCount();
    }

    state.counters["allocations"] = (double) allocations;
    // Seconds of one block at 44.1 kHz; the time per iteration over it is the share of the block.
    state.counters["blockSeconds"] = 64.0 / 44100.0;
}
BENCHMARK (BM_AudioLiveFeedOf64Samples)->Unit (benchmark::kNanosecond);

// The worker's share of live detection on the whole rendered chord corpus (generated progressions
// on three soundfonts and plain waveforms, and real pieces), in host blocks of 512 samples, with the
// scores of the labels by factor for the development and the held-out set. Leaves out the audio
// thread and the worker's wake-ups: the pipeline's steps run right after each block.
// HARVEX_CORPUS_SETS=dev scores the development set alone; "train" adds the extra development
// material (rendered into a folder of its own), which has no held-out part. With
// HARVEX_CORPUS_DUMP set, the frames are written out for tools/corpus/train_chords.py, with clean
// synthesized chords after the corpus.
static void BM_LiveDetectionOfTheWholeChordCorpusWithoutTheWorkerThread (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    const auto folders = juce::File (HARVEX_BINARY_DIR).getChildFile ("bench-corpus");

    auto sets = juce::StringArray::fromTokens (
        juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_SETS", "dev,held"), ",", {});
    const auto folderOf = [&] (const juce::String& set)
    { return folders.getChildFile (set == "train" ? "train" : "whole"); };

    for (const auto& set : sets)
    {
        juce::String output;
        if (corpus::render (folderOf (set), output, set == "train" ? corpus::Kind::train : corpus::Kind::whole) != 0)
        {
            state.SkipWithError (output.toRawUTF8());
            return;
        }
    }

    std::map<juce::String, corpus::Scores> scores;
    juce::String perFile;
    for (auto _ : state)
    {
        perFile.clear();
        scores.clear();
        for (const auto& set : sets)
            corpus::scoreCorpus (folderOf (set), perFile,
                                 juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_MISSES", {}).isNotEmpty(),
                                 set, &scores[set]);
    }

    std::cout << perFile;
    corpus::dumpCleanChords();
    for (const auto& set : sets)
    {
        auto& all = scores[set]["all"];
        std::cout << set << " set, by factor:\n" << corpus::describe (scores[set]);
        state.counters[(set + "MidpointsPercent").toStdString()] = 100.0 * all.atMidpoints();
        state.counters[(set + "OverTimePercent").toStdString()] = 100.0 * all.overTime();
        state.counters[(set + "MedianDelaySeconds").toStdString()] = all.medianLatency();
        state.counters[(set + "CpuSecondsPerAudioSecond").toStdString()] = all.cpuShare();
    }
}
BENCHMARK (BM_LiveDetectionOfTheWholeChordCorpusWithoutTheWorkerThread)->Unit (benchmark::kMillisecond)->Iterations (1);
