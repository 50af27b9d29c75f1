/*
 * Drives the modulation explorer's progression screen (tool 4) and secondary screen (tool 1), and
 * checks the label and octave functions by themselves. The fixture selects C major, can put chords
 * into the pattern, stores a tool in the shared state and only then builds the explorer, which
 * must come up with that tool. Tests work the key circle, selectors and arrows, then read back the
 * state, the tiles' names and drawn text, and the visible row markers. Drawn text comes from a
 * recording graphics context, so those checks need no window. The display test at the end writes
 * screenshots instead.
 */
#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"
#include "support/ui/RecordingContext.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ProgressionScalesScreen.h"
#include "ui/explorer/SecondaryScalesScreen.h"
#include "ui/resources/Assets.h"

namespace harvex::test
{
namespace
{
    // Keeps the tiles' order, so one string comparison checks names, order and count together. No
    // tiles give an empty string.
    juce::String namesOf (const std::vector<std::shared_ptr<ChordItem>>& tiles)
    {
        juce::StringArray names;
        for (const auto& tile : tiles)
            names.add (tile->getChord()->getName (false));
        return names.joinIntoString (", ");
    }

    // The base is a parameter so that the same helpers serve the plain tests and the display test.
    // Members of Base are reached through this->, because a name from a dependent base is not
    // found otherwise.
    template <class Base>
    class ScreenFixture : public BrowserViewFixture<Base>
    {
    protected:
        void SetUp() override
        {
            // The base goes first because the next line already uses its hub. The scale is set
            // before any explorer exists, so each test starts from C major.
            Base::SetUp();
            this->hub.setSelectedScale (getScaleByName ("C Major scale"));
        }

        void TearDown() override
        {
            // The explorer was built on the base fixture's hub, so it has to be gone before the
            // base tears down.
            explorer.reset();
            Base::TearDown();
        }

        // Works before and after the explorer is opened. The closing pump() delivers what the
        // insertion posted, so an open screen has caught up when the caller starts checking.
        void fillPattern (std::initializer_list<const char*> names)
        {
            std::vector<ChordPtr> list;
            for (const auto* name : names)
                list.push_back (this->chord (name));
            this->hub.getProgressionModel().insertChordsAt (list, 0, true);
            pump();
        }

        // The tool must be in the state before the constructor runs. The last line checks that
        // opening has not replaced it. A failed ASSERT leaves only this helper, not the calling
        // test.
        void openWithTool (int tool)
        {
            this->state.modulationState.selectedToolId = tool;
            explorer = std::make_unique<ModulationExplorer> (this->hub);
            explorer->setBounds (0, 0, 1000, 405);
            pump();
            ASSERT_EQ (this->state.modulationState.selectedToolId.get(), tool);
        }

        // The index is the same number as the tool id given to openWithTool(). Both accessors
        // dereference the explorer, so they may be called only after it has been opened.
        ProgressionScalesScreen& progression() { return *explorer->getScreenAs<ProgressionScalesScreen> (4); }
        SecondaryScalesScreen& secondary() { return *explorer->getScreenAs<SecondaryScalesScreen> (1); }

        // Calls paint() directly, which draws the component's own content but not its children.
        // Text drawn by a child has to be read by passing that child.
        static juce::String paintedText (juce::Component& c)
        {
            RecordingContext context (c.getLocalBounds());
            juce::Graphics g (context);
            c.paint (g);
            return context.allText();
        }

        // Packs the visible markers into bits, row 1 in the lowest. Rows 1 and 3 alone would give
        // 0b101, so one comparison also catches a marker that should be hidden.
        int markersShown()
        {
            int shown = 0;
            for (int row = 1; row <= 7; ++row)
                shown += explorer->getRowBindIndicator (row).isVisible() ? 1 << (row - 1) : 0;
            return shown;
        }

        // Null until openWithTool() runs, and released in TearDown().
        std::unique_ptr<ModulationExplorer> explorer;
    };

    using ModulationScreenTest = ScreenFixture<KitTest>;

