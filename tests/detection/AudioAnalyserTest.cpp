#include "detection/AudioAnalyser.h"
#include "core/state/SharedTexts.h"
#include "data/SharedMusicDatabase.h"
#include "detection/LivePipeline.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/stat.h>

using namespace harvex;
using namespace harvex::testing;

namespace
{
/** Four chords, each after a stretch of silence, and silence at the end. */
std::vector<float> fourChords (double rate)
{
    std::vector<float> audio;
    for (const auto& [root, minor] : std::vector<std::pair<int, bool>>{{0, false}, {9, true}, {5, false}, {7, false}})
    {
        appendSilence (audio, 0.6, rate);
        appendTones (audio, triadWithBass (root, minor), 1.5, rate);
    }
    appendSilence (audio, 0.6, rate);
    return audio;
}

const juce::StringArray fourChordNames{"C maj", "A min", "F maj", "G maj"};

bool writeAudioFile (const juce::File& file, juce::AudioFormat& format, const std::vector<float>& mono, double rate,
                     int channels, int bits)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), rate, (unsigned int) channels, bits, {}, format.getQualityOptions().isEmpty() ? 0 : 5));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    std::vector<const float*> pointers ((size_t) channels, mono.data());
    pointers.push_back (nullptr);
    return writer->writeFromFloatArrays (pointers.data(), channels, (int) mono.size());
}

class AudioAnalyserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("audio-analyser");
        folder.createDirectory();
        analyser.setNotifier ([this] (const juce::String& text) { notifications.add (text); });
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::StringArray itemNames()
    {
        juce::StringArray names;
        for (const auto& item : analyse.getItems())
            names.add (item->isChord() ? item->getChord()->getName (false) : "notes");
        return names;
    }

    void analyseFile (const juce::File& file)
    {
        analyser.requestFileAnalysis (file.getFullPathName());
        ASSERT_TRUE (analyser.waitForFileAnalysis (30000));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    FakeAnalyserManager manager;
    HarvexState state;
    Analyser frontEnd{manager, state.analyserState};
    Analyse& analyse{frontEnd.getAnalyse()};
    AudioAnalyser analyser{manager, frontEnd, state};
    juce::File folder;
    juce::StringArray notifications;
};
} // namespace

TEST_F (AudioAnalyserTest, AFileOfFourChordsGivesThoseFourInEveryFormatRateAndLayout)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;

    struct Case
    {
        juce::AudioFormat& format;
        const char* name;
        double rate;
        int channels;
        int bits;
    };
    const Case cases[] = {
        {wav, "a.wav", 44100.0, 1, 16},   {wav, "b.wav", 48000.0, 2, 24}, {aiff, "c.aiff", 44100.0, 2, 16},
        {flac, "d.flac", 48000.0, 1, 16}, {ogg, "e.ogg", 44100.0, 2, 16}, {wav, "f.wav", 48000.0, 1, 16},
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (writeAudioFile (file, c.format, fourChords (c.rate), c.rate, c.channels, c.bits)) << c.name;

        // Whatever was detected before is replaced.
        analyse.setItems ({std::make_shared<RecordedItem> (getSharedChordByName ("D min"))}, false, false);
        analyseFile (file);
        EXPECT_EQ (itemNames(), fourChordNames) << c.name << ": " << itemNames().joinIntoString (", ");
    }

    EXPECT_TRUE (notifications.isEmpty()) << notifications.joinIntoString ("\n");
}

// Pure sines, no bass: the notes of a triad are three notes, not one note's harmonics.
TEST_F (AudioAnalyserTest, FourTriadsOfPureSinesGiveFourChordsInAFileAndLive)
{
    std::vector<float> audio;
    for (const auto& pitches : std::vector<std::vector<int>>{{60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}})
    {
        appendSilence (audio, 0.6, 48000.0);
        appendRichTones (audio, pitches, 1.5, 48000.0, {1.0}, 0.0, 0.15f);
    }
    appendSilence (audio, 0.6, 48000.0);

    juce::WavAudioFormat wav;
    const auto file = folder.getChildFile ("sines.wav");
    ASSERT_TRUE (writeAudioFile (file, wav, audio, 48000.0, 1, 16));
    analyseFile (file);
    EXPECT_EQ (itemNames(), fourChordNames) << itemNames().joinIntoString (", ");

    // Live, each is named while it sounds.
    LivePipeline live (48000.0, 512);
    juce::StringArray shown;
    live.play (audio,
               [&] (double)
               {
                   const auto text = live.label();
                   if (text != "-" && (shown.isEmpty() || shown[shown.size() - 1] != text))
                       shown.add (text);
               });
    EXPECT_EQ (shown, fourChordNames) << shown.joinIntoString (", ");
}

