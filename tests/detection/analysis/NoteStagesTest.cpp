#include "detection/SynthesizedAudio.h"
#include "detection/analysis/AnalysisPipeline.h"
#include "detection/analysis/ChordDecoder.h"
#include "detection/analysis/NoteSalience.h"
#include "detection/analysis/NoteSpectrum.h"
#include "detection/analysis/Spectrum.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace harvex;
using namespace harvex::testing;

namespace
{
constexpr int size = 8192;
constexpr double rate = 44100.0;

/** The Hann-windowed spectrum of tones with the harmonics given, one layer of each a detuning in
    cents (a pad's chorus is two or more layers a few cents apart). */
std::vector<float> spectrumOf (const std::vector<int>& pitches, const std::vector<double>& harmonics,
                               const std::vector<double>& layers = {0.0})
{
    std::vector<float> frame ((size_t) size, 0.0f);
    for (auto pitch : pitches)
        for (auto cents : layers)
        {
            const auto hz = hzOf (pitch) * std::pow (2.0, cents / 1200.0);
            for (int i = 0; i < size; ++i)
                for (size_t h = 0; h < harmonics.size(); ++h)
                    frame[(size_t) i] +=
                        (float) (0.1 * harmonics[h] * std::sin (2.0 * M_PI * hz * (double) (h + 1) * i / rate));
        }
    for (int i = 0; i < size; ++i)
        frame[(size_t) i] *= (float) (1.0 - std::cos (2.0 * M_PI * i / size));

    Spectrum spectrum (size);
    std::vector<float> magnitudes;
    spectrum.process (frame, magnitudes);
    return magnitudes;
}

/** The note saliences after a steady spectrum has been heard for the frames given. */
NoteSalience::Notes settle (NoteSalience& salience, const std::vector<float>& magnitudes, int frames)
{
    NoteSpectrum semitones (size, rate);
    NoteSpectrum::Notes spectrum{};
    NoteSalience::Notes notes{};
    for (int frame = 0; frame < frames; ++frame)
    {
        semitones.process (magnitudes, spectrum);
        salience.process (spectrum, notes);
    }
    return notes;
}

/** The pitch classes that hold the most salience, strongest first, as many as asked. */
std::vector<int> strongestClasses (const NoteSalience::Notes& notes, size_t count)
{
    std::array<float, 12> chroma{};
    for (int n = 0; n < NoteSalience::numNotes; ++n)
        chroma[(size_t) ((NoteSalience::lowestNote + n) % 12)] += notes[(size_t) n];
    std::vector<int> classes (12);
    std::iota (classes.begin(), classes.end(), 0);
    std::stable_sort (classes.begin(), classes.end(),
                      [&] (int a, int b) { return chroma[(size_t) a] > chroma[(size_t) b]; });
    classes.resize (count);
    std::sort (classes.begin(), classes.end());
    return classes;
}

/** Sets each of the pitches to the same height. */
void setHeights (NoteSalience::Notes& notes, std::initializer_list<int> pitches, float height)
{
    for (auto p : pitches)
        notes[(size_t) (p - NoteSalience::lowestNote)] = height;
}
} // namespace

// Harmonics are explained by their note, and the notes of a chord, pure sines too, stay its pitch
// classes rather than collapsing into one low note's harmonics.
TEST (NoteSalienceTest, TheSalienceOfAChordHoldsItsPitchClassesAndAToneItsOwn)
{
    struct Case
    {
        std::vector<int> pitches;
        std::vector<double> harmonics;
        std::vector<int> classes;
    };
    const Case cases[] = {
        {{45}, {1.0, 0.8, 0.64, 0.5, 0.4, 0.33}, {9}},         // A2 with bright partials: no E, no C#
        {{60, 64, 67}, {1.0}, {0, 4, 7}},                      // C4, E4, G4 as sines
        {{36, 60, 63, 67}, {1.0, 0.5, 0.3}, {0, 3, 7}},        // C minor over its bass
        {{45, 57, 60, 64, 67}, {1.0, 0.6, 0.4}, {0, 4, 7, 9}}, // A min7
    };

    for (const auto& c : cases)
    {
        NoteSalience salience;
        const auto notes = settle (salience, spectrumOf (c.pitches, c.harmonics), 3);
        EXPECT_EQ (strongestClasses (notes, c.classes.size()), c.classes) << c.pitches.front();
    }
}

