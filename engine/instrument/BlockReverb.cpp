#include "engine/instrument/BlockReverb.h"

namespace harvex
{

namespace
{
    bool isFrozen (float freezeMode) noexcept
    {
        return freezeMode >= 0.5f;
    }
} // namespace

BlockReverb::BlockReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::setParameters (const Parameters& newParameters)
{
    const auto wet = newParameters.wetLevel * 3.0f;
    dryGain.setTargetValue (newParameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    gain = isFrozen (newParameters.freezeMode) ? 0.0f : 0.015f;
    parameters = newParameters;

    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        feedback.setTargetValue (parameters.roomSize * 0.28f + 0.7f);
    }
}

void BlockReverb::setSampleRate (double sampleRate)
{
    jassert (sampleRate > 0);

    static constexpr short combTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}; // at 44.1 kHz
    static constexpr short allPassTunings[] = {556, 441, 341, 225};
    constexpr int stereoSpread = 23;
    const auto rate = (int) sampleRate;

    for (int i = 0; i < numCombs; ++i)
    {
        combs[0][(size_t) i].setSize ((rate * combTunings[i]) / 44100);
        combs[1][(size_t) i].setSize ((rate * (combTunings[i] + stereoSpread)) / 44100);
    }

    for (int i = 0; i < numAllPasses; ++i)
    {
        allPasses[0][(size_t) i].setSize ((rate * allPassTunings[i]) / 44100);
        allPasses[1][(size_t) i].setSize ((rate * (allPassTunings[i] + stereoSpread)) / 44100);
    }

    constexpr double smoothTime = 0.01;
    damping.reset (sampleRate, smoothTime);
    feedback.reset (sampleRate, smoothTime);
    dryGain.reset (sampleRate, smoothTime);
    wetGain1.reset (sampleRate, smoothTime);
    wetGain2.reset (sampleRate, smoothTime);
}

void BlockReverb::reset()
{
    for (auto& channel : combs)
        for (auto& line : channel)
            line.clear();

    for (auto& channel : allPasses)
        for (auto& line : channel)
            line.clear();
}

void BlockReverb::DelayLine::setSize (int size)
{
    size = juce::jmax (1, size);
    if ((int) buffer.size() != size)
    {
        index = 0;
        buffer.assign ((size_t) size, 0.0f);
    }

    clear();
}

