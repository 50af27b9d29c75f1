/*
 * Drives the pattern tabs by calling the handlers that a mouse, a menu or a drag would reach, then
 * reads the outcome from the model and from the bar's components. A test usually sets up lettered
 * patterns with makePatterns, acts on a tab, the bar or a drop zone, and calls settle so that the
 * bar follows the model before its components are checked. The multi-pattern list lives in the
 * model, while the lasso selection belongs to the hub and is shared by tabs and chord tiles.
 * Delays are tested by advancing the fixture's clock.
 */
#include "BuilderFixtures.h"

namespace harvex::test
{
namespace
{
    // The length of a drag is the distance from down to at. As down defaults to the origin, an at
    // of {13, 0} alone means a drag of 13 px.
    juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at = {},
                              juce::Point<float> down = {})
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1,
                                 false);
    }

    const juce::ModifierKeys leftButton{juce::ModifierKeys::leftButtonModifier};
    const juce::ModifierKeys ctrlClick{juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier};
    const juce::ModifierKeys rightButton{juce::ModifierKeys::rightButtonModifier};

    /** The items of a menu by id: text and enabled state. */
    std::map<int, std::pair<juce::String, bool>> itemsOf (const juce::PopupMenu& menu)
    {
        std::map<int, std::pair<juce::String, bool>> items;
        // The iterator has no current item until next() is called, and it does not enter submenus.
        // An id that occurs twice keeps its last item.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items[it.getItem().itemID] = {it.getItem().text, it.getItem().isEnabled};
        return items;
    }

    /** A matrix tab that records the drags it would start. */
    struct ProbeTab : PTab
    {
        using PTab::PTab;
        // Counts in place of starting a real drag, so a test can send mouseDrag repeatedly and
        // read how often the tab decided to go.
        void beginDrag (juce::DragAndDropContainer&, const juce::Image&, juce::Point<int>,
                        const juce::MouseInputSource&) override
        {
            ++drags;
        }
        int drags = 0;
    };

    // Parent for a ProbeTab: being both a component and a drag container, it gives a tab inside it
    // a container to pass to beginDrag.
    struct DragHost : juce::Component, juce::DragAndDropContainer
    {
    };

    class PatternTabsTest : public BuilderTest
    {
    protected:
        PTabbar& bar() { return builder->matrixPanel.tabBar; }
        PTab& tab (int i) { return *bar().getTabs()[(size_t) i]; }

        /** n patterns named A, B, C ... with pattern s selected. */
        void makePatterns (int n, int s)
        {
            // Starts at 1 because the model is expected to hold one pattern already: n = 3 adds
            // two. On a model that holds more, the result would exceed n.
            for (int i = 1; i < n; ++i)
                model().addNewTab (true);
            for (int i = 0; i < n; ++i)
                model().renameTab (i, juce::String::charToString ((juce::juce_wchar) ('A' + i)));
            model().setSelectedTabNum (s);
            // The explicit rebuild after settle makes the bar match the new names and selection
            // before a test takes its first tab (i).
            settle();
            bar().rebuildTabs();
        }

        juce::String selectedName() { return model().getTabs()[(size_t) model().selectedTabNum.load()]->tabName; }

        juce::StringArray tabNames()
        {
            juce::StringArray names;
            for (const auto& t : model().getTabs())
                names.add (t->tabName);
            return names;
        }
    };
} // namespace

TEST_F (PatternTabsTest, RemovingATabKeepsTheSelectionWhereTheUserExpectsIt)
{
    // Traced for {1, 1}: removing B from A B C leaves A C, and index 1 now names C. For {2, 0} the
    // rest is B C, so the index has to drop from 2 to 1 to stay on C.
    struct Row
    {
        int selected, removed;
        const char* selectedAfter;
    };

    // A selected rightmost tab hands over to its left neighbour; a removal left of the selection
    // keeps the same pattern; a selected tab in the middle hands over to the pattern moving in.
    for (const auto& row : {Row{2, 2, "B"}, Row{2, 0, "C"}, Row{0, 0, "B"}, Row{1, 1, "C"}, Row{0, 2, "A"}})
    {
        SCOPED_TRACE (juce::String (row.selected) + " " + juce::String (row.removed));
        // The previous row ends with two patterns and makePatterns adds to what it finds, so
        // without this reset the next row would start with four.
        hub.clearState();
        settle();
        makePatterns (3, row.selected);

        bar().removeTabAt (row.removed);
        settle();

        EXPECT_EQ (model().getNumTabs(), 2);
        EXPECT_EQ (selectedName(), row.selectedAfter);
        EXPECT_EQ ((int) bar().getTabs().size(), 2) << "the bar follows the model's rebuild";
        EXPECT_TRUE (bar().addButton.isVisible());
    }
}

