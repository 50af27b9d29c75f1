/*
 * Keeps the multi-selection of chord tiles, note tiles, pattern tabs and pad tabs, and lets one of
 * these four kinds be selected at a time. Items come in through itemSelected and leave through
 * itemDeselected; both change a TypedSet, which then broadcasts. The change callback numbers the
 * tiles, updates the manager's slot tile count and informs the toolbar host. The order of a set
 * matters, since it gives the numbers shown and the order of the chords handed out. The sets hold
 * plain pointers, so a view must be deselected or replaced before it goes away.
 */
#include "ui/models/MultiSelectModel.h"

#include "core/HarvexManager.h"

#include <algorithm>
#include <set>

namespace harvex
{

namespace
{
    // Callers get chords of their own, so editing a returned chord does not alter the one on the
    // tile.
    ChordPtr copyOf (const ChordPtr& chord)
    {
        return chord != nullptr ? std::make_shared<Chord> (*chord) : nullptr;
    }
} // namespace

bool MultiSelectModel::TypedSet::contains (const MultiSelectItem* item) const
{
    return indexOf (item) >= 0;
}

int MultiSelectModel::TypedSet::indexOf (const MultiSelectItem* item) const
{
    // Compares addresses without touching the item, so it also works for a view that is being
    // destroyed.
    const auto found = std::find (items.begin(), items.end(), item);
    return found != items.end() ? (int) (found - items.begin()) : -1;
}

//==============================================================================
MultiSelectModel::MultiSelectModel (HarvexManager* managerToUse)
    : manager (managerToUse)
{
    for (auto* set : {&chordItems, &noteItems, &patternTabs, &padTabs})
        setWatches.push_back (subscribe (*set, this));

    // The progression model keeps a function that refers to this object; the destructor has to
    // replace it with an empty one.
    if (manager != nullptr)
        manager->getProgressionModel().setSelectedSlotsQuery ([this] { return getSelectedSlotIndicesOfSelectedTab(); });
}

MultiSelectModel::~MultiSelectModel()
{
    // The lasso set calls back while it empties, so it goes while everything here still stands.
    lassoSet.reset();

    if (manager != nullptr)
    {
        manager->getProgressionModel().setSelectedSlotsQuery ({});
        manager->setSelectedSlotTileCount (0);
    }
}

MultiSelectModel& MultiSelectModel::of (HarvexManager& manager)
{
    return manager.getInstanceObject<MultiSelectModel>();
}

//==============================================================================
void MultiSelectModel::add (TypedSet& set, MultiSelectItem* item)
{
    // Selecting an item twice keeps its first position and sends no message.
    if (set.contains (item))
        return;

    // A juce change message is delivered later from the message loop, so listeners already find
    // the item added on the next line.
    set.sendChangeMessage();
    set.items.push_back (item);
}

bool MultiSelectModel::remove (TypedSet& set, MultiSelectItem* item)
{
    const auto found = std::find (set.items.begin(), set.items.end(), item);

    if (found == set.items.end())
        return false;

    set.items.erase (found);
    set.sendChangeMessage();
    return true;
}

bool MultiSelectModel::itemSelected (MultiSelectItem* item)
{
    if (item == nullptr)
        return false;

    using Kind = MultiSelectItem::Kind;
    const auto kind = item->getSelectionKind();
    // True when a set besides the given one holds something, which is what keeps the kinds from
    // mixing.
    const auto others = [&] (const TypedSet& own)
    {
        for (const auto* set : {&chordItems, &noteItems, &patternTabs, &padTabs})
            if (set != &own && ! set->empty())
                return true;
        return false;
    };

    TypedSet* target = nullptr;

    switch (kind)
    {
        case Kind::chordTile:
            target = &chordItems;
            break;
        case Kind::noteTile:
            target = &noteItems;
            break;
        case Kind::patternTab:
            target = &patternTabs;
            break;
        case Kind::padTab:
            target = &padTabs;
            break;
        case Kind::other:
            return false;
    }

    // With a chord tile selected, for example, a note tile is refused until the chord tiles are
    // deselected.
    if (others (*target))
        return false;

    add (*target, item);

    if ((kind == Kind::patternTab || kind == Kind::padTab) && manager != nullptr)
    {
        auto& progression = manager->getProgressionModel();
        const auto tab = item->getSelectionTab();
        // The tab is looked up first so that selecting it again, or selecting a second view of it,
        // does not list it twice.
        const auto listed = progression.getMultiTabs();

        if (std::find (listed.begin(), listed.end(), tab) == listed.end())
            progression.addTabToMulti (tab);
    }

    return true;
}

void MultiSelectModel::itemDeselected (MultiSelectItem* item)
{
    // Found by address alone: a view's destructor deselects it when its kind can no longer be asked.
    if (item == nullptr)
        return;

    // An item sits in one set at most, so the search stops at the first that held it. Chord and
    // note tiles also lose their number here, because later numbering runs reach just the items
    // still selected.
    if (remove (chordItems, item) || remove (noteItems, item))
        item->setSelectionIndex (-1, false);
    else if (! remove (patternTabs, item))
        remove (padTabs, item);
}

// The new view takes the old one's position, so the selection order survives. No change message is
// sent, so this does not start a renumbering.
void MultiSelectModel::itemReplaced (MultiSelectItem* old, MultiSelectItem* fresh)
{
    for (auto* set : {&chordItems, &noteItems, &patternTabs, &padTabs})
        for (auto& entry : set->items)
            if (entry == old)
                entry = fresh;
}

//==============================================================================
std::vector<ChordPtr> MultiSelectModel::getSelectedChords() const
{
    std::vector<ChordPtr> chords;

    for (auto* tile : chordItems.getItems())
        if (auto chord = tile->getSelectionChord())
            chords.push_back (copyOf (chord));

    return chords;
}

std::vector<ChordPtr> MultiSelectModel::getSelectedNonRestChords() const
{
    std::vector<ChordPtr> chords;

    for (auto* tile : chordItems.getItems())
        if (auto chord = tile->getSelectionChord(); chord != nullptr && ! chord->isRest())
            chords.push_back (copyOf (chord));

    return chords;
}

std::vector<int> MultiSelectModel::getSelectedLocationTypes() const
{
    std::vector<int> locations;

    for (auto* tile : chordItems.getItems())
        locations.push_back (tile->getSelectionLocation());

    return locations;
}

std::vector<int> MultiSelectModel::getSelectedSlotIndicesOfSelectedTab() const
{
    std::vector<int> slots;

    if (manager == nullptr)
        return slots;

    // Read once, so that all tiles are compared with the same tab even if the selection changes on
    // another thread meanwhile.
    const auto selected = manager->getProgressionModel().selectedTabNum.load();

    for (auto* tile : chordItems.getItems())
    {
        int tab = -1, slot = -1;

        // The order of the tests matters: tab and slot are filled by getSelectionSlot and mean
        // nothing before it returns true.
        if (tile->getSelectionLocation() == 4 && tile->getSelectionSlot (tab, slot) && tab == selected)
            slots.push_back (slot);
    }

    return slots;
}

//==============================================================================
void MultiSelectModel::numberChordItems()
{
    auto& tiles = chordItems.items;

    if (! tiles.empty())
    {
        std::set<int> locations;
        int slotTiles = 0;

        for (auto* tile : tiles)
        {
            const auto location = tile->getSelectionLocation();
            locations.insert (location);
            // Tiles at locations 4, 4 and 12 give a count of 2 here, and two distinct locations
            // for the test below.
            slotTiles += location >= 4 && location <= 11 ? 1 : 0;
        }

        const bool ctrl = isCtrlHeld != nullptr && isCtrlHeld();
        const bool severalLists = locations.size() > 1;
        // Numbers show when the order is worth seeing: several lists, Ctrl held, or an open pad
        // with tabs in the multi selection.
        bool show = severalLists || ctrl;

        if (! show && manager != nullptr)
        {
            const auto& progression = manager->getState().progressionState;
            show = progression.isPadOpen.get() && ! progression.multiTabs.get().values.empty();
        }

        // A lasso over one list numbers in list order; Ctrl-clicks keep the order of the clicks.
        if (! severalLists && ! ctrl)
            std::stable_sort (tiles.begin(), tiles.end(),
                              [] (auto* a, auto* b)
                              { return a->getSelectionListIndex() < b->getSelectionListIndex(); });

        // The number is passed on even when it is not to be shown.
        for (size_t i = 0; i < tiles.size(); ++i)
            tiles[i]->setSelectionIndex ((int) i, show);

        if (manager != nullptr)
            manager->setSelectedSlotTileCount (slotTiles);
    }
    else if (manager != nullptr)
    {
        manager->setSelectedSlotTileCount (0);
    }

    // Also told of an emptied selection, so it can react to that as well.
    if (toolbarHost != nullptr)
        toolbarHost->selectionChanged (toolbarDelayMs);
}

void MultiSelectModel::numberNoteItems()
{
    for (size_t i = 0; i < noteItems.items.size(); ++i)
        noteItems.items[i]->setSelectionIndex ((int) i, true);
}

MultiSelectItem* MultiSelectModel::getToolbarTile() const
{
    if (manager != nullptr && manager->getState().displayState.isEditingChord.get())
        return nullptr;

    // The front tile is the first in list order after a plain lasso, and the first one clicked
    // after Ctrl-clicks.
    return chordItems.empty() ? nullptr : chordItems.items.front();
}

void MultiSelectModel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // An empty chord set must still pass, because the slot count has to return to 0. An emptied
    // note set needs nothing more, and the tab sets carry no numbers.
    if (source == &chordItems)
        numberChordItems();
    else if (source == &noteItems && ! noteItems.empty())
        numberNoteItems();
}

} // namespace harvex
