/*
 * Checks a scrolling row of chord and note tiles: where the tiles sit in the strip, which ones a
 * lasso catches, and how drags and playback move the view. A test builds a BaseChordItemsComponent
 * over the fixture's hub, gives it bounds and tiles, then reads the strip through getContainer()
 * and the scroll state through getViewport(). Timed behaviour runs on the fixture's clock, so
 * clock.advance() decides how many ticks happen. The numbers follow from one layout: chord tiles
 * 80 px wide with 12 px gaps, so they start 92 px apart.
 */
#include "ui/browser/ChordItemRows.h"

#include "support/ui/BrowserViewFixtures.h"

namespace harvex::test
{
namespace
{
    using RowTest = BrowserViewFixture<KitTest>;

    // Keeps the left edges in the order given, without sorting, so a comparison checks the order
    // of the tiles as well as their positions.
    std::vector<int> xsOf (const std::vector<juce::Component*>& tiles)
    {
        std::vector<int> xs;
        for (auto* t : tiles)
            xs.push_back (t->getX());
        return xs;
    }

    // Chord and note tiles mixed: chord, chord, then three note tiles of one group.
    TEST_F (RowTest, DetectedRowLaysChordAndNoteTilesOutInOrder)
    {
        BaseChordItemsComponent row (&hub, 1, 1, 10, 0);
        row.setBounds (0, 0, 1000, 80);
        row.setItems ({std::make_shared<RecordedItem> (chord ("C maj")),
                       std::make_shared<RecordedItem> (chord ("A min")),
                       std::make_shared<RecordedItem> (
                           std::vector<NotePtr>{getNoteByName ("D"), getNoteByName ("E"), getNoteByName ("F#")})});

        auto& strip = row.getContainer();
        ASSERT_EQ (strip.getChordItems().size(), 2u);
        ASSERT_EQ (strip.getNoteItems().size(), 3u);
        EXPECT_EQ (strip.getChordItems()[0]->getBounds(), juce::Rectangle<int> (0, 0, 80, 56));
        EXPECT_EQ (strip.getChordItems()[1]->getBounds(), juce::Rectangle<int> (92, 0, 80, 56));
        std::vector<int> noteXs;
        for (const auto& note : strip.getNoteItems())
        {
            noteXs.push_back (note->getX());
            EXPECT_EQ (note->getY(), 29);
            EXPECT_EQ (note->getWidth(), 33);
            EXPECT_EQ (note->getHeight(), 24);
        }
        // Notes follow on from the chords: the first starts at 2 * 92 = 184 and the next ones 33 +
        // 12 = 45 px further on. The strip ends with the last tile, at 274 + 33 = 307, with no gap
        // after it.
        EXPECT_EQ (noteXs, (std::vector<int>{184, 229, 274}));
        EXPECT_EQ (strip.getWidth(), 307);
        EXPECT_EQ (row.getViewport().getBounds(), juce::Rectangle<int> (0, 10, 1000, 64));
        // The scroll range is the strip's width minus the view's and is not clamped. Here it is
        // -693, which means that everything fits.
        EXPECT_EQ (row.getScrollRange(), 307 - 1000);

        // Indices run over chord and note tiles alike; the chords are the chord tiles alone.
        EXPECT_EQ (strip.getNoteItems()[2]->getIndex(), 4);
        EXPECT_EQ (row.getChords().size(), 2u);
    }

    TEST_F (RowTest, ChordRowWidthsAndTheEmptyRow)
    {
        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        row.setBounds (0, 0, 600, 80);
        EXPECT_TRUE (row.isEmpty());
        EXPECT_EQ (row.getContainer().getWidth(), 0) << "-12 clamps to nothing";
        EXPECT_LT (row.getScrollRange(), 0);

        row.setChords (chords (11));
        // Eleven tiles take 11 * 92 - 12 = 1000 px, which leaves 400 beyond the 600 px view. The
        // last tile starts at 10 * 92 = 920.
        EXPECT_EQ (row.getContainer().getWidth(), 1000);
        EXPECT_EQ (row.getScrollRange(), 400);
        std::vector<juce::Component*> tiles;
        for (const auto& t : row.getContainer().getChordItems())
            tiles.push_back (t.get());
        EXPECT_EQ (xsOf (tiles).back(), 920);

        // selectAll takes every chord tile; on a row without chord tiles it leaves the selection.
        auto& selection = row.getLassoSelection();
        row.getContainer().selectAll (selection);
        EXPECT_EQ (selection.getNumSelected(), 11);
        // This row is handed the first row's selection, so the count below would show it if
        // selectAll() cleared or replaced what is selected there.
        BaseChordItemsComponent empty (&hub, 0, 2, 10, 0, &selection);
        empty.getContainer().selectAll (selection);
        EXPECT_EQ (selection.getNumSelected(), 11);
    }