TEST_F (PatternTabsTest, TheMenusOfOneOrMorePatternsAndOfAMultiSelection)
{
    makePatterns (1, 0);
    auto items = itemsOf (tab (0).getPatternMenu());
    // The count is asserted first because operator[] on the map would add a disabled entry for a
    // missing id, and the checks below would then pass without a menu item.
    ASSERT_EQ (items.size(), 4u);
    EXPECT_FALSE (items[1].second) << "the last pattern cannot be removed";
    EXPECT_FALSE (items[2].second) << "nothing to clear";
    EXPECT_FALSE (items[3].second);

    // Chords in the pattern and a second pattern beside it lift both reasons for the disabled
    // items above.
    model().insertChordsAt (chords (2), 0, true);
    model().addNewTab (true);
    settle();
    items = itemsOf (tab (0).getPatternMenu());
    EXPECT_TRUE (items[1].second && items[2].second && items[3].second && items[4].second);

    // The pad grid has tabs of its own, which are built here on request so that row 0 exists for
    // the new patterns.
    builder->padPanel.grid.rebuildPatternRows();
    const auto padItems = itemsOf (builder->padPanel.grid.getRowTabs()[0]->getPatternMenu());
    EXPECT_EQ (padItems.count (3), 0u) << "a pad tab has no Detect";
    EXPECT_TRUE (padItems.at (1).second);

    // Once the tab is part of a multi selection, its usual items give way to a single one with id
    // 5.
    ASSERT_TRUE (model().addTabToMulti (0));
    ASSERT_TRUE (model().addTabToMulti (1));
    items = itemsOf (tab (1).getPatternMenu());
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[5].first, "Unselect All Patterns");
    // Passes the id straight to the handler, as if the menu had been shown and the item chosen.
    tab (1).handleMenuResult (5);
    EXPECT_TRUE (model().getMultiTabs().empty());
}

TEST_F (PatternTabsTest, CtrlClicksListPatternsAndPlainClicksOnlySelect)
{
    makePatterns (3, 0);

    // The list starts empty and pattern 0 is selected, so this one click has to list two patterns,
    // 0 and then 2.
    tab (2).press (ctrlClick);
    EXPECT_EQ (model().getMultiTabs(), (std::vector<int>{0, 2})) << "the selected pattern joins first";
    EXPECT_TRUE (tab (2).getToggleState());
    auto& selection = LassoableSelection::of (hub);
    EXPECT_TRUE (selection.isSelected (&tab (2)));

    // The bar shows the list: the listed tabs toggled, the selected one underlined.
    settle();
    EXPECT_TRUE (tab (0).getToggleState() && tab (0).isUnderlined());
    EXPECT_FALSE (tab (1).getToggleState());

    // A plain click selects and underlines its pattern and leaves the list alone.
    tab (1).press (leftButton);
    settle();
    EXPECT_EQ (model().selectedTabNum.load(), 1);
    EXPECT_TRUE (tab (1).isUnderlined());
    EXPECT_EQ (model().getMultiTabs(), (std::vector<int>{0, 2}));

    // With two listed, taking one out empties the list.
    tab (2).press (ctrlClick);
    // Taking 2 out of {0, 2} would leave 0 alone, and a list of one is not kept as a multi
    // selection.
    EXPECT_TRUE (model().getMultiTabs().empty());
    EXPECT_FALSE (selection.isSelected (&tab (2)));
}

TEST_F (PatternTabsTest, ChordTilesSelectedKeepTabsOut)
{
    makePatterns (2, 0);
    model().insertChordsAt (chords (2), 0, true);
    settle();
    auto& selection = LassoableSelection::of (hub);
    // The kind selected first decides what may join. A tile goes in first here, so the tab is
    // turned away without an error and the count stays at 1.
    selection.addToSelection (slot (0, 0).getTile());

    selection.addToSelection (&tab (1));
    EXPECT_FALSE (selection.isSelected (&tab (1)));
    EXPECT_EQ (selection.getNumSelected(), 1);

    // The same rule the other way round needs an empty selection, or the tile from above would
    // still block the tab.
    selection.deselectAll();
    selection.addToSelection (&tab (1));
    selection.addToSelection (slot (0, 1).getTile());
    EXPECT_TRUE (selection.isSelected (&tab (1)));
    EXPECT_FALSE (selection.isSelected (slot (0, 1).getTile())) << "with tabs selected, tiles cannot join";
}

