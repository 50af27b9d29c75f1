/*
 * Runs a reverb over audio in place: damped feedback combs in parallel, then all-pass stages in
 * series, mixed with the dry signal. The process calls cut the block into parts, build one scaled
 * mono input, let the filters fill the wet outputs, and only then overwrite the samples. Each set
 * of delay lines shares one memory; locate gives a run free of wraps, and advance must follow with
 * the same count. Line contents, positions and damping values carry over between calls.
 * setSampleRate resizes and clears the lines, so it must not overlap a process call.
 */
#include "engine/instrument/BlockReverb.h"

#include <cstring>
#include <utility>

namespace harvex
{

namespace
{
    bool isFrozen (float freezeMode) noexcept
    {
        return freezeMode >= 0.5f;
    }

    using Lanes = float __attribute__ ((vector_size (16)));

    Lanes load (const float* at) noexcept
    {
        Lanes v;
        // memcpy makes no demand on alignment: a run starts wherever a line's index stands, so the
        // address need not be on a 16-byte boundary, as a plain read through a Lanes pointer would
        // require.
        std::memcpy (&v, at, sizeof (v));
        return v;
    }

    void store (float* at, Lanes v) noexcept
    {
        std::memcpy (at, &v, sizeof (v));
    }

    template <int lane>
    Lanes splat (Lanes v) noexcept
    {
        return __builtin_shufflevector (v, v, lane, lane, lane, lane);
    }

    /** Rows to columns: four samples of four lines into four lines of each sample, and back. */
    void transpose (Lanes& r0, Lanes& r1, Lanes& r2, Lanes& r3) noexcept
    {
        // Indices 0 to 3 pick from the first vector, 4 to 7 from the second: t0 is r0[0], r1[0],
        // r0[1], r1[1], and with t1 it yields the four first lanes as the new r0.
        const Lanes t0 = __builtin_shufflevector (r0, r1, 0, 4, 1, 5);
        const Lanes t1 = __builtin_shufflevector (r2, r3, 0, 4, 1, 5);
        const Lanes t2 = __builtin_shufflevector (r0, r1, 2, 6, 3, 7);
        const Lanes t3 = __builtin_shufflevector (r2, r3, 2, 6, 3, 7);
        r0 = __builtin_shufflevector (t0, t1, 0, 1, 4, 5);
        r1 = __builtin_shufflevector (t0, t1, 2, 3, 6, 7);
        r2 = __builtin_shufflevector (t2, t3, 0, 1, 4, 5);
        r3 = __builtin_shufflevector (t2, t3, 2, 3, 6, 7);
    }

