#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

using harvex::PlayableItem;
using harvex::PluginVariant;

namespace
{
/** A processor with the chord lock of the given mode on; the zone is keys 60..83 (nothing mapped). */
struct LockRig
{
    explicit LockRig (int mode, const char* scaleName = nullptr)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        midi.ensureSize (65536);
        manager.setSelectedScale (scaleName != nullptr ? harvex::getScaleByName (scaleName) : nullptr);
        auto& trigger = manager.getState().triggerState;
        trigger.scaleLockMode = mode;
        trigger.scaleLock = true;
        run();
    }

    void chord (std::initializer_list<int> pitches, const char* name)
    {
        PlayableItem item;
        for (auto p : pitches)
            item.addNote (p, 0.7f, 0.0, 500.0);
        item.setProperty ("chordName", name);
        manager.getState().triggerState.setLastPlayableItem (&item);
    }

    /** Note-ons (+pitch) and note-offs (-pitch) of the next block. */
    std::vector<int> run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        processor.processBlock (buffer, midi);
        std::vector<int> notes;
        for (const auto meta : midi)
            if (const auto type = meta.data[0] & 0xf0; type == 0x90 || type == 0x80)
                notes.push_back (type == 0x90 && meta.data[2] > 0 ? meta.data[1] : -meta.data[1]);
        midi.clear();
        return notes;
    }

    std::vector<int> press (int key)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        return run();
    }

    std::vector<int> release (int key)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        return run();
    }

    harvex::Transformer& transformer() { return manager.getTransformer(); }

    HarvexAudioProcessor processor{PluginVariant::instrument};
    harvex::HarvexManager& manager = processor.getManager();
    juce::MidiBuffer midi;
};

using Notes = std::vector<int>;
} // namespace

//==============================================================================
TEST (TransformerHeldKeys, AHeldZoneKeyStopsTheNoteItPlaysWhenTheChordChanges)
{
    struct Case
    {
        const char* name;
        int mode;
        const char* scale;
        int key, before, after;
    };
    // Key 62 is the zone's second white key: the chord's second note in mode 3, the second note
    // of the thirds stacked on the chord's root in mode 4.
    const Case cases[] = {{"mode 3", 3, nullptr, 62, 64, 69}, {"mode 4", 4, "C Major scale", 62, 64, 69}};

    for (const auto& c : cases)
    {
        LockRig rig (c.mode, c.scale);
        rig.chord ({60, 64, 67}, "C maj");
        EXPECT_EQ (rig.press (c.key), Notes{c.before}) << c.name;
        EXPECT_FALSE (rig.transformer().hasHeldItem (c.key)) << c.name;

        rig.chord ({65, 69, 72}, "F maj");
        EXPECT_TRUE (rig.transformer().hasHeldItem (c.key)) << c.name;
        EXPECT_TRUE (rig.run().empty()) << c.name;

        // The release ends what sounds, not the note the key has in the new chord.
        EXPECT_EQ (rig.release (c.key), Notes{-c.before}) << c.name;
        EXPECT_FALSE (rig.transformer().hasHeldItem (c.key)) << c.name;

        // Pressed again the key takes the new chord's note, and lets go of it.
        EXPECT_EQ (rig.press (c.key), Notes{c.after}) << c.name;
        EXPECT_EQ (rig.release (c.key), Notes{-c.after}) << c.name;
    }
}

TEST (TransformerHeldKeys, OnlyHeldUnmappedZoneKeysOfALockedChordAreKept)
{
    LockRig rig (3);

    // Before the first chord a zone key is muted: nothing sounds, so there is nothing to keep.
    EXPECT_TRUE (rig.press (64).empty());
    rig.chord ({60, 64, 67}, "C maj");
    EXPECT_FALSE (rig.transformer().hasHeldItem (64));
    rig.release (64);

    // A key below the zone and a zone key that is already up.
    EXPECT_EQ (rig.press (50), Notes{50});
    EXPECT_EQ (rig.press (60), Notes{60});
    rig.release (60);
    rig.chord ({62, 65, 69}, "D min");
    EXPECT_FALSE (rig.transformer().hasHeldItem (50));
    EXPECT_FALSE (rig.transformer().hasHeldItem (60));
    EXPECT_EQ (rig.release (50), Notes{-50});

    // A key kept through two changes stops the note it played before the first.
    EXPECT_EQ (rig.press (60), Notes{62});
    rig.chord ({65, 69, 72}, "F maj");
    rig.chord ({67, 71, 74}, "G maj");
    EXPECT_EQ (rig.release (60), Notes{-62});
    EXPECT_EQ (rig.press (60), Notes{67});
}

