/*
 * Tests the scale explorer, a panel that lists a scale's chords as diatonic shapes, voicings or
 * variations, and the two small buttons drawn for it. A test selects a scale, opens a panel and
 * works its selectors, which write to a shared state; the panel shows its lists from that state,
 * and a later panel in the same test picks it up again. The same chords feed the preview playback,
 * the lasso selection and the key mapping, so the tests also check that those follow a change of
 * list. Work that arrives as messages needs a pump before it can be checked.
 */
#include "ui/explorer/ScaleExplorer.h"

#include "ExplorerFixtures.h"
#include "data/ChordSetTables.h"
#include "support/ui/RecordingContext.h"
#include "ui/browser/ResultList.h"

namespace harvex::test
{
namespace
{
    class ScaleExplorerTest : public InstrumentViewTest
    {
    protected:
        // One model serves every panel a test opens.
        ScaleExplorerNavigationModel& model{models.getScaleExplorerModel()};

        // Scale and open flag are set before the panel is constructed, so it finds them on
        // opening. Nothing else is reset, so a mode or voicing stored earlier still counts. The
        // caller owns the panel, which is therefore destroyed before the fixture is torn down.
        std::unique_ptr<ScaleExplorer> open (const char* scaleName)
        {
            hub.setSelectedScale (getScaleByName (scaleName));
            state.scaleExplorerState.isOpen = true;
            auto explorer = std::make_unique<ScaleExplorer> (hub, model);
            // Exactly the height of the content: the diatonic panel starts at 35 and is 77 high.
            explorer->setBounds (0, 0, 1000, 112);
            return explorer;
        }

        // Takes an item id, not a position. The synchronous notification means that the state and
        // the lists can be checked as soon as this returns.
        static void choose (HarvexSelector2& selector, int id)
        {
            selector.display.comboBox.setSelectedId (id, juce::sendNotificationSync);
        }

        // Reads the panel's chords at the time of the call, so it has to be called again after
        // each choice.
        static std::vector<juce::String> names (ScaleExplorerPanel& panel)
        {
            std::vector<juce::String> list;
            for (const auto& chord : panel.getChords())
                list.push_back (chord->getName (false));
            return list;
        }

        // Distinguishes shapes without relying on names: a triad counts 3 and a seventh chord 4.
        // The cast gives plain ints, which compare directly with the expected vector.
        static std::vector<int> noteCounts (ScaleExplorerPanel& panel)
        {
            std::vector<int> counts;
            for (const auto& chord : panel.getChords())
                counts.push_back ((int) chord->getPitches (false).size());
            return counts;
        }
    };

    // The name button flips a black-key scale's spelling, and the list is written after it.
    TEST_F (ScaleExplorerTest, TheListsFollowTheScalesSpelling)
    {
        auto explorer = open ("C#/Db Major scale");
        // Captures the explorer by reference and reads the list anew on each call, so the same
        // lambda shows the spelling before and after a click.
        const auto written = [&explorer]
        {
            juce::StringArray list;
            for (const auto& chord : explorer->diatonicPanel.getChords())
                list.add (chord->getNameInScale (nullptr, false));
            return list.joinIntoString (", ");
        };

        EXPECT_EQ (written(), "Db maj, Eb min, F min, Gb maj, Ab maj, Bb min, C dim");
        clickWithMouse (explorer->nameButton);
        // The sharp spelling uses each letter once, which is why the third and seventh chords are
        // E# and B# and not F and C.
        EXPECT_EQ (written(), "C# maj, D# min, E# min, F# maj, G# maj, A# min, B# dim");
        // A second click must lead back to the first spelling, so the button toggles between the
        // two.
        clickWithMouse (explorer->nameButton);
        EXPECT_EQ (written(), "Db maj, Eb min, F min, Gb maj, Ab maj, Bb min, C dim");
    }