    /** The second lines of the tiles, as they draw them: the runs on the lowest baseline. */
    juce::String subTexts (const std::vector<std::shared_ptr<ChordItem>>& tiles)
    {
        juce::StringArray texts;
        for (const auto& tile : tiles)
        {
            // Each tile gets its own recording, so text from one tile cannot mix with the next.
            RecordingContext context (tile->getLocalBounds());
            juce::Graphics g (context);
            tile->paint (g);
            const auto runs = context.textRuns();
            // Starts below zero so that a run at the very top of the tile, y = 0, still counts.
            float lowest = -1.0f;
            for (const auto& run : runs)
                lowest = juce::jmax (lowest, run.bounds.getY());
            juce::String line;
            // Comparing floats exactly is fine here, since lowest was copied from one of these
            // same runs. Several runs on that line are joined, because one label may be drawn in
            // pieces.
            for (const auto& run : runs)
                if (run.bounds.getY() == lowest)
                    line << run.text;
            texts.add (line);
        }
        return texts.joinIntoString (" ");
    }

    TEST_F (ModulationScreenTest, DegreeLabelsAreTheRootsDegreeInLowerCaseForMinorChords)
    {
        const auto aMinor = getScaleByName ("A Minor scale");
        struct Row
        {
            const char* chord;
            const char* label;
        };
        // The numeral follows the root and its case follows the chord. E 7 is "V" although its G
        // sharp is not in A minor, while B dim is lower case like a minor chord. C sharp and F
        // sharp are not degrees of A minor, so they get no label.
        const Row rows[] = {{"A min", "i"},  {"C maj", "III"},  {"E 7", "V"},     {"G maj", "VII"},
                            {"B dim", "ii"}, {"C#/Db maj", ""}, {"F#/Gb min", ""}};
        for (const auto& row : rows)
            EXPECT_EQ (getDegreeLabel (getSharedChordByName (row.chord).get(), aMinor.get()), row.label) << row.chord;

        // A missing chord or a missing scale yields an empty label.
        EXPECT_EQ (getDegreeLabel (nullptr, aMinor.get()), "");
        EXPECT_EQ (getDegreeLabel (getSharedChordByName ("A min").get(), nullptr), "");
        // Positions count from zero and no scale is involved: 1 gives "ii" for a minor chord, 4
        // gives "V" for a major one.
        EXPECT_EQ (getPositionLabel (getSharedChordByName ("D min").get(), 1), "ii");
        EXPECT_EQ (getPositionLabel (getSharedChordByName ("G maj").get(), 4), "V");
    }

    TEST (SecondaryColumnOctave, StaysNearTheCurrentScalesRegister)
    {
        struct Row
        {
            int destination, current, expected;
        };
        // With a base octave of 2, the distance from current to destination ends up between 5
        // semitones down and 6 up. Going from 0 to 7 would be 7 up, so octave 1 makes it 5 down.
        // Going from 6 to 0 would be 6 down, so octave 3 makes it 6 up. The rows 6 from 0 and 0
        // from 5 sit just inside the limits and keep octave 2.
        const Row rows[] = {{7, 0, 1}, {11, 0, 1}, {6, 0, 2}, {0, 0, 2}, {0, 5, 2}, {0, 6, 3}, {0, 11, 3}, {1, 7, 3}};
        for (const auto& row : rows)
            EXPECT_EQ (SecondaryScalesScreen::getColumnOctave (2, row.destination, row.current), row.expected)
                << row.destination << " from " << row.current;
    }

