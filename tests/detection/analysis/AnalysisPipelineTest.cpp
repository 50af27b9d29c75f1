#include "detection/analysis/AnalysisPipeline.h"
#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "detection/Analyser.h"
#include "detection/LivePipeline.h"
#include "detection/SynthesizedAudio.h"

#include <gtest/gtest.h>

#include <limits>

using namespace harvex;
using namespace harvex::testing;

namespace
{
class AnalysisPipelineTest : public ::testing::Test
{
protected:
    /** Feeds the audio as a host would, block by block, with the worker catching up after each. */
    void playLive (AnalysisPipeline& pipeline, const std::vector<float>& audio, double rate = 44100.0, int block = 1024)
    {
        pipeline.setSampleRate (rate, block);
        for (size_t start = 0; start < audio.size(); start += (size_t) block)
        {
            const auto n = (int) std::min ((size_t) block, audio.size() - start);
            pipeline.addSamples (audio.data() + start, n);
            manager.seconds = manager.seconds.load() + (float) (n / rate);
            while (pipeline.processStep())
            {
            }
            if (firstChordAt < 0.0 && chordLabel() != "-")
                firstChordAt = manager.seconds.load();
        }
    }

    juce::String notesLabel() { return analyser.getAudioNotesLabel().getText(); }
    juce::String chordLabel() { return analyser.getAudioChordLabel().getText(); }

    MusicDatabaseHolder database;
    FakeAnalyserManager manager;
    HarvexState state;
    Analyser analyser{manager, state.analyserState};
    RecordingTarget target;
    double firstChordAt = -1.0;
};
} // namespace

TEST_F (AnalysisPipelineTest, EveryMajorAndMinorTriadIsDetectedWithItsRootAndQuality)
{
    for (int root = 0; root < 12; ++root)
    {
        for (const bool minor : {false, true})
        {
            AnalysisPipeline pipeline (manager, analyser, target, true);
            target.items.clear();
            std::vector<float> audio;
            appendTones (audio, triadWithBass (root, minor), 1.5, 44100.0);
            playLive (pipeline, audio);

            ASSERT_EQ (target.items.size(), 1u)
                << root << (minor ? "m" : "") << " " << target.chordNames().joinIntoString (",");
            const auto& chord = target.items.front()->getChord();
            EXPECT_EQ (chord->getRoot()->pitchClass, root) << chord->getName (false);
            EXPECT_EQ (chord->getType()->isMinor, minor) << chord->getName (false);
            EXPECT_EQ (chord->getOctave(), 3);
        }
    }
}

TEST_F (AnalysisPipelineTest, AChordAfterSilenceIsNamedOnceHalfTheWindowSoundsIt)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    std::vector<float> audio;
    appendSilence (audio, 1.0, 44100.0);
    appendTones (audio, triadWithBass (0, false), 1.0, 44100.0);
    playLive (pipeline, audio);

    // The first hops that reach the onset name nothing; the next one, with half the window
    // sounding, does. Steps of 1024 samples add at most one more.
    ASSERT_GT (firstChordAt, 0.0);
    const auto delay = firstChordAt - 1.0;
    constexpr auto hop = AnalysisPipeline::analysisHop;
    EXPECT_GE (delay, AnalysisPipeline::onsetHops * hop / 44100.0) << delay;
    EXPECT_LE (delay, ((AnalysisPipeline::onsetHops + 1) * hop + 1024) / 44100.0) << delay;
    EXPECT_EQ (chordLabel(), "C maj");
    EXPECT_EQ (notesLabel(), "C, E, G");
}

