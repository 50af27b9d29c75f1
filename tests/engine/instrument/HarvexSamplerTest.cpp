/*
 * Builds sampler sounds from buffers with known contents, plays them through a small synthesiser
 * and checks the numbers that come out. A buffer goes into a reader, the sound's constructor reads
 * it, and a Synth then holds the sound together with its voices. Notes are started directly on the
 * synthesiser and audio is pulled block by block, so time advances just by the samples asked for.
 * Ramps reveal the source position, since a sample's value is its index, while constant signals
 * reveal the envelope and the channel mix. The broadest comparison sets the voice against
 * referenceVoice, which works out the same sound one sample at a time.
 */
#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/HarvexSamplerVoice.h"
#include "engine/instrument/HarvexSynthesiser.h"
#include "engine/instrument/SamplerFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using harvex::HarvexSamplerSound;
using harvex::HarvexSamplerVoice;
using harvex::HarvexSynthesiser;
using harvex::test::MemoryReader;

namespace
{
juce::BigInteger allKeys()
{
    juce::BigInteger keys;
    // setRange takes a first bit and a count, so this sets the bits for notes 0 to 127.
    keys.setRange (0, 128, true);
    return keys;
}

// The reader dies when this returns, so the sound has to take its samples during construction. The
// caller owns the result: give it to a unique_ptr or to a Synth, but not to both, because the
// synthesiser counts references and deletes the sound itself. Loop points of -1 mean no loop; the
// loop points and crossfade count samples, while attack, release and maxLength are in seconds.
HarvexSamplerSound* makeSound (juce::AudioBuffer<float> samples, double rate, int loopStart = -1, int loopEnd = -1,
                               int crossfade = 0, int mode = 1, double attack = 0.0, double release = 0.2,
                               double maxLength = 30.0, int root = 60)
{
    MemoryReader reader (std::move (samples), rate);
    return new HarvexSamplerSound ("C3", reader, allKeys(), root, attack, release, maxLength, 1.0f, loopStart, loopEnd,
                                   crossfade, mode);
}

// The synthesiser takes over the voices and the sound, which is why both arrive as plain pointers.
// The first note lands on voice 0, the first free one, and tests rely on that when they inspect
// getVoice (0).
struct Synth
{
    explicit Synth (HarvexSamplerSound* sound, int numVoices = 4, double rate = 48000.0)
    {
        for (int i = 0; i < numVoices; ++i)
            synth.addVoice (new HarvexSamplerVoice());
        synth.addSound (sound);
        // Set once the voices are in place, so that the rate reaches them, and before a note
        // starts, because a change of rate silences the notes that are playing.
        synth.setCurrentPlaybackSampleRate (rate);
    }

    juce::AudioBuffer<float> render (int numSamples, int channels = 1)
    {
        juce::AudioBuffer<float> out (channels, numSamples);
        // A new AudioBuffer holds undefined values and voices add to what is there, so without
        // this the result would be the note plus garbage.
        out.clear();
        synth.renderNextBlock (out, juce::MidiBuffer(), 0, numSamples);
        return out;
    }

    int activeVoices()
    {
        int n = 0;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            n += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return n;
    }

    HarvexSynthesiser synth;
};
} // namespace

TEST (HarvexSamplerSound, KeepsAtMostTheMaximumLength)
{
    // The source has 30 s, or 1323000 samples; the limit of 9 s keeps 9 * 44100 = 396900.
    // getNumSamples counts four more than getLength: room past the end that interpolation may
    // read.
    std::unique_ptr<HarvexSamplerSound> sound (
        makeSound (juce::AudioBuffer<float> (1, 44100 * 30), 44100.0, -1, -1, 0, 1, 0.0, 0.2, 9.0));
    EXPECT_EQ (sound->getLength(), 396900);
    EXPECT_EQ (sound->getNumSamples(), 396900 + 4);

    std::unique_ptr<HarvexSamplerSound> shorter (makeSound (juce::AudioBuffer<float> (2, 1000), 44100.0));
    EXPECT_EQ (shorter->getLength(), 1000);
    EXPECT_EQ (shorter->getNumChannels(), 2);
}

