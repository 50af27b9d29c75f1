#include "core/HarvexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// The MIDI engine's pass alone (no sampler, no analysis, not the processor's callback, no edits
// meanwhile) at 48 kHz and 64 samples, on the stress benchmark's mapped chords: every ninth block
// lets go of the held key and presses the next (a mapped 4-note chord, or an unmapped black key),
// the blocks between carry no events; the passes run on a thread of their own, as a host's. The
// time is the chord-change block's; "plain_us" is that of the first block after it. The cold form
// writes over 16 MB before each timed block, as the other work between two paced blocks would, so
// that the block meets cold caches; callgrind counts the two kinds of block apart in
// chordChangePass and plainPass.
namespace
{
enum class Performance
{
    chords,
    arpeggio,
    strum,
    scaleLock,
    arpeggioLatch
};

constexpr int blockSize = 64;

[[gnu::noipa]] void chordChangePass (harvex::Transformer& engine, juce::MidiBuffer& midi)
{
    engine.processBlock (midi, blockSize);
}

[[gnu::noipa]] void plainPass (harvex::Transformer& engine, juce::MidiBuffer& midi)
{
    engine.processBlock (midi, blockSize);
}

[[gnu::noipa]] void evictCaches (std::vector<char>& junk, int round)
{
    for (size_t i = 0; i < junk.size(); i += 64)
        junk[i] = (char) (round + (int) i);
    benchmark::DoNotOptimize (junk.data());
}

/** The host's audio thread: each pass of the benchmark runs on this thread of its own, not on the
    message thread, so that the engine takes the paths it takes under a host. */
class AudioThread
{
public:
    explicit AudioThread (std::function<void()> jobToRun)
        : job (std::move (jobToRun))
    {
    }

    ~AudioThread()
    {
        quit = true;
        worker.join();
    }

    /** Runs the job once on the thread and returns when it is done. */
    void run()
    {
        pending.store (true, std::memory_order_release);
        while (pending.load (std::memory_order_acquire))
            std::this_thread::yield();
    }

private:
    void loop()
    {
        while (! quit.load())
        {
            if (pending.load (std::memory_order_acquire))
            {
                job();
                pending.store (false, std::memory_order_release);
            }
            else
            {
                std::this_thread::yield();
            }
        }
    }

    std::function<void()> job;
    std::atomic<bool> pending{false}, quit{false};
    std::thread worker{[this] { loop(); }};
};

void runChordChanges (benchmark::State& state, bool cold)
{
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    auto& manager = processor.getManager();
    auto& engine = manager.getTransformer();
    auto& s = manager.getState();

    std::vector<std::shared_ptr<harvex::PlayableItem>> chords;
    for (int k = 0; k < 12; ++k)
        chords.push_back (
            std::make_shared<harvex::PlayableItem> (std::vector<int>{48 + k, 52 + k, 55 + k, 59 + k}, 0.8f));
    manager.getMappingController().mapItems (chords, 2);

    switch ((Performance) state.range (0))
    {
        case Performance::arpeggio:
            s.arpState.isArpOn = true;
            break;
        case Performance::strum:
            s.strumState.isStrumOn = true;
            break;
        case Performance::scaleLock:
            s.triggerState.scaleLock = true;
            break;
        case Performance::arpeggioLatch:
            s.arpState.isArpOn = true;
            s.arpState.arpLatchOn = true;
            break;
        case Performance::chords:
            break;
    }
    engine.refreshParameters();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    std::vector<char> junk (cold ? (size_t) 16 << 20 : 0);
    int step = 0, heldKey = -1, round = 0;
    double plainSeconds = 0.0;

    const auto changeChord = [&]
    {
        midi.clear();
        if (heldKey >= 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, heldKey), 0);
        heldKey = 48 + step++ % 12;
        midi.addEvent (juce::MidiMessage::noteOn (1, heldKey, (juce::uint8) 100), blockSize / 2);
    };

    // One chord change and the eight plain blocks after it.
    double chordSeconds = 0.0;
    AudioThread audio (
        [&]
        {
            changeChord();
            if (cold)
                evictCaches (junk, ++round);
            auto start = std::chrono::steady_clock::now();
            chordChangePass (engine, midi);
            chordSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            for (int block = 1; block < 9; ++block)
            {
                midi.clear();
                if (cold && block == 1)
                    evictCaches (junk, ++round);
                start = std::chrono::steady_clock::now();
                plainPass (engine, midi);
                if (block == 1)
                    plainSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            }
        });

    for (int warmUp = 0; warmUp < 4; ++warmUp)
        audio.run();
    plainSeconds = 0.0;

    for (auto _ : state)
    {
        audio.run();
        state.SetIterationTime (chordSeconds);
    }

    state.counters["plain_us"] = state.iterations() > 0 ? 1.0e6 * plainSeconds / (double) state.iterations() : 0.0;
    state.counters["chord_changes"] = (double) state.iterations();
}
} // namespace

static void BM_EngineAloneMappedChordChangeNoSoundNoEdits (benchmark::State& state)
{
    runChordChanges (state, false);
}
static void BM_EngineAloneMappedChordChangeColdNoSoundNoEdits (benchmark::State& state)
{
    runChordChanges (state, true);
}

// performance: 0 plain chords, 1 arpeggio, 2 strum, 3 scale lock, 4 latched arpeggio.
BENCHMARK (BM_EngineAloneMappedChordChangeNoSoundNoEdits)
    ->ArgName ("performance")
    ->DenseRange (0, 4)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EngineAloneMappedChordChangeColdNoSoundNoEdits)
    ->ArgName ("performance")
    ->DenseRange (0, 4)
    ->Iterations (1000)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