// A sustained chord of two layers detuned either way, as a pad or a string section sounds, keeps its
// salience on its own pitch classes: the slopes its partials spread over the semitones beside them
// are no notes, around middle C and in the treble.
TEST (NoteSalienceTest, ADetunedLayeredChordGivesSalienceOnlyToItsOwnClasses)
{
    const std::vector<double> harmonics{1.0, 0.7, 0.5, 0.35, 0.25, 0.18};
    const std::vector<std::vector<int>> voicings{{60, 64, 67}, {55, 60, 64, 72}, {72, 76, 79}};
    for (const auto& pitches : voicings)
    {
        NoteSalience salience;
        const auto notes = settle (salience, spectrumOf (pitches, harmonics, {-8.0, 9.0}), 3);
        std::array<float, 12> chroma{};
        for (int n = 0; n < NoteSalience::numNotes; ++n)
            chroma[(size_t) ((NoteSalience::lowestNote + n) % 12)] += notes[(size_t) n];
        const auto total = std::accumulate (chroma.begin(), chroma.end(), 0.0f);
        const auto own = chroma[0] + chroma[4] + chroma[7];
        EXPECT_GT (own, 0.9f * total) << pitches.front();
    }

    // Each semitone beside a chord tone reads far below the tone itself.
    NoteSpectrum semitones (size, rate);
    NoteSpectrum::Notes spectrum{};
    semitones.process (spectrumOf ({60, 64, 67}, harmonics, {-8.0, 9.0}), spectrum);
    const auto at = [&spectrum] (int midi) { return spectrum[(size_t) (midi - NoteSpectrum::lowestNote)]; };
    for (auto beside : {59, 61, 63, 65, 66, 68})
        EXPECT_LT (at (beside), 0.1f * at (64)) << beside;
}

// Music tuned 30 cents sharp is read on its own grid once the tuning has settled.
TEST (NoteSpectrumTest, TheTuningFollowsMusicOffA440)
{
    NoteSpectrum semitones (size, rate);
    NoteSpectrum::Notes spectrum{};
    const auto magnitudes = spectrumOf ({57, 61, 64}, {1.0, 0.5}, {30.0});
    for (int frame = 0; frame < 200; ++frame)
        semitones.process (magnitudes, spectrum);
    EXPECT_NEAR (semitones.getTuning(), 0.3f, 0.03f);

    semitones.reset();
    EXPECT_EQ (semitones.getTuning(), 0.0f);
    semitones.process (std::vector<float> (10), spectrum);
    EXPECT_EQ (*std::max_element (spectrum.begin(), spectrum.end()), 0.0f); // a spectrum of another size
}

// Bins of infinity or NaN (a host's buffer of garbage) count as silence: the tuning and the notes stay finite, and
// the chord after them is read on the same grid.
TEST (NoteSpectrumTest, NonFiniteBinsLeaveTheTuningAlone)
{
    NoteSpectrum semitones (size, rate);
    NoteSpectrum::Notes spectrum{};
    const auto chord = spectrumOf ({57, 61, 64}, {1.0, 0.5}, {30.0});
    for (int frame = 0; frame < 200; ++frame)
        semitones.process (chord, spectrum);
    for (const auto bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        const auto settled = semitones.getTuning();
        semitones.process (std::vector<float> (chord.size(), bad), spectrum);
        EXPECT_EQ (semitones.getTuning(), settled);
        EXPECT_EQ (*std::max_element (spectrum.begin(), spectrum.end()), 0.0f);

        // Among the chord's own bins they are left out, and the rest still read as the chord.
        auto poisoned = chord;
        for (size_t k = 0; k < poisoned.size(); k += 3)
            poisoned[k] = bad;
        semitones.process (poisoned, spectrum);
        EXPECT_NEAR (semitones.getTuning(), 0.3f, 0.03f);
        EXPECT_TRUE (std::all_of (spectrum.begin(), spectrum.end(), [] (float v) { return std::isfinite (v); }));
    }

    semitones.process (chord, spectrum);
    EXPECT_NEAR (semitones.getTuning(), 0.3f, 0.03f);
    EXPECT_GT (spectrum[(size_t) (61 - NoteSpectrum::lowestNote)], 0.0f);
}

