/*
 * Shows one slot of one tab as a chord tile or a plus button and takes chord tiles dropped on it.
 * The progression model holds the truth: drops write to it, and refresh rebuilds the tile from
 * what the slot then contains. The narrow strip at the left edge inserts chords before the slot,
 * while the holder itself copies, moves or swaps. Drops of several tiles go through dropItems to
 * placeSelection, which may run on into further tabs.
 */
#include "ui/builder/ChordHolder2.h"

#include "core/HarvexManager.h"
#include "ui/builder/MatrixPanel.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    bool isChordDrag (const juce::DragAndDropTarget::SourceDetails& details)
    {
        const auto d = details.description.toString();
        return d == "ChordItem" || d == "ChordItemMulti";
    }

    // The top byte of argb is the opacity: 0x08ffffff lays white at 8/255, about 3 percent, over
    // the base.
    juce::Colour over (juce::Colour base, juce::uint32 argb)
    {
        return base.overlaidWith (juce::Colour (argb));
    }

    juce::Colour slotBase (const juce::Component& c)
    {
        return over (c.findColour (72), 0x4c000000);
    }

    // The bounds passed are the current ones, so nothing but the opacity moves. The shared
    // animator keeps one task per component, so a fade out replaces a fade in that is still
    // running.
    void fadePlus (juce::Component& plus, float alpha, int ms)
    {
        juce::Desktop::getInstance().getAnimator().animateComponent (&plus, plus.getBounds(), alpha, ms, false, 1.0,
                                                                     1.0);
    }
} // namespace

//==============================================================================
SubDropArea::SubDropArea (HarvexManager* managerToUse, int index)
    : HarvexComponent (managerToUse)
    , insertIdx (index)
{
    setInterceptsMouseClicks (false, false);
}

bool SubDropArea::isInterestedInDragSource (const SourceDetails& details)
{
    return isChordDrag (details);
}

void SubDropArea::itemDragEnter (const SourceDetails&)
{
    highlighted = true;
    repaint();
}

void SubDropArea::itemDragExit (const SourceDetails&)
{
    highlighted = false;
    repaint();
}

void SubDropArea::itemDropped (const SourceDetails& details)
{
    highlighted = false;
    repaint();

    if (manager == nullptr)
        return;

    auto& progression = manager->getProgressionModel();
    // Opened before the first change, so the removals and the insertion below belong to one undo
    // step.
    progression.getUndoManager().beginNewTransaction();

    std::vector<ChordItem*> tiles;

    if (details.description.toString() == "ChordItemMulti")
        tiles = LassoableSelection::of (*manager).getSelectedChordItems();
    else if (auto* dragged = dynamic_cast<ChordItem*> (details.sourceComponent.get()))
        tiles.push_back (dragged);

    std::vector<ChordPtr> chords;
    std::vector<int> sourceSlots;
    int before = 0;

    for (auto* t : tiles)
    {
        if (t->getChord() == nullptr)
            continue;

        // A copy of the chord is inserted, so the new slot does not share its Chord object with
        // the tile it came from.
        chords.push_back (std::make_shared<Chord> (*t->getChord()));

        // Builder slot tiles move; pad-row and outside tiles are copied.
        if (t->getLocationType() == ChordItemLocation::slot)
            if (auto* holder = t->findHolder())
            {
                // Removing a slot to the left of the insert position moves that position down by
                // one, which before counts. With insertIdx 5 and sources 1, 3 and 6, before is 2
                // and the chords go in at 3.
                sourceSlots.push_back (holder->getHolderSlot());
                if (holder->getHolderSlot() < insertIdx)
                    ++before;
            }
    }

    if (chords.empty())
        return;

    // Highest slot first: each removal shifts the slots to its right, which have already been
    // dealt with. Removing 1 before 3 would leave the second source at 2. Duplicates go, or a slot
    // would be removed twice.
    std::sort (sourceSlots.begin(), sourceSlots.end(), std::greater<>());
    sourceSlots.erase (std::unique (sourceSlots.begin(), sourceSlots.end()), sourceSlots.end());
    const auto selected = progression.selectedTabNum.load();

    for (auto s : sourceSlots)
        progression.removeSlotAndShiftLeft (s, selected);

    progression.insertChordsAt (chords, insertIdx - before, false);
}