TEST (HarvexSamplerSound, ReaderWithoutSamplesOrRateAnswersNoNote)
{
    std::unique_ptr<HarvexSamplerSound> empty (makeSound (juce::AudioBuffer<float> (1, 0), 44100.0));
    std::unique_ptr<HarvexSamplerSound> noRate (makeSound (juce::AudioBuffer<float> (1, 100), 0.0));
    // Note 60 is in the key set, so a refusal here comes from the missing samples or the zero
    // rate. A synthesiser that asks first will not start a voice on such a sound.
    EXPECT_FALSE (empty->appliesToNote (60));
    EXPECT_FALSE (noRate->appliesToNote (60));
}

// The last four samples of the loop take the loop-start side with weights 0.25, 0.5, 0.75, 1.
TEST (HarvexSamplerSound, BakesTheLoopCrossfadeByMode)
{
    // Mode 1 fades linearly, so the two weights add up to 1; mode 2 takes their square roots, so
    // their squares do. For k = 0, sample 57 blends with 37: mode 1 gives 0.25 * 37 + 0.75 * 57 =
    // 52, mode 2 gives 0.5 * 37 + 0.866 * 57, about 67.9. At k = 3 the weight is 1 in both modes,
    // so sample 60 equals sample 40 and the wrap makes no step.
    for (int mode : {1, 2})
    {
        std::unique_ptr<HarvexSamplerSound> sound (makeSound (harvex::test::ramp (100), 48000.0, 40, 60, 4, mode));
        const auto* s = sound->getFloatChannel (0);
        const float weights[] = {0.25f, 0.5f, 0.75f, 1.0f};
        for (int k = 0; k < 4; ++k)
        {
            const auto b = mode == 1 ? weights[k] : std::sqrt (weights[k]);
            const auto a = mode == 1 ? 1.0f - weights[k] : std::sqrt (1.0f - weights[k]);
            EXPECT_NEAR (s[57 + k], b * (float) (37 + k) + a * (float) (57 + k), 1.0e-4f)
                << "mode " << mode << " k " << k;
        }
        EXPECT_FLOAT_EQ (s[60], s[40]);
        EXPECT_FLOAT_EQ (s[56], 56.0f); // before the fade: untouched
    }

    std::unique_ptr<HarvexSamplerSound> noFade (makeSound (harvex::test::ramp (100), 48000.0, 40, 60, 0));
    EXPECT_FLOAT_EQ (noFade->getSample (0, 60), 60.0f);
}

TEST (HarvexSamplerSound, LoopsThatCannotPlayAreNoLoops)
{
    // An end past the data is first cut to the length, 100. So 50..500 becomes the loop 50..100,
    // while 99..500 shrinks to a single sample and is dropped like 50..51. A negative start, a
    // start past the data and an empty span also give no loop, which getLoopEnd reports as -1.
    struct Case
    {
        int start, end;
        bool looped;
        int expectedEnd;
    };
    for (auto c : {Case{-1, 50, false, -1}, Case{99, 500, false, -1}, Case{150, 200, false, -1},
                   Case{50, 50, false, -1}, Case{50, 51, false, -1}, Case{50, 500, true, 100}, Case{10, 20, true, 20}})
    {
        std::unique_ptr<HarvexSamplerSound> sound (makeSound (harvex::test::ramp (100), 48000.0, c.start, c.end, 8));
        EXPECT_EQ (sound->isLooped(), c.looped) << c.start << ".." << c.end;
        EXPECT_EQ (sound->getLoopEnd(), c.expectedEnd) << c.start << ".." << c.end;

        // Held past the sample's end, whatever its loop: no fault, no read outside the data.
        Synth s (sound.release());
        s.synth.noteOn (1, 60, 1.0f);
        const auto out = s.render (1000);
        // The 1000 samples rendered are ten times the sound's length at the root note, so an
        // unlooped voice has finished by itself and a looped one is still going.
        EXPECT_EQ (s.activeVoices(), c.looped ? 1 : 0);
        EXPECT_TRUE (std::isfinite (out.getMagnitude (0, 1000)));
    }
}

