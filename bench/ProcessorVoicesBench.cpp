#include "CacheSweep.h"
#include "support/ProcessorStress.h"

#include <benchmark/benchmark.h>

// The default instrument's 64-sample block (live analysis on, the installed default sound when
// HARVEX_RENDERED_SOUNDS names the rendered pack) with all 32 voices sounding, without a message
// thread at work and without pacing. With the argument 1 a panic of all channels (2,048 note-offs)
// goes out every 50 blocks and the voices start again after it; with 2 a sweep through 32 MB
// between the blocks (not timed) leaves the caches cold, as a long pause between real-time blocks
// does. Fixed iterations, so that a run under callgrind counts the same blocks every time.
static void BM_ProcessorDefaultInstrument32VoicesNoEdits (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;
    const bool panics = state.range (0) == 1;
    harvex::bench::CacheSweep sweep (state.range (0) == 2 ? harvex::bench::CacheSweep::pastTheCaches : 0);
    harvex::test::StressSounds sounds;

    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    auto& manager = processor.getManager();
    manager.getState().analyserState.audioAnalyseRunning = true;
    manager.getSoundManager().loadCurrentSound();
    auto& engine = manager.getTransformer();
    auto& synth = manager.getSoundManager().getSynthesiser();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    juce::int64 samples = 0;
    int block = 0;
    double voices = 0.0;
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* out = buffer.getWritePointer (ch);
            for (int s = 0; s < blockSize; ++s)
                out[s] = 0.2f * (float) std::sin (0.05 * (double) (samples + s) * (ch + 1));
        }

        midi.clear();
        if (block % 50 == 0)
            for (int note = 0; note < harvex::SoundManager::numVoices; ++note)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + note, (juce::uint8) 100), note % blockSize);
        if (panics && block % 50 == 25)
            engine.requestAllNotesOffAllChannels();

        sweep.run (state);

        {
            harvex::test::ScopedAllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations += counter.getCount();
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        int active = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            active += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
        voices += active;
        samples += blockSize;
        ++block;
    }

    state.counters["rendered_sound"] = sounds.isRendered() ? 1.0 : 0.0;
    state.counters["reverb"] = manager.getSoundManager().isReverbOn() ? 1.0 : 0.0;
    state.counters["mean_voices"] = voices / (double) juce::jmax (1, block);
    state.counters["heap_calls"] = (double) allocations;
    state.counters["budget_us"] = blockSize / rate * 1e6;
}
BENCHMARK (BM_ProcessorDefaultInstrument32VoicesNoEdits)
    ->Arg (0)
    ->Arg (1)
    ->Arg (2)
    ->Iterations (2000)
    ->Unit (benchmark::kMicrosecond);
