/*
 * Opens the modulation explorer on one tool at a time and checks the modal interchange, mediants
 * and Neo-Riemannian screens against chords computed directly by the theory code. The selections
 * live in the shared modulation state: presses, drops and the clear buttons change it, and the
 * screens rebuild their rows from it. Much of that update arrives through messages, so a test
 * calls pump() between an action and the rows it reads. Stored selections are written before the
 * explorer is opened, to show that a screen restores them.
 */
#include "ui/explorer/MediantsScreen.h"
#include "ui/explorer/ModalInterchangeScreen.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/NeoRiemannianScreen.h"

#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"
#include "support/ui/RecordingContext.h"
#include "theory/NeoRiemannian.h"

namespace harvex::test
{
namespace
{
    // Shared by the tests of all three screens; the helpers reach a row through its container and
    // compare chords by name.
    class HarmonyToolTest : public InstrumentViewTest
    {
    protected:
        // Sets the scale and the tool before building the explorer, so that it comes up on that
        // tool's screen. The caller owns the result and must keep it alive while using the screens
        // it gets from it.
        std::unique_ptr<ModulationExplorer> open (int tool, const char* scaleName = "C Major scale")
        {
            hub.setSelectedScale (getScaleByName (scaleName));
            state.modulationState.selectedToolId = tool;
            auto explorer = std::make_unique<ModulationExplorer> (hub);
            explorer->setBounds (0, 0, 1000, 405);
            pump(); // the preset selector's first notification shows the screen
            return explorer;
        }

        static std::vector<juce::String> names (const std::vector<ChordPtr>& list)
        {
            std::vector<juce::String> out;
            for (const auto& c : list)
                out.push_back (c->getName (false));
            return out;
        }

        /** A press on tile i of a row, as the tile's container reports it. */
        static void pressTile (ModulationChordLine& line, int index)
        {
            // The callback takes no argument, so the index must be set first. It is the tile's own
            // index, which depends on the row: scale rows count from 0, transformation rows from
            // 1.
            line.getContainer().pressedIndex = index;
            line.getContainer().onTilePressed();
        }

        // Paints the component with its children into a recording context and returns the text
        // drawn, so labels can be checked without comparing pixels.
        static juce::String paintedText (juce::Component& c)
        {
            RecordingContext context (c.getLocalBounds());
            juce::Graphics g (context);
            c.paintEntireComponent (g, false);
            return context.allText();
        }
    };