    TEST_F (ModulationScreenTest, ProgressionScreenLaysOutItsRowsAndMovesThePatternIntoTheDestination)
    {
        fillPattern ({"C maj", "F maj", "G maj", "C maj"});
        openWithTool (4);
        auto& screen = progression();
        ASSERT_EQ (screen.getBounds(), juce::Rectangle<int> (14, 8, 932, 397));
        // An ASSERT, since the next line dereferences the row.
        ASSERT_NE (screen.getSourceRow(), nullptr);
        EXPECT_EQ (namesOf (screen.getSourceRow()->getTiles()), "C maj, F maj, G maj, C maj");
        EXPECT_TRUE (screen.getCircle().isVisible());
        EXPECT_FALSE (screen.getScaleTypeSelector().isVisible()) << "no key yet";
        EXPECT_EQ (screen.getDestinationRow(), nullptr);
        // Without a destination key only the source row can be bound.
        EXPECT_EQ (markersShown(), 0b1);

        // A on the inner ring: A natural minor.
        screen.getCircle().setSelectedKey (9, "minor");
        EXPECT_EQ (state.modulationState.destinationScaleId.get(), getScaleByName ("A Minor scale")->getScaleId());
        // The selector's ids are 2 plus the mode's place in the major family: Dorian is 2 + 1 and
        // Phrygian 2 + 2 further down, and natural minor, the sixth mode, is 2 + 5 = 7.
        EXPECT_EQ (screen.getScaleTypeSelector().getSelectedId(), 7);
        EXPECT_TRUE (screen.getScaleTypeSelector().isVisible());
        ASSERT_NE (screen.getDestinationRow(), nullptr);

        // These bounds are relative to the screen. Both chord rows and the pathway end at the
        // screen's right edge: 203 + 729 and 253 + 679 are both 932.
        EXPECT_EQ (screen.getSourceRow()->getBounds(), juce::Rectangle<int> (203, 0, 729, 56));
        EXPECT_EQ (screen.getPathwayViewer().getBounds(), juce::Rectangle<int> (253, 80, 679, 88));
        EXPECT_EQ (screen.getDestinationRow()->getBounds(), juce::Rectangle<int> (203, 331, 729, 56));
        EXPECT_EQ (screen.getScaleTypeSelector().getBounds(), juce::Rectangle<int> (40, 350, 145, 20));
        EXPECT_EQ (screen.getCircle().getBounds(), juce::Rectangle<int> (9, 108, 172, 172));

        // Each moved chord carries its root's numeral in A minor.
        const auto aMinor = getScaleByName ("A Minor scale");
        const auto moved = screen.getDestinationRow()->getTiles();
        ASSERT_EQ (moved.size(), 4u);
        // Rows 1, 2 and 3 carry the location numbers 12, 13 and 14. The mapping state's source
        // uses the same numbers for the bound row.
        EXPECT_EQ (moved[0]->getLocationType(), 14) << "the third row behind a pathway";
        for (const auto& tile : moved)
        {
            EXPECT_TRUE (aMinor->containsChord (tile->getChord())) << tile->getChord()->getName (false);
            EXPECT_EQ (subTexts ({tile}), getDegreeLabel (tile->getChord().get(), aMinor.get()));
        }
        EXPECT_EQ (namesOf (moved), "A min, D min, E min, A min");
        EXPECT_EQ (subTexts (moved), "i iv v i");
        // Source, pathway and destination are now all there to bind.
        EXPECT_EQ (markersShown(), 0b111);
        EXPECT_EQ (explorer->getRowBindIndicator (2).getY(), 140);
        EXPECT_EQ (explorer->getRowBindIndicator (3).getY(), 364);

        const auto text = paintedText (screen);
        EXPECT_TRUE (text.contains ("DESTINATION SCALE:"));
        EXPECT_TRUE (text.contains ("A")) << text;

        // Another type keeps the root.
        screen.getScaleTypeSelector().setSelectedId (2 + 1, juce::sendNotificationSync);
        // The synchronous notification has already run the selector's handler, so the state can be
        // read without pumping.
        EXPECT_EQ (getScaleById (state.modulationState.destinationScaleId.get())->getName(), "A Dorian mode");
        EXPECT_EQ (screen.getCircle().getSelectedKey(), 9);
        // The row is fetched again because it may have been rebuilt for the new scale.
        ASSERT_NE (screen.getDestinationRow(), nullptr);
        const auto dorian = getScaleByName ("A Dorian mode");
        for (const auto& tile : screen.getDestinationRow()->getTiles())
            EXPECT_TRUE (dorian->containsChord (tile->getChord())) << tile->getChord()->getName (false);
    }

