/*
 * Builds the grid of chord slots and keeps its row tabs, drop zones and plus button in step with
 * the progression model. Slots and bind indicators are created once for every possible pattern,
 * while tabs and zones are thrown away and remade from the model's tabs on each rebuild. A full
 * refresh runs slots first, then rows, then the layout, because the rebuild creates components
 * without placing them.
 */
#include "ui/builder/ChordHolderPad.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

ChordHolderPad::ChordHolderPad (HarvexManager& managerToUse, ProgressionBuilder2& builder)
    : manager (managerToUse)
{
    // The gaps between the children let clicks through to whatever lies beneath, while the
    // children still receive theirs.
    setInterceptsMouseClicks (false, true);

    for (int i = 0; i < ProgressionModel::maxTabs; ++i)
        indicators.push_back (std::make_unique<BindIndicator> (&manager, "Pad" + juce::String (i + 1)));

    for (int p = 0; p < ProgressionModel::maxTabs; ++p)
        for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
        {
            // Slots are appended pattern by pattern, and getHolder and resized both compute
            // positions from that order. A holder learns its pattern through tabIdx, since its
            // constructor takes only the slot.
            auto holder = std::make_unique<ChordHolder2> (manager, builder, s);
            holder->tabIdx = p;
            addAndMakeVisible (*holder);
            slots.push_back (std::move (holder));
        }

    for (size_t i = 0; i < indicators.size(); ++i)
    {
        indicators[i]->setTooltip ("Bind incoming MIDI notes to Pad " + juce::String ((int) i + 1));
        addAndMakeVisible (*indicators[i]);
    }

    newPatternButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf067));
    newPatternButton.font = getIconFontSolid (8.0f);
    newPatternButton.autoFitText = false;
    newPatternButton.onClick = [this] { addPattern(); };
    newPatternButton.setTooltip ("Create new pattern");
    addAndMakeVisible (newPatternButton);
}

ChordHolder2* ChordHolderPad::getHolder (int tabIdx, int slotIdx) const
{
    if (tabIdx < 0 || tabIdx >= ProgressionModel::maxTabs || slotIdx < 0 || slotIdx >= ProgressionModel::slotsPerTab)
        return nullptr;

    // With eight slots to a pattern, pattern 2 and slot 3 give index 2 * 8 + 3 = 19.
    return slots[(size_t) (tabIdx * ProgressionModel::slotsPerTab + slotIdx)].get();
}

void ChordHolderPad::addPattern()
{
    // The row count dates from the last rebuild, so it stands for the patterns that existed then.
    if ((int) rowTabs.size() < ProgressionModel::maxTabs)
        manager.getProgressionModel().addNewTab (true);
}

void ChordHolderPad::rebuildPatternRows()
{
    // Raw pointers taken earlier from getRowTabs or getDropZones dangle after this.
    rowTabs.clear();
    dropZones.clear();
    // The zone before the first pattern carries -1, the others the index of the pattern they
    // follow. There is thus one zone more than there are row tabs, which the layout relies on.
    dropZones.push_back (std::make_unique<MiniDropzone> (&manager, -1));
    addAndMakeVisible (*dropZones.back());

    for (const auto& tab : manager.getProgressionModel().getTabs())
    {
        if (tab == nullptr)
            continue;

        const auto index = tab->tabIdx.load();
        dropZones.push_back (std::make_unique<MiniDropzone> (&manager, index));
        addAndMakeVisible (*dropZones.back());
        rowTabs.push_back (std::make_unique<PTabBasic> (manager, index, tab->tabName));
        addAndMakeVisible (*rowTabs.back());
    }

    highlightPatternTabs (manager.getProgressionModel().selectedTabNum.load());

    const auto room = (int) rowTabs.size() < ProgressionModel::maxTabs;
    newPatternButton.setEnabled (room);
    newPatternButton.setVisible (room);
}

void ChordHolderPad::highlightPatternTabs (int selected)
{
    std::vector<PatternTabBase*> views;
    for (auto& t : rowTabs)
        views.push_back (t.get());

    showPatternSelection (manager, views, selected);
}

void ChordHolderPad::refreshAll()
{
    for (auto& h : slots)
        h->refresh();

    rebuildPatternRows();
    repaint();
    resized();
}

void ChordHolderPad::setZonesActive (bool active)
{
    for (auto& z : dropZones)
        z->setInterceptsMouseClicks (active, false);
}

void ChordHolderPad::paint (juce::Graphics& g)
{
    for (int i = 0; i < (int) rowTabs.size(); ++i)
    {
        // The cast selects the overload that takes alpha as a byte, so odd rows get 5 of 255 and
        // even rows stay clear.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (i % 2 == 1 ? 0x05 : 0)));
        g.fillRect (0, 11 + rowPitch * i, getWidth(), rowPitch);
    }
}

void ChordHolderPad::resized()
{
    const auto w = getWidth();
    const auto pitch = getCellPitch (w);

    for (size_t k = 0; k < slots.size(); ++k)
    {
        // At width 1063 the pitch is (1063 - 263) / 8 = 100, so slot 19 lands in column 3, row 2,
        // at x = 413, y = 147.
        const auto column = (int) k % ProgressionModel::slotsPerTab, row = (int) k / ProgressionModel::slotsPerTab;
        slots[k]->setBounds (firstSlotX + pitch * column, firstRowY + rowPitch * row, 92, 58);
    }

    for (size_t i = 0; i < indicators.size(); ++i)
        indicators[i]->setBounds (w - 47, 36 + rowPitch * (int) i, 34, 18);

    const auto n = (int) rowTabs.size();

    for (int i = 0; i < n; ++i)
    {
        if (i == 0 && ! dropZones.empty())
            dropZones[0]->setBounds (5, 15, 110, 10);

        rowTabs[(size_t) i]->setBounds (10, 31 + rowPitch * i, 100, 26);

        // Zone i + 1 sits under row i, at the lower edge of its slots.
        if ((size_t) i + 1 < dropZones.size())
            dropZones[(size_t) i + 1]->setBounds (5, 72 + rowPitch * i, 110, 10);
    }

    if (n < ProgressionModel::maxTabs)
        newPatternButton.setBounds (49, 32 + rowPitch * n, 22, 22);
}

} // namespace harvex
