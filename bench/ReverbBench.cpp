#include "engine/instrument/BlockReverb.h"

#include <benchmark/benchmark.h>

// The preview instrument's reverb alone on a 64-sample stereo block at 48 kHz: the framework's
// (argument 0) against our block-wise one (argument 1), which gives the same samples.
template <typename Reverb>
static void runReverb (benchmark::State& state)
{
    Reverb reverb;
    reverb.setSampleRate (48000.0);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::Random random (7);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 64; ++s)
                buffer.setSample (ch, s, random.nextFloat() - 0.5f);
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