TEST_F (AudioAnalyserTest, AFileGivesEachChordOnceWhenTheyChangeWithoutAPause)
{
    // The host's clock stands still while the file is read; the chords follow the file's audio.
    std::vector<float> audio;
    appendTones (audio, triadWithBass (0, false), 1.5, 44100.0);
    appendTones (audio, triadWithBass (7, false), 2.0, 44100.0);
    appendTones (audio, triadWithBass (9, true), 0.5, 44100.0);
    appendSilence (audio, 0.5, 44100.0);

    juce::WavAudioFormat wav;
    const auto file = folder.getChildFile ("c-g-am.wav");
    ASSERT_TRUE (writeAudioFile (file, wav, audio, 44100.0, 1, 16));
    analyseFile (file);
    EXPECT_EQ (itemNames(), juce::StringArray ("C maj", "G maj", "A min")) << itemNames().joinIntoString (", ");
}

TEST_F (AudioAnalyserTest, AFileThatCannotBeAnalysedSaysSoAndLeavesTheResults)
{
    const auto garbage = folder.getChildFile ("garbage.wav");
    garbage.replaceWithText ("RIFF but not really a wave file at all");

    juce::WavAudioFormat wav;
    const auto surround = folder.getChildFile ("three.wav");
    std::vector<float> audio;
    appendTones (audio, triadWithBass (0, false), 1.0, 44100.0);
    ASSERT_TRUE (writeAudioFile (surround, wav, audio, 44100.0, 3, 16));

    const auto empty = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (writeAudioFile (empty, wav, {}, 44100.0, 1, 16));

    // A format that is not offered for analysis, though the reader knows it: a Sun/NeXT file.
    const auto sun = folder.getChildFile ("tone.au");
    juce::MemoryOutputStream au;
    au.write (".snd", 4);
    for (const int field : {24, 4096, 3, 44100, 1})
        au.writeIntBigEndian (field);
    for (int i = 0; i < 2048; ++i)
        au.writeShortBigEndian ((short) (i * 16));
    ASSERT_TRUE (sun.replaceWithData (au.getData(), au.getDataSize()));

    analyse.setItems ({std::make_shared<RecordedItem> (getSharedChordByName ("D min"))}, false, false);

    for (const auto& file : {garbage, surround, empty, sun, folder.getChildFile ("missing.flac")})
    {
        notifications.clear();
        analyseFile (file);
        EXPECT_FALSE (analyser.isFileAnalysisPending()) << file.getFileName();
        EXPECT_EQ (itemNames(), juce::StringArray ("D min")) << file.getFileName();
        ASSERT_EQ (notifications.size(), 1) << file.getFileName();
        EXPECT_TRUE (notifications[0].contains (file.getFileName())) << notifications[0];
    }
}

TEST_F (AudioAnalyserTest, AFileCutShortIsAnalysedAsFarAsItGoesOrSaysItCouldNotBeRead)
{
    // Both headers still announce the whole length. A WAV's samples end where the file does; a
    // FLAC cut inside a frame is a broken stream, and the detection stays as it was.
    juce::WavAudioFormat wav;
    juce::FlacAudioFormat flac;
    const struct
    {
        juce::AudioFormat& format;
        const char* name;
        juce::StringArray items;
        const char* notification;
    } cases[] = {{wav, "cut.wav", {"C maj", "A min"}, nullptr},
                 {flac, "cut.flac", {"D min"}, "\"cut.flac\" could not be read to its end;"}};

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (writeAudioFile (file, c.format, fourChords (44100.0), 44100.0, 1, 16));
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize() / 2));

        analyse.setItems ({std::make_shared<RecordedItem> (getSharedChordByName ("D min"))}, false, false);
        notifications.clear();
        analyseFile (file);
        EXPECT_EQ (itemNames(), c.items) << c.name;
        if (c.notification == nullptr)
            EXPECT_TRUE (notifications.isEmpty()) << notifications.joinIntoString ("; ");
        else
            EXPECT_TRUE (notifications.size() == 1 && notifications[0].contains (c.notification))
                << notifications.joinIntoString ("; ");
    }
}

