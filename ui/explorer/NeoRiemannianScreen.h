#pragma once

#include "ui/explorer/ChordRowsScreen.h"
#include "ui/shell/kit/HarvexButton.h"

#include <array>

namespace harvex
{

/** The descriptions under the P, L, R, N and S tiles, for a minor source chord or any other. */
juce::StringArray getNeoRiemannianDescriptions (bool sourceIsMinor);

/**
    The drop place of a transformation row's source chord: it takes a dragged chord tile and
    shows the row's source as a tile of its own (index 0, the row's location). A drop does not
    change the slot; the row shows what the state then holds.
*/
class NeoRiemannianSourceSlot : public juce::Component, public juce::DragAndDropTarget
{
public:
    NeoRiemannianSourceSlot (HarvexManager& manager, int locationType);

    std::function<void (ChordItem&)> onItemDropped;

    void refreshItem (const ChordPtr& chord);
    void clearItem();
    ChordItem* getTile() const noexcept { return tile.get(); }
    ChordPtr getChord() const { return tile != nullptr ? tile->getChord() : nullptr; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    HarvexManager& manager;
    int locationType;
    std::shared_ptr<ChordItem> tile;
    bool highlighted = false;
};

/** One transformation row: the source slot, and the five transformations of its chord (or a hint). */
class NeoRiemannianRow : public juce::Component, public juce::AsyncUpdater
{
public:
    NeoRiemannianRow (HarvexManager& manager, int rowIndex, int locationType, bool expanded);
    ~NeoRiemannianRow() override;

    std::function<void()> onRowUpdated;
    ModulationChordLine line;
    juce::Label label;
    NeoRiemannianSourceSlot sourceSlot;

    void refresh();
    void updateRowVisibility();
    bool hasSourceChord() const { return sourceSlot.getChord() != nullptr; }
    void setExpanded (bool shouldBeExpanded);
    bool isExpanded() const noexcept { return expanded; }
    int getRowIndex() const noexcept { return rowIndex; }

    void onSourceDropped (ChordItem& dropped);

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;

private:
    HarvexManager& manager;
    int rowIndex;
    bool expanded;
};

/**
    The NEO-RIEMANNIAN tool: the current scale's chords, and under them up to three rows of the
    P, L, R, N and S transformations of a source chord dropped on each row. A row shows once the
    row above holds a chord; with "Select on Click" a click passes a chord on to the next row.
    The sources live in ModulationState, so the rows survive the editor.
*/
class NeoRiemannianScreen : public ChordRowsScreen
{
public:
    NeoRiemannianScreen (HarvexManager& manager, ModulationExplorer& explorer);

    ModulationChordLine scaleLine;
    std::array<std::unique_ptr<NeoRiemannianRow>, 3> rows;
    HarvexButton clearButton{"harvex2bt2"};

    void refresh (bool keepSelection) override;
    void modulationPropertyChanged (const juce::Identifier&) override;

    void updateRow (int index);
    void updateRows();
    void onScaleChordClicked();
    void onRowChordClicked (int row);
    void clearAllRows();

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    std::vector<BaseChordItemsComponent*> getLines() override;
    void addOtherLassoItems (juce::Array<Lassoable*>&, const juce::Rectangle<int>&) override;
};

} // namespace harvex
