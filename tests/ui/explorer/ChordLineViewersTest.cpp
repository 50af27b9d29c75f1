/*
 * Checks three chord line views by driving them through their public calls and reading back tile
 * bounds, button states and painted text. A plain line lays out the chords it is given. The
 * suggestion viewer adds arrows and a heading, whose count comes from the selected and destination
 * scales held in shared state, so tests set those before handing over chords. The column viewer
 * shows one upper and one lower tile at a time and steps them sideways together.
 */
#include "ui/explorer/ChordLineViewers.h"
#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"
#include "support/ui/RecordingContext.h"

namespace harvex::test
{
namespace
{
    class ChordLineViewerTest : public InstrumentViewTest
    {
    protected:
        // The base fixture is set up first, then C major becomes the starting scale, which has to
        // match the starting scale that path() asks the engine for.
        void SetUp() override
        {
            InstrumentViewTest::SetUp();
            hub.setSelectedScale (getScaleByName ("C Major scale"));
        }

        // Writes just the destination id into shared state. A viewer takes it into account when
        // setChords() follows, so call this first.
        void setDestination (const char* name)
        {
            state.modulationState.destinationScaleId = getScaleByName (name)->getScaleId();
        }

        // Asks the engine for the next pathway from C major at the current playback octave. The
        // start is fixed, so a test that selects another scale has to call the engine itself.
        std::vector<ChordPtr> path (const char* destination)
        {
            return hub.getHarmonyEngine().getNextModulationPath (getScaleByName ("C Major scale"),
                                                                 getScaleByName (destination),
                                                                 state.scaleExplorerState.playbackOctave.get());
        }

        // Calls paint() directly on a recording context, so the result holds the component's own
        // text and not that of its child tiles or buttons.
        static juce::String paintedText (juce::Component& c)
        {
            RecordingContext context (c.getLocalBounds());
            juce::Graphics g (context);
            c.paint (g);
            return context.allText();
        }
    };

    TEST (PathwayHeading, CountsPathwaysOnlyWhenThereAreSeveral)
    {
        EXPECT_EQ (getPathwayHeading (0, 0), "SUGGESTED MODULATION PATHWAY");
        EXPECT_EQ (getPathwayHeading (0, 1), "SUGGESTED MODULATION PATHWAY");
        // The index counts from zero and the heading from one, so index 1 of 3 reads (2/3). With a
        // count of 0 or 1 the brackets are left out.
        EXPECT_EQ (getPathwayHeading (1, 3), "SUGGESTED MODULATION PATHWAY (2/3)");
        EXPECT_EQ (getPathwayHeading (5, 6), "SUGGESTED MODULATION PATHWAY (6/6)");
    }

    TEST_F (ChordLineViewerTest, LineTilesCarryTheRowsLocationAndIndicesFromItsFirst)
    {
        // The second argument is the location type given to the tiles and the third is the first
        // tile's index, so three chords get indices 4, 5 and 6.
        ModulationChordLine line (hub, ChordItemLocation::firstModulation + 2, 4);
        line.setBounds (0, 0, 729, 56);
        EXPECT_EQ (line.getTileSpan(), juce::Rectangle<int> (0, 0, 729, 56)) << "no tile: the line's own size";

        line.setChords (chords (3));
        const auto tiles = line.getTiles();
        ASSERT_EQ (tiles.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (tiles[(size_t) i]->getLocationType(), 14);
            EXPECT_EQ (tiles[(size_t) i]->getIndex(), 4 + i);
            EXPECT_EQ (tiles[(size_t) i]->getX(), 92 * i);
        }
        // Tiles are 80 wide and start 92 apart, leaving a gap of 12. The third starts at 184 and
        // ends at 264, so the span is narrower than the 729 of the line.
        EXPECT_EQ (line.getTileSpan(), juce::Rectangle<int> (0, 0, 2 * 92 + 80, 56));
        // Both flags start as the opposite of the expected answer, so the checks pass only if the
        // call writes them.
        bool self = true, children = false;
        line.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << "clicks beside the tiles reach the screen's lasso";
        EXPECT_TRUE (children);
    }

