/*
 * Checks the stages that turn incoming audio into spectra one at a time, feeding them generated
 * signals whose right answer can be worked out by hand. Ramps go to the stages that only move
 * samples, so a lost, repeated or misplaced sample shows in its value. Sines go to those that
 * measure or transform, where level and frequency are known in advance. The stages are not
 * chained, except that the spectrum test windows its frame first, because the peak height it
 * expects depends on the window's scaling.
 */
#include "detection/SynthesizedAudio.h"
#include "detection/analysis/FrameCutter.h"
#include "detection/analysis/Resampler.h"
#include "detection/analysis/SampleRing.h"
#include "detection/analysis/SilenceRate.h"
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

// Sample i holds from + i, so a value tells its own position in the stream. Floats hold whole
// numbers exactly up to 2^24, far above what is used here, so exact comparison is right.
std::vector<float> ramp (int count, int from = 0)
{
    std::vector<float> s ((size_t) count);
    std::iota (s.begin(), s.end(), (float) from);
    return s;
}
} // namespace

TEST (SampleRingTest, KeepsOrderAcrossTheWrap)
{
    // Writes that wrap inside, end exactly at the ring's end, fill it whole, or are single samples.
    for (const int size : {5, 4, 8, 1, 3})
    {
        // One ring serves all rounds of a size, so the starting point moves: with size 5 the
        // rounds begin after 0, 5 and 10 samples, and the second write already passes the eighth.
        SampleRing ring (8);
        std::vector<float> out (8);

        for (int round = 0; round < 11; ++round)
        {
            const auto in = ramp (size, round * size);
            ring.write (in.data(), size);
            ASSERT_EQ (ring.read (out.data(), 8), size);
            EXPECT_EQ (std::vector<float> (out.begin(), out.begin() + size), in) << size << " at round " << round;
        }

        // Each round is read out in full before the next write, so even writes of 8 must fit
        // without a drop.
        EXPECT_EQ (ring.getNumDropped(), 0u);
    }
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
    // The two writes carry the values 0 to 19999. The ring holds 16384, so the oldest 3616 are
    // gone and reading starts at the value 3616.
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
    // 777 divides neither the hop nor the frame length, so frames have to be pieced together
    // across calls. The last piece is only 676 samples.
    for (size_t start = 0; start < signal.size(); start += 777)
        cutter.process (std::vector<float> (signal.begin() + (std::ptrdiff_t) start,
                                            signal.begin() + (std::ptrdiff_t) std::min (signal.size(), start + 777)),
                        frames);

    // (10000 + 2048 - 4096) / 2048 + 1 frames are complete.
    ASSERT_EQ (frames.size(), 4u);
    for (const auto& f : frames)
        ASSERT_EQ (f.size(), 4096u);

    // The signal starts at 1, so a zero can only be padding: 2048 zeros, half a frame, come before
    // the first sample.
    EXPECT_EQ (frames[0][0], 0.0f);
    EXPECT_EQ (frames[0][2047], 0.0f);
    EXPECT_EQ (frames[0][2048], 1.0f);
    EXPECT_EQ (frames[1][0], 1.0f);
    // Frame 3 starts 3 * 2048 into the padded stream, which is 4096 into the signal, where the
    // ramp holds 4097.
    EXPECT_EQ (frames[3][0], 1.0f + 2 * 2048);

    cutter.reset();
    frames.clear();
    // Half a frame of padding and 2048 samples make exactly one frame. Samples left from before
    // the reset would also complete one, so the value at 2048 is what proves they are gone.
    cutter.process (ramp (2048, 1), frames);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0][2048], 1.0f);
}

