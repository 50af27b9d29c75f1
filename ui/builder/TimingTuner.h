#pragma once

#include "core/state/HarvexState.h"
#include "ui/builder/TunerList.h"
#include "ui/shell/kit/HarvexSelector.h"

#include <array>

namespace harvex
{

class ProgressionBuilder2;

/** How long one slot's chord plays, as a factor of the global chord length, and how often. */
class TimingTuner : public SlotTuner, public juce::ComboBox::Listener
{
public:
    TimingTuner (HarvexManager& manager, ChordHolder2& holder);

    static constexpr int numDurations = 24, firstDurationId = 10;
    /** The factors the menu offers; the thirds are the nearest floats, as the slots store them. */
    static const std::array<float, numDurations>& durationValues();
    static const juce::StringArray& durationLabels();

    void refresh() override;
    void setHighlighted (bool highlighted) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void applyToSlot (bool newTransaction);

    HarvexSelector2 durationSelector{"nobackground"}, repeatSelector{"nobackground"};
    bool stepMirrored = false;

private:
    void mirrorStep (HarvexSelector2 TimingTuner::*selector, bool next);

    SubscriptionHandle durationWatch, repeatWatch;
};

using TimingTunerList = TunerList<TimingTuner>;

/** The "PLAYBACK TIMINGS" section: the row labels, the global speed button and the columns. */
class TimingTunerListHolder : public juce::Component, public HarvexState::PropertyListener
{
public:
    TimingTunerListHolder (HarvexManager& manager, ProgressionBuilder2& builder);

    static juce::String globalSpeedText (float factor);

    void propertyChanged (const juce::Identifier& property) override;
    void showGlobalSpeedSettings();
    void resized() override;
    void paint (juce::Graphics&) override;
    std::vector<SlotTuner*> getSelectedTuners() const { return list.getSelectedTuners(); }

    HarvexManager& manager;
    TimingTunerList list;
    HarvexButton globalSpeedButton{"nobackground"};

private:
    SubscriptionHandle speedWatch;
};

} // namespace harvex