    TEST_F (ChordLineViewerTest, OnePathwayShowsNoArrowsAndAnUncountedHeading)
    {
        setDestination ("B Major scale");
        SuggestionChordLineViewer viewer (hub);
        viewer.setBounds (0, 0, 679, 88);
        viewer.setChords (path ("B Major scale"));

        ASSERT_EQ (viewer.getPathwayCount(), 1);
        ASSERT_GT (viewer.getLine().getNumTiles(), 0);
        EXPECT_EQ (viewer.getLine().getTiles().front()->getLocationType(), 13);
        EXPECT_FALSE (viewer.getPreviousButton().isVisible());
        EXPECT_FALSE (viewer.getNextButton().isVisible());
        EXPECT_TRUE (paintedText (viewer).contains ("SUGGESTED MODULATION PATHWAY"));
        // The check above would also accept a counted heading, since it looks for a part of the
        // text. The missing bracket is what proves there is no count.
        EXPECT_FALSE (paintedText (viewer).contains ("("));
    }

    TEST_F (ChordLineViewerTest, ArrowsStepThroughThePathwaysAndStopAtBothEnds)
    {
        setDestination ("A Minor scale");
        SuggestionChordLineViewer viewer (hub);
        viewer.setBounds (0, 0, 679, 88);
        int changes = 0;
        // Installed before setChords(), so the exact total checked later also shows that loading
        // chords does not report a pathway change.
        viewer.onPathwayChanged = [&] { ++changes; };
        viewer.setChords (path ("A Minor scale"));

        const auto count = viewer.getPathwayCount();
        ASSERT_GE (count, 3);
        // Held by reference, so later get() calls read the index as the arrows have moved it.
        const auto& suggestion = state.modulationState.suggestionNum;
        EXPECT_TRUE (viewer.getPreviousButton().isVisible());
        EXPECT_FALSE (viewer.getPreviousButton().isEnabled());
        EXPECT_TRUE (viewer.getNextButton().isEnabled());
        EXPECT_TRUE (paintedText (viewer).contains ("(1/" + juce::String (count) + ")"));

        const auto tiles = viewer.getLine().getNumTiles();
        EXPECT_EQ (viewer.getPreviousButton().getBounds(), juce::Rectangle<int> (10, 17, 30, 88));
        // Both arrows stand 2 pixels off the tiles. The previous one ends at 40 and the line
        // starts at 42; with n tiles the last ends at 42 + 92(n - 1) + 80 = 92n + 30, and the next
        // arrow starts at 92n + 32.
        EXPECT_EQ (viewer.getNextButton().getBounds(), juce::Rectangle<int> (tiles * 92 + 32, 17, 30, 88));
        EXPECT_EQ (viewer.getLine().getPosition(), juce::Point<int> (42, 32));

        // Makes count + 1 clicks. The first count - 1 reach the last pathway and the other two
        // leave the index there, though the callback still runs for them. onClick is called
        // directly, so the disabled state does not block these calls.
        for (int i = 1; i < count + 2; ++i)
            viewer.getNextButton().onClick();

        EXPECT_EQ (suggestion.get(), count - 1) << "next stops at the last pathway";
        EXPECT_EQ (changes, count + 1) << "the host hears every click";
        EXPECT_FALSE (viewer.getNextButton().isEnabled());
        EXPECT_TRUE (viewer.getPreviousButton().isEnabled());
        EXPECT_TRUE (paintedText (viewer).contains ("(" + juce::String (count) + "/" + juce::String (count) + ")"));

        viewer.getPreviousButton().onClick();
        EXPECT_EQ (suggestion.get(), count - 2);
        EXPECT_TRUE (viewer.getNextButton().isEnabled());
    }

    TEST_F (ChordLineViewerTest, AnEmptyLineOrNoDestinationHidesArrowsAndHeading)
    {
        setDestination ("A Minor scale");
        SuggestionChordLineViewer viewer (hub);
        viewer.setBounds (0, 0, 679, 88);
        viewer.setChords ({});
        // The count depends on the two scales and not on the chords, so it stays at 3 or more
        // while the empty line hides the arrows and heading.
        EXPECT_GE (viewer.getPathwayCount(), 3);
        EXPECT_FALSE (viewer.getPreviousButton().isVisible());
        EXPECT_FALSE (viewer.getNextButton().isVisible());
        EXPECT_TRUE (paintedText (viewer).isEmpty());

        // A default ScaleId stands for no destination. Now there are chords but no pathways, the
        // reverse of the case above.
        state.modulationState.destinationScaleId = ScaleId{};
        viewer.setChords (chords (3));
        EXPECT_EQ (viewer.getPathwayCount(), 0);
        EXPECT_FALSE (viewer.getNextButton().isVisible());
        EXPECT_TRUE (paintedText (viewer).isEmpty()) << "no heading without a destination";
    }