TEST_F (AudioAnalyserTest, HostileFilesAreRefusedAtOnceWithTheirNotification)
{
    // Small files whose chunk sizes once made the reader allocate gigabytes or loop for minutes,
    // and a pipe, which a reader would wait on for ever.
    auto files = juce::File (HARVEX_SOURCE_DIR)
                     .getChildFile ("tests/fixtures/audio/hostile")
                     .findChildFiles (juce::File::findFiles, false, "*.wav");
    files.sort();
    ASSERT_GE (files.size(), 2);
    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    files.add (pipe);

    analyse.setItems ({std::make_shared<RecordedItem> (getSharedChordByName ("D min"))}, false, false);

    for (const auto& file : files)
    {
        notifications.clear();
        analyser.requestFileAnalysis (file.getFullPathName());
        ASSERT_TRUE (analyser.waitForFileAnalysis (5000)) << file.getFileName();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (itemNames(), juce::StringArray ("D min")) << file.getFileName();
        ASSERT_EQ (notifications.size(), 1) << file.getFileName();
        EXPECT_TRUE (notifications[0].contains (file.getFileName().quoted() + " could not be read;"))
            << notifications[0];
    }
}

TEST_F (AudioAnalyserTest, AFileRequestStopsRecordingAndASecondOneWhilePendingIsIgnored)
{
    juce::WavAudioFormat wav;
    const auto file = folder.getChildFile ("chords.wav");
    ASSERT_TRUE (writeAudioFile (file, wav, fourChords (44100.0), 44100.0, 1, 16));

    state.analyserState.isRecording = true;
    analyser.requestFileAnalysis (file.getFullPathName());
    analyser.requestFileAnalysis (folder.getChildFile ("missing.wav").getFullPathName());
    EXPECT_EQ (manager.ended.load(), 1);

    ASSERT_TRUE (analyser.waitForFileAnalysis (30000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (itemNames(), fourChordNames);
    EXPECT_TRUE (notifications.isEmpty());
}

TEST_F (AudioAnalyserTest, LiveAudioIsAnalysedOnlyWhileAudioDetectionRunsAndStartsAfreshWhenSwitchedOn)
{
    state.analyserState.isRecording = true;
    state.analyserState.analyserSource = texts::sourceAudio();
    analyser.setSampleRate (48000.0, 256);

    std::vector<float> audio;
    appendTones (audio, triadWithBass (2, true), 2.0, 48000.0);
    appendSilence (audio, 0.5, 48000.0);

    // The detection worker takes its time on a busy machine (and plans its spectra at its first
    // step), so a play waits for the chords it should give, then a little longer for any more.
    const auto play = [&] (int chordsAfter)
    {
        for (size_t start = 0; start + 256 <= audio.size(); start += 256)
        {
            analyser.processAudio (audio.data() + start, 256);
            manager.seconds = manager.seconds.load() + 256.0f / 48000.0f;
            juce::Thread::sleep (start % 4096 == 0 ? 1 : 0);
        }
        for (int i = 0; i < 250 && analyse.getItems().size() < (size_t) chordsAfter; ++i)
            juce::Thread::sleep (20);
        juce::Thread::sleep (200);
    };
    auto& audioNotes = frontEnd.getAudioNotesLabel();
    auto& audioChord = frontEnd.getAudioChordLabel();

    analyser.toggleAudioAnalysis();
    EXPECT_FALSE (state.analyserState.audioAnalyseRunning.get());
    EXPECT_EQ (audioNotes.getText(), "- OFF -");
    EXPECT_EQ (audioChord.getText(), "- OFF -");
    play (0);
    EXPECT_TRUE (analyse.hasNoItems());
    EXPECT_EQ (audioChord.getText(), "- OFF -");

    analyser.toggleAudioAnalysis();
    EXPECT_TRUE (state.analyserState.audioAnalyseRunning.get());
    EXPECT_EQ (audioChord.getText(), "-");
    play (1);
    EXPECT_EQ (itemNames(), juce::StringArray ("D min"));

    // Played again, the chord is a repeat of the one recorded last...
    play (1);
    EXPECT_EQ (itemNames(), juce::StringArray ("D min"));

    // ...unless audio detection was switched off and on in between, which forgets it.
    analyser.toggleAudioAnalysis();
    analyser.toggleAudioAnalysis();
    play (2);
    EXPECT_EQ (itemNames(), juce::StringArray ("D min", "D min"));

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (notifications, juce::StringArray ({"Audio Detection: OFF", "Audio Detection: ON", "Audio Detection: OFF",
                                                  "Audio Detection: ON"}));
}

// Switched off with audio still buffered, and with the host still sending audio, the labels do
// not go back to "-" nor show a chord until the detection is switched on again.
TEST_F (AudioAnalyserTest, AudioDetectionSwitchedOffKeepsBothLabelsOffWhileTheHostKeepsSendingAudio)
{
    analyser.setSampleRate (48000.0, 256);
    auto& audioNotes = frontEnd.getAudioNotesLabel();
    auto& audioChord = frontEnd.getAudioChordLabel();

    std::vector<float> chord, silence;
    appendTones (chord, triadWithBass (2, true), 1.5, 48000.0);
    appendSilence (silence, 0.3, 48000.0);
    const auto feed = [&] (const std::vector<float>& audio, bool paced)
    {
        for (size_t start = 0; start + 256 <= audio.size(); start += 256)
        {
            analyser.processAudio (audio.data() + start, 256);
            manager.seconds = manager.seconds.load() + 256.0f / 48000.0f;
            // Well ahead of real time, but slow enough for a busy worker to keep the ring from overflowing.
            if (paced && start % 4096 == 0)
                juce::Thread::sleep (5);
        }
    };

    feed (chord, true);
    for (int i = 0; i < 250 && audioChord.getText() != "D min"; ++i)
        juce::Thread::sleep (20);
    ASSERT_EQ (audioChord.getText(), "D min");

    // Silence and chords wait in the ring, unread, as the switch goes off.
    feed (silence, false);
    analyser.toggleAudioAnalysis();
    ASSERT_EQ (audioChord.getText(), "- OFF -");

    juce::StringArray seen;
    for (int round = 0; round < 3; ++round)
    {
        feed (round == 1 ? silence : chord, true);
        for (int i = 0; i < 25; ++i)
        {
            seen.addIfNotAlreadyThere (audioNotes.getText());
            seen.addIfNotAlreadyThere (audioChord.getText());
            juce::Thread::sleep (20);
        }
    }
    EXPECT_EQ (seen, juce::StringArray ("- OFF -")) << seen.joinIntoString (" | ");

    // Switched on, the worker starts afresh at its next wake, emptying the ring: a host's audio
    // arrives after that, so the test's does too.
    analyser.toggleAudioAnalysis();
    EXPECT_EQ (audioChord.getText(), "-");
    juce::Thread::sleep (300);
    feed (chord, true);
    for (int i = 0; i < 250 && audioChord.getText() != "D min"; ++i)
        juce::Thread::sleep (20);
    EXPECT_EQ (audioChord.getText(), "D min");
}

// The audio thread writes the ring and wakes the worker while the message thread switches audio
// detection and reads what the worker wrote.
TEST (TsanAudioAnalyser, AudioThreadWorkerAndMessageThreadMeetOnlyAtTheHandOver)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    FakeAnalyserManager manager;
    HarvexState state;
    Analyser frontEnd{manager, state.analyserState};
    auto& analyse = frontEnd.getAnalyse();
    state.analyserState.isRecording = true;
    state.analyserState.analyserSource = texts::sourceAudio();

    {
        AudioAnalyser analyser{manager, frontEnd, state};
        analyser.setSampleRate (44100.0, 64);

        std::vector<float> audio;
        appendTones (audio, triadWithBass (4, false), 1.5, 44100.0);
        std::atomic<bool> done{false};

        std::thread audioThread (
            [&]
            {
                for (int round = 0; round < 2; ++round)
                    for (size_t start = 0; start + 64 <= audio.size(); start += 64)
                    {
                        analyser.processAudio (audio.data() + start, 64);
                        manager.seconds = manager.seconds.load() + 64.0f / 44100.0f;
                        if (start % 1024 == 0)
                            std::this_thread::sleep_for (std::chrono::microseconds (200));
                    }
                done = true;
            });

        int reads = 0;
        while (! done)
        {
            reads += frontEnd.getAudioNotesLabel().getText().length() >= 0 ? 1 : 0;
            frontEnd.getAudioChordLabel().takeChanged();
            state.analyserState.audioAnalyseRunning = reads % 50 != 0;
            analyse.getItems();
            juce::Thread::sleep (1);
        }
        audioThread.join();
        state.analyserState.audioAnalyseRunning = true;
        juce::Thread::sleep (100);
    }

    // The analyser stopped its worker before going; the chord reached the results.
    EXPECT_FALSE (analyse.hasNoItems());
}
