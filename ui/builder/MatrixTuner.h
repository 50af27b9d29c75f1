#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/builder/CollapsiblePanel.h"
#include "ui/builder/StyleTuner.h"
#include "ui/builder/TimingTuner.h"
#include "ui/builder/VoicingTuner.h"

namespace harvex
{

class MatrixTuner;

/** One titled section of the tuner, with a reset button over its header and, for the voicings,
    the play-chords-on-change toggle. */
class TunerCollapsiblePanel : public CollapsiblePanel
{
public:
    TunerCollapsiblePanel (HarvexManager& manager, MatrixTuner& controller, juce::String title, bool collapsed,
                           int contentHeight, bool withToggle);

    void updatePlayChordsButton();
    void resized() override;

    HarvexButton resetButton{"nobackground"};
    std::unique_ptr<HarvexButton> playChordsButton;
    std::function<void()> onReset, onPlayChordsToggle;

private:
    HarvexManager& manager;
    SubscriptionHandle playChordsWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerCollapsiblePanel)
};

/**
    Under the slot grid of the open matrix: the voicing, timing and performance sections of the
    selected pattern, at most one of them open. Every edit goes through the progression model.
*/
class MatrixTuner : public CollapsibleController, public juce::ActionListener, public juce::ChangeListener
{
public:
    MatrixTuner (HarvexManager& manager, ProgressionBuilder2& builder);

    void actionListenerCallback (const juce::String& message) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void layoutTunerLists();
    void refreshSlot (int slotIdx, int tabIdx);
    void refreshTab (int tabIdx);
    void updateSelectionHighlights();

    void paint (juce::Graphics&) override;

    void visibilityChanged() override;

    // The sections' tuner lists are built the first time the tuner shows, or one of them is asked for.
    VoicingTunerListHolder& getVoicing();
    TimingTunerListHolder& getTiming();
    StyleTunerListHolder& getStyle();
    bool hasLists() const noexcept { return voicing != nullptr; }

    TunerCollapsiblePanel voicingPanel, timingPanel, performancePanel;

private:
    void buildLists();
    void askToReset (const juce::String& question, std::function<void()> reset);
    std::vector<TunerListBase*> lists();

    HarvexManager& manager;
    ProgressionBuilder2& builder;
    VoicingTunerListHolder* voicing = nullptr;
    TimingTunerListHolder* timing = nullptr;
    StyleTunerListHolder* style = nullptr;
    SubscriptionHandle progressionWatch, selectionWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixTuner)
};

} // namespace harvex
