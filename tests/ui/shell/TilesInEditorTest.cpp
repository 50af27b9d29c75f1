#include "EditorFixtures.h"

#include "data/ChordSetTables.h"
#include "support/ui/BrowserViewFixtures.h"
#include "support/ui/GoldenImage.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/browser/ChordTiles.h"
#include "ui/browser/DetectPanel.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/builder/ChordHolder2.h"
#include "ui/builder/ChordHolderPad.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/builder/VoicingEditor.h"
#include "ui/shell/FileDrops.h"
#include "ui/shell/kit/ProgressionButtons.h"
#include "ui/shell/kit/ProgressionNamePopup.h"
#include <set>

namespace harvex::test
{
namespace
{
    /** The instrument with its editor open, as a host shows it; the tiles are reached through it. */
    class TilesInEditor : public EditorFixture<::testing::Test>
    {
    protected:
        void SetUp() override
        {
            openEditor();
            pump();
        }

        void TearDown() override
        {
            LassoableSelection::of (hub).deselectAll();
            closeEditor();
        }

        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        ChordItem* slotTile (int tab, int slot)
        {
            auto* holder = builder().getMatrixList().getHolder (tab, slot);
            return holder != nullptr ? holder->getTile() : nullptr;
        }

        /** The texts of the menu's items with an id, sub-menus included. */
        static std::map<int, juce::String> itemsOf (const juce::PopupMenu& menu)
        {
            std::map<int, juce::String> items;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().itemID != 0)
                    items[it.getItem().itemID] = it.getItem().text;
            return items;
        }

        /** The tiles of the browser's page on show. */
        ChordItemsContainer& shownRow()
        {
            auto* browser = dynamic_cast<GrandBrowser*> (view().getBrowser());
            EXPECT_NE (browser, nullptr);
            auto* row = browser->getCurrentTileRow();
            EXPECT_NE (row, nullptr);
            return row->getContainer();
        }

        int numChords()
        {
            int n = 0;
            for (const auto& tab : hub.getProgressionModel().getTabs())
                for (int slot = 0; slot < 8; ++slot)
                    if (auto s = hub.getProgressionModel().getSlot (slot, tab->tabIdx); s != nullptr)
                        n += s->getChord() != nullptr ? 1 : 0;
            return n;
        }
    };

    // The menu's "Generate Parallel Harmony" asks first; NO keeps the progression, YES replaces it
    // by the chord's 24 transpositions in three patterns, undone as one step.
    TEST_F (TilesInEditor, GenerateParallelHarmonyAsksThenReplacesTheProgression)
    {
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj"), chord ("A min")}, 0, true);
        pump();
        auto* tile = slotTile (0, 0);
        ASSERT_NE (tile, nullptr);

        auto menu = tile->buildContextMenu();
        ASSERT_EQ (itemsOf (menu.menu)[5000], "Generate Parallel Harmony");

        const auto choose = [&]
        {
            tile->handleMenuResult (5000, menu);
            pump();
            return dynamic_cast<ConfirmPopup*> (view().getPopup());
        };

        auto* question = choose();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->message, "This will clear your current progression. Continue ?");
        EXPECT_EQ (numChords(), 2) << "nothing changes before the answer";
        clickWithMouse (question->noButton);
        settle();
        EXPECT_EQ (numChords(), 2);
        EXPECT_EQ (progression.getNumTabs(), 1);

        question = choose();
        ASSERT_NE (question, nullptr);
        clickWithMouse (question->yesButton);
        settle();
        EXPECT_EQ (progression.getNumTabs(), 3);
        EXPECT_EQ (numChords(), 24);
        ASSERT_NE (progression.getSlot (1, 0)->getChord(), nullptr);
        EXPECT_EQ (progression.getSlot (1, 0)->getChord()->getName (false), "C#/Db maj");

        progression.getUndoManager().undo();
        pump();
        EXPECT_EQ (progression.getNumTabs(), 1);
        EXPECT_EQ (numChords(), 2);

