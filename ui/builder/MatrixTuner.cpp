/*
 * Builds and refreshes the three collapsible sections that tune the voicing, timing and
 * performance of the selected pattern. The constructor makes only the panels; buildLists fills
 * them with their costly tuner lists on the first showing or the first request. Until then lists()
 * is empty, so the refresh, layout and highlight methods do nothing. Afterwards messages from the
 * model lead to layout and refresh, and changes of the selection lead to new highlights.
 */
#include "ui/builder/MatrixTuner.h"

#include "core/HarvexManager.h"
#include "ui/builder/BuilderHost.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexPopup.h"

namespace harvex
{

namespace
{
    // The casts pick the overload that takes alpha as 0 to 255 instead of a fraction of 1. 0x4C is
    // 76 of 255, about 30 per cent; 0x99 is 60 per cent and 0x66 is 40.
    void styleHeaderButton (HarvexButton& button, juce::Font font)
    {
        button.font = font;
        button.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0x4C);
        button.overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0x99);
        button.overrideToggledColour = juce::Colours::white.withAlpha ((juce::uint8) 0x66);
    }
} // namespace

TunerCollapsiblePanel::TunerCollapsiblePanel (HarvexManager& managerToUse, MatrixTuner& owner, juce::String titleText,
                                              bool collapsed, int height, bool withToggle)
    : CollapsiblePanel (owner, titleText, collapsed, height)
    , manager (managerToUse)
{
    styleHeaderButton (resetButton, getIconFontSolid (10.0f));
    // A private-use code point, which has a meaning only in the icon font set just above.
    resetButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xF1F8));
    resetButton.onClick = [this]
    {
        // Tested at click time, because MatrixTuner assigns onReset after this constructor has
        // run, and calling an empty std::function throws.
        if (onReset)
            onReset();
    };
    addAndMakeVisible (resetButton);

    if (withToggle)
    {
        playChordsButton = std::make_unique<HarvexButton> ("nobackground");
        styleHeaderButton (*playChordsButton, getIconFontLight (14.0f));
        playChordsButton->onClick = [this]
        {
            if (onPlayChordsToggle)
                onPlayChordsToggle();
        };
        addAndMakeVisible (*playChordsButton);
        updatePlayChordsButton();
        // The button follows the stored setting and not its own clicks, so a change made elsewhere
        // updates it too.
        playChordsWatch = manager.getState().onChange (manager.getState().triggerState.playChordOnChange,
                                                       [this] { updatePlayChordsButton(); });
    }
}

void TunerCollapsiblePanel::updatePlayChordsButton()
{
    // Sections built without the toggle have no button to update.
    if (playChordsButton == nullptr)
        return;

    const auto on = manager.getState().triggerState.playChordOnChange.get();
    playChordsButton->setButtonText (juce::String::charToString ((juce::juce_wchar) (on ? 0xF6A8 : 0xF6A9)));
    // The icon shows the present setting, while the tooltip names what a click would do: when the
    // setting is on, it offers to disable it.
    playChordsButton->setTooltip (on ? "Disable play chords on change" : "Enable play chords on change");
    playChordsButton->repaint();
}

void TunerCollapsiblePanel::resized()
{
    // The base class places its own parts first, then the header buttons get fixed positions. At a
    // width of 600 the reset button covers 540 to 562.
    CollapsiblePanel::resized();
    const auto w = getWidth();
    resetButton.setBounds (w - 60, 6, 22, 18);

    if (playChordsButton != nullptr)
        playChordsButton->setBounds (120, 6, 22, 18);
}

//==============================================================================
MatrixTuner::MatrixTuner (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse)
    : voicingPanel (managerToUse, *this, "CHORD VOICINGS",
                    managerToUse.getState().progressionState.isVoicingPanelCollapsed.get(), 108, true)
    , timingPanel (managerToUse, *this, "PLAYBACK TIMINGS",
                   managerToUse.getState().progressionState.isTimingPanelCollapsed.get(), 72, false)
    , performancePanel (managerToUse, *this, "PLAYBACK PERFORMANCES",
                        managerToUse.getState().progressionState.isPatternPanelCollapsed.get(), 288, false)
    , manager (managerToUse)
    , builder (builderToUse)
{
    // The three panels are declared before the manager member and so are constructed before it.
    // That is why their initialisers read managerToUse; the member would not be bound yet.
    auto& progression = manager.getProgressionModel();
    // A click on reset only asks; the reset itself is handed to the popup. The lambdas hold a
    // reference to the model, which therefore has to outlive this tuner and a popup that is still
    // open.
    voicingPanel.onReset = [this, &progression]
    { askToReset ("Reset all VOICING values to default?", [&progression] { progression.resetSelectedTabVoicing(); }); };
    timingPanel.onReset = [this, &progression]
    { askToReset ("Reset all TIMING values to default?", [&progression] { progression.resetSelectedTabTiming(); }); };
    performancePanel.onReset = [this, &progression]
    {
        askToReset ("Reset all PLAYBACK PERFORMANCES values to default?",
                    [&progression] { progression.resetSelectedTabPerformance(); });
    };
    voicingPanel.onPlayChordsToggle = [this]
    {
        // Only the setting is written here. The voicing panel's own watch on it then updates the
        // icon and tooltip.
        auto& play = manager.getState().triggerState.playChordOnChange;
        play.setValue (! play.get(), nullptr);
    };

    // A header click writes only the clicked section's flag: the sections it closed keep theirs.
    auto& sections = manager.getState().progressionState;
    voicingPanel.onHeaderClicked = [this, &sections]
    { sections.isVoicingPanelCollapsed.setValue (voicingPanel.isCollapsed, nullptr); };
    timingPanel.onHeaderClicked = [this, &sections]
    { sections.isTimingPanelCollapsed.setValue (timingPanel.isCollapsed, nullptr); };
    performancePanel.onHeaderClicked = [this, &sections]
    { sections.isPatternPanelCollapsed.setValue (performancePanel.isCollapsed, nullptr); };

    for (auto* p : {&voicingPanel, &timingPanel, &performancePanel})
    {
        addAndMakeVisible (*p);
        panels.push_back (p);
    }

    progressionWatch = subscribe (progression, this);
    selectionWatch = subscribe (LassoableSelection::of (manager), this);
}

