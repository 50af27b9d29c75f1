#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "detection/Analyser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harvex;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread hands its output
// notes over while the message thread names and records them, an analysis worker writes the audio
// labels and a view polls all four labels.
namespace
{
struct QuietManager : HarvexAnalyserManager
{
    bool isEditingChord() override { return false; }
    bool isBassNotationShown() override { return false; }
    bool isMapped() override { return false; }
    float getElapsedSeconds() override { return 0.0f; }
    std::shared_ptr<Scale> getSelectedScale() override { return {}; }
    double getSampleRate() override { return 48000.0; }
    void beginDetection() override {}
    void endDetection() override {}
};
} // namespace

TEST (TsanAnalyser, AudioHandOverAndLabelsAcrossThreads)
{
    MusicDatabaseHolder database;
    HarvexState state;
    state.analyserState.isRecording = true;
    QuietManager manager;
    Analyser analyser (manager, state.analyserState);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0}, reads{0}, badTexts{0};

    std::thread audio (
        [&]
        {
            juce::MidiBuffer midi;
            midi.ensureSize (256);
            for (int i = 0; ! done.load() || i < 2000; ++i)
            {
                const auto root = 48 + (i / 4) % 12;
                midi.clear();
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, root, (juce::uint8) 90), 1);
                midi.addEvent (juce::MidiMessage::noteOn (1, root + 4, (juce::uint8) 90), 2);
                midi.addEvent (juce::MidiMessage::noteOn (1, root + (i % 2 == 0 ? 7 : 9), (juce::uint8) 90), 3);
                analyser.processMidi (midi);
                ++blocks;
            }
        });

    std::thread worker (
        [&]
        {
            for (int i = 0; ! done.load(); ++i)
                analyser.setAudioLabels (i % 2 == 0 ? juce::String ("C, E, G") : juce::String ("- OFF -"));
        });

    std::thread view (
        [&]
        {
            FlaggedText* labels[] = {&analyser.getMidiNotesLabel(), &analyser.getMidiChordLabel(),
                                     &analyser.getAudioNotesLabel(), &analyser.getAudioChordLabel()};
            while (! done.load())
                for (auto* label : labels)
                {
                    label->takeChanged();
                    if (label->getText().isEmpty())
                        ++badTexts;
                    ++reads;
                }
        });

    // The message thread: the hand-over, the naming delay ending early, and the timers.
    for (int round = 0; round < 400; ++round)
    {
        analyser.takePlayedNotes();
        if (round % 3 == 0)
            analyser.timerCallback();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    while (blocks.load() < 2000)
        std::this_thread::yield();
    done = true;
    audio.join();
    worker.join();
    view.join();

    // The last notes the audio thread left are what the message thread names.
    analyser.takePlayedNotes();
    analyser.timerCallback();
    EXPECT_NE (analyser.getMidiChordLabel().getText(), "-");
    EXPECT_FALSE (analyser.getAnalyse().hasNoItems());
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (badTexts.load(), 0);
}
