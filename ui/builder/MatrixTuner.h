#pragma once

#include "ui/builder/StyleTuner.h"
#include "ui/builder/TimingTuner.h"
#include "ui/builder/VoicingTuner.h"

namespace harvex
{

class MatrixTuner;

/** One titled section of the tuner: a 30 px header that opens and closes it, with a reset button
    and, for the voicings, the play-chords-on-change toggle; the content scrolls below. */
class TunerCollapsiblePanel : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int headerHeight = 30;

    TunerCollapsiblePanel (HarvexManager& manager, MatrixTuner& controller, juce::String title, bool collapsed,
                           int contentHeight, bool withToggle);
    ~TunerCollapsiblePanel() override;

    void setContent (juce::Component* newContent);
    juce::Component* getContent() const noexcept { return content.get(); }
    void updatePlayChordsButton();

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String title;
    bool isCollapsed;
    const int contentHeight;
    juce::TextButton headerButton{"triggerArea"};
    juce::Viewport viewport;
    HarvexButton resetButton{"nobackground"};
    std::unique_ptr<HarvexButton> playChordsButton;
    std::function<void()> onReset, onPlayChordsToggle, onHeaderClicked;

private:
    HarvexManager& manager;
    MatrixTuner& controller;
    std::unique_ptr<juce::Component> content;
    juce::Uuid playChordsCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerCollapsiblePanel)
};

/**
    Under the slot grid of the open matrix: the voicing, timing and performance sections of the
    selected pattern, at most one of them open. Every edit goes through the progression model.
*/
class MatrixTuner : public juce::Component, public juce::ActionListener, public juce::ChangeListener
{
public:
    MatrixTuner (HarvexManager& manager, ProgressionBuilder2& builder);
    ~MatrixTuner() override;

    void actionListenerCallback (const juce::String& message) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void layoutTunerLists();
    void refreshSlot (int slotIdx, int tabIdx);
    void refreshTab (int tabIdx);
    void updateSelectionHighlights();
    /** Flips the panel and collapses the others, then stacks them again. */
    void onHeaderClicked (TunerCollapsiblePanel& panel);
    void layoutPanels();

    void resized() override;
    void paint (juce::Graphics&) override;

    VoicingTunerListHolder& getVoicing() { return *voicing; }
    TimingTunerListHolder& getTiming() { return *timing; }
    StyleTunerListHolder& getStyle() { return *style; }

    TunerCollapsiblePanel voicingPanel, timingPanel, performancePanel;
    std::vector<TunerCollapsiblePanel*> panels;

private:
    void askToReset (const juce::String& question, std::function<void()> reset);
    std::vector<TunerListBase*> lists();

    HarvexManager& manager;
    ProgressionBuilder2& builder;
    VoicingTunerListHolder* voicing = nullptr;
    TimingTunerListHolder* timing = nullptr;
    StyleTunerListHolder* style = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixTuner)
};

} // namespace harvex
