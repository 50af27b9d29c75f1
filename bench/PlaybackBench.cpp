#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "theory/Chord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The progression playing through the MIDI engine: seven patterns of eight slots, each pattern
// one voice group of arpeggios (Follow and tied in turn), in 64-sample blocks at 48 kHz. The block
// that starts a group renders all eight slots of the run: the worst block. Compare the times with
// "budget_us".
namespace
{
constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;

// A thread of its own stands for the host's audio thread: on the message thread the slot reads
// would go to the state instead of the audio thread's parameters.
class AudioThread
{
public:
    AudioThread()
        : thread ([this] { loop(); })
    {
    }

    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            quit = true;
        }
        wake.notify_all();
        thread.join();
    }

    void run (const std::function<void()>& task)
    {
        std::unique_lock<std::mutex> guard (mutex);
        job = &task;
        wake.notify_all();
        wake.wait (guard, [this] { return job == nullptr; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard (mutex);
        for (;;)
        {
            wake.wait (guard, [this] { return quit || job != nullptr; });
            if (quit)
                return;
            (*job)();
            job = nullptr;
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    const std::function<void()>* job = nullptr;
    bool quit = false;
    std::thread thread;
};

struct GroupedProgression
{
    GroupedProgression()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        midi.ensureSize (65536);

        auto& manager = processor.getManager();
        auto& model = manager.getProgressionModel();
        // Short slots, so that a run comes round often.
        manager.setTempo (240.0);
        manager.getState().triggerState.playbackSpeedFactor = 0.5f;

        for (int tab = 1; tab < harvex::ProgressionModel::maxTabs; ++tab)
            model.addNewTab (tab, "Pattern " + juce::String (tab + 1));

        for (int tab = 0; tab < harvex::ProgressionModel::maxTabs; ++tab)
        {
            for (int s = 0; s < harvex::ProgressionModel::slotsPerTab; ++s)
            {
                auto slot = model.getSlot (s, tab);
                const int root = 48 + (s * 5 + tab) % 12;
                slot->setChord (harvex::makeChordFromPitches ({root, root + 4, root + 7, root + 11}));
                auto tree = slot->getState();
                tree.setProperty ("groupId", tab + 2, nullptr);
                tree.setProperty ("groupPlaybackBehaviour", tab % 2 == 0 ? 2 : 1, nullptr);
                tree.setProperty ("playbackPerformanceMode", 2, nullptr);
                tree.setProperty ("arpTiming", 10, nullptr);
                tree.setProperty ("arpPatternId", 3, nullptr);
            }
            model.addTabToMulti (tab);
        }
        model.isLooping = true;
        manager.getPlaybackEngine().play ("builder", {});
    }

    /** Runs blocks until one of the kind asked for; returns its time in seconds. */
    double runUntil (bool runStart, size_t& allocations)
    {
        auto& manager = processor.getManager();
        auto& model = manager.getProgressionModel();
        harvex::test::ScopedAllocationCounter counter;

        for (;;)
        {
            // The engine's steps of the callback: the host sync and the Transformer's pass, which
            // advances the playback. The preview instrument's rendering is measured on its own.
            const auto before = model.playingSlotIdx.load();
            const auto start = std::chrono::steady_clock::now();
            manager.getPlaybackEngine().syncWithHost (nullptr);
            manager.getTransformer().processBlock (midi, blockSize);
            const auto end = std::chrono::steady_clock::now();
            midi.clear();
            const auto after = model.playingSlotIdx.load();

            const bool startedRun = before != after && after == 1;
            if ((runStart && startedRun) || (! runStart && before == after))
            {
                allocations += counter.getCount();
                return std::chrono::duration<double> (end - start).count();
            }
        }
    }

    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    juce::MidiBuffer midi;
};

void runBlocks (benchmark::State& state, bool runStart)
{
    GroupedProgression progression;
    AudioThread audio;
    size_t allocations = 0;

    // Warm up over a whole round of the patterns, so that every buffer has met its largest run.
    size_t warmUpAllocations = 0;
    for (int i = 0; i < harvex::ProgressionModel::maxTabs + 1; ++i)
        audio.run ([&] { progression.runUntil (true, warmUpAllocations); });

    for (auto _ : state)
    {
        double seconds = 0.0;
        audio.run ([&] { seconds = progression.runUntil (runStart, allocations); });
        state.SetIterationTime (seconds);
    }

    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / sampleRate * 1e6;
}
} // namespace

static void BM_EngineAlonePlaybackGroupRunStartBlock (benchmark::State& state)
{
    runBlocks (state, true);
}
static void BM_EngineAlonePlaybackSteadyBlock (benchmark::State& state)
{
    runBlocks (state, false);
}

BENCHMARK (BM_EngineAlonePlaybackGroupRunStartBlock)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EngineAlonePlaybackSteadyBlock)->UseManualTime()->Unit (benchmark::kMicrosecond);
