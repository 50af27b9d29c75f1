/*
 * Plays MIDI keys through a real processor and checks how mapped keys, key switches, the arpeggio
 * latch and unmapped keys behave, and which keys the key-switch layers list. Tests set state
 * through the rig, call settle() so the layers and parameters are taken in, then press or release
 * keys, which runs a 480-sample pass per call. A pass changes the key layers and sends notes at
 * once, but the state, notifications and log are mostly checked after deliver(), which applies
 * what the pass queued. Leaving out settle() or deliver() makes a test look at old values.
 */
#include "core/HarvexAudioProcessor.h"
#include "data/ExpressionLibrary.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using harvex::HarvexKeyState;
using harvex::PluginVariant;

namespace
{
struct CapturingLogger : juce::Logger
{
    // Lines are kept whole, so a check with contains() must give the complete text, prefix
    // included.
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

struct Event
{
    // False for a note-off and also for a note-on with velocity 0, which MIDI treats as a release.
    bool on;
    int note;
};

/** A processor at 48 kHz with blocks of 480 samples, its log captured. Tests run on the message
    thread, so deliver() stands in for the timers that hand the audio pass's messages over. */
struct InputRig
{
    // The logger is installed last, so lines logged while the processor is being prepared are not
    // captured. Reserving the MIDI buffer up front keeps the few events added later from growing
    // it.
    InputRig()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 480);
        processor.prepareToPlay (48000.0, 480);
        midi.ensureSize (65536);
        juce::Logger::setCurrentLogger (&logger);
    }

    // Members are destroyed in reverse order, so the logger goes before the processor. The global
    // pointer has to be reset first, or a line logged during the processor's teardown would reach
    // a destroyed object.
    ~InputRig() { juce::Logger::setCurrentLogger (nullptr); }

    harvex::HarvexManager& manager() { return processor.getManager(); }
    harvex::HarvexState& state() { return manager().getState(); }
    HarvexKeyState& keys() { return manager().getKeyState(); }
    harvex::MappingController& mapping() { return manager().getMappingController(); }
    harvex::ProgressionModel& progression() { return manager().getProgressionModel(); }
    harvex::Transformer& engine() { return manager().getTransformer(); }

    // processBlock() replaces the input in midi with its output, so the same buffer is read back
    // afterwards. It is cleared before returning, otherwise the notes sent by this pass would be
    // played as input to the next one.
    std::vector<Event> run()
    {
        juce::AudioBuffer<float> buffer (2, 480);
        processor.processBlock (buffer, midi);
        std::vector<Event> out;
        for (const auto meta : midi)
        {
            // Masking off the low four bits drops the channel: 0x93 and 0x90 both count as
            // note-on.
            const auto type = meta.data[0] & 0xf0;
            if (type == 0x90 || type == 0x80)
                out.push_back ({type == 0x90 && meta.data[2] > 0, meta.data[1]});
        }
        midi.clear();
        return out;
    }

