#pragma once

#include "detection/LivePipeline.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

namespace harvex::testing
{

/**
    The rendered chord corpus of tools/corpus/render_chords.py, played through the live pipeline
    as the plug-in feeds it (stereo summed and halved, host blocks of 512 samples, the worker
    catching up after every block), and scored on the audio chord label the user reads: root and
    quality right over the time of each chord and at its midpoint.
*/
namespace corpus
{
    constexpr int hostBlock = 512;

    struct Chord
    {
        double start = 0.0, end = 0.0;
        int root = -1;
        juce::String quality;
        juce::StringArray factors;
    };

    struct Score
    {
        int blocks = 0, blocksRight = 0;
        int midpoints = 0, midpointsRight = 0;
        int triadMidpoints = 0, triadsAsSevenths = 0;
        double audioSeconds = 0.0, analysisSeconds = 0.0;
        /** Per chord named right at some time: seconds from its start to the first right label. */
        std::vector<double> latencies;

        void add (const Score& other)
        {
            latencies.insert (latencies.end(), other.latencies.begin(), other.latencies.end());
            blocks += other.blocks;
            blocksRight += other.blocksRight;
            midpoints += other.midpoints;
            midpointsRight += other.midpointsRight;
            triadMidpoints += other.triadMidpoints;
            triadsAsSevenths += other.triadsAsSevenths;
            audioSeconds += other.audioSeconds;
            analysisSeconds += other.analysisSeconds;
        }

        double overTime() const { return blocks > 0 ? (double) blocksRight / blocks : 0.0; }
        double atMidpoints() const { return midpoints > 0 ? (double) midpointsRight / midpoints : 0.0; }
        double triadsNamedAsSevenths() const
        {
            return triadMidpoints > 0 ? (double) triadsAsSevenths / triadMidpoints : 0.0;
        }
        double medianLatency() const
        {
            if (latencies.empty())
                return 0.0;
            auto sorted = latencies;
            std::sort (sorted.begin(), sorted.end());
            return sorted[sorted.size() / 2];
        }
        /** Seconds of analysis per second of audio. */
        double cpuShare() const { return audioSeconds > 0.0 ? analysisSeconds / audioSeconds : 0.0; }
    };

    /** Root pitch class and quality of a chord label ("C maj", "F#/Gb min7", "Bb 7"); -1 for "-". */
    inline std::pair<int, juce::String> parseLabel (const juce::String& label)
    {
        static const std::map<juce::juce_wchar, int> letters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                             {'G', 7}, {'A', 9}, {'B', 11}};
        const auto space = label.indexOfChar (' ');
        const auto found = letters.find (label[0]);
        if (space < 1 || found == letters.end())
            return {-1, {}};

        auto root = found->second;
        if (label[1] == '#')
            ++root;
        else if (label[1] == 'b')
            --root;
        return {(root + 12) % 12, label.substring (space + 1)};
    }

    /** What render makes: the whole corpus, its small fixed slice, or the extra development
        material of set "train". */
    enum class Kind
    {
        whole,
        slice,
        train
    };