namespace
{
/** A real one-second FLAC whose header then claims another rate and length. */
juce::File flacClaiming (const juce::String& name, juce::uint32 claimedRate, juce::uint64 claimedLength)
{
    // The random directory keeps runs at the same time from touching each other's files. The
    // caller deletes this parent directory, not just the file.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("harvex-claims-" + juce::Uuid().toString())
                          .getChildFile (name + ".flac");
    EXPECT_TRUE (harvex::test::writeFlac (file, harvex::test::sine (440.0, 44100.0, 44100), 44100.0));
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // STREAMINFO's rate (20 bits), channels, bits and length (36 bits) start 18 bytes in.
    auto* info = static_cast<juce::uint8*> (bytes.getData()) + 18;
    // The fields do not end on byte boundaries, so two bytes are shared. A rate of 1000000 is
    // 0xF4240: 0xF4 and 0x24 fill the first two bytes and the last digit, 0, goes into the high
    // half of the third. The low half of info[2] and the high half of info[3] hold channel and
    // bit-depth bits, which must survive or the file would no longer decode as 16-bit mono. The
    // length's top four bits follow, then its other 32, highest byte first.
    info[0] = (juce::uint8) (claimedRate >> 12);
    info[1] = (juce::uint8) (claimedRate >> 4);
    info[2] = (juce::uint8) (((claimedRate & 15) << 4) | (info[2] & 15));
    info[3] = (juce::uint8) ((info[3] & 0xf0) | ((claimedLength >> 32) & 15));
    for (int k = 0; k < 4; ++k)
        info[4 + k] = (juce::uint8) (claimedLength >> (24 - 8 * k));
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

// A header may claim any rate and length; what the sound holds follows what the file can hold.
TEST (HarvexSamplerSound, HeaderClaimsDoNotSizeTheSamples)
{
    // The limit of 8 s does not bound memory by itself: at the claimed 1000000 Hz it would allow
    // 8000000 samples. The length in "endless" is the largest number that 36 bits can hold.
    struct Case
    {
        const char* name;
        juce::uint32 rate;
        juce::uint64 length;
        bool plays;
    };
    for (auto c : {Case{"megahertz", 1000000, 8000000, false}, Case{"endless", 44100, (1ull << 36) - 1, true},
                   Case{"honest", 44100, 44100, true}})
    {
        const auto file = flacClaiming (c.name, c.rate, c.length);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatReader> reader (flac.createReaderFor (new juce::FileInputStream (file), true));
        ASSERT_NE (reader, nullptr) << c.name;
        // Confirms that the patched header is what the reader sees; otherwise the checks below
        // would pass on an ordinary file.
        ASSERT_EQ (reader->sampleRate, (double) c.rate) << c.name;
        HarvexSamplerSound sound ("C3", *reader, allKeys(), 60, 0.0, 0.2, 8.0, 1.0f, -1, -1, 0, 1);
        EXPECT_EQ (sound.appliesToNote (60), c.plays) << c.name;
        // The file holds a second of 16-bit mono: 88 KB, read whole.
        EXPECT_LE (sound.getMemoryBytes(), 1u << 20) << c.name;
        if (c.plays)
        {
            EXPECT_GE (sound.getLength(), 44100) << c.name;
        }
        file.getParentDirectory().deleteRecursively();
    }
}

TEST (HarvexSamplerVoice, OctaveUpAdvancesTwoSourceSamplesPerOutputSample)
{
    Synth s (makeSound (harvex::test::ramp (1000), 48000.0));
    s.synth.noteOn (1, 72, 1.0f);
    auto* voice = dynamic_cast<HarvexSamplerVoice*> (s.synth.getVoice (0));
    EXPECT_DOUBLE_EQ (voice->getPitchRatio(), 2.0);
    const auto out = s.render (10);
    // The ratio is 2^((72 - 60) / 12) = 2 at equal rates, and neighbouring ramp values differ by
    // 1, so each output step is 2. Differences are compared, not values, which keeps the check
    // independent of the starting position.
    for (int n = 1; n < 10; ++n)
        EXPECT_NEAR (out.getSample (0, n) - out.getSample (0, n - 1), 2.0f, 1.0e-3f);

    // At the source's own rate over a different output rate, the ratio carries both.
    Synth other (makeSound (harvex::test::ramp (1000), 44100.0), 1, 88200.0);
    other.synth.noteOn (1, 60, 1.0f);
    EXPECT_DOUBLE_EQ (dynamic_cast<HarvexSamplerVoice*> (other.synth.getVoice (0))->getPitchRatio(), 0.5);
}

TEST (HarvexSamplerVoice, LoopedNoteOutlastsItsSampleAndWrapsAtTheLoopEnd)
{
    // Loop 10..20 of a ramp, no crossfade. Past the loop end the position steps back one loop.
    Synth s (makeSound (harvex::test::ramp (30), 48000.0, 10, 20, 0));
    s.synth.noteOn (1, 60, 1.0f);
    const auto out = s.render (200);
    // The loop end itself is played, and the wrap comes at position 21, which becomes 21 - 10 =
    // 11. Position 10 is left out after a wrap because sample 20 stands in its place. The pattern
    // then repeats every 10 samples, so output 191 = 21 + 17 * 10 is 11 again.
    EXPECT_EQ (s.activeVoices(), 1);
    EXPECT_FLOAT_EQ (out.getSample (0, 20), 20.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 21), 11.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 30), 20.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 31), 11.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 191), 11.0f);

    // Between the loop end and the next sample, the interpolation runs to the loop start.
    Synth half (makeSound (harvex::test::ramp (30), 48000.0, 10, 20, 0));
    // An octave down gives a ratio of 0.5, so output 41 is at position 20.5, halfway between the
    // loop end, 20, and the loop start, 10: the value is 15. Reading on to sample 21 would give
    // 20.5.
    half.synth.noteOn (1, 48, 1.0f);
    const auto slow = half.render (60);
    EXPECT_FLOAT_EQ (slow.getSample (0, 41), 0.5f * 20.0f + 0.5f * 10.0f);
}

