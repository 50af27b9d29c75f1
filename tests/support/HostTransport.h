#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace harvex::test
{

/**
    A host's transport at 120 beats a minute in 4/4 from the first beat, moved by whoever plays the
    blocks (the audio thread reads it as they go). Some tests keep the last bar's start at zero, as a
    host that reports no bars does.
*/
struct HostTransport : juce::AudioPlayHead
{
    enum class Bars
    {
        follow,
        stayAtZero
    };

    explicit HostTransport (bool startPlaying = true, Bars b = Bars::follow)
        : playing (startPlaying)
        , bars (b)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const auto at = samples.load();
        info.setIsPlaying (playing.load());
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature{4, 4});
        info.setTimeInSamples (at);
        info.setPpqPosition ((double) at / 24000.0);
        info.setPpqPositionOfLastBarStart (bars == Bars::follow ? std::floor ((double) at / 96000.0) * 4.0 : 0.0);
        return info;
    }

    std::atomic<juce::int64> samples{0};
    std::atomic<bool> playing;
    const Bars bars;
};

/** The process's resident memory in kilobytes. */
inline long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

} // namespace harvex::test