    //==============================================================================
    TEST_F (HarmonyToolTest, ModalRowsStartAtTheCurrentModeAndKeepTheDegreeOrder)
    {
        struct Row
        {
            const char* scale;
            std::vector<juce::String> titles;
        };
        // The order of the modes is fixed and wraps round; just the starting point follows the
        // current scale. D Dorian therefore ends with Ionian, the mode that comes before Dorian.
        const Row rows[] = {
            {"D Dorian mode", {"DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "AEOLIAN", "LOCRIAN", "IONIAN"}},
            {"C Major scale", {"IONIAN", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "AEOLIAN", "LOCRIAN"}},
        };
        for (const auto& row : rows)
        {
            auto explorer = open (ModulationTool::modalInterchange, row.scale);
            auto* screen = explorer->getScreenAs<ModalInterchangeScreen> (ModulationTool::modalInterchange);
            ASSERT_NE (screen, nullptr);
            ASSERT_TRUE (screen->isVisible());
            const auto& lines = screen->getRows();
            // Stops here on a wrong count, as the loop below indexes titles by row.
            ASSERT_EQ (lines.size(), 7u) << row.scale;

            const auto w = screen->getWidth();
            for (size_t i = 0; i < lines.size(); ++i)
            {
                EXPECT_EQ (lines[i]->title, row.titles[i]) << row.scale << " row " << i;
                // The location type tells the rows apart: 12 for the first, up to 18 for the
                // seventh.
                EXPECT_EQ (lines[i]->getLocationType(), 12 + (int) i);
                EXPECT_EQ (lines[i]->getNumTiles(), 7);
                // The rows are stacked without gaps, 56 pixels each, so row 3 starts at y 168.
                EXPECT_EQ (lines[i]->getBounds(), juce::Rectangle<int> (203, 56 * (int) i, w - 124, 56));
                for (const auto& chord : lines[i]->getChords())
                    EXPECT_EQ (chord->getPitches (false).size(), 3u);
            }

            // Row 1 is the current scale itself, every row is on its root.
            EXPECT_EQ (names (lines[0]->getChords()), names (getScaleByName (row.scale)->getDiatonicChords (3, 2)));
            // Parallel modes, not relative ones: for C major, row 3 is C Lydian, whose first chord
            // stands on C and not on F.
            EXPECT_EQ (lines[3]->getChords().front()->getRoot()->pitchClass,
                       getScaleByName (row.scale)->getRootPitchClass());
            const auto text = paintedText (*screen);
            for (const auto& title : row.titles)
                EXPECT_TRUE (text.contains (title)) << title;
        }
    }

    TEST_F (HarmonyToolTest, ModalRowsTakeTheChordShape)
    {
        // Set before opening, so the rows are built with four-note chords from the start.
        state.modulationState.triadNum = 4;
        auto explorer = open (ModulationTool::modalInterchange);
        auto* screen = explorer->getScreenAs<ModalInterchangeScreen> (ModulationTool::modalInterchange);
        for (const auto& line : screen->getRows())
            for (const auto& chord : line->getChords())
                EXPECT_EQ (chord->getPitches (false).size(), 4u);

        // A pentatonic family has fewer modes, so fewer rows; the markers stay seven.
        auto penta = open (ModulationTool::modalInterchange, "C Major Pentatonic scale");
        auto* fewer = penta->getScreenAs<ModalInterchangeScreen> (ModulationTool::modalInterchange);
        EXPECT_LT (fewer->getRows().size(), 7u);
        // The titles come from the same family of modes, so their number must match the rows.
        EXPECT_EQ (getModalInterchangeTitles (getScaleByName ("C Major Pentatonic scale")).size(),
                   (int) fewer->getRows().size());
        // The indicators are numbered from 1, so 7 is the last row's marker.
        EXPECT_TRUE (penta->getRowBindIndicator (7).isVisible());
    }

    //==============================================================================
    TEST_F (HarmonyToolTest, MediantRowsFollowTheClicksDownTheChain)
    {
        auto explorer = open (ModulationTool::mediants);
        auto* screen = explorer->getScreenAs<MediantsScreen> (ModulationTool::mediants);
        ASSERT_NE (screen, nullptr);
        auto& row1 = screen->getRow (0);
        ASSERT_EQ (row1.getNumTiles(), 7);
        // Nothing is selected yet, so there is nothing to clear.
        EXPECT_FALSE (screen->getClearButton().isEnabled());

        pressTile (row1, 0);
        // The press writes the selected index at once; the next row is read only after pump().
        EXPECT_EQ (state.modulationState.mediants0SelectedIndex.get(), 0);
        pump();
        const auto cMediants = hub.getHarmonyEngine().getMediants (row1.getChords().front(), 2);
        // Each row below the first holds the mediants of the chord selected in the row above it.
        EXPECT_EQ (names (screen->getRow (1).getChords()), names (cMediants));
        EXPECT_TRUE (screen->getBar (0).isVisible());
        EXPECT_TRUE (screen->getStub (0).isVisible());
        EXPECT_FALSE (screen->getBar (1).isVisible());
        // The stub hangs under the selected tile: x is 243 for tile 0, plus 92 for each tile to
        // the right. It reaches down to y 72 and so overlaps the bar, which starts at 70.
        EXPECT_EQ (screen->getStub (0).getBounds(), juce::Rectangle<int> (243, 58, 2, 14));
        EXPECT_EQ (screen->getBar (0).getBounds(), juce::Rectangle<int> (203, 70, 724, 6));
        EXPECT_TRUE (screen->getClearButton().isEnabled());
        ASSERT_EQ (screen->getLastPlayedChords().size(), 1u);
        EXPECT_TRUE (paintedText (*screen).contains ("LAST PLAYED CHORDS:"));
        // The indicators count from 1: 2 belongs to the row just filled, 3 to the one still empty.
        EXPECT_TRUE (explorer->getRowBindIndicator (2).isVisible());
        EXPECT_FALSE (explorer->getRowBindIndicator (3).isVisible());

        // The same tile again: the same chord object, nothing added, the rows stay.
        screen->followSelection (0);
        EXPECT_EQ (screen->getLastPlayedChords().size(), 1u);

        // Down to a chain of three rows, then another first-row chord cuts it back.
        pressTile (screen->getRow (1), 2);
        pump();
        pressTile (screen->getRow (2), 1);
        pump();
        // The press in row 2 fills row 3, the last of the chain.
        EXPECT_FALSE (screen->getRow (3).isEmpty());
        EXPECT_TRUE (screen->getBar (2).isVisible());
        EXPECT_EQ (screen->getStub (1).getBounds().getX(), 92 * 2 + 243);
        // One entry for each of the three presses; following the same selection again added none.
        EXPECT_EQ (screen->getLastPlayedChords().size(), 3u);

        // A new choice in the first row makes everything below the second row stale, so those rows
        // empty and the selections behind them go back to -1.
        pressTile (row1, 4);
        pump();
        EXPECT_EQ (names (screen->getRow (1).getChords()),
                   names (hub.getHarmonyEngine().getMediants (row1.getChords()[4], 2)));
        EXPECT_TRUE (screen->getRow (2).isEmpty());
        EXPECT_TRUE (screen->getRow (3).isEmpty());
        // A reference to the live state, so the checks after the clear button read the new values
        // through it.
        const auto& m = state.modulationState;
        EXPECT_EQ (m.mediants1SelectedIndex.get(), -1);
        EXPECT_EQ (m.mediants2SelectedIndex.get(), -1);
        EXPECT_EQ (m.mediants3SelectedIndex.get(), -1);
        EXPECT_FALSE (screen->getBar (1).isVisible());
        EXPECT_FALSE (screen->getStub (2).isVisible());

        // JUCE delivers triggerClick() as a message, so the click takes effect during the pump.
        screen->getClearButton().triggerClick();
        pump();
        EXPECT_EQ (m.mediants0SelectedIndex.get(), -1);
        EXPECT_TRUE (screen->getLastPlayedChords().empty());
        EXPECT_TRUE (screen->getRow (1).isEmpty());
        EXPECT_FALSE (screen->getBar (0).isVisible());
        EXPECT_FALSE (screen->getClearButton().isEnabled());
    }

    TEST_F (HarmonyToolTest, StoredMediantSelectionsRebuildTheChain)
    {
        auto& m = state.modulationState;
        // Two stored selections give three filled rows: tile 2 of the scale row fills row 1, and
        // tile 5 of row 1 fills row 2.
        m.mediants0SelectedIndex = 2;
        m.mediants1SelectedIndex = 5;
        auto explorer = open (ModulationTool::mediants);
        pump();
        auto* screen = explorer->getScreenAs<MediantsScreen> (ModulationTool::mediants);
        EXPECT_FALSE (screen->getRow (1).isEmpty());
        EXPECT_FALSE (screen->getRow (2).isEmpty());
        EXPECT_TRUE (screen->getRow (3).isEmpty());
        // Rebuilding the rows must not reset the selections it works from, as a click higher up
        // the chain would.
        EXPECT_EQ (m.mediants0SelectedIndex.get(), 2);
        EXPECT_EQ (m.mediants1SelectedIndex.get(), 5);
        EXPECT_EQ (screen->getStub (0).getBounds().getX(), 92 * 2 + 243);
        // The stub stands under tile 5: 92 * 5 + 243 = 703.
        EXPECT_EQ (screen->getStub (1).getBounds().getX(), 92 * 5 + 243);
        EXPECT_TRUE (screen->getStub (1).isVisible());
        EXPECT_FALSE (screen->getStub (2).isVisible());
        // Row 3 holds the mediants of row 2's sixth chord, itself a mediant of E minor.
        const auto e = screen->getRow (0).getChords()[2];
        const auto second = hub.getHarmonyEngine().getMediants (e, 2)[5];
        EXPECT_EQ (names (screen->getRow (2).getChords()), names (hub.getHarmonyEngine().getMediants (second, 2)));

        // An index beyond the row's tiles does nothing for that row.
        m.mediants2SelectedIndex = 40;
        pump();
        EXPECT_TRUE (screen->getRow (3).isEmpty());
    }

    TEST_F (HarmonyToolTest, LastPlayedChordsKeepTheNewestHundred)
    {
        auto explorer = open (ModulationTool::mediants);
        auto* screen = explorer->getScreenAs<MediantsScreen> (ModulationTool::mediants);
        std::vector<ChordPtr> played;
        // One more than the list keeps, so exactly one chord has to go.
        for (int i = 0; i < 101; ++i)
        {
            played.push_back (chord ("C maj"));
            screen->addLastPlayedChord (played.back());
        }
        const auto& kept = screen->getLastPlayedChords();
        ASSERT_EQ (kept.size(), 100u);
        // All the chords have the same name, so the comparison is by object. The vector keeps each
        // of them alive, so an address cannot be reused.
        EXPECT_EQ (kept.front(), played[1]) << "the oldest left";
        EXPECT_EQ (kept.back(), played.back());
        EXPECT_EQ (screen->getLastPlayedRow().getNumTiles(), 100);
        auto& view = screen->getLastPlayedRow().getViewport();
        // The largest scroll position is the content's width less the visible width, which puts
        // the last tile at the right edge.
        EXPECT_EQ (view.getViewPositionX(), screen->getLastPlayedRow().getContainer().getWidth() - view.getViewWidth())
            << "scrolled to the newest";

        const auto menu = screen->makeLastPlayedMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        // The iterator starts before the first item, so next() has to succeed before getItem() is
        // used.
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.getItem().text, "Select Last Played Chords");
        // Passes the item's id straight to the handler, so the menu need not be shown.
        screen->handleLastPlayedMenu (MediantsScreen::selectLastPlayedItem);
        EXPECT_EQ (screen->getLassoSelection().getNumSelected(), 100);

        // A new scale empties the list.
        hub.setSelectedScale (getScaleByName ("G Major scale"));
        // Read without a pump: the list is emptied during the scale change itself.
        EXPECT_TRUE (screen->getLastPlayedChords().empty());
    }

    //==============================================================================
    TEST_F (HarmonyToolTest, NeoRiemannianRowsChainFromTheirSourcesAndClear)
    {
        auto explorer = open (ModulationTool::neoRiemannian);
        auto* screen = explorer->getScreenAs<NeoRiemannianScreen> (ModulationTool::neoRiemannian);
        ASSERT_NE (screen, nullptr);
        pump();
        auto& rows = screen->rows;
        EXPECT_EQ (screen->scaleLine.getNumTiles(), 7);
        // Without a source, the first row alone is open and shows the hint; each later row waits
        // for the one above it.
        EXPECT_TRUE (rows[0]->isExpanded());
        EXPECT_TRUE (rows[0]->label.isVisible());
        EXPECT_EQ (rows[0]->label.getText(), "Drag and Drop a chord to create harmonic transformations");
        EXPECT_FALSE (rows[1]->isExpanded());
        EXPECT_FALSE (rows[1]->sourceSlot.isVisible());
        EXPECT_FALSE (screen->clearButton.isEnabled());
        EXPECT_EQ (rows[1]->getBounds(), juce::Rectangle<int> (203, 176, 729, 84));

        // A C major triad dropped on row 0: the five transformations with the major descriptions.
        ChordItem dropped (&hub, chord ("C maj"), 0, 12, nullptr);
        rows[0]->onSourceDropped (dropped);
        // The drop stores the chord at once, while the tiles appear after the pump.
        EXPECT_NE (state.modulationState.getNeoRiemannianSelectedChord (0), nullptr);
        pump();
        EXPECT_EQ (rows[0]->line.getNumTiles(), 5);
        // The row's own tiles count from 1, so the first transformation has index 1.
        EXPECT_EQ (rows[0]->line.getTiles().front()->getIndex(), 1);
        EXPECT_EQ (rows[0]->line.getLocationType(), 13);
        // The second argument keeps the voicing, matching the row's setting here; the next test
        // switches it off and compares with false.
        EXPECT_EQ (names (rows[0]->line.getChords()), names (getNeoRiemannianTransforms (chord ("C maj"), true)));
        EXPECT_FALSE (rows[0]->label.isVisible());
        const auto major = paintedText (*rows[0]);
        for (const auto* text : {"P", "Parallel Minor", "Relative Minor", "Min Subdominant", "Common Third"})
            EXPECT_TRUE (major.contains (text)) << text;
        // A filled row opens just the next one: row 1 now shows its own hint and row 2 stays
        // closed.
        EXPECT_TRUE (rows[1]->isExpanded());
        EXPECT_TRUE (rows[1]->label.isVisible());
        EXPECT_FALSE (rows[2]->isExpanded());
        EXPECT_TRUE (screen->clearButton.isEnabled());
        EXPECT_TRUE (explorer->getRowBindIndicator (2).isVisible());

        // With "Select on Click", the R tile of row 0 becomes row 1's source; row 2 passes nothing on.
        state.modulationState.neoRiemannianSetNextRowOnClick = true;
        // Tile 3 is the third transformation, getChords()[2], because the tiles count from 1.
        pressTile (rows[0]->line, 3);
        pump();
        ASSERT_TRUE (rows[1]->hasSourceChord());
        EXPECT_EQ (rows[1]->sourceSlot.getChord()->getName (false), rows[0]->line.getChords()[2]->getName (false));
        EXPECT_TRUE (rows[2]->isExpanded());
        pressTile (rows[1]->line, 1);
        pump();
        ASSERT_TRUE (rows[2]->hasSourceChord());
        const auto third = state.modulationState.getNeoRiemannianSelectedChord (2)->getPitches (true);
        pressTile (rows[2]->line, 1);
        pump();
        // Row 2 is the last, so a press there has no next row to fill and must leave its own
        // source alone.
        EXPECT_EQ (state.modulationState.getNeoRiemannianSelectedChord (2)->getPitches (true), third);

        // A scale-line click replaces row 0's source.
        pressTile (screen->scaleLine, 5);
        pump();
        EXPECT_EQ (rows[0]->sourceSlot.getChord()->getName (false), "A min");
        const auto minor = paintedText (*rows[0]);
        for (const auto* text : {"Parallel Major", "Relative Major", "Major dominant"})
            EXPECT_TRUE (minor.contains (text)) << text;

        // Emptying row 0 while row 1 holds a chord keeps row 1 open.
        state.modulationState.setNeoRiemannianSelectedChord (0, nullptr);
        pump();
        EXPECT_TRUE (rows[1]->isExpanded());

        // Clears all three stored sources, which closes the later rows again, including row 1 that
        // the chord had held open.
        screen->clearButton.triggerClick();
        pump();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (state.modulationState.getNeoRiemannianSelectedChord (i), nullptr);
        EXPECT_TRUE (rows[0]->label.isVisible());
        EXPECT_FALSE (rows[1]->isExpanded());
        EXPECT_FALSE (rows[2]->isExpanded());
        EXPECT_FALSE (screen->clearButton.isEnabled());
    }

    TEST_F (HarmonyToolTest, NeoRiemannianClicksWithoutSelectOnClickAndKeepVoicing)
    {
        // Stored before the explorer exists, as a saved session would leave it.
        state.modulationState.setNeoRiemannianSelectedChord (0, chord ("G maj").get());
        auto explorer = open (ModulationTool::neoRiemannian);
        pump();
        auto* screen = explorer->getScreenAs<NeoRiemannianScreen> (ModulationTool::neoRiemannian);
        auto& rows = screen->rows;
        ASSERT_TRUE (rows[0]->hasSourceChord()) << "the stored source comes back";

        pressTile (rows[0]->line, 1);
        // Tile 0 would bring in C major, so G major staying in the slot shows that the press had
        // no effect on the source.
        pressTile (screen->scaleLine, 0);
        pump();
        EXPECT_FALSE (rows[1]->hasSourceChord()) << "clicks pass nothing on while the option is off";
        EXPECT_EQ (rows[0]->sourceSlot.getChord()->getName (false), "G maj");

        // "Maintain Voicing" off: the row's transformations are made again without it.
        state.modulationState.neoRiemannianTransformKeepVoicing = false;
        pump();
        EXPECT_EQ (rows[0]->line.getChords().front()->getPitches (true),
                   getNeoRiemannianTransforms (rows[0]->sourceSlot.getChord(), false).front()->getPitches (true));

        // One lasso over the source slot and the first two transformations of row 0.
        const juce::Point<float> from (190.0f, 85.0f), to (500.0f, 150.0f);
        // The three events share one press point, and the lasso spans from there to the current
        // position. It starts at x 190, left of the row's edge at 203.
        screen->mouseDown (mouseEventAt (*screen, from, from));
        screen->mouseDrag (mouseEventAt (*screen, to, from));
        screen->mouseUp (mouseEventAt (*screen, to, from));
        const auto selected = screen->getLassoSelection().getItemArray();
        EXPECT_EQ (selected.size(), 3);
        EXPECT_TRUE (selected.contains (rows[0]->sourceSlot.getTile()));

        // A drop onto a collapsed row, or of a tile without a chord, changes nothing.
        ChordItem dropped (&hub, chord ("D min"), 0, 12, nullptr);
        // Row 1 holds no source, so row 2 is closed; the refusal can be read at once because an
        // accepted drop is stored without a pump.
        rows[2]->onSourceDropped (dropped);
        EXPECT_EQ (state.modulationState.getNeoRiemannianSelectedChord (2), nullptr);
    }

    // Keys bound to a transformation row play what the row shows: its source, then P, L, R, N, S.
    TEST_F (HarmonyToolTest, ABoundTransformationRowPlaysTheChordsItShows)
    {
        state.modulationState.setNeoRiemannianSelectedChord (0, chord ("E min").get());
        auto explorer = open (ModulationTool::neoRiemannian);
        pump();
        auto* screen = explorer->getScreenAs<NeoRiemannianScreen> (ModulationTool::neoRiemannian);
        auto& row = *screen->rows[0];
        ASSERT_EQ (row.line.getNumTiles(), 5);

        auto& mapping = hub.getMappingController();
        // Number 2 is the first transformation row: the mapping's source becomes 13, the location
        // type that row's line reports.
        mapping.mapModulationRow (2, true);
        ASSERT_EQ (state.mappingState.source.get(), 13);
        // The source comes first and the five transformations follow, six entries in all. Pitches
        // are compared rather than names, so a different voicing would fail too.
        std::vector<std::vector<int>> shown{row.sourceSlot.getChord()->getPitches (true)};
        for (const auto& c : row.line.getChords())
            shown.push_back (c->getPitches (true));
        // Checked before the loop, so that every index passed to getItemAt() has a mapped key.
        ASSERT_EQ (mapping.getMappedKeys().size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ (mapping.getItemAt ((int) i)->getPitches (true), shown[i]) << "entry " << i;
    }
} // namespace
} // namespace harvex::test