TEST (HarvexSamplerVoice, MonoOutputGetsTheAverageOfLeftAndRight)
{
    juce::AudioBuffer<float> stereo (2, 100);
    for (int n = 0; n < 100; ++n)
    {
        stereo.setSample (0, n, 1.0f);
        stereo.setSample (1, n, 0.5f);
    }
    Synth s (makeSound (stereo, 48000.0));
    s.synth.noteOn (1, 60, 1.0f);
    const auto mono = s.render (10, 1);
    EXPECT_FLOAT_EQ (mono.getSample (0, 5), 0.75f);
}

TEST (HarvexSamplerVoice, EnvelopeTimesFollowTheOutputRate)
{
    juce::AudioBuffer<float> dc (1, 96000);
    for (int n = 0; n < dc.getNumSamples(); ++n)
        dc.setSample (0, n, 1.0f);
    // A 96 kHz sample with a 0.1 s attack, played at 48 kHz: the attack ends after 4800 output samples.
    Synth s (makeSound (dc, 96000.0, -1, -1, 0, 1, 0.1), 1, 48000.0);
    s.synth.noteOn (1, 60, 1.0f);
    const auto out = s.render (6000);
    // Halfway through the attack the level is 0.5. An envelope counted in source samples would
    // last 9600 output samples and be at 0.25 here. Output 5500 is past the attack, and the 6000
    // outputs use 12000 of the 96000 source samples, so the sample's end plays no part.
    EXPECT_NEAR (out.getSample (0, 2400), 0.5f, 0.01f);
    EXPECT_NEAR (out.getSample (0, 5500), 1.0f, 0.01f);
}

namespace
{
/** A 16-bit integer source, which the sound keeps compact. */
class Memory16Reader : public MemoryReader
{
public:
    Memory16Reader (juce::AudioBuffer<float> samples, double rate)
        : MemoryReader (std::move (samples), rate)
    {
        bitsPerSample = 16;
        usesFloatingPointData = false;
    }

