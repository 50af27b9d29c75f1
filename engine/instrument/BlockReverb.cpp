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

void BlockReverb::runCombs (const std::array<DelayLine*, combsAtOnce>& lines,
                            const std::array<float*, combsAtOnce>& outs, const float* input, const float* damp,
                            const float* feedbackLevel, int n) noexcept
{
    // Each comb's damping is a chain through its last value; running four combs side by side lets
    // their chains overlap, where one comb after another would wait on each step.
    std::array<float*, combsAtOnce> line;
    std::array<int, combsAtOnce> size, index;
    std::array<float, combsAtOnce> last;
    for (size_t k = 0; k < combsAtOnce; ++k)
    {
        line[k] = lines[k]->buffer.data();
        size[k] = (int) lines[k]->buffer.size();
        index[k] = lines[k]->index;
        last[k] = lines[k]->last;
    }

    for (int s = 0; s < n; ++s)
    {
        const auto d = damp[s];
        for (size_t k = 0; k < combsAtOnce; ++k)
        {
            auto& i = index[k];
            auto& l = last[k];
            const auto output = line[k][i];
            l = (output * (1.0f - d)) + (l * d);
            JUCE_UNDENORMALISE (l);

            auto temp = input[s] + (l * feedbackLevel[s]);
            JUCE_UNDENORMALISE (temp);
            line[k][i] = temp;
            if (++i == size[k])
                i = 0;
            outs[k][s] += output;
        }
    }

    for (size_t k = 0; k < combsAtOnce; ++k)
    {
        lines[k]->index = index[k];
        lines[k]->last = last[k];
    }
}

void BlockReverb::DelayLine::allPass (float* samples, int n) noexcept
{
    auto* line = buffer.data();
    const auto size = (int) buffer.size();
    auto i = index;

    for (int s = 0; s < n; ++s)
    {
        const auto input = samples[s];
        const auto buffered = line[i];
        auto temp = input + (buffered * 0.5f);
        JUCE_UNDENORMALISE (temp);
        line[i] = temp;
        if (++i == size)
            i = 0;
        samples[s] = buffered - input;
    }

    index = i;
}

void BlockReverb::smoothDamping (Part& damp, Part& feedbackLevel, int n) noexcept
{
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

        // Each sample sums the combs in the same order as a filter-per-sample loop would.
        for (size_t j = 0; j < (size_t) numCombs; j += 2)
            runCombs ({&combs[0][j], &combs[0][j + 1], &combs[1][j], &combs[1][j + 1]},
                      {outL.data(), outL.data(), outR.data(), outR.data()}, input.data(), damp.data(),
                      feedbackLevel.data(), n);

        for (int j = 0; j < numAllPasses; ++j)
        {
            allPasses[0][(size_t) j].allPass (outL.data(), n);
            allPasses[1][(size_t) j].allPass (outR.data(), n);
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

        for (size_t j = 0; j < (size_t) numCombs; j += combsAtOnce)
            runCombs ({&combs[0][j], &combs[0][j + 1], &combs[0][j + 2], &combs[0][j + 3]},
                      {out.data(), out.data(), out.data(), out.data()}, input.data(), damp.data(), feedbackLevel.data(),
                      n);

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