void BlockReverb::DelayLine::clear() noexcept
{
    last = 0.0f;
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

template <size_t channels>
void BlockReverb::runCombs (const float* input, const float* damp, const float* feedbackLevel,
                            const std::array<float*, channels>& outs, int n) noexcept
{
    // Each comb's damping is a chain through its last value, four additions and products long per
    // sample: with four combs to a vector and every vector's chain in the same loop, the chains of
    // all combs overlap, where one comb after another would wait on each step. The same products
    // and sums as one comb at a time, lane by lane.
    using Lanes = float __attribute__ ((vector_size (16)));
    constexpr int lanes = 4, groups = (int) channels * numCombs / lanes;
    std::array<DelayLine*, (size_t) (groups * lanes)> lines;
    for (int c = 0; c < (int) channels; ++c)
        for (int j = 0; j < numCombs; ++j)
            lines[(size_t) (c * numCombs + j)] = &combs[(size_t) c][(size_t) j];

    std::array<Lanes, (size_t) groups> last;
    for (int g = 0; g < groups; ++g)
        for (int k = 0; k < lanes; ++k)
            last[(size_t) g][k] = lines[(size_t) (g * lanes + k)]->last;

    // A line is longer than a part, so between two wraps of any line the samples of every line
    // lie side by side.
    for (int done = 0; done < n;)
    {
        auto count = n - done;
        std::array<float*, (size_t) (groups * lanes)> at;
        for (size_t k = 0; k < lines.size(); ++k)
        {
            auto& line = *lines[k];
            count = juce::jmin (count, (int) line.buffer.size() - line.index);
            at[k] = line.buffer.data() + line.index;
        }

        for (int s = 0; s < count; ++s)
        {
            const auto d = damp[done + s];
            const auto undamped = 1.0f - d;
            const auto in = input[done + s];
            const auto fb = feedbackLevel[done + s];

            for (int g = 0; g < groups; ++g)
            {
                const auto a = at[(size_t) (g * lanes)][s], b = at[(size_t) (g * lanes + 1)][s],
                           c = at[(size_t) (g * lanes + 2)][s], e = at[(size_t) (g * lanes + 3)][s];
                const Lanes output = {a, b, c, e};
                auto& l = last[(size_t) g];
                l = (output * undamped) + (l * d);
                l += 0.1f; // the framework's guard against denormals
                l -= 0.1f;
                auto temp = in + (l * fb);
                temp += 0.1f;
                temp -= 0.1f;
                at[(size_t) (g * lanes)][s] = temp[0];
                at[(size_t) (g * lanes + 1)][s] = temp[1];
                at[(size_t) (g * lanes + 2)][s] = temp[2];
                at[(size_t) (g * lanes + 3)][s] = temp[3];

                // Each sample sums its channel's combs in order, as a filter-per-sample loop would.
                auto& out = outs[(size_t) (g * lanes / numCombs)][done + s];
                out = (((out + a) + b) + c) + e;
            }
        }

        for (auto* line : lines)
            if ((line->index += count) == (int) line->buffer.size())
                line->index = 0;
        done += count;
    }

    for (int g = 0; g < groups; ++g)
        for (int k = 0; k < lanes; ++k)
            lines[(size_t) (g * lanes + k)]->last = last[(size_t) g][k];
}

void BlockReverb::DelayLine::allPass (float* samples, int n) noexcept
{
    // Over runs of the line between its wraps, so that the loop vectorises; a line shorter than
    // the part (at low rates) wraps more than once in it.
    auto* line = buffer.data();
    const auto size = (int) buffer.size();

    for (int done = 0; done < n;)
    {
        const auto count = juce::jmin (n - done, size - index);
        auto* x = samples + done;
        auto* y = line + index;
        for (int s = 0; s < count; ++s)
        {
            const auto input = x[s];
            const auto buffered = y[s];
            auto temp = input + (buffered * 0.5f);
            JUCE_UNDENORMALISE (temp);
            y[s] = temp;
            x[s] = buffered - input;
        }

        index += count;
        if (index == size)
            index = 0;
        done += count;
    }
}

void BlockReverb::smoothDamping (Part& damp, Part& feedbackLevel, int n) noexcept
{
    if (! damping.isSmoothing() && ! feedback.isSmoothing())
    {
        std::fill (damp.begin(), damp.begin() + n, damping.getTargetValue());
        std::fill (feedbackLevel.begin(), feedbackLevel.begin() + n, feedback.getTargetValue());
        return;
    }

    for (int s = 0; s < n; ++s)
    {
        damp[(size_t) s] = damping.getNextValue();
        feedbackLevel[(size_t) s] = feedback.getNextValue();
    }
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    Part input, damp, feedbackLevel, outL, outR;

    for (int start = 0; start < numSamples; start += partLength)
    {
        const auto n = juce::jmin (partLength, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        for (int s = 0; s < n; ++s)
            input[(size_t) s] = (l[s] + r[s]) * gain;

        smoothDamping (damp, feedbackLevel, n);
        std::fill (outL.begin(), outL.begin() + n, 0.0f);
        std::fill (outR.begin(), outR.begin() + n, 0.0f);

        runCombs<2> (input.data(), damp.data(), feedbackLevel.data(), {outL.data(), outR.data()}, n);

        for (int j = 0; j < numAllPasses; ++j)
        {
            allPasses[0][(size_t) j].allPass (outL.data(), n);
            allPasses[1][(size_t) j].allPass (outR.data(), n);
        }

        if (! dryGain.isSmoothing() && ! wetGain1.isSmoothing() && ! wetGain2.isSmoothing())
        {
            const auto dry = dryGain.getTargetValue();
            const auto wet1 = wetGain1.getTargetValue();
            const auto wet2 = wetGain2.getTargetValue();
            for (int s = 0; s < n; ++s)
            {
                const auto wl = outL[(size_t) s], wr = outR[(size_t) s];
                l[s] = wl * wet1 + wr * wet2 + l[s] * dry;
                r[s] = wr * wet1 + wl * wet2 + r[s] * dry;
            }
            continue;
        }

        for (int s = 0; s < n; ++s)
        {
            const auto dry = dryGain.getNextValue();
            const auto wet1 = wetGain1.getNextValue();
            const auto wet2 = wetGain2.getNextValue();
            const auto wl = outL[(size_t) s], wr = outR[(size_t) s];
            l[s] = wl * wet1 + wr * wet2 + l[s] * dry;
            r[s] = wr * wet1 + wl * wet2 + r[s] * dry;
        }
    }
}

void BlockReverb::processMono (float* samples, int numSamples) noexcept
{
    Part input, damp, feedbackLevel, out;

    for (int start = 0; start < numSamples; start += partLength)
    {
        const auto n = juce::jmin (partLength, numSamples - start);
        auto* x = samples + start;

        for (int s = 0; s < n; ++s)
            input[(size_t) s] = x[s] * gain;

        smoothDamping (damp, feedbackLevel, n);
        std::fill (out.begin(), out.begin() + n, 0.0f);

        runCombs<1> (input.data(), damp.data(), feedbackLevel.data(), {out.data()}, n);

        for (auto& line : allPasses[0])
            line.allPass (out.data(), n);

        for (int s = 0; s < n; ++s)
        {
            const auto dry = dryGain.getNextValue();
            const auto wet1 = wetGain1.getNextValue();
            x[s] = out[(size_t) s] * wet1 + x[s] * dry;
        }
    }
}

} // namespace harvex
