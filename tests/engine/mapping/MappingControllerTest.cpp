#include "engine/mapping/MappingController.h"
#include "core/HarvexAudioProcessor.h"
#include "engine/transforms/MappingTransform.h"
#include "support/AllocationCounter.h"
#include "theory/RecordedItem.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using harvex::HarvexKeyState;
using harvex::MappingController;
using harvex::PlayableItem;

namespace
{
// Gives the notes a velocity of 0.7, which the transform test relies on for its expected result.
// Without a name the chordName property is left unset rather than set to an empty text.
std::shared_ptr<PlayableItem> itemOf (std::vector<int> pitches, const char* name = nullptr)
{
    auto item = std::make_shared<PlayableItem> (pitches, 0.7f);
    if (name != nullptr)
        item->setProperty ("chordName", name);
    return item;
}

// Eight distinct one-note items: item n sounds pitch 10 + n, so a key's item names its position.
std::vector<std::shared_ptr<PlayableItem>> numberedItems (int count)
{
    std::vector<std::shared_ptr<PlayableItem>> list;
    for (int n = 0; n < count; ++n)
        list.push_back (itemOf ({10 + n}));
    return list;
}

// Turns a null item into an empty list, so a key that unexpectedly has no item fails a comparison
// instead of crashing the test run.
std::vector<int> pitchesOf (const harvex::EngineItem* item)
{
    std::vector<int> pitches;
    if (item != nullptr)
        for (int i = 0; i < item->getNoteCount (true); ++i)
            pitches.push_back ((*item)[i].pitch);
    return pitches;
}

// Stands in for the part that silences chords. It notes the pitches of the chords it is told to
// stop, in the order of the calls.
struct RecordingPlayer : harvex::HeldChordPlayer
{
    void stopHeldChord (const harvex::HeldChord& chord) noexcept override
    {
        // The chord arrives by reference, so its pitches are copied out during the call and
        // nothing here depends on how long the entry lives.
        stopped.push_back (pitchesOf (&chord.item));
    }

    std::vector<std::vector<int>> stopped;
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own processor
// and no mapping or state carries over. The accessors all lead back to that one processor.
class MappingControllerTest : public ::testing::Test
{
protected:
    harvex::HarvexManager& manager() { return processor.getManager(); }
    MappingController& mapping() { return manager().getMappingController(); }
    harvex::HarvexState& state() { return manager().getState(); }
    HarvexKeyState& keys() { return manager().getKeyState(); }
    harvex::ProgressionModel& progression() { return manager().getProgressionModel(); }

    harvex::ChordPtr chord (std::vector<int> pitches) { return harvex::makeChordFromPitches (pitches); }

