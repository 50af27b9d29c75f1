/*
 * Checks where the multi-select toolbar sits and when it shows. The placement rule is tested on
 * plain numbers. The timing tests change the selection, call deliver() so that the toolbar hears
 * of it, and then advance the fixture's clock by hand, so the delays pass without real waiting.
 */
#include "BuilderFixtures.h"

#include "ui/builder/MultiSelectToolbar.h"

namespace harvex::test
{
namespace
{
    class MultiSelectToolbarTest : public BuilderTest
    {
    protected:
        void SetUp() override
        {
            BuilderTest::SetUp();
            toolbar = std::make_unique<MultiSelectToolbar> (hub);
            host.addChildComponent (*toolbar);
            model().insertChordsAt (chords (4), 0, true);
            settle();
        }

        // The toolbar was built on the hub and added to the host, so it goes before the base tears
        // down.
        void TearDown() override
        {
            toolbar.reset();
            BuilderTest::TearDown();
        }

        // Flushes the selection's queued change message, so the delay starts at a known clock
        // time.
        void deliver() { MultiSelectModel::of (hub).getChordItems().dispatchPendingMessages(); }

        std::unique_ptr<MultiSelectToolbar> toolbar;
    };
} // namespace

TEST (MultiSelectToolbarRules, ItSits8PixelsAboveTheTileAndStaysInsideItsList)
{
    struct Row
    {
        juce::Point<int> tile;
        int listX, listWidth, x;
    };

    for (const auto& row : {Row{{200, 100}, 113, 747, 201}, Row{{100, 100}, 113, 747, 115},
                            Row{{112, 100}, 113, 747, 115}, Row{{850, 100}, 113, 747, 834}})
    {
        // The toolbar starts one pixel right of the tile but keeps 2 pixels inside the list. The
        // list ends at 113 + 747 = 860, so x stays between 115 and 860 - 24 - 2 = 834: a tile at
        // 100 gives 115 and one at 850 gives 834.
        const auto r = MultiSelectToolbar::placeFor (row.tile, row.listX, row.listWidth);
        EXPECT_EQ (r, juce::Rectangle<int> (row.x, row.tile.y - 8, 24, 11)) << row.tile.x;
    }
}

TEST_F (MultiSelectToolbarTest, ItShows440MsAfterTheLastChangeOnTheFirstTile)
{
    auto& selection = LassoableSelection::of (hub);
    // Slot 2 is added before slot 1, so a toolbar that followed the first tile added would pick
    // the wrong one.
    selection.addToSelection (slot (0, 2).getTile());
    selection.addToSelection (slot (0, 1).getTile());
    deliver();

    clock.advance (439.0);
    EXPECT_FALSE (toolbar->isVisible());
    clock.advance (1.0);
    ASSERT_TRUE (toolbar->isVisible());
    EXPECT_EQ (toolbar->getFollowedTile(), slot (0, 1).getTile()) << "the first in list order";

    const auto tileAt = host.getLocalPoint (slot (0, 1).getTile(), juce::Point<int>());
    EXPECT_EQ (toolbar->getBounds(), juce::Rectangle<int> (tileAt.x + 1, tileAt.y - 8, 24, 11));

    // The tile's slot moves: the toolbar follows.
    slot (0, 1).setTopLeftPosition (slot (0, 1).getX() + 20, slot (0, 1).getY());
    const auto movedTo = host.getLocalPoint (slot (0, 1).getTile(), juce::Point<int>());
    EXPECT_EQ (toolbar->getX(), movedTo.x + 1);

    // A change hides it at once and starts the delay over.
    selection.deselect (slot (0, 1).getTile());
    deliver();
    EXPECT_FALSE (toolbar->isVisible());
    clock.advance (440.0);
    EXPECT_TRUE (toolbar->isVisible());
    EXPECT_EQ (toolbar->getFollowedTile(), slot (0, 2).getTile());

    selection.deselectAll();
    deliver();
    clock.advance (440.0);
    EXPECT_FALSE (toolbar->isVisible());
}

TEST_F (MultiSelectToolbarTest, NoToolbarWhileTheChordEditorIsOpenAndNoneOnceTheTileLeavesTheScreen)
{
    auto& selection = LassoableSelection::of (hub);
    state.displayState.isEditingChord = true;
    selection.addToSelection (slot (0, 0).getTile());
    deliver();
    clock.advance (440.0);
    EXPECT_FALSE (toolbar->isVisible());

    state.displayState.isEditingChord = false;
    selection.addToSelection (slot (0, 1).getTile());
    deliver();
    clock.advance (440.0);
    ASSERT_TRUE (toolbar->isVisible());
    EXPECT_TRUE (toolbar->isCheckRunning());

    // On a desktop-less host nothing shows on screen: the 200 ms check hides the toolbar.
    clock.advance (200.0);
    EXPECT_FALSE (toolbar->isVisible());
    EXPECT_FALSE (toolbar->isCheckRunning());
}

} // namespace harvex::test