        // A tile outside the main view has no question to ask and changes nothing.
        ChordItem loose (&hub, chord ("D min"), 0, ChordItemLocation::chordSet, nullptr);
        auto looseMenu = loose.buildContextMenu();
        loose.handleMenuResult (5000, looseMenu);
        pump();
        EXPECT_EQ (view().getPopup(), nullptr);
        EXPECT_EQ (numChords(), 2);
    }

    // A MIDI file of chords dropped on the editor, after YES: each chord held in the file becomes a
    // named chord tile on the detect page, a note played alone a note tile, whatever order the
    // file gives a chord's notes in and whether the next chord starts as the last one ends.
    TEST_F (TilesInEditor, ADroppedMidiFileOfChordsBecomesNamedChordTiles)
    {
        const auto file = home.folder.getChildFile ("Chords.mid");
        {
            juce::MidiMessageSequence tempo, notes;
            tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
            const auto hold = [&notes] (std::vector<int> pitches, double from, double to)
            {
                for (auto pitch : pitches)
                {
                    notes.addEvent (juce::MidiMessage::noteOn (1, pitch, 0.8f), from);
                    notes.addEvent (juce::MidiMessage::noteOff (1, pitch), to);
                }
            };
            hold ({60, 64, 67}, 0, 900);     // C major, with a gap after it
            hold ({69, 62, 66}, 960, 1920);  // D major, its notes given top first
            hold ({64, 68, 71}, 1920, 2880); // E major, starting as D major ends
            hold ({45, 60, 64}, 2880, 3840); // A minor, spread wide
            hold ({72}, 3840, 4800);         // one note alone
            notes.updateMatchedPairs();
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (960);
            midi.addTrack (tempo);
            midi.addTrack (notes);
            juce::FileOutputStream out (file);
            ASSERT_TRUE (midi.writeTo (out));
        }

        editor->filesDropped ({file.getFullPathName()}, 10, 10);
        pump();
        auto* question = dynamic_cast<ConfirmPopup*> (view().getPopup());
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->message, "This will replace your current detection. Continue?");
        clickWithMouse (question->yesButton);
        settle();

        auto& row = shownRow();
        std::vector<juce::String> names;
        for (const auto& tile : row.getChordItems())
            names.push_back (tile->getChord()->getName (false));
        EXPECT_EQ (names, (std::vector<juce::String>{"C maj", "D maj", "E maj", "A min"}));
        ASSERT_EQ (row.getNoteItems().size(), 1u);
        EXPECT_EQ (row.getNoteItems()[0]->getNote()->pitchClass, 0);
    }

    /** A component of the type that is visible in the view, as far as the view shows it. */
    template <typename Type>
    Type* findShowing (juce::Component& parent, std::function<bool (Type&)> matches = nullptr)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (matches == nullptr || matches (*found)))
                return found;
            if (auto* deeper = findShowing<Type> (*child, matches))
                return deeper;
        }
        return nullptr;
    }

    // A dropped file is outside input: every key held at once, thousands of chords and note-offs
    // without their note-ons are read within the record's limit, each item a chord or a note.
    TEST_F (TilesInEditor, AHostileMidiFileIsReadWithinTheRecordsLimit)
    {
        const auto file = home.folder.getChildFile ("Hostile.mid");
        {
            juce::MidiMessageSequence notes;
            for (int pitch = 0; pitch < 128; ++pitch)
                notes.addEvent (juce::MidiMessage::noteOn (1, pitch, 0.5f), 0.0);
            for (int pitch = 0; pitch < 128; ++pitch)
                notes.addEvent (juce::MidiMessage::noteOff (1, pitch), 100.0);
            for (int c = 0; c < 3000; ++c)
            {
                const double at = 200.0 + 100.0 * c;
                notes.addEvent (juce::MidiMessage::noteOff (1, 90), at); // never started
                for (int pitch : {48, 52, 55})
                {
                    notes.addEvent (juce::MidiMessage::noteOn (1, pitch + c % 12, 0.5f), at);
                    notes.addEvent (juce::MidiMessage::noteOff (1, pitch + c % 12), at + 90.0);
                }
            }
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (96);
            midi.addTrack (notes);
            juce::FileOutputStream out (file);
            ASSERT_TRUE (midi.writeTo (out));
        }

        ASSERT_TRUE (importMidiFile (hub, file));
        const juce::ScopedLock sl (hub.getAnalyse().getLock());
        const auto& items = hub.getAnalyse().getItems();
        EXPECT_EQ (items.size(), (size_t) Analyse::maxItems);
        for (const auto& item : items)
            EXPECT_FALSE (item->getNotes().empty());
        ASSERT_FALSE (items.empty());
        ASSERT_NE (items.back()->getChord(), nullptr);
        EXPECT_EQ (items.back()->getChord()->getType()->name, "maj") << "the last of the triads";
    }

    // SAVE, a name and OK while the browser shows a song set: the browser turns to the user sets
    // with the new set shown and selected, its menu listing it.
    TEST_F (TilesInEditor, ASavedChordSetIsShownAndListedAtOnce)
    {
        auto& browserModel = models.getBrowserModel();
        browserModel.setChordSetUuid (ChordSetTables::get().songSets.begin()->second->uuid);
        browserModel.setBrowserTab (BrowserPage::song);
        hub.getProgressionModel().insertChordsAt ({chord ("C maj"), chord ("A min"), chord ("F maj")}, 0, true);
        pump();
        auto* browser = dynamic_cast<GrandBrowser*> (view().getBrowser());
        ASSERT_NE (browser, nullptr);
        ASSERT_TRUE (browser->songPanel.isVisible());

        auto* save = findShowing<ProgressionSaveButton> (view(), [] (auto& b) { return b.getButtonText() == "SAVE"; });
        ASSERT_NE (save, nullptr);
        save->triggerClick();
        pump();
        auto* popup = dynamic_cast<ProgressionNamePopup*> (view().getPopup());
        ASSERT_NE (popup, nullptr);
        popup->nameField.setText ("Evening", true);
        pump();
        clickWithMouse (popup->okButton);
        settle();

        EXPECT_EQ (view().getPopup(), nullptr) << "the popup closes";
        EXPECT_EQ (browserModel.getBrowserTab(), BrowserPage::user);
        EXPECT_TRUE (browser->userPanel.isVisible());
        EXPECT_FALSE (browser->songPanel.isVisible());
        const auto set = browserModel.getCurrentChordSet();
        ASSERT_NE (set, nullptr);
        EXPECT_EQ (set->name, "Evening-1-Pattern 1");

        std::vector<juce::String> shown;
        for (const auto& c : browser->userPanel.row.getChords())
            shown.push_back (c->getName (false));
        EXPECT_EQ (shown, (std::vector<juce::String>{"C maj", "A min", "F maj"}));

        auto& selector = browser->navBar.userSetSelector;
        EXPECT_EQ (selector.getSelectedId(), set->index);
        EXPECT_GE (selector.display.comboBox.indexOfItemId (set->index), 0) << "the menu lists the new set";
    }

    /** The editor on the headless display at 1000 x 700, where tiles light. */
    class DisplayTilesInEditor : public EditorFixture<DisplayTest>
    {
    protected:
        void SetUp() override
        {
            DisplayTest::SetUp();
            openEditor (1000, 700);
            settle();
        }

        void TearDown() override
        {
            LassoableSelection::of (hub).deselectAll();
            closeEditor();
            DisplayTest::TearDown();
        }

        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        ChordItem* pad (int tab, int slot)
        {
            auto* holder = builder().padPanel.grid.getHolder (tab, slot);
            return holder != nullptr ? holder->getTile() : nullptr;
        }

        ChordItem* slotTile (int slot)
        {
            auto* holder = builder().getMatrixList().getHolder (hub.getProgressionModel().selectedTabNum.load(), slot);
            return holder != nullptr ? holder->getTile() : nullptr;
        }

        /** The lit state of each tile after one tick of the instance's light poll. */
        std::vector<bool> litAfterPoll (std::initializer_list<ChordItem*> tiles)
        {
            TileLightPoll::of (hub).poll();
            std::vector<bool> lit;
            for (auto* tile : tiles)
                lit.push_back (tile != nullptr && tile->isLit());
            return lit;
        }

        void holdKeyOfPosition (int position, bool down)
        {
            const int key = hub.getMappingController().getKeyForDegree (position);
            ASSERT_GE (key, 0);
            hub.getKeyState().setKey (key, 0, down);
        }

        void fillTwoPatterns()
        {
            auto& progression = hub.getProgressionModel();
            progression.insertChordsAt ({chord ("C maj"), chord ("A min"), chord ("F maj")}, 0, true);
            progression.addNewTab (true);
            progression.addSlotsFromMultiSelect ({chord ("G maj"), chord ("E min")}, 1, true);
            pump();
        }
    };

    // The pads show every pattern: the playing slot lights in the selected pattern's row alone, and
    // with both patterns listed a bound pad lights for the key of its place in the list.
    TEST_F (DisplayTilesInEditor, PadsLightForTheSelectedPatternAndTheirPlaceInTheList)
    {
        fillTwoPatterns();
        auto& progression = hub.getProgressionModel();
        hub.toggleChordPads();
        settle();
        ASSERT_TRUE (state.progressionState.isPadOpen.get());
        ASSERT_NE (pad (1, 0), nullptr);

        progression.playingSlotIdx = 1;
        EXPECT_EQ (litAfterPoll ({pad (0, 0), pad (1, 0), pad (0, 1)}), (std::vector<bool>{true, false, false}));
        progression.selectTab (1);
        pump();
        EXPECT_EQ (litAfterPoll ({pad (0, 0), pad (1, 0)}), (std::vector<bool>{false, true}));
        progression.playingSlotIdx = -1;

        // The pads open on both patterns listed.
        hub.toggleChordPads();
        settle();
        state.triggerState.multiTabsShrinkBindings = true;
        progression.addTabToMulti (0);
        progression.addTabToMulti (1);
        hub.toggleChordPads();
        settle();
        ASSERT_TRUE (state.progressionState.isPadOpen.get());
        progression.selectTab (1);
        pump();
        hub.getMappingController().mapBuilderSelection();
        pump();
        ASSERT_TRUE (state.mappingState.isMapped.get());
        ASSERT_EQ (state.mappingState.source.get(), ChordItemLocation::slot);
        ASSERT_EQ (pad (1, 0)->getLocationType(), ChordItemLocation::slot);

        // The second pattern's first chord is the fourth in the list.
        holdKeyOfPosition (3, true);
        EXPECT_EQ (litAfterPoll ({pad (0, 0), pad (1, 0), pad (0, 2)}), (std::vector<bool>{false, true, false}));
        holdKeyOfPosition (3, false);
        holdKeyOfPosition (0, true);
        EXPECT_EQ (litAfterPoll ({pad (0, 0), pad (1, 0)}), (std::vector<bool>{true, false}));
        holdKeyOfPosition (0, false);

        progression.playingSlotIdx = 1;
        EXPECT_EQ (litAfterPoll ({pad (0, 0), pad (1, 0)}), (std::vector<bool>{false, true}))
            << "listed patterns light the selected pattern's column alone too";
        progression.playingSlotIdx = -1;
    }

    // Shift-click on a slot tile or a pad opens the chord editor on its slot; the other slots'
    // "Edit" corners show while it is open, and none once it closes.
    TEST_F (DisplayTilesInEditor, ShiftClickOpensTheChordEditorAndTheEditCornersFollowIt)
    {
        fillTwoPatterns();
        auto& progression = hub.getProgressionModel();
        const auto shiftClick = [] (ChordItem& tile)
        {
            const juce::MouseEvent e (
                juce::Desktop::getInstance().getMainMouseSource(), {},
                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), 1.0f,
                0.0f, 0.0f, 0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false);
            juce::Component::SafePointer<ChordItem> alive (&tile);
            tile.mouseDown (e);
            if (alive != nullptr)
                tile.mouseUp (e);
        };
        const auto corners = [this]
        {
            std::vector<bool> shown;
            for (int slot = 0; slot < 3; ++slot)
                shown.push_back (slotTile (slot) != nullptr && slotTile (slot)->getEditButton().isVisible());
            return shown;
        };

        ASSERT_NE (slotTile (1), nullptr);
        EXPECT_EQ (corners(), (std::vector<bool>{false, false, false}));
        shiftClick (*slotTile (1));
        settle();
        ASSERT_TRUE (state.displayState.isEditingChord.get());
        EXPECT_EQ (progression.isEditingIndex.load(), 1);
        EXPECT_EQ (corners(), (std::vector<bool>{true, false, true})) << "every slot but the edited one";

        hub.setChordEditorOpen (false);
        settle();
        EXPECT_EQ (corners(), (std::vector<bool>{false, false, false}));

        // A pad of the second pattern: the editor takes that pattern's slot.
        hub.toggleChordPads();
        settle();
        ASSERT_NE (pad (1, 1), nullptr);
        shiftClick (*pad (1, 1));
        settle();
        EXPECT_TRUE (state.displayState.isEditingChord.get());
        EXPECT_EQ (progression.isEditingTabNum.load(), 1);
        EXPECT_EQ (progression.isEditingIndex.load(), 1);
        hub.setChordEditorOpen (false);
        settle();

        // A browser tile opens nothing.
        ChordItem loose (&hub, chord ("D min"), 0, ChordItemLocation::chordSet, nullptr);
        shiftClick (loose);
        settle();
        EXPECT_FALSE (state.displayState.isEditingChord.get());
    }

    // A click on the detect page's record button starts recording, and the button turns red until
    // a second click stops it.
    TEST_F (DisplayTilesInEditor, TheRecordButtonIsRedWhileRecording)
    {
        auto* browser = dynamic_cast<GrandBrowser*> (view().getBrowser());
        ASSERT_NE (browser, nullptr);
        auto& record = browser->detectPanel.startButton;
        ASSERT_TRUE (record.isShowing());
        const auto body = [&]
        {
            const auto picture = record.createComponentSnapshot (record.getLocalBounds(), true, 1.0f);
            return picture.getPixelAt (6, picture.getHeight() / 2);
        };
        const auto isRed = [] (juce::Colour c) { return c.getRed() > 120 && c.getRed() > 2 * c.getGreen() + 20; };

        EXPECT_FALSE (isRed (body())) << body().toDisplayString (true);
        clickWithMouse (record);
        settle();
        ASSERT_TRUE (state.analyserState.isRecording.get());
        EXPECT_TRUE (isRed (body())) << body().toDisplayString (true);
        writeScreenshot (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                         "detect-page-recording");

        clickWithMouse (record);
        settle();
        EXPECT_FALSE (state.analyserState.isRecording.get());
        EXPECT_FALSE (isRed (body())) << body().toDisplayString (true);
    }

    // With the voicing preview on, hovering a tile shows on the keyboard the notes a press sounds,
    // not the chord's own; leaving switches them all off.
    TEST_F (TilesInEditor, TheHoverShowsTheNotesThePressSounds)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        state.voicingState.isVoicingPreviewOn = true;
        juce::AudioBuffer<float> buffer (2, 512);
        {
            // The audio thread takes up the changed settings at its next block.
            juce::MidiBuffer none;
            processor.processBlock (buffer, none);
        }
        pump();
        auto c = chord ("C maj");
        c->replaceNotes ({60, 64, 67, 72, 76}, 0.7f);
        ChordItem tile (&hub, c, 0, ChordItemLocation::chordSet, nullptr);
        view().addAndMakeVisible (tile);
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {},
                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tile, &tile,
                                  {}, {}, {}, 1, false);

        tile.mouseEnter (e);
        const auto shown = hub.getKeyState().getLayerNotes (2, true);
        tile.mouseDown (e);
        std::vector<int> sounded;
        for (int block = 0; block < 4; ++block)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.getMessage().isNoteOn())
                    sounded.push_back (meta.getMessage().getNoteNumber());
        }
        tile.mouseUp (e);
        std::sort (sounded.begin(), sounded.end());
        sounded.erase (std::unique (sounded.begin(), sounded.end()), sounded.end());

        ASSERT_FALSE (sounded.empty());
        EXPECT_EQ (shown, sounded);
        EXPECT_NE (shown, c->getPitches (false)) << "the voicing changes the notes";
        tile.mouseExit (e);
        EXPECT_TRUE (hub.getKeyState().getLayerNotes (2, true).empty());
        view().removeChildComponent (&tile);
        processor.releaseResources();
    }

    // With patterns listed and bound, each press of a slot tile sounds, with its own pattern's
    // performance: the second pattern arpeggiates, the first plays its chord at once.
    TEST_F (TilesInEditor, ASlotTilePreviewPlaysItsPatternsPerformanceAtEveryPress)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        const auto block = [&]
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            return midi;
        };

        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj"), chord ("A min")}, 0, true);
        progression.addNewTab (true);
        progression.addSlotsFromMultiSelect ({chord ("G maj"), chord ("E min")}, 1, true);
        // The second pattern's first slot plays an arpeggio of its own.
        progression.setSlotGroupId (0, 1, 2);
        progression.setSlotArp (0, 1, 13, 5, 25, 3);
        ASSERT_TRUE (hub.getTransformer().getParametersForSlot (progression.getSlot (0, 1)).isArpOn);
        progression.addTabToMulti (0);
        progression.addTabToMulti (1);
        pump();
        hub.getMappingController().mapBuilderSelection();
        pump();
        block();
        pump();
        ASSERT_TRUE (progression.isMultiTabMode());
        ASSERT_TRUE (state.mappingState.isMapped.get());
        ASSERT_EQ (state.mappingState.source.get(), ChordItemLocation::slot);

        // The note-ons of each block while the tile is held, then whether all stopped after.
        struct Heard
        {
            std::vector<std::vector<int>> onsPerBlock;
            int hanging = 0;
        };
        const auto press = [&] (ChordItem* tile)
        {
            Heard heard;
            EXPECT_NE (tile, nullptr);
            if (tile == nullptr)
                return heard;
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {},
                                      juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, tile, tile,
                                      {}, {}, {}, 1, false);
            std::map<int, int> sounding;
            const auto take = [&] (const juce::MidiBuffer& midi, std::vector<int>* ons)
            {
                for (const auto meta : midi)
                {
                    const auto m = meta.getMessage();
                    if (m.isNoteOn())
                    {
                        ++sounding[m.getNoteNumber()];
                        if (ons != nullptr)
                            ons->push_back (m.getNoteNumber());
                    }
                    else if (m.isNoteOff())
                        --sounding[m.getNoteNumber()];
                }
            };
            tile->mouseDown (e);
            for (int b = 0; b < 40; ++b)
            {
                heard.onsPerBlock.emplace_back();
                take (block(), &heard.onsPerBlock.back());
            }
            tile->mouseUp (e);
            pump();
            for (int b = 0; b < 8; ++b)
                take (block(), nullptr);
            for (const auto& [note, count] : sounding)
                heard.hanging += count > 0 ? 1 : 0;
            return heard;
        };
        const auto blocksWithOns = [] (const Heard& h)
        {
            int n = 0;
            for (const auto& ons : h.onsPerBlock)
                n += ons.empty() ? 0 : 1;
            return n;
        };

        // Each pattern's slot tile in turn, selected as a user does, three rounds; with the keys
        // bound the preview plays the bound key, without them the chord itself.
        const auto pressBoth = [&]
        {
            for (int round = 0; round < 3; ++round)
            {
                SCOPED_TRACE (round);
                progression.selectTab (1);
                pump();
                const auto arpeggiated = press (slotTile (1, 0));
                EXPECT_GT (blocksWithOns (arpeggiated), 1) << "the second pattern's arpeggio";
                EXPECT_EQ (arpeggiated.hanging, 0);

                progression.selectTab (0);
                pump();
                const auto plain = press (slotTile (0, 0));
                EXPECT_EQ (blocksWithOns (plain), 1) << "the first pattern's chord at once";
                ASSERT_FALSE (plain.onsPerBlock.empty());
                EXPECT_EQ (plain.onsPerBlock[0].size(), 3u);
                EXPECT_EQ (plain.hanging, 0);
            }
        };

        pressBoth();
        hub.getMappingController().unmapAll();
        pump();
        block();
        ASSERT_FALSE (state.mappingState.isMapped.get());
        ASSERT_TRUE (progression.isMultiTabMode());
        {
            SCOPED_TRACE ("unbound");
            pressBoth();
        }

        processor.releaseResources();
    }

    // Bound to the detect page, a note tile lights while its item's key is held; with the
    // progression tool open, slots and the tool's first row light for each other's keys.
    TEST_F (DisplayTilesInEditor, MappedNoteTilesAndTheProgressionToolsRowLightForHeldKeys)
    {
        {
            const juce::ScopedLock sl (hub.getAnalyse().getLock());
            hub.getAnalyse().setItems ({std::make_shared<RecordedItem> (std::vector<NotePtr>{getNoteForPitchClass (4)}),
                                        std::make_shared<RecordedItem> (chord ("C maj"))},
                                       true, false);
        }
        models.getBrowserModel().setBrowserTab (BrowserPage::detect);
        settle();
        auto* browser = dynamic_cast<GrandBrowser*> (view().getBrowser());
        ASSERT_NE (browser, nullptr);
        auto& row = browser->detectPanel.row.getContainer();
        ASSERT_EQ (row.getNoteItems().size(), 1u);
        auto& note = *row.getNoteItems()[0];
        hub.getMappingController().mapBrowserChords();
        pump();
        ASSERT_TRUE (state.mappingState.isMapped.get());
        ASSERT_EQ (state.mappingState.source.get(), ChordItemLocation::detected);

        TileLightPoll::of (hub).poll();
        EXPECT_FALSE (note.isLit());
        holdKeyOfPosition (note.getIndex(), true);
        TileLightPoll::of (hub).poll();
        EXPECT_TRUE (note.isLit());
        holdKeyOfPosition (note.getIndex(), false);
        TileLightPoll::of (hub).poll();
        EXPECT_FALSE (note.isLit());

        // The progression tool: a tile of its first row beside the builder's slots.
        fillTwoPatterns();
        state.modulationState.isModulationOpen = true;
        state.modulationState.selectedToolId = 4;
        ChordItem toolTile (&hub, chord ("C maj"), 1, ChordItemLocation::firstModulation, nullptr);
        view().addAndMakeVisible (toolTile);
        toolTile.setBounds (0, 0, 80, 56);
        hub.getMappingController().mapBuilderSelection();
        pump();
        ASSERT_EQ (state.mappingState.source.get(), ChordItemLocation::slot);
        holdKeyOfPosition (1, true);
        EXPECT_EQ (litAfterPoll ({&toolTile, slotTile (1), slotTile (0)}), (std::vector<bool>{true, true, false}));
        holdKeyOfPosition (1, false);

        hub.getMappingController().mapChords ({chord ("C maj"), chord ("A min"), chord ("F maj")},
                                              ChordItemLocation::firstModulation);
        pump();
        holdKeyOfPosition (2, true);
        EXPECT_EQ (litAfterPoll ({slotTile (2), slotTile (1)}), (std::vector<bool>{true, false}));
        holdKeyOfPosition (2, false);
        state.modulationState.isModulationOpen = false;
        view().removeChildComponent (&toolTile);
    }
} // namespace
} // namespace harvex::test