    // Returns only what this one block sent. Notes that start later, such as further arpeggio
    // steps, need more calls to run().
    std::vector<Event> press (int note)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return run();
    }
    std::vector<Event> release (int note)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        return run();
    }

    /** Lets the message thread catch up (the mapping's change messages, the key layers), then
        runs a pass that takes the new parameters, and delivers what it queued. */
    void settle()
    {
        // The order matters: the layers are rewritten on the message thread first, the pass then
        // reads them, and only after that is there something queued to deliver.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        run();
        deliver();
    }

    void deliver()
    {
        // The engine's queue goes first, so mapping changes that are pending once its messages
        // have been applied go out in the same call.
        engine().getMessageQueue().deliverPending();
        mapping().deliverPendingChanges();
    }

    std::vector<int> layer (int number) { return keys().getLayerNotes (number, true); }

    juce::StringArray notifications()
    {
        juce::StringArray texts;
        for (const auto& n : manager().getPendingNotifications())
            texts.add (n.text);
        return texts;
    }

    void useExpressionSet (const juce::String& nameKey)
    {
        // ASSERT_NE returns from this helper only. With an unknown name the test itself goes on,
        // with its failure recorded and the expression state untouched.
        const auto set = harvex::getExpressionSetByName (nameKey);
        ASSERT_NE (set, nullptr) << nameKey;
        state().expressionState.expressionSetUuid = set->uuid;
        state().expressionState.isExpressionOn = true;
    }

    void mapThreeChords()
    {
        // Three major triads: 60 64 67, 62 66 69 and 64 68 71. In the tests that leave the octave
        // alone, key 48 plays the first and key 50 the second.
        std::vector<std::shared_ptr<harvex::PlayableItem>> items;
        for (auto root : {60, 62, 64})
            items.push_back (std::make_shared<harvex::PlayableItem> (std::vector<int>{root, root + 4, root + 7}, 0.7f));
        mapping().mapItems (items, 2);
    }

    /** Tabs 1..count with a chord each (tab n holds the chord on 59 + n); the pad panel open. */
    void fillTabs (int count)
    {
        for (int tab = 0; tab < count; ++tab)
        {
            // The model starts with one tab, so tabs are added only from the second on. The index
            // given to addSlot() counts from 0: fillTabs (2) puts 61 65 68 at index 1, which is
            // tab 2.
            if (tab > 0)
                progression().addNewTab (false);
            progression().addSlot (harvex::makeChordFromPitches ({60 + tab, 64 + tab, 67 + tab}), 0, tab, false, false);
        }
        state().progressionState.isPadOpen = true;
    }

    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
    CapturingLogger logger;
};

// Keeps the order in which the notes were sent; pass false to get the releases instead.
std::vector<int> onNotes (const std::vector<Event>& events, bool on = true)
{
    std::vector<int> out;
    for (const auto& e : events)
        if (e.on == on)
            out.push_back (e.note);
    return out;
}
} // namespace

//==============================================================================
TEST (TransformerInput, TheSwitchOctaveSitsBelowTheMappedKeysAndItsBlackKeysChooseThePhraseMode)
{
    for (int octave : {2, 3})
    {
        // A new rig per octave, so that neither the phrase mode nor log lines from the first round
        // can satisfy the second.
        InputRig rig;
        rig.state().triggerState.mappedOctave = octave;
        rig.useExpressionSet ("Phrases-Con Amore-Con Amore 1");
        rig.state().expressionState.expressionPhrasePlayMode = 2;
        rig.mapThreeChords();
        rig.settle();

        const auto first = octave * 12 + 24; // 48 for octave 2
        // For octave 2 the switches are 37 and 39, for octave 3 they are 49 and 51. Layout layer B
        // marks the current choice, which is the D sharp because the mode was set to 2 above.
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayer), (std::vector<int>{first - 11, first - 9})) << octave;
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayoutBLayer), std::vector<int>{first - 9});

        // C sharp: chord based; D sharp: scale based. A switch sounds nothing.
        EXPECT_TRUE (rig.press (first - 11).empty());
        EXPECT_EQ (rig.state().expressionState.expressionPhrasePlayMode.get(), 2) << "set on the message thread";
        rig.deliver();
        EXPECT_EQ (rig.state().expressionState.expressionPhrasePlayMode.get(), 1);
        EXPECT_TRUE (rig.notifications().contains ("PHRASE MODE: Chord Based"));
        EXPECT_TRUE (rig.release (first - 11).empty());

        EXPECT_TRUE (rig.press (first - 9).empty());
        rig.deliver();
        EXPECT_EQ (rig.state().expressionState.expressionPhrasePlayMode.get(), 2);
        EXPECT_TRUE (rig.notifications().contains ("PHRASE MODE: Scale Based"));
        EXPECT_TRUE (rig.logger.lines.contains ("Transformer:: Dealing with KeySwitch ON"));
        EXPECT_TRUE (rig.logger.lines.contains ("Transformer:: Dealing with KeySwitch OFF"));
    }
}