void SubDropArea::paint (juce::Graphics& g)
{
    if (! highlighted)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (findColour (colourIds::dropMarker));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 2.0f);
    g.setColour (juce::Colour (0x0d000000));
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 1.0f);
}

//==============================================================================
ChordHolder2::ChordHolder2 (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse, int slot)
    : slotIdx (slot)
    , manager (managerToUse)
    , builder (builderToUse)
    , insertStrip (&managerToUse, slot)
{
    // The holder takes no clicks itself but lets its children have them. The hover handlers are
    // therefore fed by the mouse subscriptions on the plus button and the tile.
    setInterceptsMouseClicks (false, true);
    plusButton.setTooltip ("Add new chord");
    plusButton.setAlpha (0.0f);
    plusButton.onClick = [this] { editNewChord(); };
    plusMice = subscribeMouse (plusButton, this, false);
    addAndMakeVisible (plusButton);
    addAndMakeVisible (insertStrip);
}

bool ChordHolder2::isNextFreeSlot() const
{
    auto& progression = manager.getProgressionModel();

    if (manager.getState().progressionState.isPadOpen.get() || tabIdx != progression.selectedTabNum.load())
        return false;

    const auto last = progression.getLastFilledSlotIdx (tabIdx);

    // With slots 0 to 2 filled, last is 2 and slot 3 passes; a last of -1 lets slot 0 pass.
    if (slotIdx != last + 1)
        return false;

    const auto lastSlot = last >= 0 ? progression.getSlot (last, tabIdx) : nullptr;
    // A tab whose last filled slot is a rest offers no next free slot.
    return lastSlot == nullptr || ! lastSlot->isRest();
}

// Lets the drag methods ignore a multi-drag whose whole selection is the tile already sitting
// here.
bool ChordHolder2::isOnlySelectedItem() const
{
    const auto& items = LassoableSelection::of (manager);
    return tile != nullptr && items.getNumSelected() == 1 && items.isSelected (tile.get());
}

void ChordHolder2::refresh()
{
    auto& state = manager.getState();
    const auto slots = manager.getProgressionModel().getTabSlots (tabIdx, false);
    ChordPtr chord;

    // The slot list may be shorter than this index or hold a null entry; both count as an empty
    // slot.
    if ((size_t) slotIdx < slots.size() && slots[(size_t) slotIdx] != nullptr)
        chord = slots[(size_t) slotIdx]->getChord();

    auto& selection = LassoableSelection::of (manager);

    if (chord != nullptr)
    {
        // With the pads open and no multi-tab values, the tile gets a pad location counted from
        // firstPad, so tab 2 gives firstPad + 2. The drop code later reads this location to tell
        // where a tile came from.
        const auto location =
            state.progressionState.isPadOpen.get() && state.progressionState.multiTabs.get().values.empty()
                ? tabIdx + ChordItemLocation::firstPad
                : (int) ChordItemLocation::slot;

        auto fresh = chord->isRest() ? std::make_unique<RestChordItem> (&manager, slotIdx, location)
                                     : std::make_unique<ChordItem> (&manager, chord, slotIdx, location, nullptr);
        auto freshMice = subscribeMouse (*fresh, this, false);
        addAndMakeVisible (*fresh);

        if (tile != nullptr)
        {
            // A selected tile keeps its place in the selection through the rebuild.
            selection.replaceItem (tile.get(), fresh.get());

            // The subscription refers to the old tile, so it is dropped before the assignment
            // below destroys that tile. The selection was switched over first, while both tiles
            // existed.
            tileMice.reset();
            removeChildComponent (tile.get());
        }

        tile = std::move (fresh);
        tileMice = std::move (freshMice);
        plusButton.setAlpha (0.0f);
    }
    else
    {
        if (tile != nullptr)
        {
            // The selection keeps pointers to tiles, so this one leaves it before it is destroyed.
            selection.deselect (tile.get());
            tileMice.reset();
            removeChildComponent (tile.get());
            tile.reset();
        }

        dropHighlight = false;
        // The next free slot shows its plus at half strength all the time; in other empty slots it
        // appears on hover.
        plusButton.setAlpha (isNextFreeSlot() ? 0.5f : 0.0f);
    }

    // Called directly because a new tile has no bounds yet, and the holder's own size may not have
    // changed.
    resized();
    repaint();
}

