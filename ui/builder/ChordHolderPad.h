#pragma once

#include "ui/builder/ChordHolder2.h"
#include "ui/builder/PTabbar.h"
#include "ui/shell/kit/BindIndicator.h"

#include <memory>
#include <vector>

namespace harvex
{

/**
    The chord pads' grid: a row of eight slots for every possible pattern, the row tabs of the
    patterns that exist with a drop zone before the first and after each, a MIDI bind indicator per
    row and the plus that adds a pattern. The slots are made once; tabs and zones on every rebuild.
*/
class ChordHolderPad : public juce::Component
{
public:
    ChordHolderPad (HarvexManager& manager, ProgressionBuilder2& builder);

    static constexpr int rowPitch = 66, firstSlotX = 113, firstRowY = 15;
    /** The columns' pitch for a grid this wide: at least a slot's width. */
    static int getCellPitch (int width) noexcept { return juce::jmax (92, (width - 263) / 8); }

    void rebuildPatternRows();
    void highlightPatternTabs (int selected);
    void refreshAll();
    void addPattern();
    void setZonesActive (bool active);

    ChordHolder2* getHolder (int tabIdx, int slotIdx) const;
    const std::vector<std::unique_ptr<ChordHolder2>>& getHolders() const noexcept { return slots; }
    const std::vector<std::unique_ptr<PTabBasic>>& getRowTabs() const noexcept { return rowTabs; }
    const std::vector<std::unique_ptr<MiniDropzone>>& getDropZones() const noexcept { return dropZones; }
    const std::vector<std::unique_ptr<BindIndicator>>& getBindIndicators() const noexcept { return indicators; }
    HarvexButton newPatternButton{"nobackgroundraised"};

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    HarvexManager& manager;
    std::vector<std::unique_ptr<ChordHolder2>> slots;
    std::vector<std::unique_ptr<BindIndicator>> indicators;
    std::vector<std::unique_ptr<PTabBasic>> rowTabs;
    std::vector<std::unique_ptr<MiniDropzone>> dropZones;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordHolderPad)
};

} // namespace harvex
