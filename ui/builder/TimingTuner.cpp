/*
 * Edits the duration factor and repeat count of progression slots, and shows the global playback
 * speed beside the columns. refresh reads a slot into the two selectors; in the other direction a
 * selector change reaches comboBoxChanged, which writes either the whole selection or just this
 * slot to the progression model. An arrow click also runs mirrorStep, which steps the other
 * selected tuners and marks them with stepMirrored, so that each writes its own slot. The flag
 * lasts until the next comboBoxChanged, which clears it.
 */
#include "ui/builder/TimingTuner.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Switches.h"

namespace harvex
{

namespace
{
    void styleTimingSelector (HarvexSelector2& selector, const juce::String& tip, const juce::String& previous,
                              const juce::String& next)
    {
        selector.display.font = getRegularFont (14.0f);
        selector.setColour (colourIds::selectorValue, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
        selector.setColour (colourIds::selectorArrow, juce::Colours::white.withAlpha ((juce::uint8) 0x4C));
        selector.display.setTooltip (tip);
        selector.display.comboBox.setTooltip (tip);
        selector.previousButton.setTooltip (previous);
        selector.nextButton.setTooltip (next);
    }
} // namespace

const std::array<float, TimingTuner::numDurations>& TimingTuner::durationValues()
{
    // A position in this table ties the parts together: it picks the text in durationLabels and,
    // added to firstDurationId, gives the menu id. For example, 1.0f is at position 5 and has id
    // 15. A value added or moved here needs the same change in the labels, and refresh relies on
    // id 15 being "x 1".
    static const std::array<float, numDurations> values{
        0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.75f, 1.0f, 1.25f, 4.0f / 3.0f,  1.5f, 5.0f / 3.0f,  1.75f, 2.0f,
        2.25f, 7.0f / 3.0f, 2.5f, 8.0f / 3.0f, 2.75f, 3.0f, 3.25f, 10.0f / 3.0f, 3.5f, 11.0f / 3.0f, 3.75f, 4.0f};
    return values;
}

const juce::StringArray& TimingTuner::durationLabels()
{
    static const juce::StringArray labels{
        "x 0.25", "x 0.33", "x 0.5", "x 0.66", "x 0.75", "x 1", "x 1.25", "x 1.33", "x 1.5", "x 1.66", "x 1.75", "x 2",
        "x 2.25", "x 2.33", "x 2.5", "x 2.66", "x 2.75", "x 3", "x 3.25", "x 3.33", "x 3.5", "x 3.66", "x 3.75", "x 4"};
    return labels;
}

TimingTuner::TimingTuner (HarvexManager& m, ChordHolder2& h)
    : SlotTuner (m, h)
{
    for (int i = 0; i < numDurations; ++i)
        durationSelector.display.comboBox.addItem (durationLabels()[i], firstDurationId + i);

    // The id is the repeat count itself, so getSelectedId can go to the model without conversion.
    for (int r = 1; r <= 4; ++r)
        repeatSelector.display.comboBox.addItem (juce::String (r), r);

    styleTimingSelector (durationSelector, "Select Chord duration", "Previous Chord duration", "Next Chord duration");
    styleTimingSelector (repeatSelector, "Select Chord repeat value", "Previous repeat value", "Next repeat value");
    durationSelector.onPrevious = [this] { mirrorStep (&TimingTuner::durationSelector, false); };
    durationSelector.onNext = [this] { mirrorStep (&TimingTuner::durationSelector, true); };
    repeatSelector.onPrevious = [this] { mirrorStep (&TimingTuner::repeatSelector, false); };
    repeatSelector.onNext = [this] { mirrorStep (&TimingTuner::repeatSelector, true); };
    durationWatch = subscribe (durationSelector.display.comboBox, this);
    repeatWatch = subscribe (repeatSelector.display.comboBox, this);
    addAndMakeVisible (durationSelector);
    addAndMakeVisible (repeatSelector);
    // Comes after the menus are filled, because it selects entries by id.
    refresh();
}

void TimingTuner::refresh()
{
    const auto slot = getSlot();

    if (slot == nullptr)
        return;

    if (slot->getChord() != nullptr)
    {
        const auto& values = durationValues();
        const auto factor = slot->getDurationCoefficient();
        // The comparison is exact, so the slot's factor has to be the same float as the table
        // entry. A factor that is not found gives position 24 and so id 34, one past the last menu
        // id.
        const auto found = std::find (values.begin(), values.end(), factor);
        durationSelector.setEnabled (true);
        showSelectorValue (durationSelector, firstDurationId + (int) std::distance (values.begin(), found));
        repeatSelector.setEnabled (true);
        // A repeat count outside the menu is shown as the nearest entry: 6 appears as 4, and 0 as
        // 1.
        showSelectorValue (repeatSelector, juce::jlimit (1, 4, slot->getRepeat()));
    }
    else
    {
        // A slot without a chord shows "x 1" and one repeat, with both selectors disabled.
        showSelectorValue (durationSelector, 15);
        showSelectorValue (repeatSelector, 1);
        durationSelector.setEnabled (false);
        repeatSelector.setEnabled (false);
    }
}

void TimingTuner::setHighlighted (bool highlighted)
{
    durationSelector.setHighlighted (highlighted);
    repeatSelector.setHighlighted (highlighted);
}

void TimingTuner::resized()
{
    const auto w = getWidth(), half = getHeight() / 2;
    durationSelector.setBounds (0, 0, w, half);
    repeatSelector.setBounds (0, half, w, half);
}

void TimingTuner::applyToSlot (bool newTransaction)
{
    const auto position = durationSelector.getSelectedId() - firstDurationId;

    // An empty combo box reports id 0, which gives position -10. The check stops that from
    // indexing the table, and nothing is written.
    if (position >= 0 && position < numDurations)
        manager.getProgressionModel().setSlotTiming (holder.slotIdx, holder.tabIdx, durationValues()[(size_t) position],
                                                     repeatSelector.getSelectedId(), newTransaction);
}

void TimingTuner::comboBoxChanged (juce::ComboBox*)
{
    const auto slots = getSelectedSlots();
    const auto inSelection = isInSelection();

    // A direct choice in a selected tuner goes to all selected slots in one call. Both values are
    // passed whichever selector changed, so choosing a repeat count also sends this tuner's
    // duration to those slots.
    if (! slots.empty() && ! stepMirrored && inSelection)
    {
        const auto position = durationSelector.getSelectedId() - firstDurationId;

        if (position >= 0 && position < numDurations)
            manager.getProgressionModel().setTimingOnSlots (slots, durationValues()[(size_t) position],
                                                            repeatSelector.getSelectedId());

        stepMirrored = false;
        return;
    }

    // The argument is false just for a mirrored step inside the selection, where mirrorStep has
    // already opened the transaction. A tuner outside the selection writes its own slot as a
    // separate undo step.
    applyToSlot (slots.empty() || ! inSelection || ! stepMirrored);
    stepMirrored = false;
}

// Repeats an arrow click on the same selector of the other selected tuners. The member pointer
// names that selector, so one method serves both duration and repeat. If this tuner is not
// selected, nothing is mirrored and its flag stays as it was.
void TimingTuner::mirrorStep (HarvexSelector2 TimingTuner::*selector, bool next)
{
    const auto tuners = selectedTunersOf<TimingTuner> (*this);

    if (std::find (tuners.begin(), tuners.end(), this) == tuners.end())
        return;

    // Every stepped tuner writes without opening a transaction, so one click is one undo step.
    manager.getProgressionModel().getUndoManager().beginNewTransaction();

    for (auto* t : tuners)
    {
        if (t == this)
            continue;

        auto& s = t->*selector;
        // Each tuner steps from its own index, so selected slots with different values keep their
        // differences instead of all taking this tuner's value.
        const auto index = s.display.comboBox.getSelectedItemIndex();
        next ? s.selectNextItem (index) : s.selectPreviousItem (index);
        t->stepMirrored = true;
    }

    stepMirrored = true;
}

//==============================================================================
TimingTunerListHolder::TimingTunerListHolder (HarvexManager& managerToUse, ProgressionBuilder2& builder)
    : manager (managerToUse)
    , list (managerToUse, builder.getMatrixList())
{
    addAndMakeVisible (list);
    globalSpeedButton.font = getRegularFont (10.0f);
    globalSpeedButton.justification = juce::Justification::topLeft;
    globalSpeedButton.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0x66);
    globalSpeedButton.setButtonText (globalSpeedText (manager.getState().triggerState.playbackSpeedFactor.get()));
    globalSpeedButton.onClick = [this] { showGlobalSpeedSettings(); };
    addAndMakeVisible (globalSpeedButton);
    speedWatch = manager.getState().subscribe (this, manager.getState().triggerState.playbackSpeedFactor);
}

juce::String TimingTunerListHolder::globalSpeedText (float factor)
{
    // The plural starts above 1: a factor of 0.5 or 1 reads "BEAT", and 1.5 reads "BEATS".
    return "X GLOBAL: " + juce::String (factor) + " BEAT" + (factor > 1.0f ? "S" : "");
}

void TimingTunerListHolder::propertyChanged (const juce::Identifier& property)
{
    auto& speed = manager.getState().triggerState.playbackSpeedFactor;

    if (property == speed.getPropertyID())
        globalSpeedButton.setButtonText (globalSpeedText (speed.get()));
}

void TimingTunerListHolder::showGlobalSpeedSettings()
{
    auto* host = findParentComponentOfClass<SideMenuHost>();

    if (host == nullptr)
        return;

    auto& panel = manager.getState().displayState.selectedSideMenuPanel;

    // The first click opens the menu on panel 1. While it is open, further clicks go through
    // panels 2 and 3 and back to 1. The null undo manager keeps these switches out of the undo
    // history.
    if (! host->isSideMenuShowing())
    {
        panel.setValue (1, nullptr);
        host->getSideMenu().resized();
        host->getSideMenu().setAlwaysOnTop (true);
        host->setSideMenuOpen (true);
    }
    else
    {
        panel.setValue (panel.get() >= 3 ? 1 : panel.get() + 1, nullptr);
    }
}

void TimingTunerListHolder::resized()
{
    list.setBounds (121, 0, 732, getHeight());
    globalSpeedButton.setBounds (26, 20, 60, 16);
}

void TimingTunerListHolder::paint (juce::Graphics& g)
{
    // The duration label ends at y 19, just above the speed button at y 20. The repeat label
    // starts at half the height, the same split that TimingTuner::resized uses for its selectors.
    drawTunerLabel (g, "DURATION", {26, 0, 70, 19}, juce::Justification::bottomLeft);
    drawTunerLabel (g, "REPEAT", {26, getHeight() / 2, 70, getHeight() / 2});
}

} // namespace harvex