    // The base class writes float bit patterns into the int buffers. This turns them into what an
    // integer reader delivers: 16-bit values in the upper half of a 32-bit int, so 1.0 becomes
    // 32767 * 65536. Null channel pointers are skipped, as readers may be asked for fewer channels
    // than they have.
    bool readSamples (int* const* dest, int numDest, int startOffset, juce::int64 start, int num) override
    {
        if (! MemoryReader::readSamples (dest, numDest, startOffset, start, num))
            return false;
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                for (int n = 0; n < num; ++n)
                {
                    auto& sample = dest[c][startOffset + n];
                    float value;
                    // The bits are copied instead of reading the int through a float pointer,
                    // which the language does not allow.
                    std::memcpy (&value, &sample, sizeof (float));
                    sample = juce::roundToInt (juce::jlimit (-1.0f, 1.0f, value) * 32767.0f) * 65536;
                }
        return true;
    }
};

struct VoiceCase
{
    const char* name;
    bool compact;
    int channelsIn, channelsOut;
    bool looped;
    int note;      // the root is 60
    int noteOffAt; // -1 for none
};

/** The voice's output worked out a sample at a time, from the sound's samples as floats. */
juce::AudioBuffer<float> referenceVoice (const HarvexSamplerSound& sound, int note, float velocity, double rate,
                                         int numSamples, int channelsOut, int noteOffAt)
{
    juce::AudioBuffer<float> out (channelsOut, numSamples);
    out.clear();
    juce::ADSR adsr;
    adsr.setSampleRate (rate);
    adsr.setParameters (sound.getEnvelope());
    adsr.noteOn();
    // Semitones from the root and the two rates combine into one step: a fifth up from 44100 to
    // 48000 Hz is 2^(7 / 12) * 0.91875, about 1.377 source samples per output sample.
    const auto ratio = std::pow (2.0, (note - sound.getMidiRootNote()) / 12.0) * sound.getSourceSampleRate() / rate;
    // A mono sound feeds both sides from channel 0, so averaging them for mono output returns the
    // same value.
    const auto right = sound.getNumChannels() > 1 ? 1 : 0;
    double position = 0.0;

    for (int n = 0; n < numSamples; ++n)
    {
        // The release has to begin before this sample's envelope value is taken, to match a voice
        // that gets its note-off between two blocks.
        if (n == noteOffAt)
            adsr.noteOff();
        // floor takes off as many whole loops as needed, should a step overshoot by more than one.
        // With the loop 200..611, of length 411, position 612.3 becomes 201.3.
        if (sound.isLooped() && position >= sound.getLoopEnd() + 1)
            position -= sound.getLoopLength() * std::floor ((position - sound.getLoopStart()) / sound.getLoopLength());

        const auto i = (int) position;
        const auto alpha = (float) (position - i);
        const auto j = sound.isLooped() && i == sound.getLoopEnd() ? sound.getLoopStart() : i + 1;
        const auto e = adsr.getNextSample() * velocity * sound.getGain();
        const auto l = ((1.0f - alpha) * sound.getSample (0, i) + alpha * sound.getSample (0, j)) * e;
        const auto r = ((1.0f - alpha) * sound.getSample (right, i) + alpha * sound.getSample (right, j)) * e;
        if (channelsOut > 1)
        {
            out.setSample (0, n, l);
            out.setSample (1, n, r);
        }
        else
        {
            out.setSample (0, n, (l + r) * 0.5f);
        }

        position += ratio;
        // Checked after the step, so a position exactly at the length is still played, out of the
        // extra samples past the end. Whatever follows the break stays at the zeros from clear.
        if (! adsr.isActive() || (! sound.isLooped() && position > sound.getLength()))
            break;
    }
    return out;
}
} // namespace