    // Slot and tab both count from 0 here, while mapProgressionTab counts tabs from 1: chords put
    // in tab 0 are mapped with mapProgressionTab (1).
    void fillSlot (int slot, std::vector<int> pitches, int tab = 0)
    {
        progression().addSlot (chord (pitches), slot, tab, false, false);
    }

    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
};

//==============================================================================
TEST_F (MappingControllerTest, EveryOctaveMapsTheWhiteKeysFromItsBaseThatFitBelow128)
{
    // Semitone offsets of the white keys from one C up to and including the next, one for each of
    // the eight items. The base key is octave * 12 + 24, so octave -2 starts at key 0 and octave 2
    // at 48.
    constexpr int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (int octave = -2; octave <= 8; ++octave)
    {
        state().triggerState.mappedOctave = octave;
        mapping().mapItems (numberedItems (8), 2);

        // Key numbers end at 127. Octave 7 starts at 108 and still fits its last key, 120. Octave
        // 8 starts at 120, where offsets 9, 11 and 12 would give 129, 131 and 132.
        std::vector<int> expected;
        for (auto step : steps)
            if (octave * 12 + 24 + step <= 127)
                expected.push_back (octave * 12 + 24 + step);

        EXPECT_EQ (mapping().getMappedKeys(), expected) << octave;
        EXPECT_EQ (keys().getLayerNotes (HarvexKeyState::mappedKeysLayer, true), expected) << octave;

        // Runs over the keys that fit rather than over the eight items, because the top octave has
        // fewer keys than items.
        for (size_t n = 0; n < expected.size(); ++n)
        {
            // Positions count white keys from the base, not semitones: in octave 2, key 53 is
            // position 3. The item at that position sounds 13, which ties the key to its own item.
            EXPECT_EQ (mapping().getKeyPosition (expected[n]), (int) n) << octave;
            EXPECT_EQ (pitchesOf (mapping().getItemForKey (expected[n])), std::vector<int>{10 + (int) n});
        }

        // Black keys and the keys below the base have no position.
        for (int key = 0; key < 128; ++key)
        {
            // Pitch classes of the black keys, compared with key % 12. White keys above the eight
            // mapped ones do have a position, for example key 62 is position 8 in octave 2, so the
            // check in the else branch covers each white key from the base up to 127.
            const auto black = std::vector<int>{1, 3, 6, 8, 10};
            const auto isBlack = std::find (black.begin(), black.end(), key % 12) != black.end();
            if (isBlack || key < octave * 12 + 24)
                EXPECT_EQ (mapping().getKeyPosition (key), -1) << octave << " " << key;
            else
                EXPECT_EQ (MappingController::getKeyForPosition (mapping().getKeyPosition (key), octave), key);
        }
    }

    // Octave 8: five keys fit, items 5..7 stay in the list and cannot be played.
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{120, 122, 124, 125, 127}));
    EXPECT_NE (mapping().getItemAt (7), nullptr);
}

// Values outside -2 to 8 are pulled to the nearest end when written, so 9 is kept as 8 and -3 as
// -2. The expected first keys follow from the kept value: 8 * 12 + 24 = 120, 0 for octave -2, and
// 72 for octave 4.
TEST_F (MappingControllerTest, TheOctaveIsClampedAndReMapsTheSameItemsWithTheSameSource)
{
    mapping().mapItems (numberedItems (3), 3);

    struct Case
    {
        int written, kept;
        std::vector<int> keys;
    };
    for (const auto& c : {Case{9, 8, {120, 122, 124}}, Case{-3, -2, {0, 2, 4}}, Case{4, 4, {72, 74, 76}}})
    {
        // No mapItems call follows this write. The keys read below must already match the new
        // octave, with the item list and source number left as they were.
        state().triggerState.mappedOctave = c.written;
        EXPECT_EQ (state().triggerState.mappedOctave.get(), c.kept);
        EXPECT_EQ (mapping().getMappedOctave(), c.kept);
        EXPECT_EQ (mapping().getMappedKeys(), c.keys) << c.written;
        EXPECT_EQ (mapping().getSource(), 3);
        EXPECT_TRUE (mapping().isMapped());
    }
}

// The result is the first C strictly above the last mapped key. Seven items end on 59 and give 60,
// while an eighth item takes 60 itself and pushes the result to 72. With nothing mapped it is 60,
// one octave above the base key 48.
TEST_F (MappingControllerTest, TheNextOctaveStartsAboveTheLastMappedKey)
{
    EXPECT_EQ (mapping().getNextOctaveStartKey(), 60);

    mapping().mapItems (numberedItems (7), 2); // 48 .. 59
    EXPECT_EQ (mapping().getLastMappedKey(), 59);
    EXPECT_EQ (mapping().getNextOctaveStartKey(), 60);

    mapping().mapItems (numberedItems (8), 2); // .. 60
    EXPECT_EQ (mapping().getNextOctaveStartKey(), 72);

    // Unmapping resets the source number to 0 and clears the highlighted keys as well, so neither
    // can outlast the mapping they describe.
    mapping().unmapAll();
    EXPECT_EQ (mapping().getNextOctaveStartKey(), 60);
    EXPECT_FALSE (mapping().isMapped());
    EXPECT_EQ (mapping().getSource(), 0);
    EXPECT_TRUE (keys().getLayerNotes (HarvexKeyState::mappedKeysLayer, true).empty());
}

