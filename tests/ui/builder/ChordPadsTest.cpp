/*
 * Checks the chord pad grid through its layout, its painting, its selection and its limit on
 * patterns. Tests change the progression model, call settle() so the builder can follow, and then
 * read the grid's rows; where the exact layout matters they set the grid's bounds by hand. Rows
 * stand for patterns and columns for slots, with a row pitch of 66 pixels that most expected
 * positions are built from.
 */
#include "BuilderFixtures.h"

#include "support/ui/RecordingContext.h"

namespace harvex::test
{
namespace
{
    class ChordPadsTest : public BuilderTest
    {
    protected:
        ChordHolderPad& grid() { return builder->padPanel.grid; }
    };
} // namespace

TEST_F (ChordPadsTest, ThreePatternsShowThreeRowTabsFourZonesAndThePlusInRowFour)
{
    // The model starts with one pattern, so two additions make three.
    model().addNewTab (true);
    model().addNewTab (true);
    settle();
    grid().setBounds (0, 0, 1000, 494);
    grid().refreshAll();

    EXPECT_EQ (grid().getRowTabs().size(), 3u);
    // One zone more than there are patterns: the one before the first row has index -1, and each
    // further zone follows a row. The last one lies two row pitches below the second, at 72 + 132
    // = 204.
    ASSERT_EQ (grid().getDropZones().size(), 4u);
    EXPECT_EQ (grid().getDropZones()[0]->zoneIndex, -1);
    EXPECT_EQ (grid().getDropZones()[0]->getBounds(), juce::Rectangle<int> (5, 15, 110, 10));
    EXPECT_EQ (grid().getDropZones()[3]->getBounds(), juce::Rectangle<int> (5, 72 + 132, 110, 10));
    EXPECT_EQ (grid().getRowTabs()[2]->getBounds(), juce::Rectangle<int> (10, 31 + 132, 100, 26));
    EXPECT_TRUE (grid().newPatternButton.isVisible());
    // The plus takes the place of the next row's tab. With three patterns that is row index 3,
    // three pitches down: 32 + 198 = 230.
    EXPECT_EQ (grid().newPatternButton.getBounds(), juce::Rectangle<int> (49, 32 + 198, 22, 22));

    // Every row of slots and every indicator stands, patterns or not.
    EXPECT_EQ (grid().getHolders().size(), 56u);
    EXPECT_EQ (grid().getHolder (6, 7)->getBounds(), juce::Rectangle<int> (113 + 7 * 92, 15 + 6 * 66, 92, 58));
    ASSERT_EQ (grid().getBindIndicators().size(), 7u);
    EXPECT_EQ (grid().getBindIndicators()[6]->getBounds(), juce::Rectangle<int> (953, 36 + 6 * 66, 34, 18));
    EXPECT_EQ (grid().getBindIndicators()[6]->getTooltip(), "Bind incoming MIDI notes to Pad 7");

    // The faint band only behind the odd rows that have a pattern.
    RecordingContext recording ({0, 0, 1000, 494});
    juce::Graphics g (recording);
    grid().paint (g);
    std::vector<juce::Rectangle<float>> bands;
    // The alpha of 0x05 tells the bands from other fills. With three patterns the rows are 0, 1
    // and 2, so only row 1 gets a band; rows 3 and 5 are odd but have no pattern.
    for (const auto& op : recording.operations)
        if (op.kind == RecordingContext::Operation::Kind::fillRect && op.colour().getAlpha() == 0x05)
            bands.push_back (op.bounds);
    ASSERT_EQ (bands.size(), 1u);
    EXPECT_EQ (bands[0], juce::Rectangle<float> (0.0f, 77.0f, 1000.0f, 66.0f));
}

TEST_F (ChordPadsTest, TheColumnPitchGrowsFrom1007PixelsOnWhileSlotsKeepTheirSize)
{
    struct Row
    {
        int width, pitch;
    };

    // Widths 1006 and 1007 sit on either side of the first step. At 1400 the pitch is 142, so 50
    // pixels of gap follow a slot that is still 92 wide.
    for (const auto& row : {Row{1000, 92}, Row{1006, 92}, Row{1007, 93}, Row{1400, 142}})
    {
        grid().setBounds (0, 0, row.width, 494);
        EXPECT_EQ (ChordHolderPad::getCellPitch (row.width), row.pitch);
        EXPECT_EQ (grid().getHolder (0, 1)->getX() - grid().getHolder (0, 0)->getX(), row.pitch) << row.width;
        EXPECT_EQ (grid().getHolder (0, 1)->getWidth(), 92);
    }
}

TEST_F (ChordPadsTest, ListedPatternsAreSelectedAndJoinTheLassoAndTheSelectedIsUnderlined)
{
    model().addNewTab (true);
    model().addNewTab (true);
    settle();
    grid().rebuildPatternRows();
    // The listed patterns 0 and 2 differ from the selected pattern 1, which shows that toggle
    // state and underline are independent of each other.
    ASSERT_TRUE (model().addTabToMulti (0));
    ASSERT_TRUE (model().addTabToMulti (2));
    model().setSelectedTabNum (1);

    // Calls the listener directly, so the test need not wait for the message to be delivered.
    builder->padPanel.actionListenerCallback ("SelectedMultiTab");
    const auto& tabs = grid().getRowTabs();
    auto& selection = LassoableSelection::of (hub);
    EXPECT_TRUE (tabs[0]->getToggleState() && tabs[2]->getToggleState());
    EXPECT_FALSE (tabs[1]->getToggleState());
    EXPECT_TRUE (selection.isSelected (tabs[0].get()) && selection.isSelected (tabs[2].get()));
    EXPECT_EQ (selection.getNumSelected(), 2);
    EXPECT_TRUE (tabs[1]->isUnderlined());
    EXPECT_FALSE (tabs[0]->isUnderlined());
}

TEST_F (ChordPadsTest, OpenPadsBindEachRowAndSelectAllTakesEveryPattern)
{
    model().insertChordsAt (chords (3), 0, true);
    model().addNewTab (true);
    model().addSlotsFromMultiSelect (chords (2), 1, true);
    settle();

    builder->togglePadPanel (true);
    settle();
    ASSERT_TRUE (state.progressionState.isPadOpen.get());
    ASSERT_NE (grid().getHolder (1, 0)->getTile(), nullptr);
    EXPECT_EQ (grid().getHolder (1, 0)->getTile()->getLocationType(), ChordItemLocation::firstPad + 1);

    builder->selectAll();
    // Three tiles in the first pattern and two in the second; the row tabs are not counted here,
    // although a lasso can take them.
    EXPECT_EQ (LassoableSelection::of (hub).getNumSelected(), 5);

    // A lasso over the second row takes its tiles and its row tab.
    LassoableSelection::of (hub).deselectAll();
    juce::Array<Lassoable*> found;
    // findLassoItemsInArea() works in the builder's coordinates, so the grid's offset and its
    // panel's offset are both added. The area spans y 101 to 111 in the grid, inside the second
    // row's slots at 81 to 139.
    const auto origin = grid().getPosition() + builder->padPanel.getPosition();
    builder->findLassoItemsInArea (found, juce::Rectangle<int> (0, 15 + 66 + 20, 400, 10) + origin);
    EXPECT_EQ (found.size(), 3) << "two tiles and the row tab";

    builder->togglePadPanel (true);
}

TEST_F (ChordPadsTest, ThePlusAddsPatternsUpToTheLimit)
{
    grid().rebuildPatternRows();
    // Starts at 1 because one pattern already exists.
    for (int i = 1; i < ProgressionModel::maxTabs; ++i)
    {
        grid().addPattern();
        settle();
    }
    EXPECT_EQ (model().getNumTabs(), ProgressionModel::maxTabs);
    grid().rebuildPatternRows();
    EXPECT_FALSE (grid().newPatternButton.isVisible());
    EXPECT_FALSE (grid().newPatternButton.isEnabled());
    // The limit is also kept by addPattern() itself, not just by hiding the button.
    grid().addPattern();
    EXPECT_EQ (model().getNumTabs(), ProgressionModel::maxTabs);
}

} // namespace harvex::test