TEST (TransformerInput, ChordMuteSwitchesAndTheLastPlayedItemReachTheStateOnlyThroughTheMessageThread)
{
    InputRig rig;
    auto& trigger = rig.state().triggerState;
    trigger.scaleLock = true;
    trigger.scaleLockMode = 3;
    rig.mapThreeChords();
    rig.settle();
    // No expression set is on, so the phrase mode keys 37 and 39 are absent and only the two
    // chord-mute keys below 48 remain.
    EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayer), (std::vector<int>{42, 44}));

    rig.press (42); // F sharp: mute
    // The pass has already seen the switch, yet the state must still hold its old value until
    // deliver() runs.
    EXPECT_FALSE (trigger.scaleLockChordMuted.get());
    rig.deliver();
    EXPECT_TRUE (trigger.scaleLockChordMuted.get());
    EXPECT_TRUE (rig.notifications().contains ("KEYS-LOCK: Chord Mute"));
    rig.release (42);

    rig.press (44); // G sharp: unmute
    rig.deliver();
    EXPECT_FALSE (trigger.scaleLockChordMuted.get());
    EXPECT_TRUE (rig.notifications().contains ("KEYS-LOCK: Chord Unmute"));
    rig.release (44);

    // A mapped key under the lock becomes the last played item, written on the message thread.
    trigger.setLastPlayableItem (nullptr);
    rig.press (50);
    EXPECT_EQ (trigger.getLastPlayableItem(), nullptr);
    rig.deliver();
    // An assertion rather than an expectation, since the next line dereferences the item.
    ASSERT_NE (trigger.getLastPlayableItem(), nullptr);
    EXPECT_EQ (trigger.getLastPlayableItem()->getPitches (true), (std::vector<int>{62, 66, 69}));
}

TEST (TransformerInput, ASwitchForAnEmptyTabLogsAndChangesNothing)
{
    InputRig rig;
    rig.fillTabs (1);
    rig.progression().addNewTab (false); // tab 2 exists, empty
    rig.mapping().mapProgressionTab (1);
    rig.settle();
    // The source is the tab number plus 4, so 5 means tab 1. The check after the key press proves
    // something only if this held before it.
    ASSERT_EQ (rig.state().mappingState.source.get(), 5);

    EXPECT_TRUE (rig.press (38).empty());
    rig.deliver();
    EXPECT_TRUE (rig.logger.lines.contains ("Transformer:: could not Keyswitch - nothing to map ?"));
    // The selected tab counts from 0 while the mapping counts from 1, so 0 and source 5 name the
    // same tab.
    EXPECT_EQ (rig.progression().selectedTabNum.load(), 0);
    EXPECT_EQ (rig.state().mappingState.source.get(), 5);
    std::array<int, 12> held{};
    // The refused switch must not be remembered as held, even though its key is still down,
    // because held switches decide which tab a later release returns to.
    EXPECT_EQ (rig.engine().getHeldTabSwitches (held), 0);
}

TEST (TransformerInput, ReleasingTheSecondOfTwoHeldTabSwitchesReturnsToTheFirst)
{
    InputRig rig;
    rig.fillTabs (3);
    rig.mapping().mapProgressionTab (1);
    rig.settle();

    // Delivers before comparing, so calling it also applies the tab change. Tab 3 means source 7
    // and selected index 2.
    const auto tabIs = [&rig] (int tab)
    {
        rig.deliver();
        return rig.state().mappingState.source.get() == tab + 4 && rig.progression().selectedTabNum.load() == tab - 1;
    };

    EXPECT_TRUE (rig.press (38).empty());
    EXPECT_TRUE (tabIs (2));
    EXPECT_TRUE (rig.press (40).empty());
    EXPECT_TRUE (tabIs (3));
    // Key 38 is still down, so the mapping falls back to its tab 2 and not to tab 1, which was
    // mapped at the start.
    EXPECT_TRUE (rig.release (40).empty());
    EXPECT_TRUE (tabIs (2));

    // The mapped keys now play tab 2's chord.
    EXPECT_EQ (onNotes (rig.press (48)), (std::vector<int>{61, 65, 68}));
}

