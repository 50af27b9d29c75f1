#include "engine/instrument/BlockReverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using harvex::BlockReverb;

namespace
{
// Noise with silent stretches, so that the tails (and the denormal guards) are exercised too.
std::vector<float> testSignal (int length, juce::uint32 seed)
{
    juce::Random random ((juce::int64) seed);
    std::vector<float> samples ((size_t) length);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = (i / 3000) % 3 == 2 ? 0.0f : random.nextFloat() * 2.0f - 1.0f;
    return samples;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

// The block-wise reverb must give juce::Reverb's output bit for bit: for stereo and mono, blocks
// shorter and longer than its part, parameters changed mid-stream (while the gains glide) and a
// frozen room, at three rates (the lowest with all-pass lines shorter than a part).
TEST (BlockReverbTest, MatchesTheFrameworkReverbSampleForSample)
{
    juce::Reverb::Parameters room;
    room.roomSize = 0.8f;
    room.damping = 0.3f;
    room.wetLevel = 0.25f;
    room.dryLevel = 0.6f;
    room.width = 0.7f;
    auto frozen = room;
    frozen.freezeMode = 1.0f;

    for (const auto rate : {8000.0, 44100.0, 48000.0})
    {
        for (const bool stereo : {true, false})
        {
            juce::Reverb expected;
            BlockReverb actual;
            expected.setSampleRate (rate);
            actual.setSampleRate (rate);
            expected.setParameters (room);
            actual.setParameters (room);

            auto left = testSignal (40000, 1), right = testSignal (40000, 2);
            auto left2 = left, right2 = right;
            const int sizes[] = {64, 1, 7, 333, 65, 4096, 128};

            int block = 0;
            for (int start = 0; start < (int) left.size(); ++block)
            {
                const auto n = juce::jmin (sizes[block % 7], (int) left.size() - start);
                if (block == 20 || block == 60)
                {
                    const auto& next = block == 20 ? frozen : juce::Reverb::Parameters();
                    expected.setParameters (next);
                    actual.setParameters (next);
                }

                if (stereo)
                {
                    expected.processStereo (left.data() + start, right.data() + start, n);
                    actual.processStereo (left2.data() + start, right2.data() + start, n);
                }
                else
                {
                    expected.processMono (left.data() + start, n);
                    actual.processMono (left2.data() + start, n);
                }
                start += n;
            }

            EXPECT_TRUE (sameBits (left, left2)) << "rate " << rate << (stereo ? " stereo" : " mono");
            EXPECT_TRUE (sameBits (right, right2)) << "rate " << rate << (stereo ? " stereo" : " mono");

            // After a reset both start from silence again.
            expected.reset();
            actual.reset();
            std::vector<float> a (512, 0.0f), b (512, 0.0f);
            a[0] = b[0] = 1.0f;
            expected.processMono (a.data(), 512);
            actual.processMono (b.data(), 512);
            EXPECT_TRUE (sameBits (a, b));

            // A new rate resizes every line and both go on alike.
            expected.setSampleRate (rate * 1.5);
            actual.setSampleRate (rate * 1.5);
            auto l = testSignal (9000, 3), r = testSignal (9000, 4);
            auto l2 = l, r2 = r;
            for (int start = 0; start < 9000; start += 100)
            {
                expected.processStereo (l.data() + start, r.data() + start, 100);
                actual.processStereo (l2.data() + start, r2.data() + start, 100);
            }
            EXPECT_TRUE (sameBits (l, l2) && sameBits (r, r2)) << "rate " << rate * 1.5;
        }
    }
}
