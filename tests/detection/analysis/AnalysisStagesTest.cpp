#include "detection/analysis/FrameCutter.h"
#include "detection/analysis/Hpcp.h"
#include "detection/analysis/Resampler.h"
#include "detection/analysis/SampleRing.h"
#include "detection/analysis/SilenceRate.h"
#include "detection/analysis/SpectralPeaks.h"
#include "detection/analysis/Spectrum.h"
#include "detection/analysis/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace harvex;

namespace
{
std::vector<float> sine (double hz, double rate, int count, float amplitude = 0.5f)
{
    std::vector<float> s ((size_t) count);
    for (int i = 0; i < count; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (2.0 * M_PI * hz * i / rate);
    return s;
}

std::vector<float> ramp (int count, int from = 0)
{
    std::vector<float> s ((size_t) count);
    std::iota (s.begin(), s.end(), (float) from);
    return s;
}
} // namespace

TEST (SampleRingTest, KeepsOrderAcrossTheWrap)
{
    SampleRing ring (8);
    std::vector<float> out (8);

    for (int round = 0; round < 5; ++round)
    {
        const auto in = ramp (5, round * 5);
        ring.write (in.data(), 5);
        ASSERT_EQ (ring.read (out.data(), 8), 5);
        EXPECT_EQ (std::vector<float> (out.begin(), out.begin() + 5), in);
    }

    EXPECT_EQ (ring.getNumDropped(), 0u);
}

TEST (SampleRingTest, AFullRingDropsTheOldestAndNeverBlocks)
{
    SampleRing ring (16384);
    const auto first = ramp (10000);
    const auto second = ramp (10000, 10000);
    ring.write (first.data(), 10000);
    ring.write (second.data(), 10000);

    std::vector<float> out (20000);
    ASSERT_EQ (ring.read (out.data(), 20000), 16384);
    EXPECT_EQ (out.front(), 20000.0f - 16384.0f);
    EXPECT_EQ (out[16383], 19999.0f);
    EXPECT_EQ (ring.getNumDropped(), 20000u - 16384u);

    // One write longer than the ring keeps its newest samples.
    const auto huge = ramp (20000, 50000);
    ring.write (huge.data(), 20000);
    ASSERT_EQ (ring.read (out.data(), 20000), 16384);
    EXPECT_EQ (out.front(), 50000.0f + 20000.0f - 16384.0f);
}

TEST (SampleRingTest, ClearAndPartialReads)
{
    SampleRing ring (16);
    const auto in = ramp (10);
    ring.write (in.data(), 10);
    std::vector<float> out (4);
    EXPECT_EQ (ring.read (out.data(), 4), 4);
    EXPECT_EQ (ring.getNumReady(), 6);
    ring.clear();
    EXPECT_EQ (ring.getNumReady(), 0);
    EXPECT_EQ (ring.read (out.data(), 4), 0);
}

TEST (FrameCutterTest, TheFirstFrameIsCentredOnTheFirstSampleAndFramesHop)
{
    FrameCutter cutter;
    std::vector<std::vector<float>> frames;

    // Fed in odd pieces, as a stream arrives.
    const auto signal = ramp (10000, 1);
    for (size_t start = 0; start < signal.size(); start += 777)
        cutter.process (std::vector<float> (signal.begin() + (std::ptrdiff_t) start,
                                             signal.begin() + (std::ptrdiff_t) std::min (signal.size(), start + 777)),
                        frames);

    // (10000 + 2048 - 4096) / 2048 + 1 frames are complete.
    ASSERT_EQ (frames.size(), 4u);
    for (const auto& f : frames)
        ASSERT_EQ (f.size(), 4096u);

    EXPECT_EQ (frames[0][0], 0.0f);
    EXPECT_EQ (frames[0][2047], 0.0f);
    EXPECT_EQ (frames[0][2048], 1.0f);
    EXPECT_EQ (frames[1][0], 1.0f);
    EXPECT_EQ (frames[3][0], 1.0f + 2 * 2048);

    cutter.reset();
    frames.clear();
    cutter.process (ramp (2048, 1), frames);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0][2048], 1.0f);
}