    TEST_F (ScaleExplorerTest, HeaderAndPanelsStandWhereTheLayoutPutsThem)
    {
        auto explorer = open ("C Major scale");
        using R = juce::Rectangle<int>;
        EXPECT_EQ (explorer->nameButton.getBounds(), R (124, 6, 24, 28));
        EXPECT_EQ (explorer->closeButton.getBounds(), R (963, 7, 30, 30));
        EXPECT_EQ (explorer->playButton.getBounds(), R (82, 76, 30, 26));
        EXPECT_EQ (explorer->octaveSelector.getBounds(), R (12, 47, 100, 26));
        // The four header controls from here on are 10 pixels apart: 344 + 144 + 10 = 498, then
        // 652 and 806.
        EXPECT_EQ (explorer->shapeSelector.getBounds(), R (344, 10, 144, 26));
        EXPECT_EQ (explorer->voicingSelector.getBounds(), R (498, 10, 144, 26));
        EXPECT_EQ (explorer->variationsSelector.getBounds(), R (652, 10, 144, 26));
        EXPECT_EQ (explorer->modulationButton.getBounds(), R (806, 10, 140, 26));
        // Ends at 124 + 822 = 946, level with the modulation button at 806 + 140. That leaves 54
        // pixels to the right edge.
        EXPECT_EQ (explorer->diatonicPanel.getBounds(), R (124, 35, 822, 77));
        EXPECT_EQ (explorer->bindIndicator.getBounds(), R (953, 64, 34, 18));

        // A narrow panel runs out of room from the right: the last controls get what is left.
        explorer->setSize (740, 40);
        EXPECT_EQ (explorer->shapeSelector.getBounds(), R (344, 10, 144, 26));
        EXPECT_EQ (explorer->voicingSelector.getBounds(), R (498, 10, 144, 26));
        // The same 54 pixels stay free at the right: 740 - 54 = 686, so only 34 are left from x =
        // 652. The modulation button after it gets no width at all.
        EXPECT_EQ (explorer->variationsSelector.getBounds(), R (652, 10, 34, 26));
        EXPECT_EQ (explorer->modulationButton.getWidth(), 0);

        EXPECT_EQ (explorer->closeButton.getTooltip(), "Close Section B");
        EXPECT_EQ (explorer->playButton.getTooltip(), "Play Chords");
        EXPECT_EQ (explorer->modulationButton.getButtonText(), "MODULATION");
        EXPECT_EQ (explorer->octaveSelector.display.label, "OCTAVE:");
        EXPECT_EQ (explorer->shapeSelector.display.comboBox.getNumItems(), 5);
        // One item for each voicing set in the tables, so the test holds when sets are added.
        EXPECT_EQ (explorer->voicingSelector.display.comboBox.getNumItems(),
                   (int) ChordSetTables::get().voicingSets.size());
    }

    // A fresh state opens on the triads of the degrees; "7ths" writes shape 1 for every degree.
    TEST_F (ScaleExplorerTest, SeventhsWriteTheirShapeOnEveryDegreeAndShowSeventhChords)
    {
        auto explorer = open ("C Major scale");
        EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "diatonic");
        // Ids are one above the stored shape, since a combo box keeps id 0 for "nothing selected".
        // Triads are id 1, and id 2 stores shape 1.
        EXPECT_EQ (explorer->shapeSelector.getSelectedId(), 1);
        EXPECT_TRUE (explorer->diatonicPanel.isVisible());
        EXPECT_FALSE (explorer->variationsPanel.isVisible());
        EXPECT_EQ (names (explorer->diatonicPanel),
                   (std::vector<juce::String>{"C maj", "D min", "E min", "F maj", "G maj", "A min", "B dim"}));

        // From the voicings: the shape choice brings the mode back to the degrees.
        const auto& sets = ChordSetTables::get().voicingSets;
        // Checked first because the next line dereferences begin().
        ASSERT_FALSE (sets.empty());
        // A voicing's id is the base plus the set's key in the table, not its position in the
        // list.
        choose (explorer->voicingSelector, ScaleExplorer::voicingIdBase + sets.begin()->first);
        EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "voicings");
        EXPECT_TRUE (explorer->voicingPanel.isVisible());
        // Id 0 means that no shape is selected. Only the selector of the current mode shows a
        // choice.
        EXPECT_EQ (explorer->shapeSelector.getSelectedId(), 0);

