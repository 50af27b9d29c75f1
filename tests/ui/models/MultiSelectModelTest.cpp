/*
 * Drives a MultiSelectModel with fake items and checks what it accepts, how it numbers them, and
 * what reaches the progression model and the toolbar host. Selecting and deselecting change the
 * selection at once, but the tests read numbers, badges and toolbar delays only after deliver()
 * has dispatched the pending change messages. The model is reached through the processor's
 * manager, so tests also set up cases through the hub's state and its progression model. A Ctrl
 * flag stands in for the keyboard.
 */
#include "ui/models/MultiSelectModel.h"

#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsTestSupport.h"
#include "engine/instrument/SamplerFixtures.h"
#include "theory/Chord.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
/** An item as a view would offer it, recording what the model writes back. */
struct FakeItem : MultiSelectItem
{
    FakeItem (Kind k, int listIndex, int location, int tab = -1)
        : kind (k)
        , list (listIndex)
        , where (location)
        , tabIdx (tab)
    {
    }

    Kind getSelectionKind() const noexcept override { return kind; }
    int getSelectionListIndex() const noexcept override { return list; }
    int getSelectionLocation() const noexcept override { return where; }
    int getSelectionTab() const noexcept override { return tabIdx; }
    ChordPtr getSelectionChord() const override { return chord; }
    // Only location 4 has a slot, and the list index doubles as the slot number: FakeItem
    // (K::chordTile, 2, 4) answers tab 0, slot 2. Elsewhere the out parameters stay untouched.
    bool getSelectionSlot (int& tab, int& slot) const override
    {
        if (where != 4)
            return false;
        tab = slotTab;
        slot = list;
        return true;
    }
    void setSelectionIndex (int index, bool show) override
    {
        number = index;
        badge = show;
    }

    Kind kind;
    // tabIdx and slotTab are separate: the first is the tab an item stands for, the second the tab
    // its slot lies in. A chord tile at location 4 therefore has tabIdx -1 and still reports slot
    // tab 0.
    int list, where, tabIdx, slotTab = 0;
    ChordPtr chord;
    int number = -1;
    bool badge = false;
};

struct Toolbar : MultiSelectToolbarHost
{
    // Records the delay instead of starting a timer, so a test can count the notifications as well
    // as read their value.
    void selectionChanged (int delayMs) override { delays.push_back (delayMs); }
    std::vector<int> delays;
};

class MultiSelectModelTest : public testing::Test
{
protected:
    MultiSelectModelTest()
    {
        // Reads the flag at each call, so a test can press Ctrl halfway through.
        model.isCtrlHeld = [this] { return ctrl; };
        model.setToolbarHost (&toolbar);
    }
    // Members are destroyed in reverse order, the toolbar before the processor, so the model has
    // to drop its pointer while both still exist.
    ~MultiSelectModelTest() override { model.setToolbarHost (nullptr); }

    // Makes the callbacks of both item sets run now, without a message loop. Several changes made
    // before one call arrive as a single message.
    void deliver()
    {
        for (auto* set : {&model.getChordItems(), &model.getNoteItems()})
            set->dispatchPendingMessages();
    }

    // The home and the sound come before the processor so that they are set up first and outlast
    // it; hub and model are references obtained through it.
    test::TemporaryHome home;
    test::InstalledSound sound;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    HarvexManager& hub{processor.getManager()};
    MultiSelectModel& model{MultiSelectModel::of (hub)};
    Toolbar toolbar;
    bool ctrl = false;
};
} // namespace