TEST (SilenceRateTest, ThresholdsAndTheLevelsASineIsSilentAt)
{
    const auto& t = SilenceRate::getThresholds();
    EXPECT_NEAR (t[0], 0.316228f, 1e-5f);
    EXPECT_NEAR (t[6], 3.16228e-7f, 1e-11f);

    // A sine of amplitude a has mean power a² / 2.
    struct Case
    {
        float amplitude;
        std::array<int, 7> silent;
    };
    const Case cases[] = {
        {0.0f, {1, 1, 1, 1, 1, 1, 1}},
        {0.1f, {1, 1, 0, 0, 0, 0, 0}},       // power 5e-3: below -10 and -30 dB only
        {1.0e-3f, {1, 1, 1, 1, 1, 1, 0}},    // power 5e-7: above only the last, 3.2e-7
        {1.0f, {0, 0, 0, 0, 0, 0, 0}},
    };

    for (const auto& c : cases)
    {
        const auto frame = sine (441.0, 44100.0, 4000, c.amplitude);
        EXPECT_NEAR (SilenceRate::instantPower (frame), c.amplitude * c.amplitude / 2.0f, 1e-3f * c.amplitude);
        EXPECT_EQ (SilenceRate::process (frame), c.silent) << c.amplitude;
    }
}

TEST (WindowTest, BlackmanHarrisCoefficientsScaledToASumOfTwo)
{
    EXPECT_NEAR (Window::rawCoefficient (0, 4096), 0.35875 - 0.48829 + 0.14128 - 0.01168, 1e-9);
    EXPECT_NEAR (Window::rawCoefficient (2047, 4095), 1.0, 1e-9);

    const Window w (4096);
    const auto& c = w.getCoefficients();
    ASSERT_EQ (c.size(), 4096u);
    EXPECT_NEAR (std::accumulate (c.begin(), c.end(), 0.0), 2.0, 1e-4);
    EXPECT_FLOAT_EQ (c[100], c[4095 - 100]); // symmetric

    std::vector<float> other (100, 1.0f);
    w.apply (other);
    EXPECT_EQ (other.front(), 1.0f);
}

TEST (SpectrumTest, AWindowedSineOnABinPeaksAtItsAmplitude)
{
    const Window w (4096);
    Spectrum spectrum (4096);
    auto frame = sine (100.0 * 44100.0 / 4096.0, 44100.0, 4096, 0.25f);
    w.apply (frame);

    std::vector<float> mags;
    spectrum.process (frame, mags);
    ASSERT_EQ (mags.size(), 2049u);
    EXPECT_EQ (std::max_element (mags.begin(), mags.end()) - mags.begin(), 100);
    EXPECT_NEAR (mags[100], 0.25f, 0.005f);
    EXPECT_LT (mags[120], 1e-5f);

    spectrum.process (std::vector<float> (10), mags);
    EXPECT_TRUE (mags.empty());
}

TEST (SpectralPeaksTest, InterpolatedFrequenciesInRangeLowestFirst)
{
    const Window w (4096);
    Spectrum spectrum (4096);
    auto frame = sine (1000.0, 44100.0, 4096);
    const auto high = sine (7000.0, 44100.0, 4096);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] += high[i];
    w.apply (frame);
    std::vector<float> mags;
    spectrum.process (frame, mags);

    std::vector<SpectralPeaks::Peak> peaks;
    SpectralPeaks (44100.0, 0.0f, 5000.0f).process (mags, peaks);
    ASSERT_FALSE (peaks.empty());
    const auto strongest = *std::max_element (peaks.begin(), peaks.end(), [] (auto a, auto b)
                                              { return a.magnitude < b.magnitude; });
    EXPECT_NEAR (strongest.frequency, 1000.0f, 2.0f);
    EXPECT_NEAR (strongest.magnitude, 0.5f, 0.02f);
    for (size_t i = 0; i < peaks.size(); ++i)
    {
        EXPECT_LE (peaks[i].frequency, 5000.0f);
        if (i > 0)
        {
            EXPECT_LT (peaks[i - 1].frequency, peaks[i].frequency);
        }
    }

    // A comb of maxima keeps only the lowest ones.
    std::vector<float> comb (2049, 0.0f);
    for (size_t k = 2; k < comb.size(); k += 4)
        comb[k] = 1.0f;
    SpectralPeaks (44100.0, 0.0f, 22050.0f, 10).process (comb, peaks);
    ASSERT_EQ (peaks.size(), 10u);
    EXPECT_NEAR (peaks.back().frequency, 38.0f * 44100.0f / 4096.0f, 0.01f);
}