void ChordHolder2::mouseEnter (const juce::MouseEvent&)
{
    // The next free slot is left out, since its plus is already visible and mouseExit must not
    // fade it away.
    if (tile == nullptr && ! isNextFreeSlot())
        fadePlus (plusButton, 0.5f, 80);
}

void ChordHolder2::mouseExit (const juce::MouseEvent&)
{
    if (tile == nullptr && ! isNextFreeSlot())
        fadePlus (plusButton, 0.0f, 60);
}

void ChordHolder2::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Width of the insert strip: 10 pixels, or the whole width when the holder is narrower. At a
    // width of 92 the plus starts at 12 and is 92 - 10 - 4 = 78 wide.
    const auto m = juce::jmin (w, 10);

    if (tile != nullptr)
        tile->setBounds (11, 1, 80, 56);

    plusButton.setBounds (m + 2, 2, juce::jmax (0, w - m - 4), h < 5 ? 0 : h - 4);
    insertStrip.setBounds (0, 0, m, h);
}

void ChordHolder2::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto m = (float) juce::jmin (getWidth(), 10);
    const auto base = slotBase (*this);

    g.setColour (over (base, 0x08ffffff));
    g.drawRoundedRectangle (m + 1.0f, 1.0f, w - m - 2.0f, h - 2.0f, 7.0f, 1.0f);
    // The inner rim is nearly invisible around a tile (8/255 black) and about half black around an
    // empty slot.
    g.setColour (over (base, tile != nullptr ? 0x08000000 : 0x80000000));
    g.drawRoundedRectangle (m + 2.0f, 2.0f, w - m - 4.0f, h - 4.0f, 6.0f, 1.0f);

    if (tile != nullptr)
    {
        g.setColour (over (base, 0x05ffffff));
        g.drawRoundedRectangle (m + 3.0f, 3.0f, w - m - 6.0f, h - 6.0f, 5.0f, 2.0f);

        if (tile->isRest())
            g.drawRoundedRectangle (m + 5.0f, 5.0f, w - m - 10.0f, h - 10.0f, 5.0f, 5.0f);
    }
    else
    {
        g.setColour (base);
        g.fillRoundedRectangle (m + 2.0f, 2.0f, w - m - 4.0f, h - 4.0f, 6.0f);

        // During a chord drag all empty holders darken to show that they take a drop; those with
        // dropHighlight set get a lighter centre.
        if (builder.chordDragActive)
        {
            g.setColour (over (base, 0x1f000000));
            g.fillRoundedRectangle (m + 3.0f, 3.0f, w - m - 6.0f, h - 6.0f, 5.0f);

            if (dropHighlight)
            {
                g.setColour (over (base, 0x0affffff));
                g.fillRoundedRectangle (m + 4.0f, 4.0f, w - m - 8.0f, h - 8.0f, 4.0f);
            }
        }
    }

    auto& progression = manager.getProgressionModel();

    // Marks the slot the chord editor is working on, the pair of indices that editNewChord stores.
    // It is drawn after the fills so that they do not cover it.
    if (manager.getState().displayState.isEditingChord.get() && progression.isEditingTabNum.load() == tabIdx &&
        progression.isEditingIndex.load() == slotIdx)
    {
        g.setColour (juce::Colour (0xffffa500));
        g.drawRoundedRectangle (m + 2.0f, 2.0f, w - m - 4.0f, h - 4.0f, 5.0f, 2.0f);
    }
}

//==============================================================================
bool ChordHolder2::isInterestedInDragSource (const SourceDetails& details)
{
    return isChordDrag (details);
}

// The holders that count tiles would land on, from this slot to the right in the selected tab. The
// range ends at the tab's eighth slot: from slot 6 with four tiles it covers 6 and 7.
std::vector<ChordHolder2*> ChordHolder2::dropRange (int count) const
{
    std::vector<ChordHolder2*> range;
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    for (int s = slotIdx; s < juce::jmin (8, slotIdx + count); ++s)
        if (auto* h = builder.getMatrixList().getHolder (selected, s))
            range.push_back (h);

    return range;
}

