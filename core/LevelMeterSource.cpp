#include "core/LevelMeterSource.h"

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

void LevelMeterSource::resize (int numChannels, int rmsWindowBlocks)
{
    // A window shorter than one block (large blocks at low rates) still averages that block.
    rmsWindow = juce::jmax (1, rmsWindowBlocks);
    channels.clear();

    for (int i = 0; i < juce::jmax (0, numChannels); ++i)
    {
        auto c = std::make_unique<Channel>();
        c->squares.assign ((size_t) rmsWindow, 0.0f);
        channels.push_back (std::move (c));
    }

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
        auto& c = *channels[(size_t) ch];
        const auto blockRms = buffer.getRMSLevel (ch, 0, numSamples);
        const auto blockPeak = buffer.getMagnitude (ch, 0, numSamples);

        c.sum += (double) (blockRms * blockRms) - (double) c.squares[c.next];
        c.squares[c.next] = blockRms * blockRms;
        c.next = (c.next + 1) % c.squares.size();
        c.rms = (float) std::sqrt (juce::jmax (0.0, c.sum) / (double) c.squares.size());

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
    return juce::isPositiveAndBelow (channel, getNumChannels()) ? channels[(size_t) channel]->rms.load() : 0.0f;
}

float LevelMeterSource::getMaxLevel (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, getNumChannels()) ? channels[(size_t) channel]->max.load() : 0.0f;
}

} // namespace harvex
