#include "engine/instrument/VoiceEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using harvex::VoiceEnvelope;

namespace
{
struct EnvelopeCase
{
    const char* name;
    juce::ADSR::Parameters parameters;
    int noteOffAt; // samples after the note starts; -1 for none
    int fadeAt;    // a shorter release set while it plays, then the note-off; -1 for none
    bool reachesSustain;
};

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

// The levels, written a part at a time, are the framework's sample-by-sample steps bit for bit,
// through every stage, a release set anew while the note plays and the end of the release; also
// when a held sustain's parts take its one level instead of a render.
TEST (VoiceEnvelope, WritesTheFrameworksStepsPartByPart)
{
    const EnvelopeCase cases[] = {
        {"attack, decay, sustain, release", {0.002f, 0.003f, 0.6f, 0.004f}, 700, -1, true},
        {"attack straight into a sustain below full", {0.002f, 0.0f, 0.5f, 0.003f}, 400, -1, true},
        {"no attack, decay to full sustain", {0.0f, 0.1f, 1.0f, 0.002f}, 150, -1, true},
        {"no attack nor decay", {0.0f, 0.0f, 0.7f, 0.001f}, 90, -1, true},
        {"released during the attack", {0.01f, 0.0f, 1.0f, 0.002f}, 120, -1, false},
        {"no release cuts at once", {0.001f, 0.0f, 1.0f, 0.0f}, 200, -1, true},
        {"faded while held", {0.001f, 0.1f, 1.0f, 0.2f}, -1, 300, true},
        {"faded while releasing", {0.001f, 0.0f, 1.0f, 0.2f}, 100, 250, true},
        {"faded while releasing to a zero sustain", {0.001f, 0.001f, 0.0f, 0.2f}, 100, 250, true},
        {"held throughout", {0.003f, 0.002f, 0.8f, 0.1f}, -1, -1, true},
    };
    const int partSizes[] = {1, 7, 64, 333};

    for (const bool takeHeldLevel : {false, true})
        for (const auto& c : cases)
            for (const auto part : partSizes)
            {
                juce::ADSR reference;
                VoiceEnvelope envelope;
                reference.setSampleRate (48000.0);
                envelope.setSampleRate (48000.0);
                reference.setParameters (c.parameters);
                envelope.setParameters (c.parameters);
                reference.noteOn();
                envelope.noteOn();

                const auto event = [&] (int sample)
                {
                    if (sample == c.noteOffAt)
                    {
                        reference.noteOff();
                        envelope.noteOff();
                    }
                    if (sample == c.fadeAt)
                    {
                        auto faded = c.parameters;
                        faded.release = 0.001f;
                        reference.setParameters (faded);
                        envelope.setParameters (faded);
                        reference.noteOff();
                        envelope.noteOff();
                    }
                };

                constexpr int total = 2000;
                std::vector<float> levels ((size_t) part);
                bool ended = false;
                int heldParts = 0;
                for (int sample = 0; sample < total && ! ended;)
                {
                    event (sample);
                    // A part stops at the next event, as the synthesiser splits its blocks there.
                    auto length = juce::jmin (part, total - sample);
                    for (const auto at : {c.noteOffAt, c.fadeAt})
                        if (at > sample && at < sample + length)
                            length = at - sample;

                    auto written = 0;
                    if (takeHeldLevel && envelope.holdsSustain())
                    {
                        std::fill (levels.begin(), levels.begin() + length, envelope.holdSustain());
                        written = length;
                        ++heldParts;
                    }
                    else
                    {
                        written = envelope.render (levels.data(), length);
                    }
                    ASSERT_GE (written, 1) << c.name;
                    for (int n = 0; n < written; ++n)
                    {
                        const auto expected = reference.getNextSample();
                        ASSERT_TRUE (sameBits (levels[(size_t) n], expected))
                            << c.name << ", parts of " << part << ", sample " << sample + n << ": "
                            << levels[(size_t) n] << " against " << expected;
                    }

                    ASSERT_EQ (envelope.isActive(), reference.isActive()) << c.name << ", sample " << sample + written;
                    // Fewer levels than asked only at the end, which is its last level, a zero.
                    if (written < length)
                    {
                        EXPECT_FALSE (envelope.isActive()) << c.name;
                        EXPECT_EQ (levels[(size_t) written - 1], 0.0f) << c.name;
                    }
                    ended = ! envelope.isActive();
                    sample += written;
                }

                EXPECT_EQ (ended, c.noteOffAt >= 0 || c.fadeAt >= 0) << c.name << ", parts of " << part;
                // Parts of one sample meet every held sustain; longer ones may start before it.
                if (part == 1 || ! takeHeldLevel)
                {
                    EXPECT_EQ (heldParts > 0, takeHeldLevel && c.reachesSustain) << c.name << ", parts of " << part;
                }
            }
}
