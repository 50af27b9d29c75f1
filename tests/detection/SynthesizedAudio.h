#pragma once

#include "detection/AudioChordTarget.h"
#include "detection/HarvexAnalyserManager.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace harvex::testing
{

/** MIDI pitch to Hz at A440. */
inline double hzOf (int pitch)
{
    return 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
}

/** Appends seconds of the pitches, each a tone with two soft harmonics, at this rate. */
inline void appendTones (std::vector<float>& out, const std::vector<int>& pitches, double seconds, double rate,
                         float level = 0.15f)
{
    const auto count = (int) std::lround (seconds * rate);
    const auto start = out.size();
    out.resize (start + (size_t) count, 0.0f);

    for (auto pitch : pitches)
    {
        const auto hz = hzOf (pitch);
        for (int i = 0; i < count; ++i)
        {
            const auto t = (double) i / rate;
            out[start + (size_t) i] +=
                level * (float) (std::sin (2.0 * M_PI * hz * t) + 0.4 * std::sin (4.0 * M_PI * hz * t) +
                                 0.2 * std::sin (6.0 * M_PI * hz * t));
        }
    }
}

/** Appends seconds of the pitches as tones with the harmonics' amplitudes given (the first is the
    fundamental), falling by decayDb per second as a struck string does. */
inline void appendRichTones (std::vector<float>& out, const std::vector<int>& pitches, double seconds, double rate,
                             const std::vector<double>& harmonics, double decayDb = 0.0, float level = 0.1f)
{
    const auto count = (int) std::lround (seconds * rate);
    const auto start = out.size();
    out.resize (start + (size_t) count, 0.0f);

    for (auto pitch : pitches)
    {
        const auto hz = hzOf (pitch);
        for (int i = 0; i < count; ++i)
        {
            const auto t = (double) i / rate;
            double x = 0.0;
            for (size_t h = 0; h < harmonics.size(); ++h)
                x += harmonics[h] * std::sin (2.0 * M_PI * hz * (double) (h + 1) * t);
            out[start + (size_t) i] += level * (float) (x * std::pow (10.0, -decayDb * t / 20.0));
        }
    }
}

inline void appendSilence (std::vector<float>& out, double seconds, double rate)
{
    out.resize (out.size() + (size_t) std::lround (seconds * rate), 0.0f);
}

/** A triad in root position on a bass note of its root an octave and more below. */
inline std::vector<int> triadWithBass (int rootPitchClass, bool minor)
{
    const auto root = 60 + rootPitchClass;
    return {36 + rootPitchClass, root, root + (minor ? 3 : 4), root + 7};
}

/** The detection's view of its instance, with a clock the test moves. */
struct FakeAnalyserManager : HarvexAnalyserManager
{
    bool isEditingChord() override { return false; }
    bool isBassNotationShown() override { return false; }
    bool isMapped() override { return false; }
    float getElapsedSeconds() override { return seconds.load(); }
    std::shared_ptr<Scale> getSelectedScale() override { return {}; }
    double getSampleRate() override { return 44100.0; }
    void beginDetection() override { ++begun; }
    void endDetection() override { ++ended; }

    std::atomic<float> seconds{0.0f};
    std::atomic<int> begun{0}, ended{0};
};

struct RecordingTarget : AudioChordTarget
{
    bool isRecordingAudio() override { return recording.load(); }
    void recordItem (RecordedItemPtr item) override
    {
        const juce::ScopedLock sl (lock);
        items.push_back (std::move (item));
    }

    juce::StringArray chordNames() const
    {
        const juce::ScopedLock sl (lock);
        juce::StringArray names;
        for (const auto& i : items)
            names.add (i->getChord()->getName (false));
        return names;
    }

    juce::CriticalSection lock;
    std::vector<RecordedItemPtr> items;
    std::atomic<bool> recording{true};
};

} // namespace harvex::testing