// Runs of samples go through separate loops, cut at the loop's end and the sample's: whatever the
// storage, channels, pitch and block sizes, the voice plays what a plain sample-by-sample loop
// plays, up to the last sample it plays. The positions may differ in their last bits, so no pitch
// is whole octaves above the root: such steps land exactly on the loop's wrap every few samples,
// where a difference in the last bit picks the sample before or after.
TEST (HarvexSamplerVoice, PlaysWhatASampleBySampleLoopPlays)
{
    const VoiceCase cases[] = {
        {"16-bit stereo, looped, a fifth up", true, 2, 2, true, 67, 1500},
        {"16-bit mono to stereo, looped, an octave and a bit up", true, 1, 2, true, 73, -1},
        {"16-bit stereo to mono, unlooped, a third down", true, 2, 1, false, 56, -1},
        {"16-bit stereo, unlooped, nearly two octaves up, to its end", true, 2, 2, false, 83, -1},
        {"float stereo, looped, at the root", false, 2, 2, true, 60, 700},
        {"float mono, unlooped, a tone down", false, 1, 1, false, 58, 300},
        {"float stereo, looped, nearly three octaves up", false, 2, 2, true, 95, -1},
    };
    const int blockSizes[] = {1, 13, 64, 500};

    for (const auto& c : cases)
        for (const auto block : blockSizes)
        {
            juce::AudioBuffer<float> samples (c.channelsIn, 900);
            for (int ch = 0; ch < c.channelsIn; ++ch)
                for (int n = 0; n < samples.getNumSamples(); ++n)
                    samples.setSample (ch, n, 0.8f * (float) std::sin (0.037 * n * (ch + 1) + 0.3 * ch));

            constexpr double rate = 48000.0;
            std::unique_ptr<MemoryReader> reader (c.compact ? new Memory16Reader (samples, 44100.0)
                                                            : new MemoryReader (samples, 44100.0));
            // The 0.005 s release is 240 output samples, so the latest note-off, at 1500, leaves
            // the voice silent well before 3000. Unlooped notes run out too: at a third down, 900
            // samples last about 1234 outputs.
            auto* sound = new HarvexSamplerSound ("S", *reader, allKeys(), 60, 0.001, 0.005, 30.0, 0.9f,
                                                  c.looped ? 200 : -1, c.looped ? 611 : -1, 0, 1);
            ASSERT_EQ (sound->isCompact(), c.compact) << c.name;
            ASSERT_EQ (sound->isLooped(), c.looped) << c.name;
            Synth s (sound, 1, rate);
            s.synth.noteOn (1, c.note, 0.7f);

            constexpr int total = 3000;
            juce::AudioBuffer<float> out (c.channelsOut, total);
            out.clear();
            int lastActive = 0;
            for (int start = 0; start < total; start += block)
            {
                const auto n = juce::jmin (block, total - start);
                // A note-off inside a block splits it, so that the release starts at the exact
                // sample referenceVoice uses. With blocks of 64, the note-off at 1500 falls in the
                // block from 1472, rendered as 28 and then 36 samples. If it falls on a block's
                // start there is nothing to render before it, and the other branch handles it.
                if (c.noteOffAt >= start && c.noteOffAt < start + n && c.noteOffAt > start)
                {
                    s.synth.renderNextBlock (out, juce::MidiBuffer(), start, c.noteOffAt - start);
                    s.synth.noteOff (1, c.note, 0.0f, true);
                    s.synth.renderNextBlock (out, juce::MidiBuffer(), c.noteOffAt, start + n - c.noteOffAt);
                }
                else
                {
                    if (c.noteOffAt == start)
                        s.synth.noteOff (1, c.note, 0.0f, true);
                    s.synth.renderNextBlock (out, juce::MidiBuffer(), start, n);
                }
                // Sampled after each block, so this is the end of the last block that left a voice
                // sounding.
                if (s.activeVoices() > 0)
                    lastActive = start + n;
            }

            const auto expected = referenceVoice (*sound, c.note, 0.7f, rate, total, c.channelsOut, c.noteOffAt);
            float worst = 0.0f;
            int worstAt = -1;
            for (int ch = 0; ch < c.channelsOut; ++ch)
                for (int n = 0; n < total; ++n)
                {
                    const auto d = std::abs (out.getSample (ch, n) - expected.getSample (ch, n));
                    if (d > worst)
                    {
                        worst = d;
                        worstAt = n;
                    }
                }
            EXPECT_LT (worst, 2.0e-6f) << c.name << ", blocks of " << block << ", at " << worstAt;

            // Something was played, and a note that ends goes quiet.
            EXPECT_GT (out.getMagnitude (0, 0, juce::jmin (total, 400)), 0.1f) << c.name;
            if (c.noteOffAt >= 0 || ! c.looped)
            {
                EXPECT_LT (lastActive, total) << c.name << ", blocks of " << block;
            }
        }
}