TEST_F (MappingControllerTest, AnEmptySlotLeavesItsKeyUnmappedInATabButNotInTheBuilderSelection)
{
    fillSlot (0, {60, 64, 67});
    fillSlot (2, {62, 65, 69}); // slot 1 becomes a rest
    fillSlot (3, {64, 67, 71});
    // Adding a null chord produces a slot that exists but is empty. The assertion after it
    // confirms this, since the rest of the test depends on slot 1 being a gap.
    progression().addSlot (nullptr, 1, 0, false, false);
    ASSERT_TRUE (progression().getSlot (1, 0)->isEmpty());

    // The tab keeps every slot's position: key 50 is free, 52 plays slot 2 with slot 2's settings.
    mapping().mapProgressionTab (1);
    EXPECT_EQ (mapping().getSource(), 5);
    // Slot n sits on the nth white key from 48: slot 0 on 48, slot 2 on 52 and slot 3 on 53. The
    // gap stays at 50 instead of moving the later slots down.
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 52, 53}));
    EXPECT_FALSE (mapping().isKeyMapped (50));
    EXPECT_EQ (pitchesOf (mapping().getItemForKey (52)), (std::vector<int>{62, 65, 69}));
    EXPECT_EQ (mapping().getSlotIndexForKey (52), 2);
    EXPECT_EQ (mapping().getSlotIndexForKey (50), -1);

    // The builder packs the filled slots; each key still finds the slot its chord came from.
    mapping().mapBuilderSelection();
    EXPECT_EQ (mapping().getSource(), 4);
    // Slots 0, 2 and 3 now take positions 0, 1 and 2. Key 50 is position 1 but holds slot 2, so
    // the slot index has to be remembered with the mapping and cannot be worked out from the key.
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 50, 52}));
    EXPECT_EQ (pitchesOf (mapping().getItemForKey (50)), (std::vector<int>{62, 65, 69}));
    EXPECT_EQ (mapping().getSlotIndexForKey (50), 2);
    EXPECT_EQ (mapping().getSlotIndexForKey (52), 3);
}

TEST_F (MappingControllerTest, MultiTabKeysFindTheirSlotAndAPressSelectsItsTab)
{
    ASSERT_TRUE (progression().ensureTabExists (1, false));
    fillSlot (0, {60, 64, 67}, 0);
    fillSlot (0, {62, 65, 69}, 1);
    ASSERT_TRUE (progression().addTabToMulti (0));
    ASSERT_TRUE (progression().addTabToMulti (1));
    // Starts on tab 0 so that the press further down has to change the selection for the test to
    // pass.
    progression().selectTab (0);

    // Every slot of both tabs in list order: tab 1's first slot is position 8, key 62.
    mapping().mapBuilderSelection();
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 62}));
    // Each tab takes eight positions, so tab 1 begins at position 8. Seven white keys lead from 48
    // to 60, which is position 7, and the next white key is 62. The slot index runs across the
    // whole list and is not restarted per tab.
    EXPECT_EQ (mapping().getSlotIndexForKey (62), 8);
    EXPECT_EQ (pitchesOf (mapping().getItemForKey (62)), (std::vector<int>{62, 65, 69}));

    // The selected tab changes within the press itself. The builder's new mapping waits for the
    // delivery call, and it comes out the same because the list of tabs has not changed.
    mapping().pressKey (62);
    EXPECT_EQ (progression().selectedTabNum.load(), 1);
    mapping().deliverPendingChanges(); // the builder re-maps on the message thread
    EXPECT_TRUE (mapping().isMappedFromBuilder());
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 62}));
}

