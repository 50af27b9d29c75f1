#pragma once

#include "engine/instrument/SamplerFixtures.h"

namespace harvex::bench
{

/** A looped stereo test sound on 20 roots (sines, written as FLAC into the folder) and its sound
    list with reverb: what the sampler benchmarks play. */
inline juce::String writeBenchSounds (const juce::File& folder, double rate)
{
    juce::String loops;
    const char* notes[] = {"C", "D#", "F#", "A"};
    for (int octave = 1; octave <= 5; ++octave)
        for (int k = 0; k < 4; ++k)
        {
            const auto root = k * 3 + 12 * octave + 24;
            harvex::test::writeFlac (
                folder.getChildFile ("Bench/Bench-" + juce::String (notes[k]) + juce::String (octave) + ".flac"),
                harvex::test::sine (harvex::test::frequencyOf (root), rate, 48000, 2, 0.3f), rate);
            loops << (loops.isEmpty() ? "" : ", ") << "[10000, 40000, 2000]";
        }
    return R"([{"id": 41, "name": "Bench", "group": "Synth", "folder": "Bench", "filename": "Bench-",
        "extension": ".flac", "priority": 1000, "pack": "essential",
        "params": {"attack": 0.01, "release": 0.5, "maxSampleLength": 2.0, "gain": 1.0, "crossfadeMode": 2},
        "notes": ["C", "D#", "F#", "A"], "octaveRange": [1, 5], "loopPoints": [)" +
           loops + R"(],
        "reverb": {"roomSize": 0.7, "damping": 0.4, "wetLevel": 0.25, "dryLevel": 0.4, "width": 1.0, "freezeMode": 0.0}}])";
}

} // namespace harvex::bench