TEST_F (AnalysisPipelineTest, BothPipelinesClearTheAnalysersAudioLabelsOnceTheAudioFallsSilent)
{
    std::vector<float> chord, silence;
    appendTones (chord, triadWithBass (2, false), 1.5, 44100.0);
    appendSilence (silence, 1.0, 44100.0);

    // The live pipeline names the chord with the Analyser's own note spelling.
    AnalysisPipeline live (manager, analyser, target, true);
    playLive (live, chord);
    EXPECT_EQ (notesLabel(), "D, F#, A");
    EXPECT_EQ (chordLabel(), "D maj");
    playLive (live, silence);
    EXPECT_EQ (notesLabel(), "-");
    EXPECT_EQ (chordLabel(), "-");

    // The file pipeline shows no chord, but its silence clears the same labels.
    analyser.setAudioLabels ("D maj");
    AnalysisPipeline file (manager, analyser, target, false);
    playLive (file, chord);
    EXPECT_EQ (chordLabel(), "D maj");
    playLive (file, silence);
    EXPECT_EQ (notesLabel(), "-");
    EXPECT_EQ (chordLabel(), "-");
}

TEST_F (AnalysisPipelineTest, AHeldChordIsRecordedOnceAndNotAtAllWhileNotRecording)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    std::vector<float> audio;
    appendTones (audio, triadWithBass (7, true), 4.0, 44100.0);
    playLive (pipeline, audio);
    EXPECT_EQ (target.chordNames(), juce::StringArray ("G min"));

    target.items.clear();
    target.recording = false;
    AnalysisPipeline other (manager, analyser, target, true);
    playLive (other, audio);
    EXPECT_TRUE (target.items.empty());
    EXPECT_EQ (chordLabel(), "G min");
}

TEST_F (AnalysisPipelineTest, SuspensionsAreNamedAndRecorded)
{
    struct Case
    {
        std::vector<int> pitches;
        const char* label;
    };
    const Case cases[] = {
        {{36, 60, 65, 67}, "C sus4"},
        {{43, 55, 60, 62}, "G sus4"},
        {{38, 62, 67, 69}, "D sus4"},
    };

    for (const auto& c : cases)
    {
        AnalysisPipeline pipeline (manager, analyser, target, true);
        target.items.clear();
        analyser.setAudioLabels ("-");
        std::vector<float> audio;
        appendTones (audio, c.pitches, 2.0, 44100.0, 0.1f);
        playLive (pipeline, audio);
        EXPECT_EQ (chordLabel(), c.label);
        EXPECT_EQ (target.chordNames(), juce::StringArray (c.label)) << target.chordNames().joinIntoString (",");
    }
}

// Samples that are not numbers count as silence: what comes after them is still named.
TEST_F (AnalysisPipelineTest, SamplesThatAreNotNumbersNeverReachTheAnalysis)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    std::vector<float> audio;
    appendTones (audio, triadWithBass (5, false), 0.5, 44100.0);
    for (size_t i = 0; i < audio.size(); i += 7)
        audio[i] = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    appendTones (audio, triadWithBass (9, true), 1.5, 44100.0);
    playLive (pipeline, audio);
    EXPECT_EQ (chordLabel(), "A min");
}

TEST_F (AnalysisPipelineTest, TheFileSilenceLevelAdaptsToRunsOfSteps)
{
    AnalysisPipeline pipeline (manager, analyser, target, false);
    pipeline.setSampleRate (44100.0, -1);
    pipeline.setSilenceIndex (6);
    pipeline.restart();

    std::vector<float> tone, silence (1024, 0.0f);
    appendTones (tone, {69}, 1024.0 / 44100.0, 44100.0);

    const auto steps = [&pipeline] (const std::vector<float>& block, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            pipeline.addSamples (block.data(), (int) block.size());
            pipeline.processStep();
        }
    };

    // Silence at the most sensitive level cannot go further.
    steps (silence, 2);
    steps (silence, 40);
    EXPECT_EQ (pipeline.getSilenceIndex(), 6);

    steps (tone, 2); // the newest frame turns loud
    const auto start = pipeline.getSilenceIndex();
    steps (tone, 30);
    EXPECT_EQ (pipeline.getSilenceIndex(), start - 1);
    steps (tone, 31);
    EXPECT_EQ (pipeline.getSilenceIndex(), start - 2);

    // The last loud frame leaves the newest frame within four steps.
    steps (silence, 4 + 16);
    EXPECT_EQ (pipeline.getSilenceIndex(), start - 2);
    steps (silence, 5);
    EXPECT_EQ (pipeline.getSilenceIndex(), start - 1);

    // However long the sound, the level stops where a decaying chord still sounds.
    steps (tone, 31 * 8);
    EXPECT_EQ (pipeline.getSilenceIndex(), AnalysisPipeline::leastFileSilenceIndex);
}

