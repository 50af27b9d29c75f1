// How the hub joins the engine, the progression, the mapping and detection.

#include "core/HarvexAudioProcessor.h"
#include "core/state/SharedTexts.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <vector>

using harvex::HarvexKeyState;
using harvex::PluginVariant;

namespace
{
/** A prepared instrument at 48 kHz in blocks of 480 samples. */
struct Rig
{
    // prepareToPlay by itself does not change the rate and block size that JUCE's AudioProcessor
    // reports, so they are set first, as a host would do it.
    Rig()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 480);
        processor.prepareToPlay (48000.0, 480);
        // Reserves room up front, so adding events does not have to grow the buffer in the middle
        // of a run.
        midi.ensureSize (65536);
    }

    harvex::HarvexManager& manager() { return processor.getManager(); }
    harvex::HarvexState& state() { return manager().getState(); }
    harvex::MappingController& mapping() { return manager().getMappingController(); }
    harvex::ProgressionModel& progression() { return manager().getProgressionModel(); }

    /** Note-ons (+pitch) and note-offs (-pitch) of the next blocks. */
    std::vector<int> run (int blocks = 1)
    {
        std::vector<int> notes;
        juce::AudioBuffer<float> buffer (2, 480);
        for (int b = 0; b < blocks; ++b)
        {
            // The block reads its input from midi and leaves its output in the same buffer, which
            // is why the notes are collected after the call.
            processor.processBlock (buffer, midi);
            // A note-on with velocity 0 counts as a note-off, as in MIDI: 0x90 60 100 is recorded
            // as 60, while 0x90 60 0 and 0x80 60 both give -60.
            for (const auto meta : midi)
                if (const auto type = meta.data[0] & 0xf0; type == 0x90 || type == 0x80)
                    notes.push_back (type == 0x90 && meta.data[2] > 0 ? meta.data[1] : -meta.data[1]);
            // Without this the output of one block would be the input of the next. It also means
            // that events queued by a test reach the first block of a run and no other.
            midi.clear();
        }
        return notes;
    }

    // Returns what the key press sounds within one block. No note-off is sent, so the key is still
    // held afterwards.
    std::vector<int> press (int note)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return run();
    }

    /** The message thread catches up, then a pass takes the new parameters. */
    void settle()
    {
        // The order matters: queued messages run first, then a block lets the audio side take up
        // the result, then whatever that block posted is delivered directly. Notes of that block
        // are thrown away, so a test that wants to hear something has to call run() itself.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        run();
        manager().getTransformer().getMessageQueue().deliverPending();
        mapping().deliverPendingChanges();
    }

    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
};

// Major triads on three roots: 60 64 67, 62 66 69 and 64 68 71.
std::vector<std::shared_ptr<harvex::PlayableItem>> threeChords()
{
    std::vector<std::shared_ptr<harvex::PlayableItem>> items;
    for (auto root : {60, 62, 64})
        items.push_back (std::make_shared<harvex::PlayableItem> (std::vector<int>{root, root + 4, root + 7}, 0.7f));
    return items;
}

// Sorting makes the comparison independent of the order within a block. Duplicates stay, so a
// chord that sounds twice does not pass for one: 67, -60, 60, 64 gives 60, 64, 67.
std::vector<int> onNotesOf (const std::vector<int>& notes)
{
    std::vector<int> on;
    for (auto n : notes)
        if (n > 0)
            on.push_back (n);
    std::sort (on.begin(), on.end());
    return on;
}
} // namespace

//==============================================================================
// A new voicing or transposition of a slot is heard once, as the bare chord, unless something
// else is playing or several slot tiles are selected.
TEST (HarvexManagerEngine, AnEditedSlotPlaysItsChordWhileNothingElsePlays)
{
    struct Row
    {
        const char* name;
        int selectedSlotTiles;
        bool listPlaying;
        bool plays;
    };
    const Row rows[] = {
        {"no tile selected", 0, false, true},
        {"the slot's own tile selected", 1, false, true},
        {"two slot tiles selected", 2, false, false},
        {"a list playing", 0, true, false},
    };

    for (const auto& row : rows)
    {
        // A new Rig per row, so a playing list or a tile count cannot leak into the next case.
        SCOPED_TRACE (row.name);
        Rig rig;
        auto& progression = rig.progression();
        progression.addSlot (harvex::makeChordFromPitches ({60, 64, 67}), 0, 0, false, false);
        rig.manager().setSelectedSlotTileCount (row.selectedSlotTiles);
        if (row.listPlaying)
            rig.manager().getPlaybackEngine().play ("browser", {std::make_shared<harvex::PlayableItem> (40, 0.7f)});
        rig.settle();
        // Runs off whatever the set-up still sounds, so that heard holds the result of the edit
        // alone.
        rig.run (2);

        ASSERT_TRUE (progression.setSlotSemitone (0, "UP", true));
        // No message loop runs between the edit and these blocks: the chord has to reach the audio
        // side directly. One semitone up turns 60 64 67 into 61 65 68.
        const auto heard = onNotesOf (rig.run (2));

        // The silent rows look for 61 instead of expecting an empty list, because the playing list
        // may sound its own note 40. Pitch 61 occurs in the transposed chord but neither in the
        // old one nor in the list.
        if (row.plays)
            EXPECT_EQ (heard, (std::vector<int>{61, 65, 68}));
        else
            EXPECT_EQ (std::count (heard.begin(), heard.end(), 61), 0);
    }
}