    /** Renders the corpus into folder unless it is there already. Returns 0 when it is ready, 2
        when fluidsynth or its soundfont is missing, anything else on failure; output holds the
        script's words. */
    inline int render (const juce::File& folder, juce::String& output, Kind kind = Kind::whole)
    {
        const auto script = juce::File (HARVEX_SOURCE_DIR).getChildFile ("tools/corpus/render_chords.py");
        // Debian's python3, whose python3-numpy the script needs, even where another comes first on the path.
        const juce::String python = juce::File ("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";
        juce::StringArray command{python, "-B", script.getFullPathName(), "--out", folder.getFullPathName()};
        if (kind == Kind::slice)
            command.add ("--slice");
        else if (kind == Kind::train)
            command.add ("--train");
        juce::ChildProcess process;
        if (! process.start (command))
        {
            output = "python3 could not be started";
            return 1;
        }

        output = process.readAllProcessOutput();
        if (! process.waitForProcessToFinish (600000))
        {
            process.kill();
            output << "render_chords.py took longer than ten minutes";
            return 1;
        }
        return (int) process.getExitCode();
    }

    inline std::vector<Chord> readLabels (const juce::File& lab)
    {
        std::vector<Chord> chords;
        juce::StringArray lines;
        lines.addLines (lab.loadFileAsString());
        for (const auto& line : lines)
        {
            juce::StringArray fields;
            fields.addTokens (line, "\t", {});
            if (fields.size() >= 4)
                chords.push_back ({fields[0].getDoubleValue(), fields[1].getDoubleValue(), fields[2].getIntValue(),
                                   fields[3], juce::StringArray::fromTokens (fields[4], ",", {})});
        }
        return chords;
    }

    /**
        With HARVEX_CORPUS_DUMP naming a file, scoreFile writes into it every frame the decoder
        scores, for tools/corpus/train_chords.py: records of float32, the first of the file the
        number of floats a record holds. A record is the file's number in this run, the time,
        the root and quality index sounding then (-1 between labelled chords), whether the chord
        is inverted, what each treble pitch class counted for (less than 1 for a released tone),
        and the note saliences the decoder scored.
    */
    class FrameDump
    {
    public:
        static FrameDump* get()
        {
            static FrameDump dump (juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_DUMP", {}));
            return dump.stream != nullptr ? &dump : nullptr;
        }

        static constexpr int header = 5 + 12;
        static constexpr int width = header + NoteSalience::numNotes;

        /** Numbers the file and lists its name, one a line, in the dump's ".files" beside it. */
        int startFile (const juce::String& name)
        {
            names.appendText (name + "\n");
            return files++;
        }

        void write (int file, double time, const std::vector<Chord>& truth, const std::array<float, 12>& keep,
                    const NoteSalience::Notes& heard)
        {
            // The window's newest hop is what the decision is about: label the frame by its middle.
            const auto t = time - 0.5 * AnalysisPipeline::analysisHop / Resampler::outputRate;
            float root = -1.0f, quality = -1.0f, inverted = 0.0f;
            for (const auto& chord : truth)
                if (t >= chord.start && t < chord.end)
                {
                    const auto& table = ChordDecoder::qualities();
                    for (int q = 0; q < ChordDecoder::numQualities; ++q)
                        if (chord.quality == table[(size_t) q].name)
                            quality = (float) q;
                    root = quality >= 0.0f ? (float) chord.root : -1.0f;
                    inverted = chord.factors.contains ("inversions") ? 1.0f : 0.0f;
                }

            std::array<float, (size_t) width> record{};
            record[0] = (float) file;
            record[1] = (float) time;
            record[2] = root;
            record[3] = quality;
            record[4] = inverted;
            std::copy (keep.begin(), keep.end(), record.begin() + 5);
            std::copy (heard.begin(), heard.end(), record.begin() + header);
            stream->write (record.data(), record.size() * sizeof (float));
        }

    private:
        explicit FrameDump (const juce::String& path)
        {
            if (path.isEmpty())
                return;
            const juce::File file (path);
            file.deleteFile();
            names = file.withFileExtension (file.getFileExtension() + ".files");
            names.deleteFile();
            stream = file.createOutputStream();
            if (stream != nullptr)
            {
                const auto recordWidth = (float) width;
                stream->write (&recordWidth, sizeof (recordWidth));
            }
        }

        std::unique_ptr<juce::FileOutputStream> stream;
        juce::File names;
        int files = 0;
    };

    /** Scores by factor: "all", and each factor a chord of the corpus carries. */
    using Scores = std::map<juce::String, Score>;

    inline Score scoreAudio (const std::vector<float>& mono, double rate, const juce::String& name,
                             const std::vector<Chord>& truth, juce::String* log, Scores* scores);

    /** Plays one file through a fresh live pipeline and adds the scores of its labels to scores, the
        chord's own factors as well as "all". */
    inline Score scoreFile (const juce::File& wav, const std::vector<Chord>& truth, juce::String* log = nullptr,
                            Scores* scores = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
        Score score;
        if (reader == nullptr || reader->numChannels != 2)
            return score;

        const auto rate = reader->sampleRate;
        const auto length = (int) reader->lengthInSamples;
        juce::AudioBuffer<float> stereo (2, length);
        reader->read (&stereo, 0, length, 0, true, true);

        // The processor's mix for the analysis: stereo summed and halved.
        std::vector<float> mono ((size_t) length);
        for (int i = 0; i < length; ++i)
            mono[(size_t) i] = (stereo.getSample (0, i) + stereo.getSample (1, i)) * 0.5f;

        return scoreAudio (mono, rate, wav.getFileNameWithoutExtension(), truth, log, scores);
    }

    /** scoreFile's scoring of the mono mix, named for the frame dump. */
    inline Score scoreAudio (const std::vector<float>& mono, double rate, const juce::String& name,
                             const std::vector<Chord>& truth, juce::String* log, Scores* scores)
    {
        Score score;
        const auto length = (int) mono.size();
        LivePipeline live (rate, hostBlock);
        live.target.recording = false;
        const auto& decoder = live.pipeline.getDecoder();

        // The label in force after each block, with the time at the block's end.
        std::vector<std::pair<double, juce::String>> labels;
        labels.reserve ((size_t) (length / hostBlock + 1));
        auto* dump = FrameDump::get();
        const auto fileNumber = dump != nullptr ? dump->startFile (name) : 0;
        auto framesBefore = decoder.getFrames();
        const auto began = std::chrono::steady_clock::now();

        live.play (mono,
                   [&] (double end)
                   {
                       // A block of 512 samples is shorter than a hop, so it brings at most one new
                       // frame (a reset in between starts the count again and clears the scored mark).
                       if (dump != nullptr && decoder.getFrames() != framesBefore && decoder.wasScored())
                           dump->write (fileNumber, end, truth, decoder.getTrebleKeep(), decoder.getHeard());
                       framesBefore = decoder.getFrames();
                       labels.emplace_back (end, live.label());
                   });

        score.analysisSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - began).count();
        score.audioSeconds = length / rate;

        const auto labelAt = [&labels] (double t) -> juce::String
        {
            juce::String current = "-";
            for (const auto& [when, text] : labels)
            {
                if (when > t)
                    break;
                current = text;
            }
            return current;
        };
        const auto isRight = [] (const juce::String& label, const Chord& chord)
        {
            const auto [root, quality] = parseLabel (label);
            return root == chord.root && quality == chord.quality;
        };

        for (const auto& chord : truth)
        {
            Score one;
            bool named = false;
            for (const auto& [when, text] : labels)
                if (when >= chord.start && when < chord.end)
                {
                    ++one.blocks;
                    const auto right = isRight (text, chord);
                    one.blocksRight += right ? 1 : 0;
                    if (right && ! named)
                        one.latencies.push_back (when - chord.start);
                    named = named || right;
                }

            const auto label = labelAt ((chord.start + chord.end) * 0.5);
            ++one.midpoints;
            const auto right = isRight (label, chord);
            one.midpointsRight += right ? 1 : 0;

            if (chord.quality == "maj" || chord.quality == "min")
            {
                ++one.triadMidpoints;
                one.triadsAsSevenths += parseLabel (label).second.contains ("7") ? 1 : 0;
            }

            if (log != nullptr && ! right)
                *log << "  " << juce::String (chord.start, 1) << " s: " << chord.root << " " << chord.quality
                     << " heard as " << label << "\n";

            score.add (one);
            if (scores != nullptr)
            {
                (*scores)["all"].add (one);
                for (const auto& factor : chord.factors)
                    (*scores)[factor].add (one);
            }
        }

        if (scores != nullptr)
        {
            (*scores)["all"].audioSeconds += score.audioSeconds;
            (*scores)["all"].analysisSeconds += score.analysisSeconds;
        }
        return score;
    }

    /** Which fifth of the development files the fitting holds aside: HARVEX_CORPUS_FOLD, 0 .. 4
        (0 unless set), so that a change can be judged on every fifth in turn. */
    inline std::uint32_t asideFold()
    {
        const auto fold = juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_FOLD", "0").getIntValue();
        return (std::uint32_t) juce::jlimit (0, 4, fold);
    }

    /** Whether train_chords.py holds the file aside from fitting, to stop on and to choose by: a
        fifth of the development files, by a hash of the name (FNV-1a) the script computes alike. */
    inline bool isHeldAsideFromFitting (const juce::String& name)
    {
        std::uint32_t hash = 2166136261u;
        for (const auto* c = name.toRawUTF8(); *c != 0; ++c)
            hash = (hash ^ (std::uint8_t) *c) * 16777619u;
        return hash % 5 == asideFold();
    }

    /** Scores every file the corpus lists in the set ("dev", "held"; empty for both); perFile gets
        one line a file. With HARVEX_CORPUS_FILES=aside, only the development files the fitting
        held aside. */
    inline Score scoreCorpus (const juce::File& folder, juce::String& perFile, bool withMisses = false,
                              const juce::String& set = {}, Scores* scores = nullptr)
    {
        Score total;
        juce::StringArray lines;
        lines.addLines (folder.getChildFile ("corpus.tsv").loadFileAsString());

        for (const auto& line : lines)
        {
            juce::StringArray fields;
            fields.addTokens (line, "\t", {});
            const auto name = fields[0];
            if (name.isEmpty() || (set.isNotEmpty() && fields[2] != set))
                continue;
            if (juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_FILES", {}) == "aside" &&
                (fields[2] == "held" || ! isHeldAsideFromFitting (name)))
                continue;

            juce::String misses;
            const auto score =
                scoreFile (folder.getChildFile (name + ".wav"), readLabels (folder.getChildFile (name + ".lab")),
                           withMisses ? &misses : nullptr, scores);
            perFile << name.paddedRight (' ', 28) << " over time " << juce::String (100.0 * score.overTime(), 1)
                    << " %, midpoints " << score.midpointsRight << "/" << score.midpoints << "\n"
                    << misses;
            total.add (score);
        }
        return total;
    }

    /**
        For the frame dump: clean chords of every quality on every root, in root position and on
        their third or fifth, two voicings and timbres of synthesized tones, each for a second
        from silence through a fresh pipeline; and each again struck and dying away for two
        seconds over a separate held bass louder than its tones, of one of three timbres. They
        teach the scorer the plain cases the corpus holds few of (a seventh chord on its third or
        fifth), and a bass whose partials outsound the chord above it, which must not take the root.
    */
    inline void dumpCleanChords()
    {
        if (FrameDump::get() == nullptr)
            return;
        const std::vector<std::vector<double>> timbres{{1.0, 0.5, 0.33, 0.25}, {1.0, 0.4, 0.2}};
        // Basses: plucked with a strong twelfth, round, and bright.
        const std::vector<std::vector<double>> bassTimbres{
            {1.0, 0.6, 0.8, 0.3, 0.2}, {1.0, 0.3, 0.1}, {1.0, 0.8, 0.5, 0.4, 0.3, 0.2}};
        const auto& table = ChordDecoder::qualities();
        for (int q = 0; q < ChordDecoder::numQualities; ++q)
        {
            const auto& quality = table[(size_t) q];
            const juce::String name (quality.name);
            for (int root = 0; root < 12; ++root)
                for (int inversion = 0; inversion < 3; ++inversion)
                {
                    if (inversion > 0 && (name == "dim" || name == "aug" || (name == "sus4" && inversion == 1)))
                        continue;
                    for (int voicing = 0; voicing < 2; ++voicing)
                    {
                        // Close position from the root between C3 and B3, or between G3 and F#4, on
                        // a bass from A#1 to A2, as the corpus plays them.
                        const auto bassTone = (root + quality.intervals[(size_t) inversion]) % 12;
                        std::vector<int> pitches{36 + bassTone > 45 ? 24 + bassTone : 36 + bassTone};
                        const auto lowest = voicing == 0 ? 48 + root : 55 + (root + 5) % 12;
                        for (int t = 0; t < quality.size; ++t)
                            pitches.push_back (lowest + quality.intervals[(size_t) t]);

                        std::vector<float> audio;
                        appendSilence (audio, 0.1, 44100.0);
                        appendRichTones (audio, pitches, 1.0, 44100.0, timbres[(size_t) voicing]);
                        Chord chord{0.1, 1.1, root, name, {}};
                        if (inversion > 0)
                            chord.factors.add ("inversions");
                        scoreAudio (audio, 44100.0,
                                    "clean-" + name + "-" + juce::String (root) + "-" + juce::String (inversion) + "-" +
                                        juce::String (voicing),
                                    {chord}, nullptr, nullptr);
                    }

                    // Struck over a held bass: the chord fades by 4 to 12 dB a second below a bass
                    // at one to two times a tone's level.
                    const auto kind = (root + inversion) % 3;
                    const auto bassTone = (root + quality.intervals[(size_t) inversion]) % 12;
                    const auto lowest = root % 2 == 0 ? 48 + root : 55 + (root + 5) % 12;
                    std::vector<int> upper;
                    for (int t = 0; t < quality.size; ++t)
                        upper.push_back (lowest + quality.intervals[(size_t) t]);
                    std::vector<float> audio, bass;
                    appendSilence (audio, 0.1, 44100.0);
                    appendSilence (bass, 0.1, 44100.0);
                    appendRichTones (audio, upper, 2.0, 44100.0, timbres[(size_t) (root % 2)], 4.0 + 4.0 * kind, 0.06f);
                    appendRichTones (bass, {33 + (bassTone + 3) % 12}, 2.0, 44100.0, bassTimbres[(size_t) kind], 0.0,
                                     0.06f * (1.0f + 0.5f * (float) ((root + q) % 3)));
                    for (size_t i = 0; i < audio.size(); ++i)
                        audio[i] += bass[i];
                    Chord chord{0.1, 2.1, root, name, {}};
                    if (inversion > 0)
                        chord.factors.add ("inversions");
                    scoreAudio (audio, 44100.0,
                                "clean-bass-" + name + "-" + juce::String (root) + "-" + juce::String (inversion),
                                {chord}, nullptr, nullptr);
                }
        }
    }

    /** One line a factor: midpoints, over time, chords and the median delay to the right label. */
    inline juce::String describe (const Scores& scores)
    {
        juce::String text;
        for (const auto& [factor, score] : scores)
            text << "  " << factor.paddedRight (' ', 12) << " midpoints " << juce::String (score.atMidpoints(), 3)
                 << "  over time " << juce::String (score.overTime(), 3) << "  chords " << score.midpoints
                 << "  median delay " << juce::String (score.medianLatency(), 3) << " s\n";
        return text;
    }
} // namespace corpus

} // namespace harvex::testing
