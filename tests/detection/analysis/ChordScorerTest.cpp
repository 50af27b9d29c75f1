#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "detection/Analyser.h"
#include "detection/LivePipeline.h"

#include <gtest/gtest.h>

using namespace harvex;
using namespace harvex::testing;

namespace
{
// Partials of a bright struck string: strong third and fifth harmonics.
const std::vector<double> brightTone{1.0, 0.8, 0.7, 0.5, 0.45, 0.3, 0.2, 0.15};

struct Heard
{
    juce::String label;
    int inversion = -1;
};

/** Plays the audio through a live pipeline in host blocks of 512 and returns the label shown at its
    end and the inversion of the chord recorded. */
Heard play (const std::vector<float>& audio)
{
    LivePipeline live (44100.0, 512);
    live.play (audio);

    Heard heard{live.label()};
    if (! live.target.items.empty())
        heard.inversion = live.target.items.back()->getChord()->getInversion();
    return heard;
}

/** Plays the pitches for 1.5 s, with the quiet ones at a share of the level. */
Heard hear (const std::vector<int>& pitches, const std::vector<double>& harmonics, const std::vector<int>& quiet = {},
            float quietShare = 0.7f)
{
    std::vector<float> audio, soft;
    appendRichTones (audio, pitches, 1.5, 44100.0, harmonics);
    appendRichTones (soft, quiet, 1.5, 44100.0, harmonics, 0.0, 0.1f * quietShare);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] += soft[i];
    return play (audio);
}

const char* const rootNames[] = {"C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"};
} // namespace

// Every quality on roots across the octave, voiced as a keyboard player would (a bass from A1 to G#2,
// the chord in close position from its root between E3 and D#4), in root position and on its third
// or fifth: the same weights serve every root, so a quality named on one root and missed on another
// is a fault of the features' turning.
TEST (ChordScorerTest, CleanChordsOfEveryQualityAreNamedOnEveryRootAndInversion)
{
    const MusicDatabaseHolder database;
    juce::StringArray misses;
    int tried = 0;

    for (int q = 0; q < ChordDecoder::numQualities; ++q)
    {
        const auto& quality = ChordDecoder::qualities()[(size_t) q];
        for (const int root : {0, 3, 7, 10})
        {
            for (int inversion = 0; inversion < 3; ++inversion)
            {
                // A diminished or augmented chord in inversion is another of its kind by ear, and a
                // sus4 on its fourth is the sus2 of that tone.
                const juce::String name (quality.name);
                if (inversion > 0 && (name == "dim" || name == "aug" || (name == "sus4" && inversion == 1)))
                    continue;

                const auto bassTone = (root + quality.intervals[(size_t) inversion]) % 12;
                std::vector<int> pitches{33 + (bassTone + 3) % 12};
                for (int t = 0; t < quality.size; ++t)
                    pitches.push_back (52 + (root + 8) % 12 + quality.intervals[(size_t) t]);

                const auto expected = juce::String (rootNames[root]) + " " + quality.name;
                const auto heard = hear (pitches, brightTone);
                ++tried;
                const auto what = expected + " on tone " + juce::String (inversion);
                // On its third, a seventh a fifth above that third is the sixth partial of the bass
                // (B4 over E2 in C maj7), and the transcription may give it to the bass: the scorer
                // then hears the triad over it. The root and the bass must still be right.
                const auto seventhOnTheBassPartial =
                    inversion == 1 && quality.size == 4 && quality.intervals[3] - quality.intervals[1] == 7;
                if (seventhOnTheBassPartial)
                {
                    EXPECT_TRUE (heard.label.startsWith (juce::String (rootNames[root]) + " "))
                        << what << ": " << heard.label;
                    EXPECT_EQ (heard.inversion, inversion) << what;
                    continue;
                }
                if (heard.label != expected || heard.inversion != inversion)
                    misses.add (what + ": " + heard.label + " on tone " + juce::String (heard.inversion));
            }
        }
    }

    EXPECT_EQ (tried, 4 * (6 * 3 + 2 + 2));
    EXPECT_TRUE (misses.isEmpty()) << misses.joinIntoString ("\n");
}