TEST (TransformerHeldKeys, TheKeptItemTakesTheSingleNoteSettingsAndTheResetStopsIt)
{
    LockRig rig (3);
    auto& s = rig.manager.getState();
    s.voicingState.isVoicingPreviewOn = true;
    s.voicingState.voicingBoundNotesOnly = true;
    s.arpState.arpBoundNotesOnly = false;
    rig.chord ({60, 64, 67}, "C maj");
    rig.run();
    EXPECT_EQ (rig.press (62), Notes{64});
    rig.chord ({65, 69, 72}, "F maj");

    const auto& p = rig.manager.getScaleLockModel()->getSingleNoteParameters();
    EXPECT_FALSE (p.scaleLock);
    EXPECT_FALSE (p.isMapped);
    EXPECT_FALSE (p.isVoicingPreviewOn);

    // The reset sends every kept item through the start and stop queue and empties the table.
    rig.transformer().requestResetPlayback();
    const auto out = rig.run();
    EXPECT_NE (std::find (out.begin(), out.end(), -64), out.end());
    EXPECT_FALSE (rig.transformer().hasHeldItem (62));
    EXPECT_TRUE (rig.run().empty());
}

// A released key's input layer stays on while two other keys sound its own pitch. The chord
// changing then must not keep the key as held: its next press would stop the kept note instead
// of the one it plays, and that one would hang.
TEST (TransformerHeldKeys, AReleasedKeyWhosePitchOthersSoundIsNotKeptAsHeld)
{
    LockRig rig (3);
    rig.chord ({60, 64, 67}, "C maj");
    EXPECT_EQ (rig.press (64), Notes{67});
    rig.chord ({67, 71, 74}, "G maj");
    rig.run();
    const auto second = rig.press (60);
    ASSERT_NE (std::find (second.begin(), second.end(), 67), second.end());
    ASSERT_EQ (rig.processor.getManager().getKeyState().getSoundingCount (67), 2);

    const auto first = rig.press (67);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (rig.release (67), Notes{-first.front()});

    rig.chord ({65, 69, 72}, "F maj");
    rig.run();
    EXPECT_FALSE (rig.transformer().hasHeldItem (67));

    const auto again = rig.press (67);
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (rig.release (67), Notes{-again.front()});
}

TEST (TransformerHeldKeys, ReleasingAKeptKeyAllocatesNothing)
{
    LockRig rig (3);
    rig.chord ({60, 64, 67}, "C maj");
    rig.press (60);
    rig.press (62);
    rig.chord ({65, 69, 72}, "F maj");
    ASSERT_TRUE (rig.transformer().hasHeldItem (60));

    juce::AudioBuffer<float> buffer (2, 512);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 62), 10);
    std::size_t allocations = 0;
    {
        harvex::test::ScopedAllocationCounter counter;
        rig.processor.processBlock (buffer, rig.midi);
        allocations = counter.getCount();
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_FALSE (rig.transformer().hasHeldItem (60));
}

//==============================================================================
// Run under ThreadSanitizer as well: the message thread changes the locked chord (the rebuild
// keeps the held zone keys) while the audio thread presses and releases them.
TEST (TsanTransformerHeldKeys, ChordChangesKeepHeldZoneKeysWhileTheAudioThreadPlaysThem)
{
    HarvexAudioProcessor processor (PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto& manager = processor.getManager();
    auto& trigger = manager.getState().triggerState;
    trigger.scaleLockMode = 3;
    trigger.scaleLock = true;

    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::array<int, 128> balance{}; // note-ons minus note-offs per pitch, audio thread only
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72};
            for (int i = 0; ! done.load() || i < 64; ++i)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, keys[i % 8], (juce::uint8) 100), 10);
                midi.addEvent (juce::MidiMessage::noteOff (1, keys[(i + 5) % 8]), 0);
                processor.processBlock (buffer, midi);
                for (const auto meta : midi)
                    if (const auto type = meta.data[0] & 0xf0; type == 0x90 || type == 0x80)
                        balance[meta.data[1]] += type == 0x90 && meta.data[2] > 0 ? 1 : -1;
                ++passes;
            }

            // Every key up: nothing may be left sounding.
            midi.clear();
            for (auto key : keys)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
            for (int i = 0; i < 2; ++i)
            {
                processor.processBlock (buffer, midi);
                for (const auto meta : midi)
                    if (const auto type = meta.data[0] & 0xf0; type == 0x90 || type == 0x80)
                        balance[meta.data[1]] += type == 0x90 && meta.data[2] > 0 ? 1 : -1;
                midi.clear();
            }
        });

    const std::initializer_list<int> chords[] = {{60, 64, 67}, {62, 65, 69}, {65, 69, 72}, {67, 71, 74}};
    for (int round = 0; round < 200 || passes.load() < 64; ++round)
    {
        PlayableItem item;
        for (auto p : chords[round % 4])
            item.addNote (p, 0.7f, 0.0, 500.0);
        trigger.setLastPlayableItem (&item);
        manager.getTransformer().getMessageQueue().deliverPending();
    }

    done = true;
    audio.join();
    EXPECT_GT (passes.load(), 0);
    // Note-offs may outnumber note-ons (the release of a key that a chord change unmuted), never
    // the reverse: that would be a note left hanging.
    for (int pitch = 0; pitch < 128; ++pitch)
        EXPECT_LE (balance[(size_t) pitch], 0) << pitch;
}