        choose (explorer->shapeSelector, 2);
        // One entry per degree, so a single choice overwrites all seven.
        EXPECT_EQ (state.scaleExplorerState.diatonicShapes.get().values, juce::Array<int> ({1, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "diatonic");
        // The round brackets matter: this is seven entries of 4, while braces would make the two
        // entries 7 and 4.
        EXPECT_EQ (noteCounts (explorer->diatonicPanel), (std::vector<int> (7, 4)));
        EXPECT_EQ (names (explorer->diatonicPanel).front(), "C maj7");
        EXPECT_TRUE (explorer->diatonicPanel.isVisible());
        EXPECT_FALSE (explorer->voicingPanel.isVisible());
        EXPECT_EQ (explorer->voicingSelector.getSelectedId(), 0);
        // With nothing selected the box falls back to this text, so it reads as a heading while
        // another mode is active.
        EXPECT_EQ (explorer->voicingSelector.display.comboBox.getTextWhenNothingSelected(), "VOICINGS");
        EXPECT_EQ (explorer->variationsSelector.getSelectedId(), 0);
        EXPECT_EQ (explorer->variationsSelector.display.comboBox.getTextWhenNothingSelected(), "VARIATIONS");
        // Leaving the voicings also clears the stored set, so no voicing is left over for the next
        // panel.
        EXPECT_TRUE (state.scaleExplorerState.selectedVoicingUuid.get().isNull());

        // The next panel opens on the stored shape.
        explorer.reset();
        auto again = open ("C Major scale");
        // The first panel is gone, so the choice can only have come from the state.
        EXPECT_EQ (again->shapeSelector.getSelectedId(), 2);
        EXPECT_EQ (noteCounts (again->diatonicPanel), (std::vector<int> (7, 4)));
    }

    TEST_F (ScaleExplorerTest, APentatonicScaleOpensOnItsNotesVariationsOnly)
    {
        // Stored on purpose as a mode this scale does not offer, so the change to "variations"
        // must come from opening the panel.
        state.scaleExplorerState.selectedDisplayMode = juce::String ("diatonic");
        auto explorer = open ("C Major Pentatonic scale");
        EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "variations");

        auto& notes = explorer->variationsSelector.display.comboBox;
        // One entry per note of the scale. An ASSERT, because the items are read by index below.
        ASSERT_EQ (notes.getNumItems(), 5);
        EXPECT_EQ (notes.getItemText (0), "Tonic: C");
        EXPECT_EQ (notes.getItemId (0), ScaleExplorer::noteIdBase);
        EXPECT_EQ (notes.getItemText (2), "Mediant: E");
        // The first note is selected without any choice by the user.
        EXPECT_EQ (explorer->variationsSelector.getSelectedId(), ScaleExplorer::noteIdBase);

        EXPECT_FALSE (explorer->shapeSelector.isEnabled());
        EXPECT_FALSE (explorer->voicingSelector.isEnabled());
        EXPECT_FALSE (explorer->modulationButton.isEnabled());
        EXPECT_TRUE (explorer->variationsPanel.isVisible());
        EXPECT_FALSE (explorer->diatonicPanel.isVisible());
        // Needed before the loop, which would pass without checking anything if the list were
        // empty.
        EXPECT_FALSE (explorer->variationsPanel.isEmpty());
        for (const auto& chord : explorer->variationsPanel.getChords())
            EXPECT_EQ (chord->getRoot()->pitchClass, 0);

        // Another note: its variations, and the mode stays.
        choose (explorer->variationsSelector, ScaleExplorer::noteIdBase + 3);
        // The fourth note of C D E G A is G, pitch class 7. The state stores that pitch, not the
        // position 3.
        EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), 7);
        for (const auto& chord : explorer->variationsPanel.getChords())
            EXPECT_EQ (chord->getRoot()->pitchClass, 7);
    }

    TEST_F (ScaleExplorerTest, StoredChoicesThatNoLongerHoldFallBackToTheTriads)
    {
        struct Row
        {
            const char* mode;
            juce::Uuid voicing;
        };
        // Three ways for a stored choice to fail: a freshly generated id that belongs to no set, a
        // null id, and an unknown mode.
        for (const auto& row :
             {Row{"voicings", juce::Uuid()}, Row{"voicings", juce::Uuid::null()}, Row{"sideways", juce::Uuid::null()}})
        {
            // Written again on each pass, because the panel opened in the previous pass has
            // already replaced the mode with "diatonic".
            state.scaleExplorerState.selectedDisplayMode = juce::String (row.mode);
            state.scaleExplorerState.selectedVoicingUuid = row.voicing;
            auto explorer = open ("G Major scale");
            EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "diatonic") << row.mode;
            EXPECT_EQ (explorer->shapeSelector.getSelectedId(), 1);
            EXPECT_EQ (names (explorer->diatonicPanel).front(), "G maj");
            EXPECT_TRUE (explorer->diatonicPanel.isVisible());
        }

        // A stored voicing set that exists opens on it.
        const auto& set = *ChordSetTables::get().voicingSets.begin();
        state.scaleExplorerState.selectedDisplayMode = juce::String ("voicings");
        // The state refers to a set by its uuid, while the selector uses its key. The panel has to
        // translate one into the other to show the right item.
        state.scaleExplorerState.selectedVoicingUuid = set.second->uuid;
        auto explorer = open ("G Major scale");
        EXPECT_EQ (explorer->voicingSelector.getSelectedId(), ScaleExplorer::voicingIdBase + set.first);
        EXPECT_TRUE (explorer->voicingPanel.isVisible());
        EXPECT_FALSE (explorer->voicingPanel.isEmpty());
    }

    // The preview plays the shown list, keeps playing across an octave change and stops on a new shape.
    TEST_F (ScaleExplorerTest, PlayButtonPlaysTheListAndFollowsTheOctave)
    {
        auto explorer = open ("C Major scale");
        auto& engine = hub.getPlaybackEngine();
        EXPECT_EQ (explorer->playButton.getButtonText(), juce::String::charToString (0xF04B));
        // Has to come before playChords(): a stop still waiting in the queue could otherwise turn
        // the button back after the start.
        pump (50); // the stops the opening sent

        explorer->playChords();
        EXPECT_EQ (engine.getPlaybackSource(), PlaybackSource::scaleExplorer);
        // The engine's own index is up to date at once, while the button is checked only after the
        // pump below, since it learns of the start by message.
        EXPECT_EQ (engine.getPlaybackItemIdx(), 0);
        pump (50);
        EXPECT_TRUE (explorer->playButton.isShowingStop());
        EXPECT_EQ (explorer->playButton.getButtonText(), juce::String::charToString (0xF04D));

        const auto before = explorer->diatonicPanel.getChords().front()->getPitches (false).front();
        // Ids are one above the octave again, so id 5 stores octave 4.
        choose (explorer->octaveSelector, 5);
        EXPECT_EQ (state.scaleExplorerState.playbackOctave.get(), 4);
        // 24 semitones are two octaves, so the list was at octave 2 before.
        EXPECT_EQ (explorer->diatonicPanel.getChords().front()->getPitches (false).front(), before + 24);
        EXPECT_EQ (engine.getPlaybackItemIdx(), 0) << "the preview goes on";
        EXPECT_EQ (engine.getPlaybackSource(), PlaybackSource::scaleExplorer);

        choose (explorer->shapeSelector, 3);
        // The index is -1 when no item is playing. The button needs another pump to catch up.
        EXPECT_EQ (engine.getPlaybackItemIdx(), -1) << "a new shape stops it";
        pump (50);
        EXPECT_FALSE (explorer->playButton.isShowingStop());

        // While anything plays, the button only stops.
        engine.play ("browser", PlaybackEngine::ItemList{chord ("C maj")});
        explorer->playChords();
        // The call ended the other source's playback and did not start the scale's chords in its
        // place.
        EXPECT_FALSE (engine.isPlaying());
    }

    TEST_F (ScaleExplorerTest, SelectAllFromTheBackgroundMenuTakesEveryTileOfThePanel)
    {
        auto explorer = open ("C Major scale");
        const auto menu = explorer->makeBackgroundMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.getItem().text, "Select All");
        EXPECT_EQ (it.getItem().itemID, ScaleExplorer::selectAllItem);
        // The menu holds this one item and nothing after it.
        EXPECT_FALSE (it.next());

        // 0 is what a popup menu reports when it is dismissed, so it must leave the selection
        // alone.
        explorer->handleBackgroundMenu (0);
        EXPECT_EQ (explorer->getLassoSelection().getNumSelected(), 0);
        explorer->handleBackgroundMenu (ScaleExplorer::selectAllItem);
        EXPECT_EQ (explorer->getLassoSelection().getNumSelected(), 7);
        // Compares addresses: the explorer uses the selection that belongs to the hub, not one of
        // its own.
        EXPECT_EQ (&explorer->getLassoSelection(), &LassoableSelection::of (hub)) << "the instance's selection";
    }

    TEST_F (ScaleExplorerTest, TheLassoSelectsTheTilesItCrosses)
    {
        auto explorer = open ("C Major scale");
        // Over the second and third tiles (panel x 92..252), in the explorer's coordinates.
        const juce::Point<float> start (124 + 100, 40), end (124 + 200, 80);
        // The panel starts at x = 124 and y = 35, so the drag covers 100 to 200 across and 5 to 45
        // down inside it. The start point is passed to every event because it marks where the
        // button went down.
        explorer->mouseDown (mouseEventAt (*explorer, start, start));
        explorer->mouseDrag (mouseEventAt (*explorer, end, start));
        explorer->mouseUp (mouseEventAt (*explorer, end, start));
        EXPECT_EQ (explorer->getLassoSelection().getNumSelected(), 2);
    }

    // Closing drops the explorer's binding; the next explorer the list opens binds its chords again.
    TEST_F (ScaleExplorerTest, BindingsAreReleasedOnCloseAndRestoredOnReopen)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.scaleExplorerState.isOpen = true;
        // The list creates its explorers through this factory, so the test has no pointer of its
        // own until it asks the list for one.
        ResultList list (&hub, [this] (HarvexManager* h) { return std::make_unique<ScaleExplorer> (*h, model); });
        list.setBounds (0, 0, 1000, 400);
        list.refreshScaleExplorer (true);
        auto* explorer = dynamic_cast<ScaleExplorer*> (list.getScaleExplorer());
        // Stops here if the list has opened no explorer or one of another type, since the pointer
        // is used below.
        ASSERT_NE (explorer, nullptr);

        auto& mapping = hub.getMappingController();
        mapping.mapScaleExplorerChords();
        ASSERT_TRUE (mapping.isMappedFromScaleExplorer());
        // One key for each of the seven diatonic chords.
        ASSERT_EQ (mapping.getMappedKeys().size(), 7u);

        explorer->closeButton.onClick();
        EXPECT_FALSE (state.mappingState.isMapped.get());
        EXPECT_FALSE (state.scaleExplorerState.isOpen.get());
        // Closing only hides the panel. The object still exists, so the pointer can be used here.
        EXPECT_FALSE (explorer->isVisible());
        // Closing released the keys, and this flag remembers that the explorer had them. The next
        // refresh relies on it.
        EXPECT_TRUE (mapping.rebindScaleExplorer);

        list.refreshScaleExplorer (true);
        EXPECT_TRUE (mapping.isMappedFromScaleExplorer());
        EXPECT_EQ (mapping.getMappedKeys().size(), 7u);
        // The flag is used up by the rebinding, so it cannot trigger a second one later.
        EXPECT_FALSE (mapping.rebindScaleExplorer);

        // A binding made elsewhere after the close is not taken over.
        explorer = dynamic_cast<ScaleExplorer*> (list.getScaleExplorer());
        // The pointer was fetched again just before, since the refresh may have replaced the
        // explorer.
        explorer->closeButton.onClick();
        ASSERT_TRUE (mapping.rebindScaleExplorer);
        mapping.mapChords (chords (3), 1);
        // Any new binding cancels the pending one. Without that, the refresh below would take the
        // keys away from these chords.
        EXPECT_FALSE (mapping.rebindScaleExplorer);
        list.refreshScaleExplorer (true);
        EXPECT_FALSE (mapping.isMappedFromScaleExplorer());
    }

    // A bound explorer follows its list: a new shape binds the new chords.
    TEST_F (ScaleExplorerTest, ABoundExplorerRebindsItsNewChords)
    {
        auto explorer = open ("C Major scale");
        auto& mapping = hub.getMappingController();
        mapping.mapScaleExplorerChords();
        ASSERT_TRUE (mapping.isMappedFromScaleExplorer());
        // Id 2 is the sevenths. No mapping call follows, so the explorer itself has to bind the
        // new list.
        choose (explorer->shapeSelector, 2);
        ASSERT_TRUE (mapping.isMappedFromScaleExplorer());
        // Four notes show that the key holds the new seventh chord; the triad bound before had
        // three.
        EXPECT_EQ (mapping.getItemAt (0)->getPitches (false).size(), 4u);
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    // Separate from the tests above because the buttons are created on their own, without an
    // explorer or a scale.
    class ScaleExplorerButtonsTest : public InstrumentViewTest
    {
    };

    // The chip's face, its outline and the cross, which lightens while the mouse is over it.
    TEST_F (ScaleExplorerButtonsTest, CloseButtonDrawsItsChipAndCross)
    {
        CloseButton close;
        close.setSize (30, 30);
        // Passes the mouse states as arguments, so hover and press can be drawn without a real
        // mouse.
        const auto paintWith = [&close] (bool over, bool down)
        {
            RecordingContext context (close.getLocalBounds());
            juce::Graphics g (context);
            close.paintButton (g, over, down);
            return context;
        };

        const auto plain = paintWith (false, false);
        const auto face = look->findColour (71).withAlpha ((juce::uint8) 0xcc);
        // Searches all fills for one that matches in kind, colour and bounds, so other fills do
        // not disturb the check. The chip is 12 pixels wide and centred: 9 + 12 + 9 = 30.
        bool faceFilled = false;
        for (const auto* op : plain.fills())
            if (op->kind == RecordingContext::Operation::Kind::fillPath && op->colour() == face &&
                op->path.getBounds() == juce::Rectangle<float> (9.0f, 9.0f, 12.0f, 12.0f))
                faceFilled = true;
        EXPECT_TRUE (faceFilled);

        // Returns the colour of the first glyph drawn, which is the cross. If no glyph was drawn,
        // the result is the default transparent colour.
        const auto glyphColour = [] (const RecordingContext& context)
        {
            for (const auto& op : context.operations)
                if (op.kind == RecordingContext::Operation::Kind::glyph)
                    return op.colour();
            return juce::Colour();
        };
        EXPECT_EQ (glyphColour (plain), look->findColour (0x0C014600));
        EXPECT_EQ (glyphColour (paintWith (true, false)), juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        // Pressing wins over hovering: with both set, the cross is back in its resting colour.
        EXPECT_EQ (glyphColour (paintWith (true, true)), look->findColour (0x0C014600));
        EXPECT_FALSE (close.getWantsKeyboardFocus());
    }

    TEST_F (ScaleExplorerButtonsTest, PreviewButtonColoursFollowItsState)
    {
        ChordsPreviewButton2 button (hub);
        EXPECT_EQ (button.getButtonText(), juce::String::charToString (ChordsPreviewButton2::playGlyph));
        // The two whites differ only in opacity, 0xcc at rest and 0xf2 under the mouse, so the
        // glyph brightens on hover.
        EXPECT_EQ (button.overrideTextColour, juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        EXPECT_EQ (button.overrideOverColour, juce::Colours::white.withAlpha ((juce::uint8) 0xf2));

        button.setPlaying (true);
        EXPECT_EQ (button.getButtonText(), juce::String::charToString (ChordsPreviewButton2::stopGlyph));
        // While playing, the resting and hover colours both come from colour 100 of the look. The
        // hover version differs in its alpha.
        EXPECT_EQ (button.overrideTextColour, look->findColour (100));
        EXPECT_EQ (button.overrideOverColour, look->findColour (100).withAlpha ((juce::uint8) 0xf2));
        EXPECT_EQ (button.overrideToggledColour, look->findColour (0x0C011E0B));

        // A stop message turns it back and ends its listening.
        hub.getPlaybackEngine().addActionListener (&button);
        // The messages are handed to the button directly, so no pump is needed. That is also why
        // the start message below still reaches it after it has stopped listening.
        button.actionListenerCallback ("PlaybackStopped");
        EXPECT_FALSE (button.isShowingStop());
        button.actionListenerCallback ("PlaybackStarted");
        EXPECT_TRUE (button.isShowingStop());
    }
} // namespace
} // namespace harvex::test