    TEST_F (ChordLineViewerTest, PathwayCountFollowsAScaleChosenWhileTheViewerLives)
    {
        setDestination ("A Minor scale");
        SuggestionChordLineViewer viewer (hub);
        viewer.setChords (path ("A Minor scale"));
        const auto fromC = viewer.getPathwayCount();

        hub.setSelectedScale (getScaleByName ("F#/Gb Major scale"));
        const auto from = getScaleByName ("F#/Gb Major scale"), to = getScaleByName ("A Minor scale");
        auto& engine = hub.getHarmonyEngine();
        const auto octave = state.scaleExplorerState.playbackOctave.get();
        viewer.setChords (engine.getNextModulationPath (from, to, octave));

        const auto expected = (int) engine.getModulationPaths (from, to, octave).size();
        // Guards the comparison below: if both starting scales had the same number of pathways, a
        // stale count would pass unnoticed.
        ASSERT_NE (expected, fromC);
        EXPECT_EQ (viewer.getPathwayCount(), expected) << "the arrows count the pathways shown";
    }

    TEST_F (ChordLineViewerTest, ColumnStepsOverTheSevenDegreesNinetyTwoPixelsApart)
    {
        VerticalChordLineViewer column (hub);
        column.setBounds (0, 0, 729, 165);
        std::vector<juce::String> shown;
        // The callback reads the upper tile, so the column must have built it before reporting an
        // index.
        column.onIndexChanged = [&] { shown.push_back (column.getUpperTile()->getChord()->getName (false)); };

        const auto upper = chords (7), lower = chords (8);
        // The lower list drops its first chord, so at index i the lower tile shows lower[i + 1].
        // This is why lower[7] is expected at index 6, and it would reveal a column that used one
        // list for both tiles.
        column.setChords (upper, {lower.begin() + 1, lower.end()});
        ASSERT_NE (column.getUpperTile(), nullptr);
        ASSERT_NE (column.getLowerTile(), nullptr);
        EXPECT_EQ (shown.size(), 1u);
        EXPECT_EQ (column.getUpperTile()->getLocationType(), ChordItemLocation::outside) << "not bound to keys";
        // The lower tile rests on the bottom edge, 109 + 56 = 165. The upper one ends at 50 + 56 =
        // 106, 3 pixels above it.
        EXPECT_EQ (column.getLowerTile()->getBounds(), juce::Rectangle<int> (0, 109, 80, 56));
        EXPECT_EQ (column.getUpperTile()->getBounds(), juce::Rectangle<int> (0, 50, 80, 56));
        EXPECT_FALSE (column.getPreviousButton().isVisible());
        EXPECT_TRUE (column.getNextButton().isVisible());

        // Six clicks go from index 0 to 6 and the seventh must change nothing.
        for (int step = 1; step <= 7; ++step)
            column.getNextButton().onClick();

        EXPECT_EQ (column.getIndex(), 6) << "the seventh degree is the last";
        EXPECT_EQ (column.getUpperTile()->getX(), 6 * 92);
        EXPECT_EQ (column.getUpperTile()->getChord()->getName (false), upper[6]->getName (false));
        EXPECT_EQ (column.getLowerTile()->getChord()->getName (false), lower[7]->getName (false));
        EXPECT_TRUE (column.getPreviousButton().isVisible());
        EXPECT_FALSE (column.getNextButton().isVisible());
        // The arrow moves with the column: it starts at 552 - 30 = 522 and ends where the tile
        // begins.
        EXPECT_EQ (column.getPreviousButton().getBounds(), juce::Rectangle<int> (6 * 92 - 30, 0, 30, 165));

        // New lists keep the degree.
        column.setChords (lower, lower);
        EXPECT_EQ (column.getIndex(), 6);
        EXPECT_EQ (column.getUpperTile()->getChord()->getName (false), lower[6]->getName (false));
        EXPECT_EQ (paintedText (column).removeCharacters (" "), "IISECONDARYV");
    }
} // namespace
} // namespace harvex::test