TEST_F (AnalysisPipelineTest, HostBlockSizeSetsTheStepAndARequestedResetEmptiesTheInput)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    pipeline.setSampleRate (44100.0, 512);
    pipeline.processStep();
    EXPECT_EQ (pipeline.getStepSize(), AnalysisPipeline::smallStep);
    pipeline.setSampleRate (48000.0, 1024);
    pipeline.processStep();
    EXPECT_EQ (pipeline.getStepSize(), AnalysisPipeline::largeStep);

    std::vector<float> audio (10000, 0.1f);
    pipeline.addSamples (audio.data(), (int) audio.size());
    EXPECT_EQ (pipeline.getRing().getNumReady(), 10000);
    pipeline.requestReset();
    pipeline.processStep();
    EXPECT_EQ (pipeline.getRing().getNumReady(), 0);

    // Audio that arrives between the request and the worker's step is the new start, not stale: a busy worker
    // comes to the request late.
    pipeline.addSamples (audio.data(), (int) audio.size());
    pipeline.requestReset();
    pipeline.addSamples (audio.data(), 6000);
    pipeline.processStep();
    EXPECT_EQ (pipeline.getRing().getNumReady(), 6000 - AnalysisPipeline::largeStep);
}

namespace
{
// Partials of a bright struck string: strong third and fifth harmonics.
const std::vector<double> brightTone{1.0, 0.8, 0.7, 0.5, 0.45, 0.3, 0.2, 0.15};
} // namespace

TEST_F (AnalysisPipelineTest, BrightTriadsAreNamedAsTriadsAndASeventhKeepsItsThird)
{
    struct Case
    {
        std::vector<int> pitches;
        const char* name;
    };
    const Case cases[] = {
        {{36, 60, 64, 67}, "C maj"}, {{35, 59, 62, 66}, "B min"},  {{33, 57, 60, 64, 69}, "A min"},
        {{43, 59, 62, 65}, "G 7"},   {{41, 57, 60, 64}, "F maj7"},
    };

    for (const auto& c : cases)
    {
        AnalysisPipeline pipeline (manager, analyser, target, true);
        analyser.setAudioLabels ("-");
        std::vector<float> audio;
        appendRichTones (audio, c.pitches, 1.5, 44100.0, brightTone);
        playLive (pipeline, audio, 44100.0, 512);
        EXPECT_EQ (chordLabel(), c.name);
    }
}

TEST_F (AnalysisPipelineTest, ADecayingChordIsShownUntilItStopsAtAnyInputLevel)
{
    for (const float level : {0.1f, 0.002f})
    {
        // 20 dB a second for two seconds, from about -20 or -54 dBFS.
        AnalysisPipeline pipeline (manager, analyser, target, true);
        std::vector<float> audio;
        appendRichTones (audio, triadWithBass (2, false), 2.0, 44100.0, brightTone, 20.0, level);
        playLive (pipeline, audio, 44100.0, 512);
        EXPECT_EQ (chordLabel(), "D maj") << level;

        std::vector<float> silence;
        appendSilence (silence, 0.5, 44100.0);
        playLive (pipeline, silence, 44100.0, 512);
        EXPECT_EQ (chordLabel(), "-") << level;
    }
}