// Above middle C the notes are read from the window's newest half, so a note that has just begun reads
// at its full height; the bass below is still read from the whole window, and a short spectrum of the
// wrong size leaves the whole window's reading.
TEST (NoteSpectrumTest, TheTrebleIsReadFromTheNewestHalfOfTheWindow)
{
    const auto spectraOf = [] (double bassFrom, double trebleFrom)
    {
        std::vector<float> frame ((size_t) size), half ((size_t) size / 2);
        for (int i = 0; i < size; ++i)
        {
            const auto t = i / rate;
            frame[(size_t) i] = (float) ((i >= bassFrom * size ? 0.1 * std::sin (2.0 * M_PI * hzOf (45) * t) : 0.0) +
                                         (i >= trebleFrom * size ? 0.1 * std::sin (2.0 * M_PI * hzOf (69) * t) : 0.0));
        }
        for (int i = 0; i < size / 2; ++i)
            half[(size_t) i] = frame[(size_t) (size / 2 + i)] * (float) (1.0 - std::cos (2.0 * M_PI * i / (size / 2)));
        for (int i = 0; i < size; ++i)
            frame[(size_t) i] *= (float) (1.0 - std::cos (2.0 * M_PI * i / size));
        Spectrum whole (size), newest (size / 2);
        std::pair<std::vector<float>, std::vector<float>> spectra;
        whole.process (frame, spectra.first);
        newest.process (half, spectra.second);
        return spectra;
    };
    const auto a2 = (size_t) (45 - NoteSpectrum::lowestNote), a4 = (size_t) (69 - NoteSpectrum::lowestNote);

    // Each read is a first frame, on the same tuning.
    const auto read = [] (const std::vector<float>& whole, const std::vector<float>* newest)
    {
        NoteSpectrum semitones (size, rate);
        NoteSpectrum::Notes notes{};
        if (newest != nullptr)
            semitones.process (whole, *newest, notes);
        else
            semitones.process (whole, notes);
        return notes;
    };
    const auto held = spectraOf (0.0, 0.0), onset = spectraOf (0.0, 0.5);
    const auto steady = read (held.first, &held.second), started = read (onset.first, &onset.second),
               wholeOnly = read (onset.first, nullptr);

    EXPECT_NEAR (started[a4], steady[a4], 0.1f * steady[a4]);
    EXPECT_LT (wholeOnly[a4], 0.6f * steady[a4]);
    EXPECT_NEAR (started[a2], steady[a2], 0.01f * steady[a2]);
    // One amplitude reads about as high from either spectrum.
    EXPECT_NEAR (read (held.first, nullptr)[a4], steady[a4], 0.2f * steady[a4]);

    const std::vector<float> wrongSize (10);
    EXPECT_EQ (read (onset.first, &wrongSize), wholeOnly);
}

// The analysis weights its windows towards the newest samples; a steady tone must still read as
// high through them as through a Hann window, or every note level the later stages compare would
// shift with the window's shape.
TEST (NoteSpectrumTest, ASteadyToneReadsAsHighThroughTheNewestWeightedWindowsAsThroughHann)
{
    const auto readThrough = [] (int pitch, const std::vector<float>& longWindow, const std::vector<float>& shortWindow)
    {
        std::vector<float> frame ((size_t) size), half ((size_t) size / 2);
        for (int i = 0; i < size; ++i)
            frame[(size_t) i] = (float) (0.1 * std::sin (2.0 * M_PI * hzOf (pitch) * i / rate));
        for (int i = 0; i < size / 2; ++i)
            half[(size_t) i] = frame[(size_t) (size / 2 + i)] * shortWindow[(size_t) i];
        for (int i = 0; i < size; ++i)
            frame[(size_t) i] *= longWindow[(size_t) i];
        Spectrum whole (size), newest (size / 2);
        std::vector<float> wholeMagnitudes, newestMagnitudes;
        whole.process (frame, wholeMagnitudes);
        newest.process (half, newestMagnitudes);
        NoteSpectrum semitones (size, rate);
        NoteSpectrum::Notes notes{};
        semitones.process (wholeMagnitudes, newestMagnitudes, notes);
        return notes[(size_t) (pitch - NoteSpectrum::lowestNote)];
    };
    const auto hann = [] (int n)
    {
        std::vector<float> w ((size_t) n);
        for (int i = 0; i < n; ++i)
            w[(size_t) i] = (float) (1.0 - std::cos (2.0 * M_PI * i / n));
        return w;
    };
    const auto weighted = AnalysisPipeline::newestWeighted (size, AnalysisPipeline::windowFall),
               shortWeighted = AnalysisPipeline::newestWeighted (size / 2, AnalysisPipeline::shortWindowFall);
    // A Hann window of either size is the newest-weighted one that falls over half of it.
    const auto symmetric = AnalysisPipeline::newestWeighted (size, size / 2), plainHann = hann (size);
    for (size_t i = 0; i < symmetric.size(); i += 97)
        EXPECT_NEAR (symmetric[i], plainHann[i], 1.0e-5f) << i;

    for (int pitch : {33, 45, 57, 64, 69, 81, 93})
    {
        const auto plain = readThrough (pitch, hann (size), hann (size / 2));
        ASSERT_GT (plain, 0.0f) << pitch;
        EXPECT_NEAR (readThrough (pitch, weighted, shortWeighted), plain, 0.12f * plain) << pitch;
    }
}