    TEST_F (RowTest, LassoFindsTilesUnderTheScrolledArea)
    {
        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        row.setBounds (0, 0, 300, 80);
        row.setChords (chords (8));
        // Eight tiles make a strip of 724 px, so 184 lies within the range of 424 and the view is
        // not pulled back.
        row.getViewport().setViewPosition (184, 0);

        // Row x 10..60 lies over strip x 194..244: the third tile (184..264) alone.
        juce::Array<Lassoable*> found;
        row.findLassoItemsInArea (found, {10, 20, 50, 20});
        ASSERT_EQ (found.size(), 1);
        EXPECT_EQ (found[0], static_cast<Lassoable*> (row.getContainer().getChordItems()[2].get()));

        found.clear();
        // This area covers strip x 184..484. The tile that starts at 460 shows just 24 px and
        // still counts, so touching the area is enough.
        row.findLassoItemsInArea (found, {0, 12, 300, 60});
        EXPECT_EQ (found.size(), 4) << "tiles 2 to 5 show in a 300 px view from 184";
    }

    // The edge zones scroll 20 px each 80 ms tick with the lasso's start moved along, and stop
    // exactly at either end.
    TEST_F (RowTest, DraggingNearTheEdgesScrollsAndKeepsTheLassoAnchored)
    {
        juce::Component parent;
        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        parent.setBounds (0, 0, 800, 100);
        parent.addAndMakeVisible (row);
        // Drag positions are in the parent's coordinates: the row spans x 100 to 600, so 590 is 10
        // px from its right edge, 105 is 5 px from its left edge and 350 is in neither zone.
        row.setBounds (100, 0, 500, 80);
        row.setChords (chords (6)); // 540 px wide: 40 to scroll
        ASSERT_EQ (row.getScrollRange(), 40);
        row.getLasso().dragStartPos = {300, 30};

        row.autoScrollForDrag ({590.0f, 30.0f});
        ASSERT_TRUE (row.isAutoScrolling());
        clock.advance (80);
        EXPECT_EQ (row.getViewport().getViewPositionX(), 20);
        EXPECT_EQ (row.getLasso().dragStartPos.x, 280);
        // Two ticks pass, but the first already brings the view to its limit of 40. The anchor
        // moves by the distance really scrolled, so it loses 20 here and not 40.
        clock.advance (160);
        EXPECT_EQ (row.getViewport().getViewPositionX(), 40);
        EXPECT_EQ (row.getLasso().dragStartPos.x, 260) << "the end stops the view, and the lasso with it";

        // A running timer is not restarted: the direction changes only after leaving the zone.
        row.autoScrollForDrag ({105.0f, 30.0f});
        clock.advance (80);
        EXPECT_EQ (row.getViewport().getViewPositionX(), 40);
        row.autoScrollForDrag ({350.0f, 30.0f});
        EXPECT_FALSE (row.isAutoScrolling());
        // From 10 px the first tick can go back just 10 and the second not at all, so the anchor
        // moves from 260 to 270 instead of by full 20 px steps.
        row.getViewport().setViewPosition (10, 0);
        row.autoScrollForDrag ({105.0f, 30.0f});
        clock.advance (160);
        EXPECT_EQ (row.getViewport().getViewPositionX(), 0);
        EXPECT_EQ (row.getLasso().dragStartPos.x, 270);
    }

    TEST (RowFollowPeriod, SpeedFactorTimesABeatClampedAndTruncated)
    {
        struct Case
        {
            float factor;
            double bpm;
            int steps, expected;
        };
        // The period is 60000 / bpm * factor / steps in milliseconds, with the factor held between
        // 0.5 and 16: at 120 bpm, 0.25 gives 500 * 0.5 = 250 and 32 gives 500 * 16 = 8000.
        // Fractions are cut off, not rounded: 428.57 at 140 bpm becomes 428.
        for (const auto c : {Case{2.0f, 120.0, 1, 1000}, Case{0.25f, 120.0, 1, 250}, Case{32.0f, 120.0, 1, 8000},
                             Case{1.0f, 90.0, 1, 666}, Case{1.5f, 100.0, 1, 900}, Case{2.0f, 140.0, 2, 428},
                             Case{0.5f, 60.0, 1, 500}, Case{16.0f, 200.0, 1, 4800}})
            EXPECT_EQ (BaseChordItemsComponent::followPeriodMs (c.factor, c.bpm, c.steps), c.expected)
                << c.factor << " x at " << c.bpm << " bpm";
    }