TEST (TransformerInput, MappedKeysPlayTheirChordOneAtATime)
{
    InputRig rig;
    rig.mapThreeChords();
    rig.settle();

    EXPECT_EQ (onNotes (rig.press (48)), (std::vector<int>{60, 64, 67}));
    EXPECT_TRUE (rig.keys().isKeyOn (48, HarvexKeyState::midiInputLayer));

    // A second mapped key stops the first chord before its own starts.
    const auto second = rig.press (50);
    EXPECT_EQ (onNotes (second, false), (std::vector<int>{60, 64, 67}));
    EXPECT_EQ (onNotes (second), (std::vector<int>{62, 66, 69}));

    // The first key's release has nothing left to stop; the second's stops its chord.
    EXPECT_TRUE (rig.release (48).empty());
    EXPECT_EQ (onNotes (rig.release (50), false), (std::vector<int>{62, 66, 69}));
    EXPECT_FALSE (rig.keys().isKeyOn (50, HarvexKeyState::midiInputLayer));
    // Presses and releases must balance, also for key 48, whose chord had been stopped before the
    // key came up.
    for (int note : {48, 50})
        EXPECT_EQ (rig.keys().getTriggerCount (note), 0);
}

TEST (TransformerInput, PressingTheLatchedMappedChordAgainStopsTheLatchAndLetsGoOfTheKey)
{
    InputRig rig;
    auto& arp = rig.state().arpState;
    arp.isArpOn = true;
    arp.arpPatternId = 1;
    arp.arpTimingId = 13;
    arp.arpNoteDurationPercentage = 50;
    arp.arpLatchOn = true;
    rig.mapThreeChords();
    rig.settle();

    rig.press (48);
    rig.release (48);
    // The key is up again, so the chord in this layer is kept by the latch alone.
    EXPECT_EQ (rig.layer (HarvexKeyState::arpeggioLatchLayer), (std::vector<int>{60, 64, 67}));

    // The same chord again ends the latch; the mapping keeps neither the key nor its chord.
    rig.press (48);
    EXPECT_TRUE (rig.layer (HarvexKeyState::arpeggioLatchLayer).empty());
    // No release has been sent for this second press. The key is physically down, and the mapping
    // must have let go of it all the same.
    EXPECT_FALSE (rig.mapping().isKeyHeld (48));
    EXPECT_FALSE (rig.mapping().hasHeldEntry (48));
    rig.deliver();
    EXPECT_TRUE (rig.logger.lines.contains ("Transformer:: Dealing with Arp Latch ON"));
    EXPECT_TRUE (rig.logger.lines.contains ("Transformer:: Dealing with Arp Latch OFF"));
}

TEST (TransformerInput, AnUnmappedKeyUnderMappingPlaysWithoutTheArpeggioKeptForBoundNotes)
{
    for (bool boundOnly : {true, false})
    {
        InputRig rig;
        auto& arp = rig.state().arpState;
        arp.isArpOn = true;
        arp.arpPatternId = 1;
        arp.arpTimingId = 13;
        arp.arpNoteDurationPercentage = 50;
        arp.arpBoundNotesOnly = boundOnly;
        rig.mapThreeChords();
        rig.settle();

        std::vector<Event> all = rig.press (72);
        for (int block = 0; block < 100; ++block) // 2 beats
        {
            const auto out = rig.run();
            // run() empties the buffer after each block, so the events are gathered here to count
            // note-ons over the whole stretch.
            all.insert (all.end(), out.begin(), out.end());
        }

        // Plain: one note-on that holds; arpeggio: the sixteenths repeat.
        if (boundOnly)
        {
            EXPECT_EQ (onNotes (all), std::vector<int>{72});
        }
        else
        {
            // 100 blocks of 480 samples last one second, and two beats hold about eight
            // sixteenths. The bound is loose on purpose of counting repeats, not exact timing.
            EXPECT_GT (onNotes (all).size(), 4u);
        }
    }
}