// Held frames of one chord decide it; a new chord takes over once its frames outweigh the change cost.
TEST (ChordDecoderTest, DecidesTheChordWithItsBassAndFollowsAChange)
{
    const auto notesOf = [] (const std::vector<int>& pitches)
    {
        NoteSalience::Notes notes{};
        for (auto p : pitches)
            notes[(size_t) (p - NoteSalience::lowestNote)] = 1.0f;
        return notes;
    };
    const auto nameOf = [] (const ChordDecoder::Decision& d)
    {
        return juce::String (ChordDecoder::rootOf (d.state)) + " " +
               ChordDecoder::qualities()[(size_t) ChordDecoder::qualityOf (d.state)].name + "/" +
               juce::String (d.bassInterval);
    };

    ChordDecoder decoder;
    ChordDecoder::Decision d;
    for (int i = 0; i < 5; ++i)
        d = decoder.process (notesOf ({40, 60, 64, 67})); // C major over E
    ASSERT_TRUE (d.decided);
    EXPECT_EQ (nameOf (d), "0 maj/4");

    d = decoder.process (notesOf ({45, 57, 60, 64, 67, 71})); // A min7 over A, with the old voices
    for (int i = 0; i < 3; ++i)
        d = decoder.process (notesOf ({45, 57, 60, 64, 67}));
    EXPECT_EQ (nameOf (d), "9 min7/0");

    // A frame without notes is no chord, which the pipeline leaves the label showing through.
    d = decoder.process (NoteSalience::Notes{});
    EXPECT_EQ (d.state, ChordDecoder::noChord);
}

// A new chord whose notes grow while the last one's still ring (a slow attack over a long release) is
// named sooner for its rising notes than by their height alone, and a held chord is not disturbed.
TEST (ChordDecoderTest, ANewChordRisingUnderTheLastOnesRingIsNamedSooner)
{
    const auto framesToName = [] (float riseWeight)
    {
        ChordDecoder::Settings settings;
        settings.riseWeight = riseWeight;
        ChordDecoder decoder (settings);
        NoteSalience::Notes notes{};
        for (int i = 0; i < 10; ++i)
        {
            setHeights (notes, {48, 60, 64, 67}, 1.0f); // C major
            EXPECT_EQ (decoder.process (notes).state, 0 * ChordDecoder::numQualities);
        }
        // F# major rises over four frames while C major fades over many.
        for (int frame = 1; frame <= 20; ++frame)
        {
            setHeights (notes, {48, 60, 64, 67}, std::pow (0.85f, (float) frame));
            setHeights (notes, {54, 66, 70, 73}, std::min (1.0f, 0.2f * (float) frame));
            if (decoder.process (notes).state == 6 * ChordDecoder::numQualities)
                return frame;
        }
        return 21;
    };

    const auto withRise = framesToName (ChordDecoder::Settings{}.riseWeight), without = framesToName (0.0f);
    // Full height comes at the fifth frame; the change cost, which keeps single stray frames from
    // changing the chord, holds the fading one a frame or two longer.
    EXPECT_LE (withRise, 7);
    EXPECT_LT (withRise, without);
}

