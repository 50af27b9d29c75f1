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
    : title (std::move (titleText))
    , isCollapsed (collapsed)
    , contentHeight (height)
    , manager (managerToUse)
    , controller (owner)
{
    headerButton.setTooltip ("Open/Close Panel");
    headerButton.setWantsKeyboardFocus (false);
    headerButton.setMouseClickGrabsKeyboardFocus (false);
    headerButton.setAlpha (0.0f);
    headerButton.addListener (this);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (3);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (headerButton);
    addAndMakeVisible (viewport);

    styleHeaderButton (resetButton, getIconFontSolid (10.0f));
    resetButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xF1F8));
    resetButton.onClick = [this]
    {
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
        playChordsCallback = manager.getState().addPropertyCallback (manager.getState().triggerState.playChordOnChange,
                                                                     [this] { updatePlayChordsButton(); });
    }
}

TunerCollapsiblePanel::~TunerCollapsiblePanel()
{
    if (playChordsButton != nullptr)
        manager.getState().removePropertyCallback (manager.getState().triggerState.playChordOnChange,
                                                   playChordsCallback);

    headerButton.removeListener (this);
    viewport.setViewedComponent (nullptr, false);
}

void TunerCollapsiblePanel::updatePlayChordsButton()
{
    if (playChordsButton == nullptr)
        return;

    const auto on = manager.getState().triggerState.playChordOnChange.get();
    playChordsButton->setButtonText (juce::String::charToString ((juce::juce_wchar) (on ? 0xF6A8 : 0xF6A9)));
    playChordsButton->setTooltip (on ? "Disable play chords on change" : "Enable play chords on change");
    playChordsButton->repaint();
}

void TunerCollapsiblePanel::setContent (juce::Component* newContent)
{
    if (newContent == nullptr)
        return;

    if (newContent != content.get())
    {
        viewport.setViewedComponent (nullptr, false);
        content.reset (newContent);
    }

    content->setVisible (true);
    viewport.setViewedComponent (content.get(), false);
    resized();
    repaint();
}

void TunerCollapsiblePanel::buttonClicked (juce::Button* button)
{
    if (button == &headerButton)
        controller.onHeaderClicked (*this);
}

void TunerCollapsiblePanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x26));
    g.fillRect (0, 0, w, 1);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0A));
    g.fillRect (0, 1, w, headerHeight - 1);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x08));
    g.fillRect (0, 1, w, 1);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x05));
    g.fillRect (0, headerHeight - 2, w, 1);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    g.fillRect (0, headerHeight - 1, w, 1);

    const auto colour = juce::Colours::white.withAlpha ((juce::uint8) 0xCC);
    g.setColour (colour);
    g.setFont (getRegularFont (16.0f));
    g.drawText (title, 12, 5, 300, 20, juce::Justification::centredLeft, true);

    // A plus in a ring while closed, a disc with a minus cut out while open.
    const juce::Rectangle<float> icon ((float) w - 30.0f, 7.0f, 16.0f, 16.0f);
    const auto bar = icon.reduced (4.0f, 7.0f);

    if (isCollapsed)
    {
        g.drawEllipse (icon.reduced (0.75f), 1.5f);
        g.fillRect (bar);
        g.fillRect (icon.reduced (7.0f, 4.0f));
    }
    else
    {
        juce::Path disc;
        disc.addEllipse (icon);
        disc.addRectangle (bar);
        disc.setUsingNonZeroWinding (false);
        g.fillPath (disc);
    }
}

void TunerCollapsiblePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    headerButton.setBounds (0, 0, w, headerHeight);
    viewport.setBounds (0, headerHeight, w, juce::jmax (0, h - headerHeight));

    if (content != nullptr)
        content->setBounds (0, 0, viewport.getMaximumVisibleWidth() > 0 ? w : w, contentHeight);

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
    voicing = new VoicingTunerListHolder (manager, builder);
    timing = new TimingTunerListHolder (manager, builder);
    style = new StyleTunerListHolder (manager, builder);
    voicingPanel.setContent (voicing);
    timingPanel.setContent (timing);
    performancePanel.setContent (style);

    auto& progression = manager.getProgressionModel();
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
        auto& play = manager.getState().triggerState.playChordOnChange;
        play.setValue (! play.get(), nullptr);
    };

    for (auto* p : {&voicingPanel, &timingPanel, &performancePanel})
    {
        addAndMakeVisible (*p);
        panels.push_back (p);
    }

    progression.addActionListener (this);
    TileSelection::of (manager).items.addChangeListener (this);
}

MatrixTuner::~MatrixTuner()
{
    TileSelection::of (manager).items.removeChangeListener (this);
    manager.getProgressionModel().removeActionListener (this);
}

std::vector<TunerListBase*> MatrixTuner::lists()
{
    return {&voicing->list, &timing->list, &style->list};
}

void MatrixTuner::askToReset (const juce::String& question, std::function<void()> reset)
{
    if (auto* host = findParentComponentOfClass<BuilderHost>())
        host->showPopup (std::make_unique<ConfirmPopup> (question, std::move (reset), [] {}), "popup");
}

void MatrixTuner::actionListenerCallback (const juce::String& message)
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    if (message == "SelectedTabNum")
    {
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

void MatrixTuner::layoutTunerLists()
{
    for (auto* l : lists())
        l->resized();
}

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

void MatrixTuner::updateSelectionHighlights()
{
    for (auto* l : lists())
        for (auto& t : l->getTuners())
            if (t->holder.getTile() != nullptr)
                t->setHighlighted (t->isInSelection());
}

void MatrixTuner::onHeaderClicked (TunerCollapsiblePanel& clicked)
{
    for (auto* p : panels)
        p->isCollapsed = p == &clicked ? ! p->isCollapsed : true;

    layoutPanels();

    auto& progression = manager.getState().progressionState;

    if (&clicked == &voicingPanel)
        progression.isVoicingPanelCollapsed.setValue (clicked.isCollapsed, nullptr);
    else if (&clicked == &timingPanel)
        progression.isTimingPanelCollapsed.setValue (clicked.isCollapsed, nullptr);
    else
        progression.isPatternPanelCollapsed.setValue (clicked.isCollapsed, nullptr);

    for (auto* p : panels)
        p->repaint();
}

void MatrixTuner::layoutPanels()
{
    const auto w = getWidth(), h = getHeight();
    int y = 16;

    for (auto* p : panels)
    {
        const auto height = p->isCollapsed
                                ? TunerCollapsiblePanel::headerHeight
                                : juce::jmin (p->contentHeight + TunerCollapsiblePanel::headerHeight, h - y - 30);
        p->setBounds (0, y, w, juce::jmax (0, height));
        y += juce::jmax (0, height);
    }
}

void MatrixTuner::resized()
{
    layoutPanels();
}

void MatrixTuner::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x1A));
    g.fillRect (0, 395, getWidth(), 1);
}

} // namespace harvex
