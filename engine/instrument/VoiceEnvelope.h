#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

/**
    A voice's attack-decay-sustain-release envelope: juce::ADSR's steps, value for value the same,
    but written a part at a time with the level held in a register, where the framework's class
    stores it back after every sample and takes its state machine's branches per sample.
*/
class VoiceEnvelope
{
public:
    using Parameters = juce::ADSR::Parameters;

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setParameters (const Parameters& newParameters) noexcept;
    const Parameters& getParameters() const noexcept { return parameters; }

    void noteOn() noexcept;
    void noteOff() noexcept;
    void reset() noexcept;
    bool isActive() const noexcept { return state != State::idle; }

    /** The next level, one sample on. */
    float getNextSample() noexcept;

    /** True while the level holds at the sustain: a part's levels are then all the same. */
    bool holdsSustain() const noexcept { return state == State::sustain; }

    /** The sustain level that render() would write while holdsSustain(), leaving the envelope
        as the render would. */
    float holdSustain() noexcept
    {
        level = parameters.sustain;
        return level;
    }

    /** Writes up to numSamples levels and returns how many it wrote: fewer only when the envelope
        ends, and then the last one written is its final zero. */
    int render (float* levels, int numSamples) noexcept;

private:
    enum class State
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    void recalculateRates() noexcept;
    void goToNextState() noexcept;

    State state = State::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float level = 0.0f, attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
};

} // namespace harvex
