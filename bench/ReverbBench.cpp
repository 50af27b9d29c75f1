#include "engine/instrument/BlockReverb.h"

#include <benchmark/benchmark.h>

#include <vector>

// The preview instrument's reverb alone on a 64-sample stereo block at 48 kHz: the framework's
// (argument 0) against our block-wise one (argument 1), which gives the same samples.
template <typename Reverb>
static void runReverb (benchmark::State& state)
{
    // The noise is made beforehand, so that the loop times the reverb and a copy of its input.
    constexpr int blocks = 64;
    juce::AudioBuffer<float> noise (2, 64 * blocks);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < noise.getNumSamples(); ++s)
            noise.setSample (ch, s, random.nextFloat() - 0.5f);

    Reverb reverb;
    reverb.setSampleRate (48000.0);
    juce::AudioBuffer<float> buffer (2, 64);
    int block = 0;
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, noise, ch, 64 * block, 64);
        block = (block + 1) % blocks;
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), 64);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

static void BM_ReverbStereo64 (benchmark::State& state)
{
    if (state.range (0) == 0)
        runReverb<juce::Reverb> (state);
    else
        runReverb<harvex::BlockReverb> (state);
}
BENCHMARK (BM_ReverbStereo64)->Arg (0)->Arg (1);

// The same block after other work has filled the caches with other data, as after the audio
// thread's sleep between blocks; the filling itself is not timed.
template <typename Reverb>
static void runReverbAfterOtherWork (benchmark::State& state)
{
    juce::AudioBuffer<float> noise (2, 64);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < 64; ++s)
            noise.setSample (ch, s, random.nextFloat() - 0.5f);

    Reverb reverb;
    reverb.setSampleRate (48000.0);
    juce::AudioBuffer<float> buffer (2, 64);
    std::vector<float> other ((size_t) 1 << 20);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 16)
            other[i] += 1.0f;
        benchmark::DoNotOptimize (other.data());
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, noise, ch, 0, 64);
        state.ResumeTiming();

        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), 64);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

static void BM_ReverbStereo64AfterOtherWork (benchmark::State& state)
{
    if (state.range (0) == 0)
        runReverbAfterOtherWork<juce::Reverb> (state);
    else
        runReverbAfterOtherWork<harvex::BlockReverb> (state);
}
BENCHMARK (BM_ReverbStereo64AfterOtherWork)->Arg (0)->Arg (1)->Iterations (4000);
