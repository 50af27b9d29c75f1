#pragma once

#include "ui/browser/ChordTiles.h"
#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"

#include <memory>

namespace harvex
{

class HarvexManager;
class ProgressionBuilder2;

/** The narrow strip on a slot's left edge: a chord dropped on it is inserted before the slot. It
    takes drops only while a chord drag runs; the main view switches it on and off. */
class SubDropArea : public HarvexComponent, public juce::DragAndDropTarget
{
public:
    SubDropArea (HarvexManager* manager, int insertIdx);

    const int insertIdx;
    bool highlighted = false;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void paint (juce::Graphics&) override;
    void propertyChanged (const juce::Identifier&) override {}
};

/**
    One slot of one pattern: the chord tile of the slot's chord or, empty, an "Add new chord" plus.
    Dropped chords reach the progression here, each drop one undo step; the slot then rebuilds
    itself from the model.
*/
class ChordHolder2 : public juce::Component, public juce::DragAndDropTarget, public SlotTileHolder
{
public:
    ChordHolder2 (HarvexManager& manager, ProgressionBuilder2& builder, int slotIdx);

    /** Rebuilds the tile (or the plus) from the model. */
    void refresh();

    /** The empty slot after the selected pattern's last chord, where the plus always shows. */
    bool isNextFreeSlot() const;
    /** This slot's tile is the only selected item. */
    bool isOnlySelectedItem() const;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    /** The drop rules; tabOffset moves every source slot's pattern, move turns a swap into a move,
        newTransaction starts an undo step first. */
    void dropItems (const SourceDetails&, int tabOffset, bool move, bool newTransaction);
    /** Fills this pattern from this slot on with the selected tiles. */
    void dropSelection (int tabOffset);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getHolderTab() const override { return tabIdx; }
    int getHolderSlot() const override { return slotIdx; }

    ChordItem* getTile() const noexcept { return tile.get(); }
    ChordItemPlusButton& getPlusButton() noexcept { return plusButton; }
    SubDropArea& getInsertStrip() noexcept { return insertStrip; }

    bool dropHighlight = false;
    int tabIdx = 0;
    const int slotIdx;

private:
    struct Source
    {
        ChordItem* tile = nullptr;
        int slot = -1, tab = -1;
    };

    /** The slot and pattern behind a builder tile, or none. */
    static bool findSourceSlot (ChordItem& tile, int tabOffset, Source& source);
    void placeSelection (int tabOffset, bool spill);
    std::vector<ChordHolder2*> dropRange (int count) const;
    /** The plus: a rest here, the chord editor open on it. */
    void editNewChord();

    HarvexManager& manager;
    ProgressionBuilder2& builder;
    ChordItemPlusButton plusButton;
    std::unique_ptr<ChordItem> tile;
    SubDropArea insertStrip;
    SubscriptionHandle plusMice, tileMice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordHolder2)
};

} // namespace harvex
