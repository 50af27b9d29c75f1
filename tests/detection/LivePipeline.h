#pragma once

#include "core/state/HarvexState.h"
#include "detection/Analyser.h"
#include "detection/SynthesizedAudio.h"
#include "detection/analysis/AnalysisPipeline.h"

#include <algorithm>
#include <vector>

namespace harvex::testing
{

/** A live analysis as the audio effect runs it, with its own instance, labels and recorded items. */
struct LivePipeline
{
    LivePipeline (double sampleRate, int hostBlock)
        : rate (sampleRate)
        , block (hostBlock)
    {
        pipeline.setSampleRate (rate, block);
    }

    /** Plays the audio in host blocks, the clock moving with it; afterBlock (end of the block in
        seconds) runs once each block has been analysed. */
    template <typename AfterBlock>
    void play (const std::vector<float>& audio, AfterBlock&& afterBlock)
    {
        for (size_t start = 0; start < audio.size(); start += (size_t) block)
        {
            const auto n = (int) std::min ((size_t) block, audio.size() - start);
            pipeline.addSamples (audio.data() + start, n);
            const auto end = (double) (start + (size_t) n) / rate;
            manager.seconds = (float) end;
            pipeline.catchUp ([] { return false; });
            afterBlock (end);
        }
    }

    void play (const std::vector<float>& audio)
    {
        play (audio, [] (double) {});
    }

    juce::String label() { return analyser.getAudioChordLabel().getText(); }

    const double rate;
    const int block;
    FakeAnalyserManager manager;
    HarvexState state;
    Analyser analyser{manager, state.analyserState};
    RecordingTarget target;
    AnalysisPipeline pipeline{manager, analyser, target, true};
};

} // namespace harvex::testing