    // On the injectable clock: the first tick shows the start, three more wait, then each tick
    // moves one tile, up to the end; playback's end stops the timer.
    TEST_F (RowTest, FollowPlaybackScrollsOneTilePerChord)
    {
        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        row.setBounds (0, 0, 500, 80);
        row.setChords (chords (9)); // 816 wide: 316 to scroll
        ASSERT_EQ (row.getScrollRange(), 316);

        row.startFollowPlayback();
        EXPECT_FALSE (row.isFollowingPlayback()) << "nothing plays";

        state.triggerState.playbackSpeedFactor = 1.0f;
        hub.setTempo (120.0);
        hub.getPlaybackEngine().play ("browser", {chords (1).front()});
        // Starting away from 0 gives the first expected position a meaning: that 0 has to come
        // from the first tick going back to the start.
        row.getViewport().setViewPosition (60, 0);
        row.startFollowPlayback();
        ASSERT_TRUE (row.isFollowingPlayback());
        EXPECT_EQ (row.getPlayingStep(), 0);

        std::vector<int> positions;
        for (int tick = 0; tick < 9; ++tick)
        {
            clock.advance (500);
            positions.push_back (row.getViewport().getViewPositionX());
        }
        // At 120 bpm and factor 1 a tick is 500 ms. Ticks 5 to 7 move to 92, 184 and 276; tick 8
        // would reach 368 but is held at the end of the range, 316, and tick 9 stays there.
        EXPECT_EQ (positions, (std::vector<int>{0, 0, 0, 0, 92, 184, 276, 316, 316}));

        hub.getPlaybackEngine().stop (PlaybackStopRequest::all, false);
        clock.advance (500);
        EXPECT_FALSE (row.isFollowingPlayback());
        EXPECT_EQ (row.getPlayingStep(), -1);
    }

    TEST_F (RowTest, FollowPlaybackAtAnotherSpeedAndOnAnEmptyRow)
    {
        hub.setTempo (100.0);
        state.triggerState.playbackSpeedFactor = 0.25f; // clamped to 0.5: 300 ms
        hub.getPlaybackEngine().play ("browser", {chords (1).front()});

        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        row.setBounds (0, 0, 300, 80);
        row.setChords (chords (8));
        row.startFollowPlayback();
        // Advancing by 299 and then by 1 pins the period to exactly 300 ms. The 1200 ms after that
        // are four more ticks, and the fifth tick in all is the first to move the view, by one
        // tile.
        clock.advance (299);
        EXPECT_EQ (row.getPlayingStep(), 0);
        clock.advance (1);
        EXPECT_EQ (row.getPlayingStep(), 1);
        clock.advance (1200);
        EXPECT_EQ (row.getViewport().getViewPositionX(), 92);

        // A press stops following.
        row.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &row, &row, {}, {}, {}, 1, false));
        EXPECT_FALSE (row.isFollowingPlayback());

        BaseChordItemsComponent empty (&hub, 0, 2, 10, 0);
        empty.setBounds (0, 0, 300, 80);
        empty.startFollowPlayback();
        ASSERT_TRUE (empty.isFollowingPlayback());
        clock.advance (300);
        EXPECT_FALSE (empty.isFollowingPlayback()) << "no scroll range: the first tick stops it";
    }

    TEST_F (RowTest, TilesAreRebuiltWhenTheSelectedScaleChanges)
    {
        // The last constructor argument is where the tile indices start, so the first tile gets 3.
        BaseChordItemsComponent row (&hub, 0, 2, 10, 3);
        row.setBounds (0, 0, 500, 80);
        row.setChords ({chord ("A# maj")});
        // The copied pointer keeps the old tile alive through the rebuild. The new tile therefore
        // cannot reuse its address, and its chord can still be read for the comparison.
        const auto before = row.getContainer().getChordItems().front();
        EXPECT_EQ (before->getIndex(), 3);

        hub.setSelectedScale (getScaleByName ("F Major scale"));
        const auto after = row.getContainer().getChordItems().front();
        EXPECT_NE (after, before);
        EXPECT_EQ (after->getChord(), before->getChord());
        EXPECT_EQ (after->getDisplayName(), "Bb maj");

        // Pressing a note tile leaves the pressed index alone; a chord tile sets it.
        BaseChordItemsComponent detected (&hub, 1, 1, 10, 0);
        detected.setItems ({std::make_shared<RecordedItem> (chord ("C maj")),
                            std::make_shared<RecordedItem> (std::vector<NotePtr>{getNoteByName ("D")})});
        auto& strip = detected.getContainer();
        // Calls the strip's own mouseDown with an event that names a tile as its component, which
        // is how the strip can tell what was pressed.
        const auto press = [&strip] (juce::Component& tile)
        {
            strip.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                               0.0f, 0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false));
        };
        press (*strip.getNoteItems().front());
        EXPECT_EQ (strip.pressedIndex, -1);
        int hooks = 0;
        // The hook is installed after the note tile's press, so the count of one belongs to the
        // chord tile alone.
        strip.onTilePressed = [&hooks] { ++hooks; };
        press (*strip.getChordItems().front());
        EXPECT_EQ (strip.pressedIndex, 0);
        EXPECT_EQ (hooks, 1);
    }
} // namespace
} // namespace harvex::test