TEST (SilenceRateTest, LevelsInDbfsAndTheDropsBelowTheRunningLevel)
{
    // A full-scale sine reads 0 dBFS, one of a tenth -20; nothing reads the floor.
    EXPECT_NEAR (SilenceRate::levelDb (sine (441.0, 44100.0, 4000, 1.0f)), 0.0f, 0.05f);
    EXPECT_NEAR (SilenceRate::levelDb (sine (441.0, 44100.0, 4000, 0.1f)), -20.0f, 0.05f);
    EXPECT_EQ (SilenceRate::levelDb (std::vector<float> (4000, 0.0f)), SilenceRate::floorDb);
    // Mean square, 0.5 * 0.5 / 2. The 4000 samples are 40 whole periods of 441 Hz, so no partial
    // period skews the mean.
    EXPECT_NEAR (SilenceRate::instantPower (sine (441.0, 44100.0, 4000, 0.5f)), 0.125f, 1e-3f);
    EXPECT_EQ (SilenceRate::dropDb (0), 5.0f);
    EXPECT_EQ (SilenceRate::dropDb (6), 65.0f);

    // After a frame at -10 dBFS, a frame at -10 - d is silent at the levels whose drop is below d.
    struct Case
    {
        float below;
        std::array<int, 7> silent;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0, 0, 0, 0, 0}},
        {10.0f, {1, 0, 0, 0, 0, 0, 0}},
        {40.0f, {1, 1, 1, 1, 0, 0, 0}},
        {70.0f, {1, 1, 1, 1, 1, 1, 1}},
    };

    for (const auto& c : cases)
    {
        SilenceRate rate;
        // With zero seconds passed the running level cannot fall, so the drop of the next frame is
        // exactly c.below.
        rate.process (sine (441.0, 44100.0, 4000, std::pow (10.0f, -10.0f / 20.0f)), 0.0);
        const auto quieter = sine (441.0, 44100.0, 4000, std::pow (10.0f, (-10.0f - c.below) / 20.0f));
        EXPECT_EQ (rate.process (quieter, 0.0), c.silent) << c.below;
        EXPECT_NEAR (rate.getRunningLevel(), -10.0f, 0.05f);
    }

    // Zeros are silent at every level, even as the first frame.
    SilenceRate fresh;
    EXPECT_EQ (fresh.process (std::vector<float> (4000, 0.0f), 0.0), (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
}

TEST (SilenceRateTest, ADecayIsHeardAtAnyGainAndHysteresisHoldsASilentLevel)
{
    // A chord falling 10 dB a second from -15 or from -55 dBFS: at index 4 (45 dB) it is heard
    // for its whole two seconds, however quiet the input.
    for (const float start : {-15.0f, -55.0f})
    {
        SilenceRate rate;
        for (int frame = 0; frame < 43; ++frame)
        {
            // The last frame is 19.5 dB below the first, but the running level has itself fallen
            // about 3.9 dB by then. The gap stays near 15.6 dB, well inside 45.
            const auto db = start - 10.0f * (float) frame * 2048.0f / 44100.0f;
            const auto silent =
                rate.process (sine (441.0, 44100.0, 4096, std::pow (10.0f, db / 20.0f)), 2048.0 / 44100.0);
            ASSERT_EQ (silent[4], 0) << start << " " << frame;
        }
    }

    // Once silent at a level, a frame must rise 6 dB above its threshold to sound again.
    SilenceRate rate;
    const auto at = [] (float db) { return sine (441.0, 44100.0, 4000, std::pow (10.0f, db / 20.0f)); };
    rate.process (at (0.0f), 0.0);
    // With the running level at 0, index 4 goes silent below -45 and sounds again only above -39.
    // So -42 stays silent after -46, while -44 still sounds after -38.
    EXPECT_EQ (rate.process (at (-46.0f), 0.0)[4], 1);
    EXPECT_EQ (rate.process (at (-42.0f), 0.0)[4], 1);
    EXPECT_EQ (rate.process (at (-38.0f), 0.0)[4], 0);
    EXPECT_EQ (rate.process (at (-44.0f), 0.0)[4], 0);

    // The running level falls 2 dB a second; reset forgets it.
    rate.process (at (-80.0f), 1.0);
    EXPECT_NEAR (rate.getRunningLevel(), -2.0f, 0.05f);
    rate.reset();
    EXPECT_EQ (rate.getRunningLevel(), SilenceRate::floorDb);
}

TEST (WindowTest, BlackmanHarrisCoefficientsScaledToASumOfTwo)
{
    // At the edge all cosines are 1 and the terms alternate in sign, leaving 0.00006. At the
    // centre of an odd length they all add up, to 1.
    EXPECT_NEAR (Window::rawCoefficient (0, 4096), 0.35875 - 0.48829 + 0.14128 - 0.01168, 1e-9);
    EXPECT_NEAR (Window::rawCoefficient (2047, 4095), 1.0, 1e-9);

    const Window w (4096);
    const auto& c = w.getCoefficients();
    ASSERT_EQ (c.size(), 4096u);
    EXPECT_NEAR (std::accumulate (c.begin(), c.end(), 0.0), 2.0, 1e-4);
    EXPECT_FLOAT_EQ (c[100], c[4095 - 100]); // symmetric

    std::vector<float> other (100, 1.0f);
    // A frame whose length is not the window's is left untouched.
    w.apply (other);
    EXPECT_EQ (other.front(), 1.0f);
}

TEST (WindowTest, WindowsOfEverySizeKeepTheirOwnCoefficients)
{
    // Made one after another, as the instances' pipelines make them, while one of 4096 lives on.
    const Window first (4096);
    const std::pair<int, size_t> sizes[] = {{1024, 1024u}, {4096, 4096u}, {7, 7u}, {1, 1u}, {0, 0u}};

    for (const auto& [size, expected] : sizes)
    {
        const Window w (size);
        const auto& c = w.getCoefficients();
        ASSERT_EQ (c.size(), expected) << size;

        if (size >= 3)
        {
            EXPECT_NEAR (std::accumulate (c.begin(), c.end(), 0.0), 2.0, 1e-4) << size;
            const auto mid = size / 2;
            const auto quarter = size / 4;
            // The scaling cancels in the ratio, so this compares the shape alone and would catch
            // coefficients made for another size.
            EXPECT_NEAR (c[(size_t) quarter] / c[(size_t) mid],
                         Window::rawCoefficient (quarter, size) / Window::rawCoefficient (mid, size), 1e-5)
                << size;
        }
    }

    EXPECT_EQ (first.getCoefficients(), Window (4096).getCoefficients());
}

TEST (SpectrumTest, AWindowedSineOnABinPeaksAtItsAmplitude)
{
    const Window w (4096);
    Spectrum spectrum (4096);
    // Bin 100 is exactly 100 cycles in the frame, about 1076.7 Hz, so the peak falls on one bin
    // rather than between two.
    auto frame = sine (100.0 * 44100.0 / 4096.0, 44100.0, 4096, 0.25f);
    w.apply (frame);

    std::vector<float> mags;
    spectrum.process (frame, mags);
    ASSERT_EQ (mags.size(), 2049u);
    EXPECT_EQ (std::max_element (mags.begin(), mags.end()) - mags.begin(), 100);
    // A sine puts half its amplitude times the window's sum into its bin, and with a sum of 2 that
    // is the amplitude itself.
    EXPECT_NEAR (mags[100], 0.25f, 0.005f);
    EXPECT_LT (mags[120], 1e-5f);

    // mags still holds the last result here, so a frame of the wrong length must clear it, not
    // just leave it alone.
    spectrum.process (std::vector<float> (10), mags);
    EXPECT_TRUE (mags.empty());
}

TEST (ResamplerTest, PassesThroughAtTheAnalysisRateAndConvertsOthers)
{
    Resampler r;
    const auto in = sine (1000.0, 44100.0, 1000);
    std::vector<float> out;
    r.process (in.data(), 1000, out);
    EXPECT_EQ (out, in);

    ASSERT_TRUE (r.setInputRate (48000.0));
    // A refused rate must leave the earlier 48000 in force.
    EXPECT_FALSE (r.setInputRate (-1.0));
    EXPECT_EQ (r.getInputRate(), 48000.0);

    const auto at48 = sine (1000.0, 48000.0, 48000);
    out.clear();
    for (int start = 0; start < 48000; start += 1024)
        r.process (at48.data() + start, std::min (1024, 48000 - start), out);

    // One second in gives one second out, gathered in the same vector over all blocks. The
    // tolerance allows for a few samples at the ends.
    EXPECT_NEAR ((double) out.size(), 44100.0, 4.0);

    // Still 1000 Hz: about 2000 sign changes in one second.
    int crossings = 0;
    for (size_t i = 1; i < out.size(); ++i)
        crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
    EXPECT_NEAR (crossings, 2000, 3);
}
