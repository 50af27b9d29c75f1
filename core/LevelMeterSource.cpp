/*
 * Turns audio blocks into an RMS and a held peak per channel. Each block puts its mean square into
 * a ring, and a running sum over that ring gives the RMS. resize has to come first, since the
 * channel count starts at 0 and measureBlock then measures no channel. The getters read the
 * atomics that measureBlock leaves behind.
 */
#include "core/LevelMeterSource.h"

#include <cmath>

namespace harvex
{

LevelMeterSource::LevelMeterSource (int holdTime)
    : holdTimeMs (holdTime),
      now ([] { return (juce::int64) juce::Time::getMillisecondCounter(); })
{
}

void LevelMeterSource::setClockForTesting (juce::int64 (*clock)())
{
    now = clock;
}

void LevelMeterSource::resize (int numChannelsToUse, int rmsWindowBlocks)
{
    // A window shorter than one block (large blocks at low rates) still averages that block.
    rmsWindow = juce::jmax (1, rmsWindowBlocks);

    for (auto& c : channels)
    {
        c.squares.assign ((size_t) rmsWindow, 0.0);
        c.next = 0;
        c.sum = 0.0;
        c.rms = 0.0f;
        c.max = 0.0f;
        c.holdUntil = 0;
    }

    // Stored after the rings are filled: the release pairs with the acquire in getNumChannels, so
    // a thread that reads this count also sees those rings.
    numChannels.store (juce::jlimit (0, maxChannels, numChannelsToUse), std::memory_order_release);
    newData = true;
}

void LevelMeterSource::measureBlock (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    const auto t = now();
    const auto numToMeasure = juce::jmin (buffer.getNumChannels(), getNumChannels());

    for (int ch = 0; ch < numToMeasure; ++ch)
    {
        auto& c = channels[(size_t) ch];
        const auto* samples = buffer.getReadPointer (ch);

        // One NaN would stay in the running sum for good, so only finite samples count.
        double squares = 0.0;
        float blockPeak = 0.0f;
        int numFinite = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto s = samples[i];
            if (! std::isfinite (s))
                continue;

            squares += (double) s * (double) s;
            blockPeak = juce::jmax (blockPeak, std::abs (s));
            ++numFinite;
        }

        const auto meanSquare = numFinite > 0 ? squares / numFinite : 0.0;
        // The oldest entry leaves as the new one enters: 0.25 replacing 0.04 raises the sum by
        // 0.21.
        c.sum += meanSquare - c.squares[c.next];
        c.squares[c.next] = meanSquare;
        c.next = (c.next + 1) % c.squares.size();

        // Once per window the sum starts afresh, so rounding never builds up.
        if (c.next == 0)
        {
            c.sum = 0.0;
            for (auto v : c.squares)
                c.sum += v;
        }

        // Rounding could push the sum just below zero, and its root would be NaN. The divisor is
        // the full window even while it fills: with 4 blocks, a first mean square of 0.04 gives
        // 0.1.
        c.rms = (float) std::sqrt (juce::jmax (0.0, c.sum) / (double) c.squares.size());

        // With a hold of 500, a peak of 0.8 at 1000 survives a 0.3 at 1400 but yields to it at
        // 1500. An equal peak renews the hold.
        if (blockPeak >= c.max.load() || t >= c.holdUntil.load())
        {
            c.max = blockPeak;
            c.holdUntil = t + holdTimeMs;
        }
    }

    newData = true;
}

float LevelMeterSource::getRmsLevel (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, getNumChannels()) ? channels[(size_t) channel].rms.load() : 0.0f;
}

float LevelMeterSource::getMaxLevel (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, getNumChannels()) ? channels[(size_t) channel].max.load() : 0.0f;
}

} // namespace harvex