    TEST_F (ModulationScreenTest, EmptyPatternShowsTheHintReleasesTheKeysAndChordsBringTheRowsBack)
    {
        fillPattern ({"C maj", "F maj"});
        openWithTool (4);
        auto& screen = progression();
        screen.getCircle().setSelectedKey (7, "major");
        // Set to something other than 0, so that the reset checked below is visible.
        state.modulationState.suggestionNum = 1;
        ASSERT_TRUE (state.mappingState.isMapped.get());

        hub.getProgressionModel().clearTab (0, true);
        pump();
        EXPECT_EQ (state.modulationState.suggestionNum.get(), 0);
        EXPECT_FALSE (state.mappingState.isMapped.get()) << "keys released";
        EXPECT_EQ (markersShown(), 0);
        EXPECT_FALSE (screen.getCircle().isVisible());
        EXPECT_FALSE (screen.getScaleTypeSelector().isVisible());
        EXPECT_EQ (screen.getDestinationRow(), nullptr);
        // The source row itself stays and only loses its tiles, unlike the destination row, which
        // is null.
        EXPECT_EQ (screen.getSourceRow()->getNumTiles(), 0);
        // Spaces are dropped on both sides, so the comparison does not depend on how the hint is
        // broken into lines or runs.
        EXPECT_EQ (paintedText (screen).removeCharacters (" "),
                   juce::String (ProgressionScalesScreen::hintText).toUpperCase().removeCharacters (" "));

        fillPattern ({"A min"});
        EXPECT_TRUE (screen.getCircle().isVisible());
        EXPECT_EQ (screen.getCircle().getSelectedKey(), 7) << "the circle kept its key";
        EXPECT_EQ (screen.getSourceRow()->getNumTiles(), 1);
        EXPECT_TRUE (explorer->getRowBindIndicator (1).isVisible());
        EXPECT_TRUE (state.mappingState.isMapped.get());
        // 12 is the first row: the new chord is bound without another mapping call.
        EXPECT_EQ (state.mappingState.source.get(), 12);
    }

    TEST_F (ModulationScreenTest, PathwayArrowsPageTheSuggestionAndRefillTheRows)
    {
        fillPattern ({"C maj", "F maj", "G maj", "C maj"});
        openWithTool (4);
        auto& screen = progression();
        screen.getCircle().setSelectedKey (9, "minor");
        auto& viewer = screen.getPathwayViewer();
        const auto count = viewer.getPathwayCount();
        ASSERT_GE (count, 3);
        const auto first = namesOf (viewer.getLine().getTiles());
        EXPECT_TRUE (paintedText (viewer).contains ("(1/" + juce::String (count) + ")"));
        EXPECT_FALSE (viewer.getPreviousButton().isEnabled());

        // Calling the handler directly needs no mouse event and has finished when it returns.
        viewer.getNextButton().onClick();
        EXPECT_EQ (state.modulationState.suggestionNum.get(), 1);
        EXPECT_NE (namesOf (viewer.getLine().getTiles()), first) << "the second pathway";
        // The stored number counts from zero and the display from one, so 1 is shown as 2.
        EXPECT_TRUE (paintedText (viewer).contains ("(2/" + juce::String (count) + ")"));
        EXPECT_TRUE (viewer.getPreviousButton().isEnabled());
        ASSERT_NE (screen.getDestinationRow(), nullptr) << "the last row is rebuilt with the pathway";

        // A pathway's chords carry their numerals in the destination.
        const auto aMinor = getScaleByName ("A Minor scale");
        for (const auto& tile : viewer.getLine().getTiles())
            EXPECT_EQ (subTexts ({tile}), getDegreeLabel (tile->getChord().get(), aMinor.get()))
                << tile->getChord()->getName (false);

        // A number beyond the pathways starts over at the first.
        state.modulationState.suggestionNum = count + 4;
        // With 3 pathways the stored number would now be 7. The refresh writes 0 back instead of
        // stopping at the last pathway.
        screen.refreshPathway();
        EXPECT_EQ (state.modulationState.suggestionNum.get(), 0);
        EXPECT_EQ (namesOf (viewer.getLine().getTiles()), first);
    }

