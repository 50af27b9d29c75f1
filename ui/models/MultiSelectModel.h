#pragma once

#include "core/state/SubscriptionHandle.h"
#include "theory/Chord.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace harvex
{

class HarvexManager;

/** What the editor-wide selection holds: a chord tile, a note tile, a matrix pattern tab or a pad
    pattern tab. The views implement it; the model reads only these answers. */
class MultiSelectItem
{
public:
    enum class Kind
    {
        chordTile,
        noteTile,
        patternTab,
        padTab,
        other
    };

    virtual ~MultiSelectItem() = default;

    virtual Kind getSelectionKind() const noexcept { return Kind::other; }
    /** A chord tile's index in its list and its location code. */
    virtual int getSelectionListIndex() const noexcept { return -1; }
    virtual int getSelectionLocation() const noexcept { return -1; }
    virtual ChordPtr getSelectionChord() const { return nullptr; }
    /** The pattern a tab stands for. */
    virtual int getSelectionTab() const noexcept { return -1; }
    /** The pattern and slot of the builder slot showing a tile; false outside the builder. */
    virtual bool getSelectionSlot (int& tab, int& slot) const
    {
        juce::ignoreUnused (tab, slot);
        return false;
    }
    /** The position in the selection (-1 when not selected) and whether a badge shows it. */
    virtual void setSelectionIndex (int index, bool showIndex) { juce::ignoreUnused (index, showIndex); }
};

/** The view that shows the "Actions" button on the first selected chord tile. */
class MultiSelectToolbarHost
{
public:
    virtual ~MultiSelectToolbarHost() = default;
    /** The chord selection changed: hide at once and ask again (showToolbarTile) after delayMs. */
    virtual void selectionChanged (int delayMs) = 0;
};

/**
    The editor-wide multi-selection of one instance: the selected items per kind in the order they
    joined, one kind at a time; the numbering of the selected chord tiles and whether they show it;
    when the toolbar shows. The view layer's lasso set routes every select and deselect here and
    drops what this refuses. The hub keeps it for the instance's life (MultiSelectModel::of).
    Message thread only.
*/
class MultiSelectModel : public juce::ChangeListener
{
public:
    explicit MultiSelectModel (HarvexManager* manager);
    ~MultiSelectModel() override;

    static MultiSelectModel& of (HarvexManager& manager);

    /** The toolbar shows this long after the last change of the chord tiles. */
    static constexpr int toolbarDelayMs = 440;

    /** The items of one kind in the order they joined; it announces changes asynchronously, so
        a burst of lasso changes is numbered once. */
    class TypedSet : public juce::ChangeBroadcaster
    {
    public:
        const std::vector<MultiSelectItem*>& getItems() const noexcept { return items; }
        bool contains (const MultiSelectItem* item) const;
        int indexOf (const MultiSelectItem* item) const;
        size_t size() const noexcept { return items.size(); }
        bool empty() const noexcept { return items.empty(); }

    private:
        friend class MultiSelectModel;
        std::vector<MultiSelectItem*> items;
    };

    //==============================================================================
    /** An item joined the lasso set; false when it must leave it again (another kind is selected,
        or it is no selectable kind). */
    bool itemSelected (MultiSelectItem* item);
    void itemDeselected (MultiSelectItem* item);
    /** A rebuilt view put a new item in the place of an old one: same position, no renumbering. */
    void itemReplaced (MultiSelectItem* old, MultiSelectItem* fresh);

    TypedSet& getChordItems() noexcept { return chordItems; }
    TypedSet& getNoteItems() noexcept { return noteItems; }
    TypedSet& getPatternTabs() noexcept { return patternTabs; }
    TypedSet& getPadTabs() noexcept { return padTabs; }

    /** The chord tiles in selection order. */
    const std::vector<MultiSelectItem*>& getSelectedChordItems() const noexcept { return chordItems.getItems(); }
    /** Copies of their chords in selection order, rests included. */
    std::vector<ChordPtr> getSelectedChords() const;
    std::vector<ChordPtr> getSelectedChordList() const { return getSelectedChords(); }
    std::vector<ChordPtr> getSelectedNonRestChords() const;
    std::vector<int> getSelectedLocationTypes() const;
    /** The slot indices of the selected builder tiles (location 4) that show the selected
        pattern, in selection order. */
    std::vector<int> getSelectedSlotIndicesOfSelectedTab() const;

    //==============================================================================
    /** What a change of the chord tiles runs: order, numbers and badges, then the toolbar's delay. */
    void numberChordItems();
    void numberNoteItems();

    /** The toolbar's delay ran out: the tile it should sit on, or null to hide (nothing while the
        chord editor is open). */
    MultiSelectItem* getToolbarTile() const;

    void setToolbarHost (MultiSelectToolbarHost* host) noexcept { toolbarHost = host; }
    MultiSelectToolbarHost* getToolbarHost() const noexcept { return toolbarHost; }

    /** Whether Ctrl is held now; the view layer installs the real keyboard's answer. */
    std::function<bool()> isCtrlHeld;

    /** Kept by the view layer: the lasso set that routes here, destroyed before this model. */
    std::shared_ptr<void> lassoSet;

    /** The position in the playing "multi" list of the tile now sounding, -1 when none plays. */
    int playingTileIndex = -1;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void add (TypedSet& set, MultiSelectItem* item);
    bool remove (TypedSet& set, MultiSelectItem* item);

    HarvexManager* manager;
    TypedSet chordItems, noteItems, patternTabs, padTabs;
    MultiSelectToolbarHost* toolbarHost = nullptr;
    std::vector<SubscriptionHandle> setWatches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSelectModel)
};

} // namespace harvex