// A seventh among the chord's tones makes a seventh chord, also played 3 dB softer, while one
// far above the chord (a melody, or the partials of the tones below) leaves the triad: the pairs a
// template score confused.
TEST (ChordScorerTest, TriadsAndTheirSeventhsAreToldApart)
{
    const MusicDatabaseHolder database;
    struct Case
    {
        std::vector<int> pitches, quiet;
        const char* name;
    };
    const Case cases[] = {
        {{38, 62, 66, 69}, {}, "D maj"},       {{38, 62, 66, 69, 72}, {}, "D 7"},
        {{38, 62, 66, 69, 73}, {}, "D maj7"},  {{40, 64, 67, 71}, {}, "E min"},
        {{40, 64, 67, 71, 74}, {}, "E min7"},  {{41, 60, 65, 69}, {}, "F maj"},
        {{41, 57, 60, 64, 65}, {}, "F maj7"},  {{43, 59, 62, 65, 67}, {}, "G 7"},
        {{45, 60, 64, 69}, {}, "A min"},       {{45, 55, 60, 64, 69}, {}, "A min7"},
        {{36, 52, 55, 60}, {58}, "C 7"},       {{33, 57, 60, 64}, {55}, "A min7"},
        {{36, 52, 55, 60, 64}, {83}, "C maj"}, {{43, 55, 59, 62, 67}, {89}, "G maj"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (hear (c.pitches, brightTone, c.quiet).label, c.name) << c.name;
}

// A bass held at twice a tone's level under a struck chord that dies away by 10 dB a second: by
// the end the bass outsounds the chord, and its twelfth lands on a tone a third or a fifth above
// the chord's (C/E would be E min with the B of the bass's twelfth). The chord keeps its root and
// names the bass as its inversion.
TEST (ChordScorerTest, AChordOverALoudBassOnItsThirdOrFifthIsNamedByItsRoot)
{
    const MusicDatabaseHolder database;
    // Partials of a fingered bass: a strong second and third.
    const std::vector<double> bassTone{1.0, 0.9, 0.6, 0.35, 0.2, 0.1};
    struct Case
    {
        int bass;
        std::vector<int> chord;
        const char* name;
        int inversion;
    };
    const Case cases[] = {
        {40, {60, 64, 67}, "C maj", 1},     {36, {57, 60, 64}, "A min", 1},     {35, {55, 59, 62}, "G maj", 1},
        {45, {53, 57, 60, 65}, "F maj", 1}, {41, {62, 65, 69}, "D min", 1},     {43, {60, 64, 67}, "C maj", 2},
        {38, {55, 59, 62}, "G maj", 2},     {45, {50, 57, 62, 65}, "D min", 2},
    };

    for (const auto& c : cases)
    {
        std::vector<float> audio, bass;
        appendRichTones (audio, c.chord, 2.0, 44100.0, brightTone, 10.0, 0.08f);
        appendRichTones (bass, {c.bass}, 2.0, 44100.0, bassTone, 0.0, 0.16f);
        for (size_t i = 0; i < audio.size(); ++i)
            audio[i] += bass[i];
        const auto heard = play (audio);
        EXPECT_EQ (heard.label, juce::String (c.name)) << c.name << " over " << c.bass;
        EXPECT_EQ (heard.inversion, c.inversion) << c.name << " over " << c.bass;
    }
}

// A 0.5 s chord over the release of the one before it, as a pad's or a string section's long
// release sounds under the next chord: the last chord's tones, still near 0.4 of the new chord's
// level, are not the new chord's. In each pair the two chords' tones together make another chord
// (A maj with G maj7's G is A 7, F min with A maj's C# is F maj), which a scorer fitted only to
// chords as they sound alone names. Once the window has left the last chord behind (0.2 s on), the
// new chord scores best in nearly every frame (a frame every 23 ms): at most one in ten, and a quarter
// of any one pair's, hears the release as the new chord's extension.
TEST (ChordScorerTest, AChordOverTheLastOnesReleaseIsScoredWithoutIt)
{
    const MusicDatabaseHolder database;
    // A warm pad's partials: a strong fundamental, the upper ones falling soon.
    const std::vector<double> padTone{1.0, 0.5, 0.3, 0.15, 0.08};
    const std::vector<double> bassTone{1.0, 0.9, 0.6, 0.35, 0.2, 0.1};
    struct Case
    {
        std::vector<int> last, next;
        int lastBass, nextBass, root;
        juce::String quality;
    };
    const Case cases[] = {
        {{57, 61, 64}, {53, 56, 60}, 45, 41, 5, "min"},     {{53, 56, 60}, {55, 59, 62, 66}, 41, 43, 7, "maj7"},
        {{55, 59, 62, 66}, {57, 61, 64}, 43, 45, 9, "maj"}, {{57, 61, 64}, {53, 57, 60, 64}, 45, 41, 5, "maj7"},
        {{60, 63, 67, 70}, {60, 64, 67}, 36, 36, 0, "maj"}, {{62, 65, 69}, {55, 59, 62}, 38, 43, 7, "maj"},
    };
    constexpr double rate = 44100.0, lastSeconds = 1.5, nextSeconds = 0.5, attackSeconds = 0.05;
    const auto& qualities = ChordDecoder::qualities();
    const auto nameOf = [&] (int state)
    {
        return juce::String (rootNames[ChordDecoder::rootOf (state)]) + " " +
               qualities[(size_t) ChordDecoder::qualityOf (state)].name;
    };

    juce::StringArray misses;
    int totalFrames = 0;
    for (const auto& c : cases)
    {
        std::vector<float> audio, next, release, bass;
        appendRichTones (audio, c.last, lastSeconds, rate, padTone, 0.0, 0.08f);
        appendRichTones (next, c.next, nextSeconds, rate, padTone, 0.0, 0.08f);
        for (size_t i = 0; i < next.size(); ++i)
            next[i] *= (float) std::min (1.0, (double) i / (attackSeconds * rate));
        audio.insert (audio.end(), next.begin(), next.end());
        // The release: the last chord's tones from 0.4 of the new chord's level, falling 3 dB a second;
        // the bass changes at once.
        appendSilence (release, lastSeconds, rate);
        appendRichTones (release, c.last, nextSeconds, rate, padTone, 3.0, 0.08f * 0.4f);
        appendRichTones (bass, {c.lastBass}, lastSeconds, rate, bassTone, 0.0, 0.1f);
        appendRichTones (bass, {c.nextBass}, nextSeconds, rate, bassTone, 0.0, 0.1f);
        for (size_t i = 0; i < audio.size(); ++i)
            audio[i] += release[i] + bass[i];

        int expected = -1;
        for (int q = 0; q < ChordDecoder::numQualities; ++q)
            if (c.quality == qualities[(size_t) q].name)
                expected = c.root * ChordDecoder::numQualities + q;
        ASSERT_GE (expected, 0) << c.quality;

        LivePipeline live (rate, 512);
        const auto& decoder = live.pipeline.getDecoder();
        auto framesBefore = decoder.getFrames();
        int scoredFrames = 0, missed = 0;
        live.play (audio,
                   [&] (double end)
                   {
                       const auto newFrame = decoder.getFrames() != framesBefore;
                       framesBefore = decoder.getFrames();
                       if (! newFrame || end < lastSeconds + 0.2 || ! decoder.wasScored())
                           return;
                       ++scoredFrames;
                       const auto& scores = decoder.getScores();
                       const auto best =
                           (int) (std::max_element (scores.begin(), scores.begin() + ChordDecoder::numChords) -
                                  scores.begin());
                       missed += best != expected ? 1 : 0;
                       if (best != expected)
                           misses.add (nameOf (expected) + " scored as " + nameOf (best) + " at " +
                                       juce::String (end - lastSeconds, 2) + " s");
                   });
        EXPECT_GE (scoredFrames, 5) << nameOf (expected);
        EXPECT_LE (missed, scoredFrames / 4) << nameOf (expected) << ": " << missed << " of " << scoredFrames;
        totalFrames += scoredFrames;
    }
    EXPECT_LE (misses.size() * 10, totalFrames) << misses.joinIntoString ("\n");
}