    TEST_F (ModulationScreenTest, SecondaryColumnShowsTheIiAndVOfEachDegreeOfTheDestination)
    {
        openWithTool (1);
        auto& screen = secondary();
        // No pattern was filled: this screen's first row comes from the selected scale's degrees.
        EXPECT_EQ (namesOf (screen.getSourceRow()->getTiles()), "C maj, D min, E min, F maj, G maj, A min, B dim");
        EXPECT_FALSE (screen.getSecondaryColumn().isVisible());
        EXPECT_EQ (markersShown(), 0b1);

        screen.getCircle().setSelectedKey (7, "major");
        auto& column = screen.getSecondaryColumn();
        ASSERT_TRUE (column.isVisible());
        EXPECT_EQ (column.getBounds(), juce::Rectangle<int> (203, 162, 729, 165));
        // The column starts on the first degree, G, whose ii and V are A min and D 7.
        EXPECT_EQ (column.getUpperTile()->getChord()->getName (false), "A min");
        EXPECT_EQ (column.getLowerTile()->getChord()->getName (false), "D 7");
        EXPECT_EQ (column.getUpperTile()->getLocationType(), ChordItemLocation::outside);

        const auto labels = [&]
        {
            // The aliasing constructor with an empty owner makes shared pointers that own nothing.
            // subTexts() can then take the column's tiles without deleting them afterwards.
            return subTexts ({std::shared_ptr<ChordItem> (std::shared_ptr<ChordItem>(), column.getUpperTile()),
                              std::shared_ptr<ChordItem> (std::shared_ptr<ChordItem>(), column.getLowerTile())});
        };
        EXPECT_EQ (labels(), "ii V");

        column.getNextButton().onClick();
        // One step on, the target is A, the second degree: its ii is B min and its V is E 7. The
        // labels still count in G major, hence "iii VI" and not "ii V".
        EXPECT_EQ (column.getUpperTile()->getChord()->getName (false), "B min");
        EXPECT_EQ (column.getLowerTile()->getChord()->getName (false), "E 7");
        EXPECT_EQ (labels(), "iii VI");

        // The last row: G major's seventh chords, numbered by position.
        explorer->chordShapeSelector.setSelectedId (2, juce::sendNotificationSync);
        // Id 2 in the shape selector stores 4, the number of notes in the chords that follow.
        ASSERT_EQ (state.modulationState.triadNum.get(), 4);
        ASSERT_NE (screen.getDestinationRow(), nullptr);
        EXPECT_EQ (namesOf (screen.getDestinationRow()->getTiles()),
                   "G maj7, A min7, B min7, C maj7, D 7, E min7, F#/Gb min7(b5)");
        EXPECT_EQ (subTexts (screen.getDestinationRow()->getTiles()), "I ii iii IV V vi vii");
        EXPECT_EQ (namesOf (screen.getSourceRow()->getTiles()).upToFirstOccurrenceOf (",", false, false), "C maj7")
            << "the shape refills row 1";
        EXPECT_EQ (column.getIndex(), 1) << "the column keeps its degree";
        EXPECT_EQ (column.getUpperTile()->getChord()->getChordNotes().size(), 4u) << "and takes the new shape";
    }