    /** Calls f with each index as a constant, in order, so that every group gets its own
        registers. */
    template <typename F, size_t... index>
    void forEach (std::index_sequence<index...>, F&& f)
    {
        (f (std::integral_constant<int, (int) index>{}), ...);
    }
} // namespace

BlockReverb::BlockReverb()
{
    // Resetting a smoothed value in setSampleRate snaps it to its target, so parameters set first
    // hold from the first sample without a ramp.
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::setParameters (const Parameters& newParameters)
{
    const auto wet = newParameters.wetLevel * 3.0f;
    dryGain.setTargetValue (newParameters.dryLevel * 2.0f);
    // Width shares the wet level between a channel's own output and the other's: at 1 the shares
    // are wet and 0, at 0.5 they are 0.75 and 0.25 of it, at 0 both are half, which makes the two
    // wet sides equal.
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    gain = isFrozen (newParameters.freezeMode) ? 0.0f : 0.015f;
    parameters = newParameters;

    if (isFrozen (parameters.freezeMode))
    {
        // Frozen, the combs take no new input and, once the ramps have ended, lose nothing to
        // damping and feed back at full level, so the tail circulates without decay.
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * 0.4f);
        // A room size of 0 to 1 maps to 0.7 to 0.98, below 1, so the tail dies away.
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

    std::array<int, numCombLines> combSizes;
    // The product comes before the division, which drops the fraction: 1116 at 48000 Hz gives
    // 53568000 / 44100 = 1214. Lines from numCombs on serve the second channel and are 23 samples
    // longer at 44.1 kHz, which makes the two channels differ.
    for (int k = 0; k < numCombLines; ++k)
        combSizes[(size_t) k] = (rate * (combTunings[k % numCombs] + (k < numCombs ? 0 : stereoSpread))) / 44100;
    combs.setSizes (combSizes);
    combLast = {};

    std::array<int, numChannels * numAllPasses> allPassSizes;
    for (int k = 0; k < numChannels * numAllPasses; ++k)
        allPassSizes[(size_t) k] =
            (rate * (allPassTunings[k % numAllPasses] + (k < numAllPasses ? 0 : stereoSpread))) / 44100;
    allPasses.setSizes (allPassSizes);

    constexpr double smoothTime = 0.01;
    damping.reset (sampleRate, smoothTime);
    feedback.reset (sampleRate, smoothTime);
    dryGain.reset (sampleRate, smoothTime);
    wetGain1.reset (sampleRate, smoothTime);
    wetGain2.reset (sampleRate, smoothTime);
}

void BlockReverb::reset()
{
    // The read positions stay where they are, which makes no difference in lines full of zeros.
    // Parameter ramps in progress go on.
    combs.clear();
    combLast = {};
    allPasses.clear();
}

template <size_t numLines>
void BlockReverb::Lines<numLines>::setSizes (const std::array<int, numLines>& sizes)
{
    int total = 0;
    for (size_t k = 0; k < sizes.size(); ++k)
    {
        // A length of 0 would make locate return 0, and the loops that step by its result would
        // never end.
        const auto length = juce::jmax (1, sizes[k]);
        if (size[k] != length)
        {
            size[k] = length;
            index[k] = 0;
        }
        start[k] = total;
        total += length;
    }

    memory.resize ((size_t) total);
    clear();
}

template <size_t numLines>
void BlockReverb::Lines<numLines>::clear() noexcept
{
    std::fill (memory.begin(), memory.end(), 0.0f);
}

template <size_t numLines>
template <size_t used>
int BlockReverb::Lines<numLines>::locate (std::array<float*, used>& at, int n) noexcept
{
    static_assert (used <= numLines);
    auto* base = memory.data();
    for (size_t k = 0; k < used; ++k)
    {
        // n shrinks to the nearest wrap among the lines used: with 16 samples left in one, 88 in
        // another and 64 wanted, it ends at 16. An index stays below its line's size, so a
        // positive n remains at least 1.
        n = juce::jmin (n, size[k] - index[k]);
        at[k] = base + start[k] + index[k];
    }
    return n;
}

template <size_t numLines>
template <size_t used>
void BlockReverb::Lines<numLines>::advance (int count) noexcept
{
    // locate never lets a run pass a line's end, so testing for equality catches each wrap. Lines
    // beyond used, the second channel's in mono, stay where they are.
    for (size_t k = 0; k < used; ++k)
        if ((index[k] += count) == size[k])
            index[k] = 0;
}

template <size_t channels, bool varying>
void BlockReverb::runCombs (const float* input, const float* damp, const float* feedbackLevel,
                            const std::array<float*, channels>& outs, int n) noexcept
{
    // Each comb's damping is a chain through its last value, four additions and products long per
    // sample: with four combs to a vector and every vector's chain in the same loop, the chains of
    // all combs overlap, where one comb after another would wait on each step. The lines are read
    // and written four samples at a time and turned into one vector per sample for the chain. The
    // same products and sums as one comb at a time, lane by lane, and each sample sums its
    // channel's combs in order, as a filter-per-sample loop would.
    constexpr int groups = (int) channels * numCombs / lanes, groupsPerChannel = numCombs / lanes;
    const auto groupSequence = std::make_index_sequence<(size_t) groups>();

    std::array<Lanes, (size_t) groups> last;
    for (size_t g = 0; g < last.size(); ++g)
        last[g] = combLast[g];

    // When varying is false, damp and feedbackLevel point to a single value, so nothing past index
    // 0 may be read.
    const Lanes fixedDamp = Lanes{} + damp[0], fixedFeedback = Lanes{} + feedbackLevel[0];

    for (int done = 0; done < n;)
    {
        std::array<float*, (size_t) (groups * lanes)> at;
        const auto count = combs.locate (at, n - done);

        int s = 0;
        for (; s + lanes <= count; s += lanes)
        {
            const auto i = done + s;
            const auto d = varying ? load (damp + i) : fixedDamp;
            const auto fb = varying ? load (feedbackLevel + i) : fixedFeedback;
            const auto in = load (input + i);
            const auto undamped = 1.0f - d;
            const Lanes dt[] = {splat<0> (d), splat<1> (d), splat<2> (d), splat<3> (d)};
            std::array<Lanes, channels> out{};

            forEach (groupSequence,
                     [&] (auto group)
                     {
                         constexpr int g = decltype (group)::value;
                         float* const* line = at.data() + g * lanes;
                         const Lanes x0 = load (line[0] + s), x1 = load (line[1] + s), x2 = load (line[2] + s),
                                     x3 = load (line[3] + s);
                         auto& sum = out[(size_t) (g / groupsPerChannel)];
                         // The values just read were stored one line length ago; they are the
                         // combs' output, taken before damping and before their slots are
                         // overwritten.
                         sum = (((sum + x0) + x1) + x2) + x3;

                         Lanes p[] = {x0 * undamped, x1 * undamped, x2 * undamped, x3 * undamped};
                         // Before this, p[k] holds four samples of comb k; after it, p[t] holds
                         // sample t of the four combs, which the chain needs to go forward in
                         // time.
                         transpose (p[0], p[1], p[2], p[3]);
                         auto& l = last[(size_t) g];
                         for (int t = 0; t < lanes; ++t)
                         {
                             // With damping 0.2, a sample of 1.0 and a last value of 0.5, the new
                             // value is 0.8 + 0.1 = 0.9.
                             l = p[t] + (l * dt[t]);
                             // Next to 0.1 a denormal is rounded away, and the subtraction then
                             // leaves zero. Dropping the pair as a no-op, by hand or through
                             // fast-math flags, would lose that.
                             l += 0.1f; // the framework's guard against denormals
                             l -= 0.1f;
                             p[t] = l;
                         }
                         transpose (p[0], p[1], p[2], p[3]);

                         for (int k = 0; k < lanes; ++k)
                         {
                             // Four samples can be read before any is stored because the run has
                             // no wrap: no slot written here is read again within it.
                             auto temp = in + (p[k] * fb);
                             temp += 0.1f;
                             temp -= 0.1f;
                             store (line[k] + s, temp);
                         }
                     });

            for (size_t c = 0; c < channels; ++c)
                store (outs[c] + i, out[c]);
        }

        // The samples up to the next wrap, one at a time.
        for (; s < count; ++s)
        {
            const auto i = done + s;
            const auto d = varying ? damp[i] : damp[0];
            const auto undamped = 1.0f - d;
            const auto in = input[i];
            const auto fb = varying ? feedbackLevel[i] : feedbackLevel[0];
            std::array<float, channels> out{};

            for (int g = 0; g < groups; ++g)
            {
                float* const* line = at.data() + g * lanes;
                const auto a = line[0][s], b = line[1][s], c = line[2][s], e = line[3][s];
                // A single sample needs no transpose: one value from each of the four lines is
                // already the vector the chain works on.
                const Lanes output = {a, b, c, e};
                auto& l = last[(size_t) g];
                l = (output * undamped) + (l * d);
                l += 0.1f;
                l -= 0.1f;
                auto temp = in + (l * fb);
                temp += 0.1f;
                temp -= 0.1f;
                for (int k = 0; k < lanes; ++k)
                    line[k][s] = temp[k];

                auto& sum = out[(size_t) (g / groupsPerChannel)];
                sum = (((sum + a) + b) + c) + e;
            }

            for (size_t c = 0; c < channels; ++c)
                outs[c][i] = out[c];
        }

        combs.advance<(size_t) (groups * lanes)> (count);
        done += count;
    }

    for (size_t g = 0; g < last.size(); ++g)
        combLast[g] = last[g];
}

template <size_t channels>
void BlockReverb::runAllPasses (const std::array<float*, channels>& samples, int n) noexcept
{
    // A sample goes through its channel's lines one after another within the same step; a line
    // shorter than the part (at low rates) wraps more than once in it.
    constexpr int used = (int) channels * numAllPasses;

    for (int done = 0; done < n;)
    {
        std::array<float*, (size_t) used> at;
        const auto count = allPasses.locate (at, n - done);

        int s = 0;
        for (; s + lanes <= count; s += lanes)
        {
            for (size_t c = 0; c < channels; ++c)
            {
                auto* x = samples[c] + done + s;
                auto input = load (x);
                for (int j = 0; j < numAllPasses; ++j)
                {
                    auto* y = at[c * numAllPasses + (size_t) j] + s;
                    const auto buffered = load (y);
                    // Holding 0.4 and fed 1.0, a stage stores 1.0 + 0.2 = 1.2 and passes on 0.4 -
                    // 1.0 = -0.6, which is the next stage's input.
                    auto temp = input + (buffered * 0.5f);
                    JUCE_UNDENORMALISE (temp);
                    store (y, temp);
                    input = buffered - input;
                }
                store (x, input);
            }
        }

        for (; s < count; ++s)
        {
            for (size_t c = 0; c < channels; ++c)
            {
                auto& x = samples[c][done + s];
                auto input = x;
                for (int j = 0; j < numAllPasses; ++j)
                {
                    auto& y = at[c * numAllPasses + (size_t) j][s];
                    const auto buffered = y;
                    auto temp = input + (buffered * 0.5f);
                    JUCE_UNDENORMALISE (temp);
                    y = temp;
                    input = buffered - input;
                }
                x = input;
            }
        }

        allPasses.advance<(size_t) used> (count);
        done += count;
    }
}

template <size_t channels>
void BlockReverb::runCombsAndAllPasses (const float* input, const std::array<float*, channels>& outs, int n) noexcept
{
    // runCombs has one switch for both values, so both must have settled; otherwise both are
    // written out sample by sample. n must fit into a Part, which the callers ensure by cutting at
    // partLength.
    if (! damping.isSmoothing() && ! feedback.isSmoothing())
    {
        const auto d = damping.getTargetValue(), fb = feedback.getTargetValue();
        runCombs<channels, false> (input, &d, &fb, outs, n);
    }
    else
    {
        Part damp, feedbackLevel;
        for (int s = 0; s < n; ++s)
        {
            damp[(size_t) s] = damping.getNextValue();
            feedbackLevel[(size_t) s] = feedback.getNextValue();
        }
        runCombs<channels, true> (input, damp.data(), feedbackLevel.data(), outs, n);
    }

    runAllPasses (outs, n);
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    Part input, outL, outR;

    for (int start = 0; start < numSamples; start += partLength)
    {
        const auto n = juce::jmin (partLength, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        int s = 0;
        for (; s + lanes <= n; s += lanes)
            store (input.data() + s, (load (l + s) + load (r + s)) * gain);
        for (; s < n; ++s)
            input[(size_t) s] = (l[s] + r[s]) * gain;

        runCombsAndAllPasses<2> (input.data(), {outL.data(), outR.data()}, n);

        // Settled values need no stepping, so constants do for the whole part. If one of the three
        // still ramps, all three are stepped together in the loop further down.
        if (! dryGain.isSmoothing() && ! wetGain1.isSmoothing() && ! wetGain2.isSmoothing())
        {
            const auto dry = dryGain.getTargetValue();
            const auto wet1 = wetGain1.getTargetValue();
            const auto wet2 = wetGain2.getTargetValue();
            for (s = 0; s + lanes <= n; s += lanes)
            {
                const auto wl = load (outL.data() + s), wr = load (outR.data() + s);
                const auto dl = load (l + s), dr = load (r + s);
                store (l + s, wl * wet1 + wr * wet2 + dl * dry);
                store (r + s, wr * wet1 + wl * wet2 + dr * dry);
            }
            for (; s < n; ++s)
            {
                const auto wl = outL[(size_t) s], wr = outR[(size_t) s];
                l[s] = wl * wet1 + wr * wet2 + l[s] * dry;
                r[s] = wr * wet1 + wl * wet2 + r[s] * dry;
            }
            continue;
        }

        for (s = 0; s < n; ++s)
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
    Part input, out;

    for (int start = 0; start < numSamples; start += partLength)
    {
        const auto n = juce::jmin (partLength, numSamples - start);
        auto* x = samples + start;

        for (int s = 0; s < n; ++s)
            input[(size_t) s] = x[s] * gain;

        runCombsAndAllPasses<1> (input.data(), {out.data()}, n);

        for (int s = 0; s < n; ++s)
        {
            const auto dry = dryGain.getNextValue();
            // Without a second output there is no cross share, so width acts through wetGain1
            // alone: at width 0 the wet signal has half the level it has at width 1.
            const auto wet1 = wetGain1.getNextValue();
            x[s] = out[(size_t) s] * wet1 + x[s] * dry;
        }
    }
}

} // namespace harvex