TEST_F (MultiSelectModelTest, OneListIsNumberedInListOrderWithoutBadgesUnlessCtrlIsHeld)
{
    using K = MultiSelectItem::Kind;
    // The model is given pointers into this vector, so it must not grow once the first tile is
    // selected.
    std::vector<FakeItem> row;
    for (int i = 0; i < 5; ++i)
        row.emplace_back (K::chordTile, i, 2);

    // A lasso dragged right to left hands the tiles over back to front.
    for (int i = 4; i >= 0; --i)
        ASSERT_TRUE (model.itemSelected (&row[(size_t) i]));
    deliver();

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (row[(size_t) i].number, i);
        EXPECT_FALSE (row[(size_t) i].badge);
    }
    // The selection itself is reordered, not just the numbers: tile 0 was selected last and now
    // stands in front.
    EXPECT_EQ (model.getSelectedChordItems().front(), &row[0]);

    // Ctrl-clicks keep the order of the clicks, and the badges show because Ctrl is held.
    for (auto& t : row)
        model.itemDeselected (&t);
    deliver();
    // This tile had number 2 before, so the -1 was written on deselection and is not the starting
    // value.
    EXPECT_EQ (row[2].number, -1);

    ctrl = true;
    // Sorted by list index, tiles 3, 0 and 4 would get 1, 0 and 2; the click order gives them 0, 1
    // and 2.
    for (int i : {3, 0, 4})
        model.itemSelected (&row[(size_t) i]);
    deliver();
    EXPECT_EQ (row[3].number, 0);
    EXPECT_EQ (row[0].number, 1);
    EXPECT_EQ (row[4].number, 2);
    EXPECT_TRUE (row[3].badge && row[0].badge && row[4].badge);
}

TEST_F (MultiSelectModelTest, TilesOfTwoListsShowTheirNumbersInJoiningOrder)
{
    using K = MultiSelectItem::Kind;
    // Ctrl stays up here, so the badges come from mixing locations 2 and 4. The list indices 5, 0,
    // 1 are out of order on purpose: sorting by them would give other numbers.
    FakeItem setTile (K::chordTile, 5, 2), slotTile (K::chordTile, 0, 4), secondSet (K::chordTile, 1, 2);

    for (auto* t : {&setTile, &slotTile, &secondSet})
        model.itemSelected (t);
    deliver();

    EXPECT_EQ (setTile.number, 0);
    EXPECT_EQ (slotTile.number, 1);
    EXPECT_EQ (secondSet.number, 2);
    EXPECT_TRUE (setTile.badge && slotTile.badge && secondSet.badge);
    // One entry per tile in joining order, so a location can appear twice.
    EXPECT_EQ (model.getSelectedLocationTypes(), (std::vector<int>{2, 4, 2}));
}

TEST_F (MultiSelectModelTest, PadsOpenWithListedPatternsShowBadgesOnOneList)
{
    using K = MultiSelectItem::Kind;
    auto& progression = hub.getProgressionModel();
    progression.addNewTab (true);
    ASSERT_TRUE (progression.addTabToMulti (0));
    ASSERT_TRUE (progression.addTabToMulti (1));
    hub.getState().progressionState.isPadOpen = true;

    // Tile b has the lower slot but is selected second, so its number 0 can only come from
    // sorting.
    FakeItem a (K::chordTile, 1, 4), b (K::chordTile, 0, 4);
    model.itemSelected (&a);
    model.itemSelected (&b);
    deliver();

    EXPECT_TRUE (a.badge && b.badge);
    EXPECT_EQ (b.number, 0); // still in slot order: one list, no Ctrl
}

TEST_F (MultiSelectModelTest, OneKindAtATime)
{
    using K = MultiSelectItem::Kind;
    FakeItem chord (K::chordTile, 0, 2), note (K::noteTile, 0, 1), tab (K::patternTab, -1, -1, 0),
        pad (K::padTab, -1, -1, 0), other (K::other, 0, 0);

    struct Row
    {
        FakeItem* first;
        std::vector<FakeItem*> refused;
    };

    // Each row must end with an empty selection: if its first item stayed selected, the next row's
    // first item would be refused and the ASSERT would end the test.
    for (const auto& row : {Row{&chord, {&note, &tab, &pad}}, Row{&note, {&chord, &tab, &pad}},
                            Row{&tab, {&chord, &note, &pad}}, Row{&pad, {&chord, &note, &tab}}})
    {
        ASSERT_TRUE (model.itemSelected (row.first));
        for (auto* item : row.refused)
            EXPECT_FALSE (model.itemSelected (item));
        EXPECT_FALSE (model.itemSelected (&other));
        model.itemDeselected (row.first);
    }

    EXPECT_TRUE (model.getChordItems().empty() && model.getNoteItems().empty() && model.getPatternTabs().empty() &&
                 model.getPadTabs().empty());
}