void MatrixTuner::buildLists()
{
    // One pointer stands for all three lists, as they are set together below and not cleared
    // again.
    if (voicing != nullptr)
        return;

    // A tuner for each slot of each pattern: hundreds of selectors, built from the model as it is now.
    auto voicingHolder = std::make_unique<VoicingTunerListHolder> (manager, builder);
    auto timingHolder = std::make_unique<TimingTunerListHolder> (manager, builder);
    auto styleHolder = std::make_unique<StyleTunerListHolder> (manager, builder);
    // The raw pointers are taken before the holders move into their panels, which own them from
    // then on. They must be set before updateSelectionHighlights runs, since it reaches the tuners
    // through them.
    voicing = voicingHolder.get();
    timing = timingHolder.get();
    style = styleHolder.get();
    voicingPanel.setContent (std::move (voicingHolder));
    timingPanel.setContent (std::move (timingHolder));
    performancePanel.setContent (std::move (styleHolder));
    updateSelectionHighlights();
}

// Building on request lets this return a reference even when the tuner has not been shown yet.
VoicingTunerListHolder& MatrixTuner::getVoicing()
{
    buildLists();
    return *voicing;
}

TimingTunerListHolder& MatrixTuner::getTiming()
{
    buildLists();
    return *timing;
}

StyleTunerListHolder& MatrixTuner::getStyle()
{
    buildLists();
    return *style;
}

// isVisible reads the tuner's own flag, so the lists are built as soon as openPanel sets it, even
// if a parent is still hidden.
void MatrixTuner::visibilityChanged()
{
    if (isVisible())
        buildLists();
}

std::vector<TunerListBase*> MatrixTuner::lists()
{
    if (voicing == nullptr)
        return {};

    return {&voicing->list, &timing->list, &style->list};
}

// Without a BuilderHost among the parents there is nowhere to ask, and the reset is dropped
// instead of run unconfirmed.
void MatrixTuner::askToReset (const juce::String& question, std::function<void()> reset)
{
    if (auto* host = findParentComponentOfClass<BuilderHost>())
        host->showPopup (std::make_unique<ConfirmPopup> (question, std::move (reset), [] {}), PopupPlacement::wholeView);
}

void MatrixTuner::actionListenerCallback (const juce::String& message)
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    if (message == "SelectedTabNum")
    {
        // The lists are laid out for the new pattern before its tuners are refreshed. The messages
        // in the other branch refresh without a new layout.
        layoutTunerLists();
        refreshTab (selected);
    }
    else if (message == "General" || message == "InitFromXML" || message == "RebuildTabs")
    {
        refreshTab (selected);
    }
}

void MatrixTuner::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateSelectionHighlights();
}

// Calls resized directly, because a change of pattern does not alter the lists' bounds and JUCE
// would not trigger a layout.
void MatrixTuner::layoutTunerLists()
{
    for (auto* l : lists())
        l->resized();
}

// Takes the slot first and the tab second, the reverse of getTuner. Both are ints, so a swapped
// call still compiles: refreshSlot (3, 1) means slot 3 of tab 1.
void MatrixTuner::refreshSlot (int slotIdx, int tabIdx)
{
    for (auto* l : lists())
        if (auto* t = l->getTuner (tabIdx, slotIdx))
            t->refresh();
}

void MatrixTuner::refreshTab (int tabIdx)
{
    for (auto* l : lists())
        l->refreshTab (tabIdx);

    updateSelectionHighlights();
}

// Goes through the tuners of every pattern, not just the selected one, and passes over those whose
// slot holds no tile.
void MatrixTuner::updateSelectionHighlights()
{
    for (auto* l : lists())
        for (auto& t : l->getTuners())
            if (t->holder.getTile() != nullptr)
                t->setHighlighted (t->isInSelection());
}

void MatrixTuner::paint (juce::Graphics& g)
{
    // A line one pixel high in black at about 10 per cent (26 of 255). Its position is fixed in
    // the tuner's own coordinates; with the tuner at 102, it lies at 497 in the matrix panel.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1A));
    g.fillRect (0, 395, getWidth(), 1);
}

} // namespace harvex