void ChordHolder2::itemDragEnter (const SourceDetails& details)
{
    if (details.description.toString() == "ChordItemMulti")
    {
        if (isOnlySelectedItem())
            return;

        // Marks the empty holders of the range; the filled ones are marked by itemDragMove.
        for (auto* h : dropRange (LassoableSelection::of (manager).getNumSelected()))
            if (h->tile == nullptr)
            {
                h->dropHighlight = true;
                h->repaint();
            }

        return;
    }

    if (tile == nullptr)
    {
        dropHighlight = true;
        repaint();
    }
}

void ChordHolder2::itemDragMove (const SourceDetails& details)
{
    if (details.description.toString() == "ChordItemMulti")
    {
        if (isOnlySelectedItem())
            return;

        for (auto* h : dropRange (LassoableSelection::of (manager).getNumSelected()))
            if (h->tile != nullptr)
            {
                h->tile->setDragOverState (1);
                h->tile->repaint();
            }

        return;
    }

    auto* dragged = dynamic_cast<ChordItem*> (details.sourceComponent.get());

    if (dragged == nullptr)
        return;

    const auto fromBuilder = ChordItemLocation::isSlot (dragged->getLocationType());
    const auto alt = LassoableSelection::of (manager).altDragFlag;

    // State 1 goes on a tile that an outside chord or an Alt copy is dropped on, 2 on both tiles
    // of a swap, and 3 on the source of an Alt copy. itemDragExit sets them back to 0.
    if (tile != nullptr)
    {
        if (! fromBuilder)
        {
            tile->setDragOverState (1);
        }
        else if (! alt)
        {
            // Compares the chord pointers, so a tile held over itself does not announce a swap.
            if (dragged->getChord() != tile->getChord())
            {
                tile->setDragOverState (2);
                dragged->setDragOverState (2);
            }
        }
        else
        {
            tile->setDragOverState (1);
            dragged->setDragOverState (3);
        }
    }
    else if (fromBuilder && alt)
    {
        dragged->setDragOverState (3);
    }
}

void ChordHolder2::itemDragExit (const SourceDetails& details)
{
    if (details.description.toString() == "ChordItemMulti")
    {
        // Clears both kinds of mark, the highlight of empty holders and the drag state of filled
        // ones. The range depends on the number of selected tiles, so it matches the marked one as
        // long as the selection stays the same.
        for (auto* h : dropRange (LassoableSelection::of (manager).getNumSelected()))
        {
            h->dropHighlight = false;
            if (h->tile != nullptr)
                h->tile->setDragOverState (0);
            h->repaint();
        }

        return;
    }

    if (tile != nullptr)
    {
        tile->setDragOverState (0);
        tile->repaint();
    }

    if (auto* dragged = dynamic_cast<ChordItem*> (details.sourceComponent.get()))
    {
        dragged->setDragOverState (0);
        dragged->repaint();
    }

    dropHighlight = false;
    repaint();
}

void ChordHolder2::itemDropped (const SourceDetails& details)
{
    // A direct drop uses the tab numbers as they are, swaps instead of moving when the slot is
    // filled, and starts its own undo transaction.
    dropItems (details, 0, false, true);
}

// Fills in the slot and tab a tile comes from and returns true, or returns false for a tile from
// outside the builder or without a holder. tabOffset corrects the tab: a holder in tab 2 with an
// offset of 1 means tab 3.
bool ChordHolder2::findSourceSlot (ChordItem& t, int tabOffset, Source& source)
{
    source.tile = &t;

    if (! ChordItemLocation::isSlot (t.getLocationType()))
        return false;

    if (auto* holder = t.findHolder())
    {
        source.slot = holder->getHolderSlot();
        source.tab = holder->getHolderTab() + tabOffset;
        return true;
    }

    return false;
}

