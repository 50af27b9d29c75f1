/*
 * Stresses the playback engine from two threads at once. One thread processes blocks and moves a
 * simulated host, while the main thread, acting as the message thread, plays, stops and delivers
 * messages. The checks at the end are loose because the interleaving differs from run to run; the
 * main yield is what a thread checker reports.
 */
#include "core/HarvexAudioProcessor.h"
#include "theory/Chord.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using harvex::PluginVariant;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread syncs with a host
// that starts, stops and jumps back with DAW sync on, and advances the playback, while the message
// thread plays and stops lists and the builder and hands the messages on.
namespace
{
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (140.0);
        info.setIsPlaying (playing.load());
        info.setPpqPosition (ppq.load());
        info.setTimeSignature (TimeSignature{3, 4});
        return info;
    }

    // The position is atomic because the processor reads it through getPosition, whichever thread
    // that call comes from.
    std::atomic<bool> playing{false};
    std::atomic<double> ppq{0.0};
};

struct Counter : juce::ActionListener
{
    void actionListenerCallback (const juce::String&) override { ++received; }
    // A plain int is enough: callbacks arrive through the message queue that the main thread runs,
    // and the same thread reads the count.
    int received = 0;
};
} // namespace

TEST (TsanPlaybackEngine, PlayAndStopWhileTheAudioThreadSyncsAndAdvances)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    MovingPlayHead head;
    p.setPlayHead (&head);
    constexpr int blockSize = 64;
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);

    auto& manager = p.getManager();
    auto& playback = manager.getPlaybackEngine();
    auto& model = manager.getProgressionModel();
    for (int s = 0; s < 8; s += 2)
        model.getSlot (s, 0)->setChord (harvex::makeChordFromPitches ({48 + s, 52 + s, 55 + s}));
    model.isLooping = true;
    manager.getState().triggerState.externalPlayback = true;
    manager.getState().triggerState.playbackSpeedFactor = 0.5f;
    Counter counter;
    playback.addActionListener (&counter);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (65536);

            // Runs for at least 2000 blocks and then on until done is set. The other loop ends
            // only when the count reaches 2000, so it never plays or stops without a running audio
            // thread.
            for (int i = 0; ! done.load() || i < 2000; ++i)
            {
                p.processBlock (buffer, midi);
                midi.clear();
                ++blocks;

                // 0.05 quarter notes a block is far more than 64 samples last at 140 bpm, so a
                // whole beat comes every 20 blocks and DAW sync gets many chances to start.
                head.ppq = head.ppq.load() + 0.05;
                if (i % 300 == 150)
                    head.playing = ! head.playing.load();
                if (i % 170 == 0)
                    head.ppq = 0.0;
            }
        });

    // Each third round only stops. Stop requests alternate, so in round 1 the builder meets a
    // browser stop, which does not name it, and goes on playing.
    for (int i = 0; blocks.load() < 2000; ++i)
    {
        if (i % 3 == 0)
            playback.play ("browser", {std::make_shared<harvex::PlayableItem> (std::vector<int>{60, 64}, 0.7f),
                                       std::make_shared<harvex::PlayableItem> (std::vector<int>{62, 65}, 0.7f)});
        else if (i % 3 == 1)
            playback.play ("builder", {});
        playback.stop (i % 2 == 0 ? harvex::PlaybackStopRequest::all : harvex::PlaybackStopRequest::browser, i % 5 == 0);
        playback.timerCallback();
        playback.deliverMessages();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    done = true;
    audio.join();
    playback.deliverMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    playback.removeActionListener (&counter);
    // The play head is declared after the processor and is destroyed first, so the pointer has to
    // be taken back here.
    p.setPlayHead (nullptr);

    EXPECT_GT (counter.received, 0);
    EXPECT_EQ (manager.getTimeSignatureNumerator(), 3);
}