TEST (TransformerInput, AMelodyVariantSwitchSelectsTheVariantAndItsReleaseGoesBack)
{
    InputRig rig;
    rig.useExpressionSet ("Melody-Color A-Color A");
    rig.mapThreeChords();
    rig.settle();
    // Without this layer entry key 38 would not be a variant switch, and the checks below would
    // fail for a less obvious reason.
    ASSERT_TRUE (rig.keys().isKeyOn (38, HarvexKeyState::keySwitchTargetLayer));

    // Delivers first, because the chosen set reaches the state on the message thread. An unknown
    // id gives an empty string, so the comparison fails instead of crashing.
    const auto current = [&rig]
    {
        rig.deliver();
        const auto set = harvex::getExpressionSetByUuid (rig.state().expressionState.expressionSetUuid.get());
        return set != nullptr ? set->getNameKey() : juce::String();
    };

    rig.press (38); // D: variant 1
    EXPECT_EQ (current(), "Melody-Color A-Color A 1");
    rig.press (41); // F: variant 3
    EXPECT_EQ (current(), "Melody-Color A-Color A 3");
    // Key 38 is still held, so variant 1 comes back.
    rig.release (41);
    EXPECT_EQ (current(), "Melody-Color A-Color A 1");
    // With no other switch held there is nothing to go back to, and the last variant stays
    // selected.
    rig.release (38);
    EXPECT_EQ (current(), "Melody-Color A-Color A 1");
    rig.press (36); // C: the group's base set
    EXPECT_EQ (current(), "Melody-Color A-Color A");
}

//==============================================================================
TEST (KeySwitchLayers, FourFilledTabsWithAMelodySet)
{
    for (bool melody : {false, true})
    {
        InputRig rig;
        rig.fillTabs (4);
        // Index 2 counted from 0 is the tab that mapProgressionTab (3) names counted from 1.
        rig.progression().selectTab (2);
        if (melody)
            rig.useExpressionSet ("Melody-Color A-Color A 2");
        rig.mapping().mapProgressionTab (3);
        rig.settle();

        // The white keys from 36 to 47. Tabs 1 to 4 take 36, 38, 40 and 41, so 40 is the current
        // tab 3, and 43, 45 and 47 have no tab behind them; layout layer A lists those three.
        std::vector<int> switches{36, 38, 40, 41, 43, 45, 47};
        std::vector<int> current{40};
        std::vector<int> variants;
        if (melody)
        {
            // The tab switches take the octave; the variants move one octave down, and the phrase
            // mode switches join (mode 1 is current).
            variants = {24, 26, 28, 29, 31};
            switches = {24, 26, 28, 29, 31, 36, 37, 38, 39, 40, 41, 43, 45, 47};
            // One current key per group: 28 is variant 2 (24 is the base set, 26 variant 1), 37 is
            // phrase mode 1 and 40 is tab 3.
            current = {28, 37, 40};
        }

        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayer), switches) << melody;
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayoutALayer), (std::vector<int>{43, 45, 47}));
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayoutBLayer), current);
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchTargetLayer), variants);
    }
}

TEST (KeySwitchLayers, WithoutPadOrExplorerTheMelodyVariantsTakeTheOctave)
{
    InputRig rig;
    rig.useExpressionSet ("Melody-Color A-Color A 2");
    rig.mapThreeChords();
    rig.settle();

    // Variants on the white keys 36 to 43, with the phrase mode switches 37 and 39 between them.
    // Current are mode 1 on 37 and variant 2 on 40.
    EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayer), (std::vector<int>{36, 37, 38, 39, 40, 41, 43}));
    EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchTargetLayer), (std::vector<int>{36, 38, 40, 41, 43}));
    EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayoutBLayer), (std::vector<int>{37, 40}));

    // A groove set has no phrase modes and no variants: no switch at all.
    rig.useExpressionSet ("Grooves-Adagio-Adagio 1");
    rig.settle();
    EXPECT_TRUE (rig.layer (HarvexKeyState::keySwitchLayer).empty());
    EXPECT_TRUE (rig.layer (HarvexKeyState::keySwitchTargetLayer).empty());
}