// A frame that has lost more than half its level is a sound ending, whose spectrum spreads to the
// neighbouring notes: however strongly those outweigh what is left of the chord, the chord stays.
TEST (ChordDecoderTest, AFadingFrameChangesNoChord)
{
    const auto afterTheFade = [] (float fadingShare)
    {
        ChordDecoder::Settings settings;
        settings.fadingShare = fadingShare;
        ChordDecoder decoder (settings);
        NoteSalience::Notes notes{};
        setHeights (notes, {48, 60, 64, 67}, 1.0f); // C major
        for (int i = 0; i < 10; ++i)
            decoder.process (notes);

        setHeights (notes, {48, 60, 64, 67}, 0.1f);
        setHeights (notes, {54, 66, 70, 73}, 0.3f); // as much as F# major
        return decoder.process (notes).state;
    };

    EXPECT_EQ (afterTheFade (ChordDecoder::Settings{}.fadingShare), 0 * ChordDecoder::numQualities);
    EXPECT_NE (afterTheFade (0.0f), 0 * ChordDecoder::numQualities); // what the rule keeps from happening
}

// A change costs little right after the notes' pitch classes turn and much while they hold: a decay
// that for a while tilts towards another chord's tones (a fading third, a partial swelling) keeps
// its chord, and a crossfade into a new chord names it, without stopping at the mixture on the way.
TEST (ChordDecoderTest, ANewChordIsTakenAtOnceAndADecayKeepsItsChord)
{
    const auto named = [] (const ChordDecoder::Settings& settings, const std::vector<NoteSalience::Notes>& frames)
    {
        ChordDecoder decoder (settings);
        std::vector<int> states;
        for (const auto& notes : frames)
            states.push_back (decoder.process (notes).state);
        return states;
    };
    // Scores scaled down, so that a clear chord needs a few frames to pay for a steady change.
    ChordDecoder::Settings gated;
    gated.modelScale = 0.02f;
    auto even = gated;
    even.steadyCost = even.changeCost;
    even.holdGrowth = 0.0f;
    auto steady = gated;
    steady.changeCost = steady.steadyCost;

    const auto fMajor = 5 * ChordDecoder::numQualities, aMinor = 9 * ChordDecoder::numQualities + 1;
    const auto firstOf = [] (const std::vector<int>& states, int state, int from)
    { return (int) (std::find (states.begin() + from, states.end(), state) - states.begin()) - from; };

    // F major held, then A minor at once: the pitch classes turn, and the change is cheap.
    std::vector<NoteSalience::Notes> change;
    for (int frame = 0; frame < 20; ++frame)
    {
        NoteSalience::Notes notes{};
        if (frame < 10)
            setHeights (notes, {41, 53, 57, 60}, 1.0f);
        else
            setHeights (notes, {45, 57, 60, 64}, 1.0f);
        change.push_back (notes);
    }
    const auto atOnce = firstOf (named (gated, change), aMinor, 10);
    EXPECT_LE (atOnce, 1);
    EXPECT_LT (atOnce, firstOf (named (steady, change), aMinor, 10));

    // F major drifting towards A minor a little at every frame (F fading, E growing), never
    // turning from its recent level: it pays the steady cost and stays longer than it would if
    // every change were cheap.
    std::vector<NoteSalience::Notes> drift;
    for (int frame = 0; frame < 40; ++frame)
    {
        const auto k = juce::jlimit (0.0f, 1.0f, (float) (frame - 10) / 20.0f);
        NoteSalience::Notes notes{};
        setHeights (notes, {45, 57, 60}, 1.0f);
        setHeights (notes, {41, 53}, 1.0f - k);
        setHeights (notes, {64}, k);
        drift.push_back (notes);
    }
    const auto held = firstOf (named (gated, drift), aMinor, 10), cheap = firstOf (named (even, drift), aMinor, 10);
    EXPECT_LT (cheap, held);
    EXPECT_EQ (named (gated, drift)[12], fMajor);
}