void ChordHolder2::dropItems (const SourceDetails& details, int tabOffset, bool move, bool newTransaction)
{
    if (! isChordDrag (details))
        return;

    auto& progression = manager.getProgressionModel();

    // A caller that passes false has its drop added to the transaction already open.
    if (newTransaction)
        progression.getUndoManager().beginNewTransaction();

    const auto t = tabIdx, s = slotIdx;

    if (details.description.toString() == "ChordItem")
    {
        auto* dragged = dynamic_cast<ChordItem*> (details.sourceComponent.get());

        if (dragged == nullptr)
            return;

        Source source;
        const auto fromBuilder = findSourceSlot (*dragged, tabOffset, source);
        const auto alt = LassoableSelection::of (manager).altDragFlag;

        if (! fromBuilder)
        {
            progression.addSlot (dragged->getChord(), s, t, true, false);
        }
        else if (tile != nullptr)
        {
            // On a filled slot Alt copies over it, move replaces it, and otherwise the two slots
            // trade places. Dropping a tile on itself without Alt or move changes nothing.
            if (alt)
            {
                progression.copySlot (source.slot, source.tab, s, t);
            }
            else if (move)
            {
                progression.moveSlot (source.slot, source.tab, s, t);
                progression.ensureTabExists (source.tab, false);
            }
            else if (dragged->getChord() != tile->getChord())
            {
                // Held over both the index check and the swap, so a thread that takes the same
                // lock cannot change the tabs in between. The undo manager takes ownership of the
                // new action.
                const juce::ScopedLock sl (progression.getTabsLock());

                if (source.slot < 8 && s < 8 && progression.validAccessTabIdx (source.tab) &&
                    progression.validAccessTabIdx (t))
                    progression.getUndoManager().perform (
                        new ProgressionModel::swapSlotAt (progression, source.slot, source.tab, s, t));
                else
                    juce::Logger::writeToLog ("ProgressionModel:: swapSlot : Failed");
            }
        }
        else
        {
            auto g = t;
            const auto fromPad = dragged->getLocationType() >= ChordItemLocation::firstPad &&
                                 dragged->getLocationType() <= ChordItemLocation::lastPad;

            if (fromPad && progression.isNewTabIdx (t))
            {
                if (! progression.ensureTabExists (t, false))
                    return;

                // The created tab need not have the index of the row the pad was dropped on. If
                // the last tab is now 4, the chord goes there even when t is 6.
                g = progression.getLastTabIdx();
            }

            if (alt)
                progression.copySlot (source.slot, source.tab, s, g);
            else
                progression.moveSlot (source.slot, source.tab, s, g);
        }

        refresh();
        return;
    }

    // Several tiles.
    if (isOnlySelectedItem())
        return;

    auto& state = manager.getState();
    const auto padsOpen = state.progressionState.isPadOpen.get();

    if (padsOpen && progression.isNewTabIdx (t))
        progression.ensureTabExists (t, false);

    const auto n = (int) LassoableSelection::of (manager).getSelectedChordItems().size();

    // From slot 5 three tiles end at slot 7 and fit; a fourth would need another tab.
    if (s + n <= 8)
    {
        dropSelection (tabOffset);
    }
    else if (t + 1 == ProgressionModel::maxTabs)
    {
        // There is no further tab to run on into, so the tiles that fit are placed and the rest
        // stay where they were.
        manager.addNotification ("Not enough space left inside tab, reaching max tab num");
        dropSelection (tabOffset);
    }
    else
    {
        placeSelection (tabOffset, true);
    }

    refresh();
}

void ChordHolder2::dropSelection (int tabOffset)
{
    // Must come before deselectAll, because placeSelection takes its tiles from the selection.
    placeSelection (tabOffset, false);

    auto& selection = LassoableSelection::of (manager);
    selection.deselectAll();

    auto& progression = manager.getProgressionModel();

    // With the pads open a drop can land in a tab other than the selected one. That tab is then
    // selected, provided it exists, and the mapping follows it.
    if (manager.getState().progressionState.isPadOpen.get() && progression.tabExists (tabIdx) &&
        progression.selectedTabNum.load() != tabIdx)
    {
        progression.selectTab (tabIdx);
        manager.getMappingController().refreshProgressionTabMapping();
    }
}