TEST_F (MultiSelectModelTest, ASelectedTabListsItsPatternOnce)
{
    using K = MultiSelectItem::Kind;
    auto& progression = hub.getProgressionModel();
    progression.addNewTab (true);
    progression.addNewTab (true);
    // Tab 2 is listed before it is selected, which sets up the duplicate case; tab 0 is not listed
    // yet.
    ASSERT_TRUE (progression.addTabToMulti (2));

    FakeItem tab0 (K::patternTab, -1, -1, 0), tab2 (K::patternTab, -1, -1, 2);
    model.itemSelected (&tab2);
    model.itemSelected (&tab0);

    // Selecting tab 2 adds no second entry, and tab 0, though it joins later, goes in front: the
    // list is in tab order.
    EXPECT_EQ (progression.getMultiTabs(), (std::vector<int>{0, 2}));
    // Leaving the selection leaves the list to the tab's own Ctrl-click.
    model.itemDeselected (&tab0);
    EXPECT_EQ (progression.getMultiTabs(), (std::vector<int>{0, 2}));
}

TEST_F (MultiSelectModelTest, ChordsAndSlotsInSelectionOrder)
{
    using K = MultiSelectItem::Kind;
    auto& progression = hub.getProgressionModel();
    const auto c = std::make_shared<Chord> (*getSharedChordByName ("C maj"));
    const auto rest = getRestChord();
    // Three chords, so that slot 2, the highest one picked below, is filled.
    progression.addSlotsFromMultiSelect ({c, c, c}, 0, true);

    FakeItem slot2 (K::chordTile, 2, 4), restTile (K::chordTile, 9, 2), slot0 (K::chordTile, 0, 4),
        otherTab (K::chordTile, 1, 4);
    slot2.chord = c;
    restTile.chord = rest;
    slot0.chord = c;
    otherTab.chord = c;
    otherTab.slotTab = 1;

    ctrl = true;
    for (auto* t : {&slot2, &restTile, &slot0, &otherTab})
        model.itemSelected (t);
    deliver();

    EXPECT_EQ (model.getSelectedChords().size(), 4u);
    // The rest counts among the selected chords and is dropped only here, hence 4 and 3.
    EXPECT_EQ (model.getSelectedNonRestChords().size(), 3u);
    // Compares pointers: the chord handed out is another object than the tile's own.
    EXPECT_NE (model.getSelectedChords().front(), c); // copies

    // Two of the four tiles drop out: restTile is at location 2 and has no slot, and otherTab
    // reports tab 1.
    const auto slots = progression.getSelectedChordItemSlots();
    ASSERT_EQ (slots.size(), 2u);
    // getSlot takes the slot first and the tab second, while getSelectionSlot hands back the tab
    // first.
    EXPECT_EQ (slots[0], progression.getSlot (2, 0));
    EXPECT_EQ (slots[1], progression.getSlot (0, 0));
}

TEST_F (MultiSelectModelTest, EveryChangeRestartsTheToolbarDelayWhichFindsTheFirstTile)
{
    using K = MultiSelectItem::Kind;
    FakeItem a (K::chordTile, 3, 2), b (K::chordTile, 1, 2);

    model.itemSelected (&a);
    model.itemSelected (&b);
    deliver(); // a burst of changes is one message
    EXPECT_EQ (toolbar.delays, (std::vector<int>{440}));
    // Tile b was selected second, but its list index 1 comes before 3.
    EXPECT_EQ (model.getToolbarTile(), &b);

    // Editing a chord hides the tile although both are still selected. The flag is cleared again
    // so that the last check fails or passes on the empty selection alone.
    hub.getState().displayState.isEditingChord = true;
    EXPECT_EQ (model.getToolbarTile(), nullptr);
    hub.getState().displayState.isEditingChord = false;

    model.itemDeselected (&a);
    model.itemDeselected (&b);
    deliver();
    // The two deselections are again one message, so the count goes from 1 to 2: emptying the
    // selection notifies the host too.
    EXPECT_EQ (toolbar.delays.size(), 2u);
    EXPECT_EQ (model.getToolbarTile(), nullptr);
}
