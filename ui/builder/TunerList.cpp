/*
 * Lays out, shades and queries a row of per-slot columns, of which those of the model's selected
 * pattern show. The columns lie in one flat vector, pattern after pattern, and getTuner() and
 * paint() both depend on that order. The selected pattern is read from the model on each call and
 * not cached, so resized() has to run after it changes to swap the visible columns.
 */
#include "ui/builder/TunerList.h"

#include "core/HarvexManager.h"
#include "ui/builder/MatrixPanel.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexSelector.h"

#include <algorithm>

namespace harvex
{

SlotTuner::SlotTuner (HarvexManager& managerToUse, ChordHolder2& holderToUse)
    : manager (managerToUse)
    , holder (holderToUse)
    , tabIdx (holderToUse.tabIdx)
{
}

bool SlotTuner::isInSelection() const
{
    auto* tile = holder.getTile();
    return tile != nullptr && tile->getSelectionNumber() >= 0;
}

ProgressionModel::SlotPtr SlotTuner::getSlot() const
{
    return manager.getProgressionModel().getSlot (holder.slotIdx, holder.tabIdx);
}

std::vector<ProgressionModel::SlotPtr> SlotTuner::getSelectedSlots() const
{
    // Looks up through the parents, so a tuner not yet added to its list gets an empty selection.
    // That includes the tuner's own constructor, since build() adds it afterwards.
    if (auto* list = findParentComponentOfClass<TunerListBase>())
        return list->getSelectedSlots();

    return {};
}

//==============================================================================
TunerListBase::TunerListBase (HarvexManager& managerToUse, ChordHolderList& holderList)
    : manager (managerToUse)
    , holders (holderList)
{
}

ChordHolder2* TunerListBase::holderAt (int tabIdx, int slotIdx) const
{
    return holders.getHolder (tabIdx, slotIdx);
}

int TunerListBase::selectedTab() const
{
    return manager.getProgressionModel().selectedTabNum.load();
}

SlotTuner* TunerListBase::getTuner (int tabIdx, int slotIdx) const
{
    // The vector access below is unchecked, so both indices are tested first. Slot 0 of pattern 1
    // sits at index slotsPerTab, right after the last slot of pattern 0.
    if (tabIdx < 0 || tabIdx >= ProgressionModel::maxTabs || slotIdx < 0 || slotIdx >= ProgressionModel::slotsPerTab)
        return nullptr;

    return tuners[(size_t) (tabIdx * ProgressionModel::slotsPerTab + slotIdx)].get();
}

std::vector<ProgressionModel::SlotPtr> TunerListBase::getSelectedSlots() const
{
    return manager.getProgressionModel().getSelectedChordItemSlots();
}

std::vector<SlotTuner*> TunerListBase::getSelectedTuners() const
{
    const auto slots = getSelectedSlots();
    const auto selected = manager.getProgressionModel().selectedTabNum.load();
    std::vector<SlotTuner*> out;

    // Slot numbers repeat in every pattern, so slot and pattern must both match. Walking the
    // tuners rather than the slots gives the result in column order, whatever order the selection
    // came in.
    for (auto& t : tuners)
        if (t->tabIdx == selected)
            if (std::any_of (slots.begin(), slots.end(),
                             [&] (const auto& slot)
                             { return slot->slotIdx == t->holder.slotIdx && slot->tabIdx.load() == t->holder.tabIdx; }))
                out.push_back (t.get());

    return out;
}

void TunerListBase::refreshTab (int tabIdx)
{
    for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
        if (auto* t = getTuner (tabIdx, s))
            t->refresh();

    repaint();
}

void TunerListBase::resized()
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();
    int x = 0;

    for (auto& t : tuners)
    {
        // x moves on for showing columns only, so they start at 0, 92, 184 and so on, whichever
        // pattern is selected.
        if (t->tabIdx == selected)
        {
            t->setBounds (x, 0, columnWidth, getHeight());
            t->setVisible (true);
            x += columnPitch;
        }
        else
        {
            t->setVisible (false);
        }
    }
}

void TunerListBase::paint (juce::Graphics& g)
{
    const auto& model = manager.getProgressionModel();
    const auto selected = model.selectedTabNum.load();
    const auto first = juce::Colours::white.withAlpha ((juce::uint8) 0x0A);
    const auto second = juce::Colours::white.withAlpha ((juce::uint8) 0x05);
    auto shade = first;
    // Starting at 0 lets leading slots of group 0 keep the first shade. Group ids 0, 0, 5, 5, 0
    // give first, first, second, second, first; a missing slot keeps the shade of the column
    // before it.
    int previousGroup = 0;

    for (size_t i = 0; i < tuners.size(); ++i)
    {
        auto& t = *tuners[i];

        if (t.tabIdx != selected)
            continue;

        if (auto slot = model.getSlot (t.holder.slotIdx, selected);
            slot != nullptr && slot->getGroupId() != previousGroup)
        {
            previousGroup = slot->getGroupId();
            shade = shade == first ? second : first;
        }

        g.setColour (shade);
        g.fillRect (t.getBounds());

        // i counts through all patterns, so the marks fall on a pattern's fourth, eighth and later
        // columns as long as slotsPerTab is a multiple of four. The bar fills the 4 px between two
        // columns.
        if ((i + 1) % 4 == 0)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
            g.fillRect (t.getRight(), 0, 4, getHeight());
        }
    }
}

void drawTunerLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification justification)
{
    // The longer labels ("PHRASE STYLE", "PERFORM MODE") take the label column up to the tuner
    // list and squeeze a little in the wider typefaces, rather than ending in an ellipsis.
    constexpr int listLeft = 121, gap = 3;
    // Widens but never narrows: an area ending at 90 is stretched to 118, one ending at 130 stays
    // as it is.
    area.setRight (juce::jmax (area.getRight(), listLeft - gap));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    g.setFont (getRegularFont (14.0f));
    g.drawFittedText (text, area, justification, 1, 0.75f);
}

void showSelectorValue (HarvexSelector2& selector, int id)
{
    // The selection comes first because the tick goes to the selected item, and the old ticks are
    // cleared in between so that two do not show.
    selector.setSelectedId (id, juce::dontSendNotification);
    selector.clearTicks();
    selector.tickSelectedItem();
    selector.updateArrowButtons();
}

} // namespace harvex
