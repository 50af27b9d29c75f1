#include "core/HarvexAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using harvex::PluginVariant;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the host's audio thread runs the
// callback while the message thread writes the properties it follows, plays notes into the
// keyboard state and hands over the last played item, and a view reads the clock and the meter.
namespace
{
struct CountingListener : harvex::MidiKeyboardStateListener
{
    void handleNoteOn (harvex::MidiKeyboardState*, int, int, float) override { ++ons; }
    void handleNoteOff (harvex::MidiKeyboardState*, int, int, float) override { ++offs; }
    std::atomic<int> ons { 0 }, offs { 0 };
};

void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}
} // namespace

TEST (TsanHarvexAudioProcessor, MessageThreadWritesWhileTheAudioThreadRuns)
{
    HarvexAudioProcessor p (PluginVariant::audioEffect);
    auto& analyser = p.getManager().getState().analyserState;
    constexpr int blockSize = 256;
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);

    CountingListener listener;
    p.getKeyboardState().addListener (&listener);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 }, backwards { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi, pending;
            midi.ensureSize (512);
            pending.ensureSize (4096);
            const juce::uint8 sysexBody[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
            const auto sysex = juce::MidiMessage::createSysExMessage (sysexBody, (int) sizeof (sysexBody));
            harvex::PlayableItem item;

            for (int i = 0; ! done.load() || i < 200; ++i)
            {
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (i % 7), blockSize);

                // As the MIDI engine will: the views' notes first, then the block's own events.
                p.getKeyboardState().takePendingEvents (pending);
                midi.clear();
                midi.addEvents (pending, 0, -1, 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i % 24, (juce::uint8) 90), 0);
                midi.addEvent (sysex, 1);
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (i + 12) % 24), blockSize - 1);
                p.processBlock (buffer, midi);

                item.replaceNotes ({ 48 + i % 24, 60 }, 0.5f);
                p.getManager().getLastPlayedItemMailbox().post (&item);
                ++blocks;
            }
        });

    std::thread view (
        [&]
        {
            double last = 0.0;
            while (! done.load())
            {
                const auto now = p.getElapsedSeconds();
                if (now < last || p.getManager().getElapsedSeconds() < (float) last - 1e-3f)
                    ++backwards;
                last = now;
                juce::ignoreUnused (p.getInputLevelMeter().getRmsLevel (0), p.getInputLevelMeter().getMaxLevel (1),
                                    p.getKeyboardState().isNoteOn (1, 60));
            }
        });

    for (int round = 0; round < 300; ++round)
    {
        analyser.audioAnalyseRunning = round % 3 != 0;
        analyser.analyserSource = round % 2 == 0 ? "audio" : "midi";
        p.getKeyboardState().noteOn (2, 40 + round % 40, 0.8f);
        p.getKeyboardState().noteOff (2, 40 + (round + 20) % 40, 0.0f);
        pump(); // the message thread also drains the last played item
    }

    while (blocks.load() < 200)
        std::this_thread::yield();
    done = true;
    audio.join();
    view.join();

    EXPECT_EQ (backwards.load(), 0);
    EXPECT_NEAR (p.getElapsedSeconds(), blocks.load() * blockSize / 48000.0, 1e-6);
    EXPECT_GE (listener.ons.load(), 300); // the views' own notes, announced on the message thread
    EXPECT_GE (listener.offs.load(), 300);

    p.getManager().getLastPlayedItemMailbox().deliverPending();
    const auto last = p.getManager().getState().triggerState.getLastPlayableItem();
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getNoteCount (true), 2);
    p.getKeyboardState().removeListener (&listener);
}