TEST (KeySwitchLayers, KeysBelowZeroAreNeverWritten)
{
    // With the mapped keys starting at octave * 12 + 24, octave -1 starts them at 12 and leaves 0
    // to 11 for switches. Octave -2 starts them at 0, so the switch octave would be -12 to -1 and
    // nothing is left.
    struct Case
    {
        int octave;
        std::vector<int> switches, variants;
    };
    // Octave -1: the tab switches sit on 0..11 and the phrase mode switches stay, while the
    // variants, one octave lower, do not exist.
    const Case cases[] = {{-2, {}, {}}, {-1, {0, 1, 2, 3, 4, 5, 7, 9, 11}, {}}};

    for (const auto& c : cases)
    {
        InputRig rig;
        rig.state().triggerState.mappedOctave = c.octave;
        rig.fillTabs (2);
        rig.useExpressionSet ("Melody-Color A-Color A");
        rig.mapping().mapProgressionTab (1);
        rig.settle();
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayer), c.switches) << c.octave;
        EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchTargetLayer), c.variants) << c.octave;
        // At octave -1 some switches exist, so the two layout layers are required to be empty only
        // for -2.
        if (c.octave == -2)
        {
            for (int layer : {HarvexKeyState::keySwitchLayoutALayer, HarvexKeyState::keySwitchLayoutBLayer})
                EXPECT_TRUE (rig.layer (layer).empty()) << layer;
        }
    }
}

TEST (KeySwitchLayers, WithoutAMappingNoKeyIsASwitchButTheCurrentLayerIsStillWritten)
{
    InputRig rig;
    rig.useExpressionSet ("Phrases-Con Amore-Con Amore 1");
    rig.mapThreeChords();
    rig.settle();
    // Makes sure the layer had keys to lose, so that finding it empty after unmapAll() means
    // something.
    ASSERT_FALSE (rig.layer (HarvexKeyState::keySwitchLayer).empty());

    rig.mapping().unmapAll();
    rig.settle();
    EXPECT_TRUE (rig.layer (HarvexKeyState::keySwitchLayer).empty());
    // Key 37 marks the current phrase mode 1. Being in this layer does not make a key a switch;
    // only the key-switch layer does.
    EXPECT_EQ (rig.layer (HarvexKeyState::keySwitchLayoutBLayer), std::vector<int>{37});

    // So key 37 plays as a note.
    rig.state().expressionState.isExpressionOn = false;
    // The pass has to take in that expressions are off before the key is pressed, so that the
    // plain note is what sounds.
    rig.settle();
    EXPECT_EQ (onNotes (rig.press (37)), std::vector<int>{37});
}

//==============================================================================
TEST (TransformerInput, MappedKeysAndSwitchesAllocateNothing)
{
    InputRig rig;
    rig.fillTabs (2);
    rig.mapping().mapProgressionTab (1);
    rig.state().triggerState.scaleLock = true;
    rig.state().triggerState.scaleLockMode = 3;
    rig.settle();

    juce::AudioBuffer<float> buffer (2, 480);
    // Calls processBlock() directly instead of run(), whose audio buffer and result vector would
    // allocate and spoil the count.
    const auto play = [&rig, &buffer] (int i)
    {
        // 36 is a tab switch and 42 the chord-mute switch. Five keys against a pedal that
        // alternates per pass means that ten passes bring each key together with both pedal
        // values.
        const int keys[] = {48, 50, 36, 42, 60};
        const int key = keys[i % 5];
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 10);
        rig.midi.addEvent (juce::MidiMessage::noteOff (1, key), 300);
        rig.midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 2 == 0 ? 127 : 0), 400);
        rig.processor.processBlock (buffer, rig.midi);
        rig.midi.clear();
    };

    // A warm-up of four rounds through the keys, so that memory obtained on first use is not
    // counted.
    for (int i = 0; i < 20; ++i)
        play (i);
    rig.deliver();

    std::size_t allocations = 0;
    for (int i = 20; i < 60; ++i)
    {
        // A new counter per pass. Its count is read right after play(), so the delivery below may
        // allocate although the counter is still in scope.
        harvex::test::ScopedAllocationCounter counter;
        play (i);
        allocations += counter.getCount();
        rig.engine().getMessageQueue().deliverPending(); // outside the count: the message thread
    }
    EXPECT_EQ (allocations, 0u);
}