TEST_F (PatternTabsTest, ATabDragStartsAt14PixelsOnlyWithoutAMultiSelection)
{
    DragHost dragHost;
    ProbeTab probe (hub, 0, "A");
    dragHost.addAndMakeVisible (probe);
    probe.setBounds (0, 0, 78, 26);

    probe.mouseDrag (eventOn (probe, leftButton, {13.0f, 0.0f}));
    EXPECT_EQ (probe.drags, 0);
    probe.mouseDrag (eventOn (probe, leftButton, {9.0f, 10.0f})); // 13.45, rounds to 13
    EXPECT_EQ (probe.drags, 0);
    probe.mouseDrag (eventOn (probe, leftButton, {14.0f, 0.0f}));
    EXPECT_EQ (probe.drags, 1);
    // Well past 14 px, yet the count stays at 1: a drag with ctrl held does not move the tab.
    probe.mouseDrag (eventOn (probe, ctrlClick, {20.0f, 0.0f}));
    EXPECT_EQ (probe.drags, 1);

    // The model starts with one pattern, so a second is added before two can be listed.
    model().addNewTab (true);
    model().addTabToMulti (0);
    model().addTabToMulti (1);
    probe.mouseDrag (eventOn (probe, leftButton, {30.0f, 0.0f}));
    EXPECT_EQ (probe.drags, 1) << "listed patterns do not move";
}

TEST_F (PatternTabsTest, DroppedOnAZoneATabMovesThere)
{
    makePatterns (4, 0);
    // Looks a zone up by its zoneIndex, not by its place in the vector: zone k lies right after
    // tab k, while the first zone in the vector lies left of tab 0. A missing zone throws, which
    // fails the test.
    const auto zone = [this] (int index) -> MiniDropzone&
    {
        for (auto& z : bar().getDropZones())
            if (z->zoneIndex == index)
                return *z;
        throw std::runtime_error ("no zone");
    };
    // Plays the part of the drag container in its order: ask for interest, enter, drop. Returns
    // whether the zone lit up on entering.
    const auto drop = [&] (int from, int zoneIndex)
    {
        const juce::DragAndDropTarget::SourceDetails details ("PTab", &tab (from), {});
        auto& z = zone (zoneIndex);
        EXPECT_TRUE (z.isInterestedInDragSource (details));
        z.itemDragEnter (details);
        // Read before the drop, because the drop turns the highlight off again.
        const auto lit = z.isDragOver;
        z.itemDropped (details);
        settle();
        return lit;
    };

    // C, at index 2, already lies between zones 1 and 2, so a drop on either would change nothing
    // and neither lights up.
    EXPECT_FALSE (drop (2, 2)) << "the zone right after";
    EXPECT_FALSE (drop (2, 1)) << "the zone right before";
    EXPECT_EQ (tabNames(), juce::StringArray ({"A", "B", "C", "D"}));

    // Moving left, D lands at zone index + 1: dropped on zone 0 it comes right after A, at index
    // 1.
    EXPECT_TRUE (drop (3, 0));
    EXPECT_EQ (tabNames(), juce::StringArray ({"A", "D", "B", "C"}));
    // Moving right, D leaves index 1 first and B shifts down, so dropped on zone 2 it ends at
    // index 2, right after B.
    EXPECT_TRUE (drop (1, 2));
    EXPECT_EQ (tabNames(), juce::StringArray ({"A", "B", "D", "C"}));
    EXPECT_FALSE (zone (0).isDragOver);
}

TEST_F (PatternTabsTest, AChordHeldOverATabSelectsItsPatternAfterOneSecond)
{
    makePatterns (2, 0);
    // The description string is enough for a tab to take an interest, so no source component is
    // needed.
    const juce::DragAndDropTarget::SourceDetails details ("ChordItem", nullptr, {});
    ASSERT_TRUE (tab (1).isInterestedInDragSource (details));

    tab (1).itemDragEnter (details);
    clock.advance (999.0);
    tab (1).itemDragExit (details);
    // Brings the time since entering to 1009 ms. The exit must have cancelled the wait, or the
    // pattern would be selected now.
    clock.advance (10.0);
    EXPECT_EQ (model().selectedTabNum.load(), 0) << "left earlier";

    tab (1).itemDragEnter (details);
    EXPECT_TRUE (tab (1).isDragOver);
    // The wait starts anew on the second entry; the 999 ms of the first do not count towards it.
    clock.advance (1000.0);
    EXPECT_EQ (model().selectedTabNum.load(), 1);
    EXPECT_TRUE (tab (1).isBlinking());
    clock.advance (1200.0);
    EXPECT_FALSE (tab (1).isBlinking());
    EXPECT_FLOAT_EQ (tab (1).getAlpha(), 1.0f);
}