// Only the builder's keys play the listed patterns; a key of another view plays its chord alone.
TEST_F (MappingControllerTest, OnlyAKeyOfTheListedPatternsSelectsItsPattern)
{
    // The multi-tab list gets tabs 0 and 2, while tab 1 is left out and selected. Place in the
    // list and tab number therefore differ: the second listed tab is tab 2, and selecting tab 1 by
    // mistake would show up.
    ASSERT_TRUE (progression().ensureTabExists (2, false));
    fillSlot (0, {60, 64, 67}, 0);
    fillSlot (0, {62, 65, 69}, 1);
    fillSlot (0, {64, 67, 71}, 2);
    ASSERT_TRUE (progression().addTabToMulti (0));
    ASSERT_TRUE (progression().addTabToMulti (2));
    progression().selectTab (1);

    // Twelve items make sure key 62, position 8, is really mapped, but from source 2. The position
    // alone would match a listed tab, so the source must be what keeps the selection unchanged.
    mapping().mapItems (numberedItems (12), 2);
    mapping().pressKey (62); // position 8: the first slot of tab 2 in the list
    mapping().releaseKey (62);
    EXPECT_EQ (progression().selectedTabNum.load(), 1);

    // The builder's keys: every slot of both tabs, tab 2's first at position 8 again.
    mapping().mapBuilderSelection();
    // Looks up the tab directly, without a press, so no key is held and no chord is involved in
    // these checks.
    progression().selectTabOfMappedKey (62);
    EXPECT_EQ (progression().selectedTabNum.load(), 2);
    progression().selectTabOfMappedKey (48);
    EXPECT_EQ (progression().selectedTabNum.load(), 0);
    progression().selectTabOfMappedKey (49); // no slot
    EXPECT_EQ (progression().selectedTabNum.load(), 0);

    // Packed bindings: tab 2's chord follows tab 0's on the next key.
    state().triggerState.multiTabsShrinkBindings = true;
    mapping().mapBuilderSelection();
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 50}));
    mapping().pressKey (50);
    EXPECT_EQ (progression().selectedTabNum.load(), 2);
}

// A request that finds no chords is ignored as a whole. It neither clears the keys nor changes the
// source number, so the mapping made first must survive all five calls.
TEST_F (MappingControllerTest, NothingToMapKeepsThePreviousMapping)
{
    mapping().mapItems (numberedItems (2), 3);

    mapping().mapBuilderSelection();      // the selected tab is empty
    mapping().mapBrowserChords();         // the detection page has no items
    mapping().mapScaleExplorerChords();   // no scale, explorer closed
    mapping().mapModulationRow (1, true); // no scale
    mapping().mapProgressionTab (8);

    EXPECT_EQ (mapping().getSource(), 3);
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 50}));
}

//==============================================================================
TEST_F (MappingControllerTest, AKeyHeldWhenItBecomesMappedStartsItsChordOnce)
{
    int key = -1;
    // Both keys go down before anything is mapped. Mapping three items then covers 48, 50 and 52,
    // so of the two held keys only 50 gains a chord.
    keys().setKey (50, HarvexKeyState::midiInputLayer, true);
    keys().setKey (47, HarvexKeyState::midiInputLayer, true);

    mapping().mapItems (numberedItems (3), 2);
    // The call writes the key through its argument and uses it up: a second call returns false,
    // which is what keeps the chord from starting twice.
    ASSERT_TRUE (mapping().takeInjectedKey (key));
    EXPECT_EQ (key, 50); // 47 lies below the mapped keys
    EXPECT_FALSE (mapping().takeInjectedKey (key));

    // Already mapped before the new mapping: it does not restart.
    mapping().mapItems (numberedItems (4), 2);
    EXPECT_FALSE (mapping().takeInjectedKey (key));
}