// A struck chord whose third dies first while a partial a semitone above it lingers tilts, frame by
// frame, towards a suspension with no new note: the longer the fade goes on, the more a change costs,
// so the chord keeps its name to the end, and a chord struck after the long fade is still taken at once.
TEST (ChordDecoderTest, AFadingChordKeepsItsNameUntilANewOneIsStruck)
{
    const auto cMajor = 0 * ChordDecoder::numQualities, aMinor = 9 * ChordDecoder::numQualities + 1;
    const auto play = [] (float holdGrowth, std::vector<int>& fade, std::vector<int>& after)
    {
        ChordDecoder::Settings settings;
        settings.holdGrowth = holdGrowth;
        ChordDecoder decoder (settings);
        NoteSalience::Notes notes{};
        // 2.5 seconds of a piano-like decay, a frame every 1024 samples: root and fifth lose 3 %
        // every 46 ms, the third 12 %, the F above it (a partial, a neighbour's smear) only 1 %.
        const auto perFrame = (float) AnalysisPipeline::analysisHop / 2048.0f;
        for (int frame = 0; frame < 110; ++frame)
        {
            const auto t = perFrame * (float) frame;
            setHeights (notes, {48, 60, 67}, std::pow (0.97f, t));
            setHeights (notes, {64}, std::pow (0.88f, t));
            setHeights (notes, {65}, 0.15f * std::pow (0.99f, t));
            fade.push_back (decoder.process (notes).state);
        }
        notes = {};
        setHeights (notes, {45, 57, 60, 64}, 1.0f);
        for (int frame = 0; frame < 4; ++frame)
            after.push_back (decoder.process (notes).state);
    };

    std::vector<int> fade, after, fadeFlat, afterFlat;
    play (ChordDecoder::Settings{}.holdGrowth, fade, after);
    play (0.0f, fadeFlat, afterFlat);

    EXPECT_EQ (std::count (fade.begin(), fade.end(), cMajor), (long) fade.size());
    EXPECT_EQ (after[1], aMinor);
    // What the growing cost keeps from happening: a flat one lets the fade rename the chord.
    EXPECT_NE (fadeFlat.back(), cMajor);
}

// A pad's change: the new chord's tones swell slowly while the last chord's ring out beside them, each
// a semitone from one of the new ones (A major, C#3 E3 A3, into F minor, C3 F3 Ab3), over a bass
// struck at once. At the new chord's middle the falling tones are the last chord's release and count
// for nothing, so F minor is named where, heard as they are, the E and A still sounding make it
// F maj7. A held seventh (B beside C, neither moving), a struck chord dying away (everything falls)
// and a strum (everything rises) keep every tone and their names.
TEST (ChordDecoderTest, TonesFallingBesideANewChordsRisingOnesAreItsRelease)
{
    const auto fMinor = 5 * ChordDecoder::numQualities + 1, fMajor7 = 5 * ChordDecoder::numQualities + 3;
    const auto change = [] (int releaseFrames, std::array<float, 12>& keep)
    {
        ChordDecoder::Settings settings;
        settings.releaseFrames = releaseFrames;
        ChordDecoder decoder (settings);
        NoteSalience::Notes notes{};
        setHeights (notes, {45, 49, 52, 57}, 1.0f);
        for (int frame = 0; frame < 10; ++frame)
            decoder.process (notes);
        int state = ChordDecoder::noChord;
        setHeights (notes, {45}, 0.0f);
        setHeights (notes, {41}, 1.0f);
        for (int frame = 1; frame <= 5; ++frame)
        {
            setHeights (notes, {49, 52, 57}, std::pow (0.9f, (float) frame));
            setHeights (notes, {48, 53, 56}, 0.08f * (float) frame);
            state = decoder.process (notes).state;
        }
        keep = decoder.getTrebleKeep();
        return state;
    };
    std::array<float, 12> keep{}, keepWithout{};
    EXPECT_EQ (change (ChordDecoder::Settings{}.releaseFrames, keep), fMinor);
    for (const auto pc : {1, 4, 9})
        EXPECT_EQ (keep[(size_t) pc], ChordDecoder::Settings{}.releaseKeep) << pc;
    for (const auto pc : {0, 5, 8})
        EXPECT_EQ (keep[(size_t) pc], 1.0f) << pc;
    // What the rule keeps from happening.
    EXPECT_EQ (change (0, keepWithout), fMajor7);

    struct Case
    {
        const char* name;
        std::vector<int> pitches;
        float from, step; // each frame's height: from * step ^ frame, at most 1
    };
    const Case cases[] = {
        {"held C maj7", {48, 52, 55, 59}, 1.0f, 1.0f},
        {"C major dying away", {36, 48, 52, 55}, 1.0f, 0.93f},
        {"C maj7 strummed", {36, 48, 52, 55, 59}, 0.1f, 1.5f},
    };
    for (const auto& c : cases)
    {
        ChordDecoder::Settings off;
        off.releaseFrames = 0;
        ChordDecoder decoder, without (off);
        NoteSalience::Notes notes{};
        for (int frame = 0; frame < 30; ++frame)
        {
            for (auto p : c.pitches)
                notes[(size_t) (p - NoteSalience::lowestNote)] =
                    std::min (1.0f, c.from * std::pow (c.step, (float) frame));
            const auto state = decoder.process (notes).state;
            ASSERT_EQ (state, without.process (notes).state) << c.name << " at frame " << frame;
            for (const auto k : decoder.getTrebleKeep())
                ASSERT_EQ (k, 1.0f) << c.name << " at frame " << frame;
        }
    }
}