// Works in three passes: copy all sources, write them to consecutive slots from this one, then
// blank the sources that were moved. With spill the writing goes on in the next empty tab after
// the eighth slot; without it the remaining tiles are not placed.
void ChordHolder2::placeSelection (int tabOffset, bool spill)
{
    auto& progression = manager.getProgressionModel();
    const auto tiles = LassoableSelection::of (manager).getSelectedChordItems();
    // Read from the keyboard at the moment of the drop, whereas the single-tile path uses
    // altDragFlag.
    const auto alt = juce::ModifierKeys::currentModifiers.isAltDown();

    // Every source is read before the first slot is written, so overlapping sources and
    // destinations lose nothing.
    struct Item
    {
        ChordPtr chord;
        // A copy of the source slot. It stays null for a tile without one, which is then added by
        // its chord and has no source to blank.
        ProgressionModel::SlotPtr content;
        int slot = -1, tab = -1;
    };

    std::vector<Item> items;

    for (auto* t : tiles)
    {
        if (t->getChord() == nullptr)
            continue;

        Item item;
        item.chord = t->getChord();
        Source source;

        if (findSourceSlot (*t, tabOffset, source))
            if (auto slot = progression.getSlot (source.slot, source.tab))
            {
                item.slot = source.slot;
                item.tab = source.tab;
                // The contents are copied into a new PSlot, so overwriting the source slot later
                // does not alter what is still to be pasted.
                item.content = std::make_shared<PSlot> (source.slot, source.tab);
                copySlotContents (slot, item.content);
            }

        items.push_back (std::move (item));
    }

    std::vector<std::pair<int, int>> written; // (slot, tab)
    std::vector<bool> placed (items.size(), false);
    auto tab = tabIdx, slot = slotIdx;

    for (size_t i = 0; i < items.size(); ++i)
    {
        if (slot >= 8)
        {
            if (! spill)
                break;

            // Counted beforehand to find out whether getNextEmptyTab added a tab or returned one
            // that was already there.
            const auto tabsBefore = progression.getNumTabs();
            const auto next = progression.getNextEmptyTab (tab, false);

            if (next == nullptr)
                break;

            // If a tab is inserted at index 2, a source recorded in tab 2 now lies in tab 3, and
            // blanking would hit the wrong slot without the correction below. A tab appended at
            // the end moves nothing.
            const auto nextIdx = next->tabIdx.load();

            // A pattern inserted before others moves every later source along.
            if (progression.getNumTabs() > tabsBefore && nextIdx < progression.getNumTabs() - 1)
                for (auto& item : items)
                    if (item.tab >= nextIdx)
                        ++item.tab;

            tab = nextIdx;
            slot = 0;
        }

        auto& item = items[i];

        // A tile from the builder brings its whole slot content along; one from outside has just
        // its chord.
        if (item.content != nullptr)
            progression.pasteSlot (item.content, slot, tab);
        else
            progression.addSlot (item.chord, slot, tab, false, false);

        written.emplace_back (slot, tab);
        placed[i] = true;
        ++slot;
    }

    // With Alt the drop is a copy, so the sources stay.
    if (alt)
        return;

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];

        // A tile that found no room keeps its source slot, so its chord is not lost.
        if (! placed[i] || item.content == nullptr)
            continue;

        // A source that was also a destination already holds new content. Moving slots 0 and 1 to
        // 1 and 2 turns slot 0 into a rest and leaves slot 1 alone.
        if (std::find (written.begin(), written.end(), std::make_pair (item.slot, item.tab)) == written.end())
            progression.replaceSlotWithRest (item.slot, item.tab);
    }
}

void ChordHolder2::editNewChord()
{
    // Looked up before the model is touched, so without a host the editing indices keep their
    // values.
    auto* host = builder.findHost();

    if (host == nullptr)
        return;

    auto& progression = manager.getProgressionModel();
    // Both indices are set before the editor opens, so it finds its target slot in place; paint
    // reads the same pair.
    progression.isEditingIndex.exchange (slotIdx);
    progression.isEditingTabNum.exchange (tabIdx);

    if (progression.isNewTabIdx (tabIdx))
        progression.ensureTabExists (tabIdx, true);

    if (manager.getState().progressionState.isMatrixOpen.get())
        builder.toggleMatrixPanel (false);

    host->setChordEditorOpen (true);
    // Repaints the whole builder, since the editing ring may also have to disappear from another
    // holder.
    builder.repaint();
}

} // namespace harvex