TEST_F (MappingControllerTest, ASecondMappedKeyStopsWhatTheFirstStarted)
{
    RecordingPlayer player;
    // The controller is given a plain pointer to a local object, so the registration has to end
    // before the player goes out of scope.
    mapping().setHeldChordPlayer (&player);
    mapping().mapItems ({itemOf ({60, 64, 67}), itemOf ({62, 65, 69})}, 2);

    // The note input's order for a note-on of a mapped key: release the held keys, press, store.
    const auto noteOn = [this] (int key)
    {
        // Releasing comes before pressing because this step stops the earlier key's chord, drops
        // its stored entry and switches the key off in the input layer. After pressing, the new
        // key would be among the held ones.
        mapping().releaseHeldKeys();
        mapping().pressKey (key);
        harvex::HeldChord entry;
        // The entry holds its own copy of the chord. What is stopped later is then what was
        // started, even if the key has been given another chord in between.
        entry.item = *mapping().getItemForKey (key);
        EXPECT_TRUE (mapping().storeHeldEntry (key, entry));
        keys().setKey (key, HarvexKeyState::midiInputLayer, true);
    };

    noteOn (48);
    EXPECT_TRUE (player.stopped.empty());
    noteOn (50);

    // Asserted rather than expected, because the next line reads the first element. Only the
    // second note-on finds a held key, so exactly one chord has been stopped.
    ASSERT_EQ (player.stopped.size(), 1u);
    EXPECT_EQ (player.stopped[0], (std::vector<int>{60, 64, 67}));
    EXPECT_FALSE (mapping().isKeyHeld (48));
    EXPECT_FALSE (mapping().hasHeldEntry (48));
    EXPECT_FALSE (keys().isKeyOn (48, HarvexKeyState::midiInputLayer));
    EXPECT_TRUE (mapping().isKeyHeld (50));

    // The call fills the array from the front and returns how many entries count. Key 50 is
    // position 1, so the single entry is 1 and the rest of the array carries no meaning.
    std::array<int, 128> positions{};
    ASSERT_EQ (mapping().getPressedPositions (positions), 1);
    EXPECT_EQ (positions[0], 1);

    // The note-off takes back exactly what the key started.
    mapping().releaseKey (50);
    // Releasing the key leaves its entry in the store, and taking it is a separate step. A second
    // take finds nothing, returns false and empties the argument, so the chord from the first take
    // cannot be stopped again by accident.
    harvex::HeldChord taken;
    ASSERT_TRUE (mapping().takeHeldEntry (50, taken));
    EXPECT_EQ (pitchesOf (&taken.item), (std::vector<int>{62, 65, 69}));
    EXPECT_FALSE (mapping().takeHeldEntry (50, taken));
    EXPECT_TRUE (taken.item.isEmpty());
    EXPECT_FALSE (mapping().isKeyHeld (50));

    // The player ends with this test body while the controller lives on in the fixture, so the
    // pointer is withdrawn first.
    mapping().setHeldChordPlayer (nullptr);
}

// The store has a fixed number of places, and being full is reported by a false return instead of
// by growing. The keys need not be mapped to be stored.
TEST_F (MappingControllerTest, HeldChordsBeyondTheStoreAreRefusedNotWrittenPastIt)
{
    harvex::HeldChord entry;
    entry.item.addNote (60, 0.5f);
    for (int key = 0; key < MappingController::maxHeldChords; ++key)
        EXPECT_TRUE (mapping().storeHeldEntry (key, entry));

    EXPECT_FALSE (mapping().storeHeldEntry (100, entry));
    // Key 3 already has a place from the loop, so the new chord overwrites it and no free place is
    // needed.
    EXPECT_TRUE (mapping().storeHeldEntry (3, entry)); // replacing one still works
    EXPECT_FALSE (mapping().storeHeldEntry (128, entry));
}

TEST_F (MappingControllerTest, TheEnginesKeyLayerResyncIsCarriedOutOnTheMessageThread)
{
    mapping().mapItems (numberedItems (2), 2);
    // Clears the highlighted keys without telling the controller, which still has its two keys
    // mapped. That difference is what the resync has to repair.
    keys().setAllKeys (HarvexKeyState::mappedKeysLayer, false, false);

    juce::MidiBuffer midi;
    // The request only asks. Processing a block passes it on without touching the layer, so the
    // layer is still empty afterwards and is refilled from the mapping by the delivery call.
    manager().getTransformer().requestResyncKeyLayers();
    manager().getTransformer().processBlock (midi, 512);
    EXPECT_TRUE (keys().getLayerNotes (HarvexKeyState::mappedKeysLayer, true).empty());

    mapping().deliverPendingChanges();
    EXPECT_EQ (keys().getLayerNotes (HarvexKeyState::mappedKeysLayer, true), (std::vector<int>{48, 50}));

    // A state that says unmapped keeps no keys of the earlier mapping.
    state().mappingState.isMapped = false;
    // JUCE would make this callback from the message loop, which does not run during the test, so
    // it is called directly.
    mapping().handleAsyncUpdate();
    EXPECT_TRUE (mapping().getMappedKeys().empty());
    EXPECT_FALSE (mapping().isKeyMapped (48));
}