TEST_F (PatternTabsTest, RenamesInTheMatrixKeepTheTypedNameAndInThePadsStoreUpperCase)
{
    makePatterns (2, 0);
    builder->padPanel.grid.rebuildPatternRows();

    // The model keeps the typed case and only the label shows capitals; a pad tab, below, writes
    // the capitals into the model as well.
    tab (0).onNameEdited ("Verse");
    EXPECT_EQ (model().getTabs()[0]->tabName, "Verse");
    EXPECT_EQ (tab (0).nameLabel.getText(), "VERSE");

    auto& pad = *builder->padPanel.grid.getRowTabs()[1];
    pad.onNameEdited ("Verse");
    EXPECT_EQ (model().getTabs()[1]->tabName, "VERSE");
    EXPECT_EQ (pad.nameLabel.getText(), "VERSE");

    // The label does become empty, so after this edit it differs from the name in the model.
    tab (0).onNameEdited ("");
    EXPECT_EQ (model().getTabs()[0]->tabName, "Verse") << "an empty name is not stored";
    EXPECT_EQ (tab (0).nameLabel.getText(), "");
}

TEST_F (PatternTabsTest, TheBarPlacesTabsBetweenZonesAndTheAddButtonAfterThem)
{
    makePatterns (2, 0);
    bar().setBounds (0, 0, 1000, 26);
    // Zones are 14 px and tabs 78 px wide, without gaps: 111 + 14 = 125, + 78 = 203, + 14 = 217, +
    // 78 = 295. A last zone ends at 309, where the add button starts.
    EXPECT_EQ (bar().getDropZones()[0]->getBounds(), juce::Rectangle<int> (111, 0, 14, 26));
    EXPECT_EQ (tab (0).getBounds(), juce::Rectangle<int> (125, 0, 78, 26));
    EXPECT_EQ (bar().getDropZones()[1]->getBounds(), juce::Rectangle<int> (203, 0, 14, 26));
    EXPECT_EQ (tab (1).getBounds(), juce::Rectangle<int> (217, 0, 78, 26));
    EXPECT_EQ (bar().addButton.getBounds(), juce::Rectangle<int> (309, 2, 22, 22));

    // Starts at 2 for the two patterns already there, so the last click reaches maxTabs exactly.
    for (int i = 2; i < ProgressionModel::maxTabs; ++i)
        bar().onAddButtonClicked();
    settle();
    EXPECT_EQ (model().getNumTabs(), ProgressionModel::maxTabs);
    EXPECT_FALSE (bar().addButton.isVisible());
    // The handler must hold the limit itself, since it can be called while the button is hidden.
    bar().onAddButtonClicked();
    EXPECT_EQ (model().getNumTabs(), ProgressionModel::maxTabs);
}

TEST_F (PatternTabsTest, TheBuilderLassoTakesTabsAndTheZonesTakeTheMouseOnlyDuringATabDrag)
{
    makePatterns (3, 0);
    builder->resized();
    juce::Array<Lassoable*> found;
    // The bar sits 13 px down in the builder; the lasso touches tabs 1 and 2.
    builder->findLassoItemsInArea (found, {230, 15, 100, 5});
    // Tab 1 spans x 217 to 295 and tab 2 spans 309 to 387, so a lasso from 230 to 330 crosses
    // both. Tab 0 ends at 203 and stays out.
    EXPECT_EQ (found.size(), 2);
    EXPECT_TRUE (found.contains (&tab (1)) && found.contains (&tab (2)));

    const auto takesClicks = [this]
    {
        bool self = false, children = false;
        bar().getDropZones()[0]->getInterceptsMouseClicks (self, children);
        return self;
    };
    EXPECT_FALSE (takesClicks());
    // JUCE finds a drop target through the same hit test as a click, so a zone has to take the
    // mouse while a tab is dragged. At other times it lets clicks pass.
    builder->setTabDragActive (true);
    EXPECT_TRUE (takesClicks());
    builder->setTabDragActive (false);
    EXPECT_FALSE (takesClicks());
}

} // namespace harvex::test