    TEST_F (ModulationScreenTest, BindingFallsBackToTheLastRowThatStillExists)
    {
        openWithTool (1);
        auto& screen = secondary();
        screen.getCircle().setSelectedKey (9, "minor");
        ASSERT_TRUE (screen.pathwayHasChords());
        EXPECT_EQ (markersShown(), 0b111);

        hub.getMappingController().mapModulationRow (3, true);
        // Row 3 holds the binding, which is the starting point for the fallback below.
        ASSERT_EQ (state.mappingState.source.get(), 14);

        // C Phrygian has no pathway from C major: the last row becomes row 2 and takes the binding.
        screen.getCircle().setSelectedKey (0, "major");
        // Row 3 is bound again, so the loss of the pathway is tested with the last row as the
        // source.
        hub.getMappingController().mapModulationRow (3, true);
        ASSERT_TRUE (screen.pathwayHasChords());
        ASSERT_EQ (state.mappingState.source.get(), 14);
        screen.getScaleTypeSelector().setSelectedId (2 + 2, juce::sendNotificationSync);
        ASSERT_EQ (getScaleById (state.modulationState.destinationScaleId.get())->getName(), "C Phrygian mode");
        EXPECT_FALSE (screen.pathwayHasChords());
        EXPECT_FALSE (screen.getPathwayViewer().getNextButton().isVisible());
        ASSERT_NE (screen.getDestinationRow(), nullptr);
        EXPECT_EQ (screen.getDestinationRow()->getLocationType(), 13);
        EXPECT_EQ (markersShown(), 0b11);
        EXPECT_EQ (state.mappingState.source.get(), 13);
        // The last row keeps its place on screen although its number changed: 364 is also where
        // the progression test finds the marker of row 3.
        EXPECT_EQ (explorer->getRowBindIndicator (2).getY(), 364);

        // Without a key only row 1 is left.
        screen.getCircle().clearSelection();
        explorer->refreshScreens (false, true);
        EXPECT_EQ (markersShown(), 0b1);
        // Two rows have gone since the first binding, and the source has followed from 14 through
        // 13 to 12.
        EXPECT_EQ (state.mappingState.source.get(), 12);
    }

    TEST_F (ModulationScreenTest, LassoSelectsTilesOfEveryRowItCrosses)
    {
        fillPattern ({"C maj", "F maj", "G maj"});
        openWithTool (4);
        auto& screen = progression();
        screen.getCircle().setSelectedKey (9, "minor");

        juce::Array<Lassoable*> found;
        // Starts at the rows' left edge, x = 203, and covers the full height, but its 80 pixels do
        // not reach the second tile.
        screen.findLassoItemsInArea (found, {203, 0, 80, 397});
        EXPECT_TRUE (found.contains (screen.getSourceRow()->getTiles()[0].get()));
        EXPECT_TRUE (found.contains (screen.getDestinationRow()->getTiles()[0].get()));
        EXPECT_FALSE (found.contains (screen.getSourceRow()->getTiles()[1].get()));

        // Emptied so that only the second search can put anything in it.
        found.clear();
        // Ends at x = 200, just short of the rows, but covers the circle and the scale type
        // selector.
        screen.findLassoItemsInArea (found, {0, 0, 200, 397});
        EXPECT_TRUE (found.isEmpty()) << "the left column holds no tile";
    }

    //==============================================================================
    class DisplayModulationScreens : public ScreenFixture<DisplayTest>
    {
    };

    TEST_F (DisplayModulationScreens, ProgressionAndSecondaryScreensAsAUserSeesThem)
    {
        // Without the fonts the pictures would not show the text as a user sees it, so the test
        // stops here.
        ASSERT_TRUE (haveFonts());
        hub.themeImage = assets::loadThemePicture ("deepgrey");
        fillPattern ({"C maj", "F maj", "G maj", "C maj"});

        openWithTool (4);
        progression().getCircle().setSelectedKey (9, "minor");
        showOnDesktop (*explorer, 1000, 405);
        writeScreenshot (snapshot (*explorer), "modulation-progression");

        // Switches the same explorer to the secondary screen, so its key is chosen on a screen
        // reached by a change of preset.
        explorer->presetSelector.setSelectedId (1, juce::sendNotificationSync);
        secondary().getCircle().setSelectedKey (7, "major");
        pump (50);
        writeScreenshot (snapshot (*explorer), "modulation-secondary");
        // Nothing about the pictures is asserted; they are written out to be looked at.
        SUCCEED();
    }
} // namespace
} // namespace harvex::test