TEST_F (AnalysisPipelineTest, AChangeOfChordWithoutAPauseIsNamedWithinHalfASecond)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    std::vector<float> first, second;
    appendRichTones (first, triadWithBass (2, false), 2.0, 44100.0, brightTone, 6.0);
    appendRichTones (second, triadWithBass (7, false), 1.0, 44100.0, brightTone, 6.0);

    playLive (pipeline, first, 44100.0, 512);
    EXPECT_EQ (chordLabel(), "D maj");
    const auto change = manager.seconds.load();

    double named = -1.0;
    for (size_t start = 0; start < second.size() && named < 0.0; start += 512)
    {
        playLive (pipeline,
                  std::vector<float> (second.begin() + (std::ptrdiff_t) start,
                                      second.begin() + (std::ptrdiff_t) std::min (second.size(), start + 512)),
                  44100.0, 512);
        if (chordLabel() == "G maj")
            named = manager.seconds.load() - change;
    }

    EXPECT_GT (named, 0.0);
    EXPECT_LE (named, 0.5);
    // Once two frames have told the change, two more name it: within seven hops, where waiting
    // for nine frames again would take eight.
    EXPECT_LE (named, 7 * 2048 / 44100.0) << named;
}

// The window's weight lies near its newest samples, so the last chord leaves the analysis within a
// few hops of a change while it rings out under the next one, also where the two share tones.
TEST_F (AnalysisPipelineTest, AChangeBetweenSustainedChordsIsNamedWithinThreeHopsWhileTheLastOneRingsOut)
{
    struct Case
    {
        std::vector<int> from, to;
        const char* label;
        std::vector<double> timbre;
    };
    const std::vector<double> soft{1.0, 0.5, 0.33, 0.25};
    const std::vector<Case> cases{
        {triadWithBass (2, false), triadWithBass (7, false), "G maj", {1.0, 0.4, 0.2}},
        {triadWithBass (9, true), triadWithBass (5, false), "F maj", brightTone},
        {triadWithBass (0, false), triadWithBass (4, true), "E min", soft},
        {{43, 55, 59, 62, 65}, triadWithBass (0, false), "C maj", soft},
    };
    for (const auto& c : cases)
    {
        // The last chord dies away over 0.1 s from where the next one starts, at the same level.
        std::vector<float> audio, ringing, next;
        appendRichTones (audio, c.from, 1.5, 44100.0, c.timbre);
        appendRichTones (ringing, c.from, 1.0, 44100.0, c.timbre);
        appendRichTones (next, c.to, 1.0, 44100.0, c.timbre);
        for (size_t i = 0; i < next.size(); ++i)
            audio.push_back (next[i] + ringing[i] * (float) std::exp (-(double) i / 4410.0));

        LivePipeline live (44100.0, 512);
        double named = -1.0;
        live.play (audio,
                   [&] (double end)
                   {
                       if (named < 0.0 && end > 1.5 && live.label() == c.label)
                           named = end - 1.5;
                   });
        EXPECT_GT (named, 0.0) << c.label;
        EXPECT_LE (named, 3 * 2048 / 44100.0) << c.label << " after " << named << " s";
    }
}

// A new strike of the chord that sounds, or a drum hit over it, turns its notes' level but not
// their pitch classes: the label stays.
TEST_F (AnalysisPipelineTest, AStrumOrADrumHitOnTheSameChordDoesNotRenameIt)
{
    const std::vector<double> timbre{1.0, 0.5, 0.33, 0.25};
    std::vector<float> audio;
    appendRichTones (audio, triadWithBass (2, false), 1.0, 44100.0, timbre, 6.0);
    for (int strike = 0; strike < 2; ++strike)
    {
        const auto at = audio.size();
        appendRichTones (audio, triadWithBass (2, false), 0.7, 44100.0, timbre, 6.0);
        // A kick and a snare: a falling low sine and a burst of noise, each dying in 60 ms.
        juce::Random random (7);
        for (size_t i = 0; i < (size_t) (0.15 * 44100.0); ++i)
        {
            const auto t = (double) i / 44100.0;
            const auto envelope = std::exp (-t / 0.06);
            const auto drum = strike == 0 ? 0.5 * std::sin (2.0 * M_PI * (50.0 + 100.0 * std::exp (-t / 0.02)) * t)
                                          : 0.3 * (random.nextFloat() * 2.0 - 1.0);
            audio[at + i] += (float) (envelope * drum);
        }
    }

    LivePipeline live (44100.0, 512);
    juce::StringArray after;
    live.play (audio,
               [&] (double end)
               {
                   if (end > 0.5)
                       after.addIfNotAlreadyThere (live.label());
               });
    EXPECT_EQ (after, juce::StringArray ("D maj"));
}

