/*
 * Turns the note-on and note-off of one voice into a run of levels. setParameters() works the
 * stage times out as steps per sample, noteOn() and noteOff() choose the stage, and render()
 * writes the levels, moving on through goToNextState() when a stage meets its end. Stage and level
 * carry over between calls, so several short renders continue one another like a single long one.
 * Nothing here takes a lock, so calls on one envelope must not overlap.
 */
#include "engine/instrument/VoiceEnvelope.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // A stage moves its level one way only, so when the fourth step from here is still short of
    // the stage's end, so are the three before it: those four are written after one test. Returns
    // how many levels it wrote; the stage's own loop takes the rest a step at a time.
    template <bool rising, typename Reaches>
    int stepsShortOfTheEnd (float& value, float rate, float* levels, int numSamples, Reaches reaches) noexcept
    {
        // The shortcut rests on a step that moves towards the end. With a zero or negative rate
        // the fourth value says nothing about the three before it, so the whole stage is left to
        // the caller's loop.
        int n = 0;
        if (! (rate > 0.0f))
            return n;

        const auto step = [rate] (float v) { return rising ? v + rate : v - rate; };
        for (; n + 4 <= numSamples; n += 4)
        {
            // Rising by 0.15 from 0, the values 0.15, 0.3, 0.45 and 0.6 are written together. The
            // next four would end at 1.2, so none of them is written and value stays at 0.6 for
            // the caller's loop.
            const auto a = step (value), b = step (a), c = step (b), d = step (c);
            if (reaches (d))
                break;

            levels[n] = a;
            levels[n + 1] = b;
            levels[n + 2] = c;
            levels[n + 3] = d;
            value = d;
        }
        return n;
    }
} // namespace

void VoiceEnvelope::setParameters (const Parameters& newParameters) noexcept
{
    parameters = newParameters;
    recalculateRates();
}

void VoiceEnvelope::recalculateRates() noexcept
{
    // A stage without length gets -1, and a decay to a sustain of 1 gets 0; the tests for a rate
    // above zero skip both. An attack of 0.1 s at 44100 Hz gives 1 / 4410, about 0.000227 a
    // sample.
    const auto rate = [this] (float distance, float seconds)
    { return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f; };

    attackRate = rate (1.0f, parameters.attack);
    decayRate = rate (1.0f - parameters.sustain, parameters.decay);
    releaseRate = rate (parameters.sustain, parameters.release);

    // Parameters can change in the middle of a stage. A stage that has no way left to go under the
    // new rates is left at once, without waiting for a render.
    if ((state == State::attack && attackRate <= 0.0f) ||
        (state == State::decay && (decayRate <= 0.0f || level <= parameters.sustain)) ||
        (state == State::release && releaseRate <= 0.0f))
        goToNextState();
}

void VoiceEnvelope::goToNextState() noexcept
{
    if (state == State::attack)
        state = decayRate > 0.0f ? State::decay : State::sustain;
    else if (state == State::decay)
        state = State::sustain;
    else if (state == State::release)
        reset();
}

void VoiceEnvelope::reset() noexcept
{
    level = 0.0f;
    state = State::idle;
}

void VoiceEnvelope::noteOn() noexcept
{
    // The attack does not clear the level, so a note struck during a release rises from where the
    // fall had got to.
    if (attackRate > 0.0f)
    {
        state = State::attack;
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        state = State::decay;
    }
    else
    {
        level = parameters.sustain;
        state = State::sustain;
    }
}

void VoiceEnvelope::noteOff() noexcept
{
    if (state == State::idle)
        return;

    if (parameters.release > 0.0f)
    {
        // Measured from the present level instead of the sustain, so a release begun in mid-attack
        // still lasts its full time: from 0.5 over 0.1 s at 44100 Hz the step is 0.5 / 4410.
        releaseRate = (float) (level / (parameters.release * sampleRate));
        state = State::release;
    }
    else
    {
        reset();
    }
}

float VoiceEnvelope::getNextSample() noexcept
{
    float value = 0.0f;
    render (&value, 1);
    return value;
}

int VoiceEnvelope::render (float* levels, int numSamples) noexcept
{
    auto value = level;
    int n = 0;

    while (n < numSamples)
    {
        switch (state)
        {
            case State::idle:
                // An idle envelope writes one zero and stops, however many levels were asked for.
                // The caller has to go by the returned count.
                levels[n] = 0.0f;
                level = 0.0f;
                return n + 1;

            case State::attack:
                n += stepsShortOfTheEnd<true> (value, attackRate, levels + n, numSamples - n,
                                               [] (float v) { return v >= 1.0f; });
                while (n < numSamples)
                {
                    value += attackRate;
                    if (value >= 1.0f)
                    {
                        // Held to exactly 1, whatever the last step overshot, so that the decay
                        // starts from the peak. The outer loop then goes on with the next stage in
                        // the same buffer.
                        value = 1.0f;
                        levels[n++] = value;
                        goToNextState();
                        break;
                    }
                    levels[n++] = value;
                }
                break;

            case State::decay:
                n += stepsShortOfTheEnd<false> (value, decayRate, levels + n, numSamples - n,
                                                [sustain = parameters.sustain] (float v) { return v <= sustain; });
                while (n < numSamples)
                {
                    value -= decayRate;
                    if (value <= parameters.sustain)
                    {
                        value = parameters.sustain;
                        levels[n++] = value;
                        goToNextState();
                        break;
                    }
                    levels[n++] = value;
                }
                break;

            case State::sustain:
                value = parameters.sustain;
                std::fill (levels + n, levels + numSamples, value);
                n = numSamples;
                break;

            case State::release:
                n += stepsShortOfTheEnd<false> (value, releaseRate, levels + n, numSamples - n,
                                                [] (float v) { return v <= 0.0f; });
                while (n < numSamples)
                {
                    value -= releaseRate;
                    if (value <= 0.0f)
                    {
                        // The step that ends the release is heard as silence.
                        reset();
                        levels[n++] = 0.0f;
                        // Leaves before value is stored at the end of the method, which would put
                        // a level at or below zero over the one reset() has just cleared.
                        return n;
                    }
                    levels[n++] = value;
                }
                break;
        }
    }

    level = value;
    return n;
}

} // namespace harvex