//==============================================================================
TEST_F (MappingControllerTest, TheModulationExplorerDropsAndRestoresABrowserMappingAndKeepsABuilderOne)
{
    // Two recorded chords fill the detection page. Together with the selected page name they give
    // the browser something to map, on keys 48 and 50.
    manager().getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (PlayableItem ({60, 64, 67}, 0.7f)), false);
    manager().getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (PlayableItem ({62, 65, 69}, 0.7f)), false);
    state().browserState.selectedBrowserTab = "detect";
    mapping().checkMappingSource();

    mapping().mapBrowserChords();
    ASSERT_EQ (mapping().getSource(), 1);

    // The hub's commands that the views call when the explorer opens and closes.
    const auto open = [this]
    {
        // The explorer's state has to change before the check, because the check decides from the
        // current state whether the mapping may stay.
        manager().enterModulationExplorer();
        mapping().checkMappingSource();
    };
    const auto close = [this]
    {
        manager().leaveModulationExplorer();
        mapping().checkMappingSource();
    };

    open();
    EXPECT_FALSE (mapping().isMapped());
    EXPECT_TRUE (mapping().getMappedKeys().empty());
    close();
    EXPECT_TRUE (mapping().isMappedFromDetection());
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48, 50}));
    // Dropping and restoring happen behind the scenes, so they must not leave an entry in the
    // history.
    EXPECT_TRUE (mapping().getHistory().empty());

    fillSlot (0, {60, 64, 67});
    // A builder mapping stays in place through the same two commands, with its single chord still
    // on 48.
    mapping().mapBuilderSelection();
    open();
    EXPECT_TRUE (mapping().isMappedFromBuilder());
    EXPECT_EQ (mapping().getMappedKeys(), (std::vector<int>{48}));
    close();
    EXPECT_TRUE (mapping().isMappedFromBuilder());
}

// The sources the views ask about come from the state and the models, with no view open.
TEST_F (MappingControllerTest, TheMappableSourcesFollowTheStateWithoutAnyView)
{
    // Asks again on each call, so every comparison sees the state as it stands at that moment.
    const auto sources = [this] { return mapping().getMappableSources(); };
    state().browserState.selectedBrowserTab = "detect";
    EXPECT_EQ (sources(), (harvex::MappableSources{false, false, false}));

    manager().getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (PlayableItem ({60, 64, 67}, 0.7f)), false);
    fillSlot (0, {60, 64, 67});
    manager().setSelectedScale (harvex::getScaleByName ("C Major scale"));
    state().scaleExplorerState.isOpen = true;
    EXPECT_EQ (sources(), (harvex::MappableSources{true, true, true}));
    EXPECT_TRUE (mapping().isBrowserAvailable() && mapping().isScaleExplorerAvailable() &&
                 mapping().isBuilderAvailable());

    // A page name the state stores but no page has supplies nothing; the others stay.
    state().browserState.selectedBrowserTab = "elsewhere";
    // The first flag belongs to the browser. An unknown page name turns off that flag alone,
    // although the recorded chord is still there.
    EXPECT_EQ (sources(), (harvex::MappableSources{false, true, true}));
    state().browserState.selectedBrowserTab = "detect";

    // Editing a chord withdraws two of the three sources although their chords still exist. The
    // flag is cleared again before the scale explorer's command is tried.
    state().displayState.isEditingChord = true;
    EXPECT_EQ (sources(), (harvex::MappableSources{false, false, true}));
    state().displayState.isEditingChord = false;

    // The scale explorer's command binds it while it can supply chords and drops it once it closed.
    mapping().rebindScaleExplorerOrUnmap();
    EXPECT_TRUE (mapping().isMappedFromScaleExplorer());
    state().scaleExplorerState.isOpen = false;
    mapping().rebindScaleExplorerOrUnmap();
    EXPECT_FALSE (mapping().isMapped());
}