TEST_F (AnalysisPipelineTest, TwoNotesOnTheirBassAreNamedAsTheTriadTheyBelongTo)
{
    AnalysisPipeline pipeline (manager, analyser, target, true);
    std::vector<float> audio;
    appendTones (audio, triadWithBass (2, false), 1.5, 44100.0);
    appendTones (audio, {36, 60, 64}, 1.5, 44100.0); // C and E on C: no fifth
    playLive (pipeline, audio);
    EXPECT_EQ (chordLabel(), "C maj");
    EXPECT_EQ (target.chordNames(), juce::StringArray ("D maj", "C maj")) << target.chordNames().joinIntoString (", ");
}

TEST_F (AnalysisPipelineTest, AChordLateInItsDecayKeepsItsThirdBesideAnOvertoneASemitoneAbove)
{
    // Late in a decay the third has faded to the level of an overtone a semitone above it; the
    // transcription still hears the third, heard afresh and after the whole chord.
    std::vector<float> early, late, overtone;
    appendRichTones (early, {38, 62, 65, 69}, 1.0, 44100.0, brightTone);
    appendRichTones (late, {38, 62, 69}, 1.2, 44100.0, brightTone);
    appendRichTones (overtone, {66}, 1.2, 44100.0, brightTone, 0.0, 0.03f);
    std::vector<float> third;
    appendRichTones (third, {65}, 1.2, 44100.0, brightTone, 0.0, 0.04f);
    for (size_t i = 0; i < late.size(); ++i)
        late[i] += overtone[i] + third[i];

    AnalysisPipeline afresh (manager, analyser, target, true);
    playLive (afresh, late, 44100.0, 512);
    EXPECT_EQ (chordLabel(), "D min");

    analyser.setAudioLabels ("-");
    AnalysisPipeline held (manager, analyser, target, true);
    playLive (held, early, 44100.0, 512);
    EXPECT_EQ (chordLabel(), "D min");
    playLive (held, late, 44100.0, 512);
    EXPECT_EQ (chordLabel(), "D min");
}

TEST_F (AnalysisPipelineTest, LoudMusicInAFileNeverReadsAsSilence)
{
    // Sixteen seconds without a pause: the file's silence level adapts, but never so far that
    // music reads as silence.
    AnalysisPipeline pipeline (manager, analyser, target, false);
    pipeline.setSilenceIndex (6);
    pipeline.restart();

    const std::vector<std::pair<int, bool>> chords{{0, false}, {9, true}, {5, false}, {7, false}};
    std::vector<float> audio;
    for (int round = 0; round < 2; ++round)
        for (const auto& [root, minor] : chords)
            appendTones (audio, triadWithBass (root, minor), 2.0, 44100.0, 0.2f);
    playLive (pipeline, audio);

    juce::StringArray names;
    for (const auto& item : pipeline.getResults())
        names.add (item->getChord()->getName (false));
    EXPECT_EQ (names, juce::StringArray ({"C maj", "A min", "F maj", "G maj", "C maj", "A min", "F maj", "G maj"}));
    EXPECT_GE (pipeline.getSilenceIndex(), AnalysisPipeline::leastFileSilenceIndex);
}
