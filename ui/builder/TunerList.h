#pragma once

#include "progression/ProgressionModel.h"
#include "ui/builder/ChordHolder2.h"

#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;
class ChordHolderList;

/** One tuner column: the settings of one slot of one pattern, read from and written to the model. */
class SlotTuner : public juce::Component
{
public:
    SlotTuner (HarvexManager& manager, ChordHolder2& holder);

    virtual void refresh() = 0;
    virtual void setHighlighted (bool highlighted) = 0;

    /** The slot's tile is in the multi-selection. */
    bool isInSelection() const;
    ProgressionModel::SlotPtr getSlot() const;
    /** The selected slots of the selected pattern, through the list that holds this tuner. */
    std::vector<ProgressionModel::SlotPtr> getSelectedSlots() const;

    HarvexManager& manager;
    ChordHolder2& holder;
    const int tabIdx;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotTuner)
};

/** The columns of one tuner section: a tuner for every slot of every possible pattern, of which
    only the selected pattern's show, 88 px wide at the slot grid's 92 px pitch. The ground shades
    runs of one voice group and marks every fourth column. */
class TunerListBase : public juce::Component
{
public:
    static constexpr int columnWidth = 88, columnPitch = 92;

    TunerListBase (HarvexManager& manager, ChordHolderList& holders);

    SlotTuner* getTuner (int tabIdx, int slotIdx) const;
    const std::vector<std::unique_ptr<SlotTuner>>& getTuners() const noexcept { return tuners; }
    /** The showing tuners whose slots are selected, in list order. */
    std::vector<SlotTuner*> getSelectedTuners() const;
    /** The slots of the selected pattern whose tiles are in the multi-selection. */
    std::vector<ProgressionModel::SlotPtr> getSelectedSlots() const;
    void refreshTab (int tabIdx);

    void resized() override;
    void paint (juce::Graphics&) override;

protected:
    template <typename Tuner>
    void build()
    {
        const auto selected = selectedTab();

        for (int p = 0; p < ProgressionModel::maxTabs; ++p)
            for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
            {
                auto tuner = std::make_unique<Tuner> (manager, *holderAt (p, s));
                addChildComponent (*tuner);
                tuner->setVisible (p == selected);
                tuners.push_back (std::move (tuner));
            }
    }

    ChordHolder2* holderAt (int tabIdx, int slotIdx) const;
    int selectedTab() const;

    HarvexManager& manager;
    ChordHolderList& holders;
    std::vector<std::unique_ptr<SlotTuner>> tuners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerListBase)
};

template <typename Tuner>
class TunerList : public TunerListBase
{
public:
    TunerList (HarvexManager& m, ChordHolderList& h)
        : TunerListBase (m, h)
    {
        build<Tuner>();
    }

    Tuner* getTunerOf (int tabIdx, int slotIdx) const { return static_cast<Tuner*> (getTuner (tabIdx, slotIdx)); }
};

/** Finds the list that holds a tuner, for its selection. */
template <typename Tuner>
std::vector<Tuner*> selectedTunersOf (const SlotTuner& tuner)
{
    std::vector<Tuner*> out;

    if (auto* list = tuner.findParentComponentOfClass<TunerListBase>())
        for (auto* t : list->getSelectedTuners())
            out.push_back (static_cast<Tuner*> (t));

    return out;
}

/** Draws a label column's text as every tuner section does. */
void drawTunerLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                     juce::Justification justification = juce::Justification::centredLeft);

/** Selects an item without notification, then ticks it and updates the arrows. */
class HarvexSelector2;
void showSelectorValue (HarvexSelector2& selector, int id);

} // namespace harvex