TEST_F (MappingControllerTest, ASourceThatCanNoLongerSupplyChordsIsDropped)
{
    fillSlot (0, {60, 64, 67});
    mapping().mapBuilderSelection();
    // A first check while the builder can still supply chords shows that checking alone drops
    // nothing. The loss further down is therefore due to the pad panel.
    mapping().checkMappingSource();
    ASSERT_TRUE (mapping().isMappedFromBuilder());

    // The pad panel without multi-tabs leaves the builder nothing to map.
    state().progressionState.isPadOpen = true;
    mapping().checkMappingSource();
    EXPECT_FALSE (mapping().isMapped());

    // A tab mapping is never dropped here.
    mapping().mapProgressionTab (1);
    state().progressionState.isPadOpen = false;
    progression().selectTab (0);
    mapping().checkMappingSource();
    EXPECT_TRUE (mapping().isMappedFromProgressionTab());
}

TEST_F (MappingControllerTest, PressingAMediantRowChordWritesItsIndexOnTheMessageThread)
{
    manager().setSelectedScale (harvex::getScaleByName ("C Major scale"));
    auto& m = state().modulationState;
    // Explorer and tool are set before the first row is mapped, since the rows are read from this
    // state. Row 1 then reports source 12 and row 2 source 13.
    m.isModulationOpen = true;
    m.selectedToolId = 3;

    mapping().mapModulationRow (1, false);
    ASSERT_EQ (mapping().getSource(), 12);
    const auto firstRow = harvex::getScaleByName ("C Major scale")
                              ->getDiatonicChords (3, state().scaleExplorerState.playbackOctave.get());
    // The test picks the third chord and reads firstRow[2] later, so a shorter row has to stop it
    // here.
    ASSERT_GE (firstRow.size(), 3u);

    // The press comes from the audio thread, which leaves the state alone.
    const auto third = mapping().getKeyForDegree (2);
    std::thread audio (
        [&]
        {
            // Presses happen inside the engine's lock, as they do during playback. The thread is
            // joined before the index is read, so the -1 below is the settled value and not a
            // matter of timing.
            const juce::ScopedLock sl (manager().getTransformer().getLock());
            mapping().pressKey (third);
        });
    audio.join();
    EXPECT_EQ (m.mediants0SelectedIndex.get(), -1);

    mapping().deliverPendingChanges();
    EXPECT_EQ (m.mediants0SelectedIndex.get(), 2);

    // The next row holds the mediants of the chosen chord.
    mapping().mapModulationRow (2, false);
    EXPECT_EQ (mapping().getSource(), 13);
    const auto mediants = manager().getMediants (firstRow[2], state().scaleExplorerState.playbackOctave.get());
    ASSERT_FALSE (mediants.empty());
    // The sizes are compared first because the loop uses one index for both lists.
    ASSERT_EQ (mapping().getMappedKeys().size(), mediants.size());
    for (size_t n = 0; n < mediants.size(); ++n)
        EXPECT_EQ (mapping().getItemAt ((int) n)->getPitches (true), mediants[n]->getPitches (true)) << n;

    // A row without a valid choice above it maps nothing; the mapping stays.
    mapping().mapModulationRow (3, false);
    EXPECT_EQ (mapping().getSource(), 13);

    // Closing the explorer drops a row mapping.
    m.isModulationOpen = false;
    mapping().checkMappingSource();
    EXPECT_FALSE (mapping().isMapped());
}

TEST_F (MappingControllerTest, APressForAMappingThatHasGoneChangesNothing)
{
    manager().setSelectedScale (harvex::getScaleByName ("C Major scale"));
    state().modulationState.isModulationOpen = true;
    state().modulationState.selectedToolId = 3;
    mapping().mapModulationRow (1, false);

    // Queues index 1 for the modulation row. The two items mapped next also cover this key, 50, so
    // the pending change must be discarded because the mapping was replaced, not because the key
    // is no longer mapped.
    mapping().pressKey (mapping().getKeyForDegree (1));
    mapping().mapItems (numberedItems (2), 2);
    mapping().deliverPendingChanges();
    EXPECT_EQ (state().modulationState.mediants0SelectedIndex.get(), -1);
}