TEST (HpcpTest, APeakLandsInThePitchClassBinOfItsFrequency)
{
    const Hpcp hpcp (110.0f, 5000.0f);
    std::vector<float> bins;

    struct Case
    {
        float hz;
        int bin;
    };
    // Bin 0 is A; C is three semitones up, whatever the octave.
    const Case cases[] = {{440.0f, 0}, {880.0f, 0}, {261.626f, 3}, {1046.5f, 3}, {415.305f, 11}, {164.814f, 7}};

    for (const auto& c : cases)
    {
        hpcp.process ({{c.hz, 0.3f}}, bins);
        ASSERT_EQ (bins.size(), 12u);
        EXPECT_FLOAT_EQ (bins[(size_t) c.bin], 1.0f) << c.hz;
        EXPECT_EQ (std::accumulate (bins.begin(), bins.end(), 0.0f), 1.0f) << c.hz;
    }

    // A quarter semitone off weighs cos²(π/4) of a centred peak of the same magnitude.
    const auto quarterUp = (float) (440.0 * std::pow (2.0, 0.25 / 12.0));
    hpcp.process ({{440.0f * 2.0f, 1.0f}, {quarterUp * 4.0f, 1.0f}, {261.626f, 1.0f}}, bins);
    EXPECT_NEAR (bins[0], 1.0f, 1e-5f);
    EXPECT_NEAR (bins[3], 1.0f / 1.5f, 1e-4f);

    // Outside the range nothing counts; nothing at all stays all zero.
    hpcp.process ({{100.0f, 1.0f}, {6000.0f, 1.0f}}, bins);
    EXPECT_EQ (std::accumulate (bins.begin(), bins.end(), 0.0f), 0.0f);
}

TEST (HpcpTest, NonLinearScalingPushesWeakBinsDown)
{
    const Hpcp bass (27.5f, 880.0f, true);
    std::vector<float> bins;
    // Squared magnitudes 1 and 0.5 before scaling.
    bass.process ({{55.0f, 1.0f}, {65.406f, std::sqrt (0.5f)}}, bins);
    EXPECT_FLOAT_EQ (bins[0], 1.0f);
    EXPECT_NEAR (bins[3], 0.5f * (0.5f / 0.6f) * (0.5f / 0.6f), 1e-5f);
}

TEST (ResamplerTest, PassesThroughAtTheAnalysisRateAndConvertsOthers)
{
    Resampler r;
    const auto in = sine (1000.0, 44100.0, 1000);
    std::vector<float> out;
    r.process (in.data(), 1000, out);
    EXPECT_EQ (out, in);

    ASSERT_TRUE (r.setInputRate (48000.0));
    EXPECT_FALSE (r.setInputRate (-1.0));
    EXPECT_EQ (r.getInputRate(), 48000.0);

    const auto at48 = sine (1000.0, 48000.0, 48000);
    out.clear();
    for (int start = 0; start < 48000; start += 1024)
        r.process (at48.data() + start, std::min (1024, 48000 - start), out);

    EXPECT_NEAR ((double) out.size(), 44100.0, 4.0);

    // Still 1000 Hz: about 2000 sign changes in one second.
    int crossings = 0;
    for (size_t i = 1; i < out.size(); ++i)
        crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
    EXPECT_NEAR (crossings, 2000, 3);
}