// A chord whose partials hardly fall (brass, an organ) is read with the profiles of its timbre, so
// the twelfths of its tones (the third's is the major seventh, the root's seventh partial the minor
// one) name no seventh; a pure or a plucked chord keeps the usual profiles.
TEST (NoteSalienceTest, EachTimbreIsReadWithItsOwnPartials)
{
    struct Case
    {
        std::vector<int> pitches;
        std::vector<double> harmonics;
        float ratio;
    };
    const Case cases[] = {
        {{60, 64, 67}, {1.0, 0.95, 0.9, 0.86, 0.81, 0.77, 0.74, 0.7}, 0.95f}, // C4, E4, G4 as brass
        {{48, 52, 55}, {1.0, 0.95, 0.9, 0.86, 0.81, 0.77, 0.74, 0.7}, 0.95f}, // an octave lower
        {{60, 64, 67}, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0.95f},      // all partials alike
        {{60, 64, 67}, {1.0}, 0.8f},                                          // sines
        {{60, 64, 67}, {1.0, 0.6, 0.4, 0.2}, 0.8f},                           // plucked
    };

    for (const auto& c : cases)
    {
        NoteSalience salience;
        const auto notes = settle (salience, spectrumOf (c.pitches, c.harmonics), 30);
        EXPECT_EQ (salience.getPartialRatio (salience.getTimbre()), c.ratio) << c.pitches.front();

        std::array<float, 12> chroma{};
        for (int n = 0; n < NoteSalience::numNotes; ++n)
            chroma[(size_t) ((NoteSalience::lowestNote + n) % 12)] += notes[(size_t) n];
        EXPECT_EQ (strongestClasses (notes, 3), (std::vector<int>{0, 4, 7})) << c.pitches.front();
        EXPECT_LT (chroma[10], 0.2f * chroma[0]) << c.pitches.front();
        EXPECT_LT (chroma[11], 0.15f * chroma[0]) << c.pitches.front();
    }

    // After silence the usual profiles are back.
    NoteSalience salience;
    settle (salience, spectrumOf ({60, 64, 67}, cases[0].harmonics), 30);
    salience.reset();
    EXPECT_EQ (salience.getTimbre(), 0);
}

// A loud bass note whose partials fall fast (a bass guitar) under a quiet chord standing on its
// third, fourth and fifth partials (F2 under C4, F4, A4): the chord's tones are not taken for the
// bass's partials, as they would be with the bass read by the chord's profile.
TEST (NoteSalienceTest, AQuietChordOnTheBassPartialsKeepsItsTones)
{
    const auto bass = spectrumOf ({41}, {1.0, 0.7, 0.45, 0.3, 0.2, 0.1});
    const auto chord = spectrumOf ({60, 65, 69}, {1.0, 0.4, 0.2});
    std::vector<float> mix (bass.size());
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = bass[i] + 0.25f * chord[i];

    NoteSalience salience;
    const auto notes = settle (salience, mix, 30);
    const auto at = [&notes] (int midi) { return notes[(size_t) (midi - NoteSalience::lowestNote)]; };
    for (auto tone : {60, 65, 69})
        EXPECT_GT (at (tone), 0.05f * at (41)) << tone;
}