//==============================================================================
TEST_F (MappingControllerTest, TheTransformPlaysTheMappedChordsAtTheKeysVelocity)
{
    harvex::MappingTransform transform (manager());
    // A null entry keeps its place: C maj is on 48, nothing on 50 and F maj on 52.
    mapping().mapItems ({itemOf ({60, 64, 67}, "C maj"), nullptr, itemOf ({65, 69, 72}, "F maj")}, 5);

    harvex::EngineItem keysPressed, result;
    keysPressed.addNote (48, 0.5f);
    keysPressed.addNote (40, 0.9f, 12.0, 300.0); // below the mapped octave
    keysPressed.addNote (50, 0.8f, 0.0, 500.0);  // the empty entry: plays as itself
    transform.apply (keysPressed, result);

    std::vector<std::tuple<int, float, double, double>> notes;
    for (int i = 0; i < result.getNoteCount (true); ++i)
        notes.emplace_back (result[i].pitch, result[i].velocity, result[i].getStart(), result[i].getDuration());

    // Sorted by pitch. Keys 40 and 50 have no chord and keep their own velocity and timing. Key 48
    // is replaced by its chord, whose notes get 0.7 * 0.5 = 0.35 and the times of the pressed key.
    EXPECT_EQ (notes, (std::vector<std::tuple<int, float, double, double>>{{40, 0.9f, 12.0, 300.0},
                                                                           {50, 0.8f, 0.0, 500.0},
                                                                           {60, 0.35f, 0.0, 500.0},
                                                                           {64, 0.35f, 0.0, 500.0},
                                                                           {67, 0.35f, 0.0, 500.0}}));
    EXPECT_STREQ (result.getChordName(), "C maj");

    // Two chords merge; the last in pitch order names the result.
    keysPressed.clear();
    keysPressed.addNote (48, 1.0f);
    keysPressed.addNote (52, 1.0f);
    transform.apply (keysPressed, result);
    // 60, 64, 67 and 65, 69, 72 share no pitch, so all six notes remain.
    EXPECT_EQ (result.getNoteCount (true), 6);
    EXPECT_STREQ (result.getChordName(), "F maj");

    keysPressed.clear();
    // The result still holds the six notes of the previous call. Empty input must clear them
    // rather than return early with old notes.
    transform.apply (keysPressed, result);
    EXPECT_TRUE (result.isEmpty());
}

TEST_F (MappingControllerTest, TheAudioThreadsMappingWorkAllocatesNothing)
{
    harvex::MappingTransform transform (manager());
    mapping().mapItems (numberedItems (8), 4);

    // The objects are created before counting starts, so their own memory is not included in the
    // count.
    auto keysPressed = std::make_unique<harvex::EngineItem>();
    auto result = std::make_unique<harvex::EngineItem>();
    auto entry = std::make_unique<harvex::HeldChord>();
    for (int n = 0; n < 8; ++n)
        keysPressed->addNote (mapping().getKeyForDegree (n), 0.8f);

    const juce::ScopedLock sl (manager().getTransformer().getLock());
    // Counts from here on, so whatever must be prepared has to stand above this line. The lock is
    // taken first, as on the audio thread.
    harvex::test::ScopedAllocationCounter counter;
    transform.apply (*keysPressed, *result);
    // Follows a whole note for each key: release the others, press, copy and store the chord, then
    // release and take it back. Each store finds room because the previous entry has already been
    // taken.
    for (int n = 0; n < 8; ++n)
    {
        const auto key = mapping().getKeyForDegree (n);
        mapping().releaseHeldKeys();
        mapping().pressKey (key);
        entry->item = *mapping().getItemForKey (key);
        mapping().storeHeldEntry (key, *entry);
        mapping().getSlotIndexForKey (key);
        mapping().releaseKey (key);
        mapping().takeHeldEntry (key, *entry);
    }
    mapping().requestRefreshKeyLayers();
    EXPECT_EQ (counter.getCount(), 0u);
    // Eight different one-note items must give eight notes. This shows that the zero count was
    // reached by real work and not by an early exit.
    EXPECT_EQ (result->getNoteCount (true), 8);
}

} // namespace