TEST (HarvexSynthesiser, RetriggerFadesThePreviousInstanceInOneMillisecond)
{
    juce::AudioBuffer<float> dc (1, 4 * 48000);
    for (int n = 0; n < dc.getNumSamples(); ++n)
        dc.setSample (0, n, 1.0f);
    Synth s (makeSound (dc, 48000.0, -1, -1, 0, 1, 0.0, 1.5));
    s.synth.noteOn (1, 60, 1.0f);
    s.render (100);
    s.synth.noteOn (1, 60, 1.0f);
    EXPECT_EQ (s.activeVoices(), 2);
    // One millisecond is 48 samples at 48 kHz: after 47 the old voice is still fading, and the
    // next 10 take it past the end.
    s.render (47); // within the millisecond
    EXPECT_EQ (s.activeVoices(), 2);
    s.render (10);
    EXPECT_EQ (s.activeVoices(), 1) << "the old instance is gone after 1 ms, not after its 1.5 s release";

    // The note-off still ends the new instance with the sound's own release.
    s.synth.noteOff (1, 60, 1.0f, true);
    // The first 48000 samples are 1 s of the 1.5 s release and the next pass it. The source lasts
    // 4 s, so the voice ends through its release and not by running out of samples.
    s.render (48000);
    EXPECT_EQ (s.activeVoices(), 1);
    s.render (48000);
    EXPECT_EQ (s.activeVoices(), 0);
}

TEST (HarvexSynthesiser, StealsTheOldestUnprotectedVoice)
{
    juce::AudioBuffer<float> dc (1, 48000);
    for (int n = 0; n < dc.getNumSamples(); ++n)
        dc.setSample (0, n, 1.0f);

    const auto playing = [] (Synth& s)
    {
        std::vector<int> notes;
        for (int i = 0; i < s.synth.getNumVoices(); ++i)
            if (s.synth.getVoice (i)->isVoiceActive())
                notes.push_back (s.synth.getVoice (i)->getCurrentlyPlayingNote());
        // Sorted, so the comparison is about which notes survive and not about which voice plays
        // them.
        std::sort (notes.begin(), notes.end());
        return notes;
    };

    {
        // All held: the lowest and the highest are kept, the oldest of the others goes.
        Synth s (makeSound (dc, 48000.0, -1, -1, 0, 1, 0.0, 1.0), 4);
        for (int note : {62, 60, 66, 64})
            s.synth.noteOn (1, note, 1.0f);
        // The lowest, 60, and the highest, 66, are spared. Of 62 and 64 the first was started
        // earlier, so 68 takes its voice.
        s.synth.noteOn (1, 68, 1.0f);
        EXPECT_EQ (playing (s), (std::vector<int>{60, 64, 66, 68}));
    }
    {
        // A released voice goes before an older held one.
        Synth s (makeSound (dc, 48000.0, -1, -1, 0, 1, 0.0, 1.0), 4);
        for (int note : {62, 60, 66, 64})
            s.synth.noteOn (1, note, 1.0f);
        s.synth.noteOff (1, 64, 1.0f, true);
        // Nothing is rendered after the note-off, so 64 is still in its release and its voice is
        // not free; 68 has to steal it, although 62 is older.
        s.synth.noteOn (1, 68, 1.0f);
        EXPECT_EQ (playing (s), (std::vector<int>{60, 62, 66, 68}));
    }
}
