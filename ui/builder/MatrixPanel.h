#pragma once

#include "ui/builder/BuilderHost.h"
#include "ui/builder/ChordHolder2.h"
#include "ui/builder/MasterPanel.h"
#include "ui/builder/MatrixTuner.h"
#include "ui/builder/PTabbar.h"
#include "ui/shell/kit/BindIndicator.h"

#include <memory>
#include <vector>

namespace harvex
{

/** Every slot of every possible pattern, created once; it shows the eight of the selected pattern
    in a row of 92 x 58 cells. */
class ChordHolderList : public juce::Component
{
public:
    static constexpr int cellWidth = 92, cellHeight = 58;

    ChordHolderList (HarvexManager& manager, ProgressionBuilder2& builder);

    /** Refreshes the slots of one pattern, then lays the row out again. */
    void refreshTab (int tabIdx);
    /** Selects the tile of every filled slot of the selected pattern, in slot order. */
    void selectAllInSelectedTab();

    ChordHolder2* getHolder (int tabIdx, int slotIdx) const;
    const std::vector<std::unique_ptr<ChordHolder2>>& getHolders() const noexcept { return holders; }

    void resized() override;

private:
    HarvexManager& manager;
    std::vector<std::unique_ptr<ChordHolder2>> holders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordHolderList)
};

/**
    The chord playback matrix mode: closed, the compact bar (pattern tabs, the selected pattern's
    slots and the bar's buttons); open, the matrix tuner below it with close, undo and redo. It
    follows the progression model's and the playback engine's messages.
*/
class MatrixPanel : public MasterPanel, public juce::ActionListener
{
public:
    MatrixPanel (HarvexManager& manager, ProgressionBuilder2& builder);

    void openPanel() override;
    void closePanel() override;
    void showCompactBar();
    void hideCompactBar();
    /** Drops the builder-slot tiles from the selection. */
    void deselectSlotItems();

    void actionListenerCallback (const juce::String& message) override;
    void resized() override;

    ChordHolderList slotList;
    PTabbar tabBar;
    MatrixTuner tuner;
    BindIndicator bindIndicator;

private:
    std::vector<juce::Component*> compactBarParts();

    SubscriptionHandle progressionWatch, playbackWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixPanel)
};

} // namespace harvex