TEST (HarvexManagerEngine, ANewVoicingOfTheSlotIsHeardAsTheSlotNowHoldsIt)
{
    Rig rig;
    auto& progression = rig.progression();
    progression.addSlot (harvex::makeChordFromPitches ({60, 64, 67}), 0, 0, false, false);
    rig.settle();

    progression.setSlotVoicing (0, 4, 0, true);
    const auto chord = progression.getSlot (0, 0)->getChord();
    ASSERT_NE (chord, nullptr);
    const auto heard = onNotesOf (rig.run (2));
    // Rules out that silence matches an empty chord in the comparison below, which also needs
    // getPitches (true) to be ascending, since heard is sorted.
    EXPECT_FALSE (heard.empty());
    EXPECT_EQ (heard, chord->getPitches (true));
}

//==============================================================================
TEST (HarvexManagerEngine, ClearingTheStateReleasesHeldMappedKeysAndTheKeyMapAtOnce)
{
    Rig rig;
    rig.mapping().mapItems (threeChords(), 2);
    rig.settle();
    ASSERT_EQ (onNotesOf (rig.press (48)), (std::vector<int>{60, 64, 67}));
    ASSERT_TRUE (rig.mapping().isKeyHeld (48));

    rig.manager().clearState();

    // Before any message is delivered: nothing is mapped, and the held chord stops in the next block.
    EXPECT_TRUE (rig.mapping().getMappedKeys().empty());
    EXPECT_TRUE (rig.manager().getKeyState().getLayerNotes (HarvexKeyState::mappedKeysLayer, true).empty());
    EXPECT_FALSE (rig.mapping().isKeyHeld (48));
    EXPECT_FALSE (rig.mapping().isMapped());
    auto stopped = rig.run();
    // Ascending order puts the highest pitch first once negated. A note started in this block
    // would show up as a positive number and fail the comparison.
    std::sort (stopped.begin(), stopped.end());
    EXPECT_EQ (stopped, (std::vector<int>{-67, -64, -60}));
}

//==============================================================================
TEST (HarvexManagerEngine, TheDetectionMidiLabelsFollowTheMapping)
{
    Rig rig;
    auto& analyser = rig.manager().getAnalyser();
    const auto labels = [&analyser]
    { return analyser.getMidiNotesLabel().getText() + "|" + analyser.getMidiChordLabel().getText(); };

    rig.mapping().mapItems (threeChords(), 2);
    EXPECT_EQ (labels(), "- MIDI -|- MIDI -");

    rig.mapping().unmapAll();
    EXPECT_EQ (labels(), "-|-");

    // While a chord is edited the labels say so, mapped or not.
    rig.state().displayState.isEditingChord = true;
    // The labels are read after a new mapping, not right after the flag is set, so this checks
    // what mapItems writes during an edit.
    rig.mapping().mapItems (threeChords(), 2);
    EXPECT_EQ (labels(), "- Edit -|- Edit -");
}

//==============================================================================
// Detection follows the notes that leave the plug-in: a progression played while recording from
// "midi", each chord held past the naming delay, is saved with the state in the order played.
TEST (HarvexManagerEngine, AProgressionPlayedWhileRecordingFromMidiIsSavedInOrder)
{
    Rig rig;
    rig.state().analyserState.analyserSource = harvex::texts::sourceMidi();
    rig.manager().getAnalyser().startDetection();
    ASSERT_TRUE (rig.state().analyserState.isRecording.get());

    const std::vector<std::vector<int>> progression{{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    for (const auto& chord : progression)
    {
        for (auto pitch : chord)
            rig.midi.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), 0);
        rig.run();

        // Held for 250 ms: the chord is named on the message thread.
        for (int block = 0; block < 25; ++block)
        {
            // A block is 480 / 48000 = 10 ms and the loop below runs for another 10 ms, so 25
            // rounds move both the audio position and real time on by about 250 ms.
            rig.run();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        // The chord is released in a block of its own before the next one starts. The last two
        // chords share 57 and 60, which are therefore struck again instead of overlapping.
        for (auto pitch : chord)
            rig.midi.addEvent (juce::MidiMessage::noteOff (1, pitch), 0);
        rig.run();
    }

    juce::MemoryBlock chunk;
    rig.processor.getStateInformation (chunk);
    const auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (document, nullptr);
    const auto* content = document->getChildByName ("HarvexState")->getChildByName ("AnalyseContent");
    ASSERT_NE (content, nullptr);
    std::vector<std::vector<int>> saved;
    for (auto* item : content->getChildWithTagNameIterator ("PlayableItem"))
    {
        saved.emplace_back();
        for (auto* note : item->getChildWithTagNameIterator ("MidiNote"))
            saved.back().push_back (note->getIntAttribute ("number"));
    }
    // Compares the order of the chords and of the notes inside them, so a chord saved twice, left
    // out or split in two also fails.
    EXPECT_EQ (saved, progression);
}
