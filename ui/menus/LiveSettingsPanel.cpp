/*
 * Shows the performance features in the header and lets the user switch them and choose among
 * them. Clicks write the state; property changes schedule one asynchronous update, which first
 * settles the selected articulation panel and then calls refresh to set every control from the
 * state. Arpeggio, strumming and expressions share one toggle, one mode selector and one place in
 * the layout, and switching one on here turns the other two off first. Refresh sets controls
 * without notification, so that it does not set off the click and choice handlers.
 */
#include "ui/menus/LiveSettingsPanel.h"

#include "core/HarvexManager.h"
#include "data/ExpressionLibrary.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/menus/LivePanelFrame.h"

namespace harvex
{

namespace
{
    template <typename T>
    HarvexComponent::Subscription pairOf (const juce::CachedValue<T>& value)
    {
        // The cast is needed because getValueTree is not a const method; nothing is modified
        // through it.
        return {const_cast<juce::CachedValue<T>&> (value).getValueTree().getType(), value.getPropertyID()};
    }

    std::vector<HarvexComponent::Subscription> subscriptionsOf (HarvexState& s)
    {
        // A change to any of these schedules an update. The refresh does not read
        // originalChordMidiNotes, but the update it causes also renews the voice grouping's
        // profile items.
        return {pairOf (s.expressionState.isExpressionOn),
                pairOf (s.expressionState.expressionSetUuid),
                pairOf (s.expressionState.expressionResolutionId),
                pairOf (s.arpState.isArpOn),
                pairOf (s.arpState.arpPatternId),
                pairOf (s.arpState.arpTimingId),
                pairOf (s.strumState.isStrumOn),
                pairOf (s.strumState.strumProfileId),
                pairOf (s.strumState.strumDirectionId),
                pairOf (s.voicingState.isVoicingPreviewOn),
                pairOf (s.voicingState.voicingProfileId),
                pairOf (s.voicingState.originalChordMidiNotes),
                pairOf (s.triggerState.scaleLock),
                pairOf (s.triggerState.scaleLockMode),
                pairOf (s.humanizeState.isHumanizeOn),
                pairOf (s.humanizeState.humanizeProfileId),
                pairOf (s.displayState.isEditingChord),
                pairOf (s.analyserState.isRecording)};
    }

    // The result may be null when no set matches the stored uuid, so callers must allow for that.
    ConstExpressionSetPtr currentSet (HarvexState& s)
    {
        return getExpressionSetById (getExpressionIdByUuid (s.expressionState.expressionSetUuid.get()));
    }

    void switchOff (juce::CachedValue<bool>& feature)
    {
        if (feature.get())
            feature = false;
    }
} // namespace

LiveSettingsPanel::LiveSettingsPanel (HarvexManager& m)
    : HarvexComponent (&m, subscriptionsOf (m.getState()))
    , performToggle (&m)
    , voiceGroupingToggle (&m)
    , keysLockToggle (&m)
    , humanizeToggle (&m)
    , expressionBlock (m)
    , arpeggioBlock (m)
    , strummingBlock (m)
    , keysLockBlock (m)
    , voiceGroupingBlock (m)
    , humanizeBlock (m)
{
    // Children added later lie in front. The blocks come first and the toggles last, so that a
    // toggle at full height covers the block under it. These three start hidden, and refresh shows
    // the selected one.
    addChildComponent (arpeggioBlock);
    addChildComponent (strummingBlock);
    addChildComponent (expressionBlock);
    addAndMakeVisible (keysLockBlock);
    addAndMakeVisible (voiceGroupingBlock);
    addAndMakeVisible (humanizeBlock);

    // Selected silently and before the callback exists, so that opening the editor does not switch
    // an articulation on.
    modeSelector.setSelectedId (getExpressionCategoryId (currentSet (state())), juce::dontSendNotification);
    modeSelector.display.comboBox.onChange = [this] { onArticulationModeChanged(); };
    addAndMakeVisible (modeSelector);

    const auto setUp =
        [this] (LiveSettingsToggle& toggle, const char* text, const char* tooltip, std::function<void()> onClick)
    {
        toggle.setButtonText (text);
        toggle.setTooltip (tooltip);
        toggle.onClick = std::move (onClick);
        addAndMakeVisible (toggle);
    };

    // This toggle stands for three features and needs its own handler; the other three each write
    // a single property.
    setUp (performToggle, "PERFORM", "Enable/Disable articulation", [this] { onArticulationToggleClicked(); });
    setUp (voiceGroupingToggle, "VOICE GROUPING", "Enable/Disable Voice Grouping",
           [this] { state().voicingState.isVoicingPreviewOn = voiceGroupingToggle.getToggleState(); });
    setUp (keysLockToggle, "KEYS-LOCK", "Enable/Disable Keys-Lock",
           [this] { state().triggerState.scaleLock = keysLockToggle.getToggleState(); });
    setUp (humanizeToggle, "HUMANIZE", "Enable/Disable humanization",
           [this] { state().humanizeState.isHumanizeOn = humanizeToggle.getToggleState(); });

    // The refresh below fills the controls at once. The scheduled update follows from the message
    // loop and adds what refresh leaves out: the voice grouping items and the panel that matches
    // the running feature.
    triggerAsyncUpdate();
    refresh();
}

LiveSettingsPanel::~LiveSettingsPanel()
{
    cancelPendingUpdate();
    // The callback captures the panel, and the selector is destroyed after this body, so the link
    // is cut here.
    modeSelector.display.comboBox.onChange = nullptr;
}

HarvexState& LiveSettingsPanel::state()
{
    return manager->getState();
}

void LiveSettingsPanel::switchOn (juce::CachedValue<bool>& feature, juce::CachedValue<bool>& offFirst,
                                  juce::CachedValue<bool>& offSecond)
{
    // Both others go off before the feature goes on, so no listener sees two of them on because of
    // this call.
    switchOff (offFirst);
    switchOff (offSecond);
    feature = true;
}

void LiveSettingsPanel::switchOnPanelArticulation (int panel)
{
    auto& s = state();

    // A value that matches no panel switches nothing, neither on nor off.
    if (panel == expressionPanel)
        switchOn (s.expressionState.isExpressionOn, s.strumState.isStrumOn, s.arpState.isArpOn);
    else if (panel == arpeggioPanel)
        switchOn (s.arpState.isArpOn, s.strumState.isStrumOn, s.expressionState.isExpressionOn);
    else if (panel == strummingPanel)
        switchOn (s.strumState.isStrumOn, s.expressionState.isExpressionOn, s.arpState.isArpOn);
}

void LiveSettingsPanel::onArticulationModeChanged()
{
    auto& s = state();
    auto& panel = s.displayState.selectedArticulationPanel;
    const auto id = modeSelector.getSelectedId();

    if (id == LiveSettingsModeSelector::arpeggioId || id == LiveSettingsModeSelector::strummingId)
    {
        // The menu ids 2 and 3 are stored as panel values as they stand, and refresh selects the
        // stored panel as a menu id in return, so the two sets of numbers must stay equal.
        panel = id;
        switchOnPanelArticulation (panel.get());
    }
    else if (id >= expressionModes::grooves && id <= expressionModes::melody)
    {
        panel = expressionPanel;
        const auto set = currentSet (s);

        // Keeps the current set when it already belongs to the chosen category. With a phrases set
        // loaded, PHRASES changes nothing here, while BASS loads the first bass set.
        if (set == nullptr || getExpressionCategoryId (set) != id)
        {
            s.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (id);

            if (id == expressionModes::bass)
                manager->adviseBassSound();
        }

        // Read again because the writes above notify their listeners at once; the expression goes
        // on only if its panel is still the selected one.
        if (panel.get() == expressionPanel)
            switchOnPanelArticulation (expressionPanel);
    }

    // Needed even when no property changed, as after choosing the mode that is already running,
    // because an unchanged value sends no notification.
    triggerAsyncUpdate();
}

void LiveSettingsPanel::onArticulationToggleClicked()
{
    auto& s = state();

    if (performToggle.getToggleState())
    {
        if (modeSelector.getSelectedId() == expressionModes::bass)
            manager->adviseBassSound();

        // Brings back the articulation that was selected last, since switching everything off
        // leaves the panel value alone.
        switchOnPanelArticulation (s.displayState.selectedArticulationPanel.get());
    }
    else
    {
        switchOff (s.strumState.isStrumOn);
        switchOff (s.expressionState.isExpressionOn);
        switchOff (s.arpState.isArpOn);
    }

    triggerAsyncUpdate();
}

void LiveSettingsPanel::propertyChanged (const juce::Identifier&)
{
    // Several triggers merge into one callback. Switching a feature on can write three flags, and
    // the refresh then runs once, after all of them.
    triggerAsyncUpdate();
}

void LiveSettingsPanel::handleAsyncUpdate()
{
    auto& s = state();

    // Done before refresh, which selects the stored voicing profile among these items.
    if (manager->getVoicingModel().hasShape())
        voiceGroupingBlock.refreshProfileItems();

    // Makes the panel follow a feature that was switched on elsewhere, such as in the side menu.
    // The panel property is not subscribed to, so writing it does not schedule another update, and
    // with nothing on it keeps its value.
    if (s.expressionState.isExpressionOn.get())
        s.displayState.selectedArticulationPanel = expressionPanel;
    else if (s.arpState.isArpOn.get())
        s.displayState.selectedArticulationPanel = arpeggioPanel;
    else if (s.strumState.isStrumOn.get())
        s.displayState.selectedArticulationPanel = strummingPanel;

    refresh();
}

// Reads the state and writes none of it. It runs from the constructor and from the asynchronous
// update, and can be repeated without changing a setting.
void LiveSettingsPanel::refresh()
{
    auto& s = state();
    const auto rec = s.analyserState.isRecording.get();
    const auto expressionOn = s.expressionState.isExpressionOn.get();
    const auto arpOn = s.arpState.isArpOn.get();
    const auto strumOn = s.strumState.isStrumOn.get();
    const auto panel = s.displayState.selectedArticulationPanel.get();
    using Block = InstrumentPlaySettingBlock;

    if (arpOn)
    {
        Block::selectValue (modeSelector, LiveSettingsModeSelector::arpeggioId);
        // The state holds timing and pattern ids without the offsets that their menu items carry,
        // so the offsets are added before selecting.
        Block::selectValue (arpeggioBlock.timingSelector, s.arpState.arpTimingId.get() + Arpeggio::timingIdOffset);
        Block::selectValue (arpeggioBlock.patternSelector, s.arpState.arpPatternId.get() + Arpeggio::patternIdOffset);
        Block::selectValue (arpeggioBlock.noteLengthSelector, s.arpState.arpNoteDurationPercentage.get());
    }
    else if (strumOn)
    {
        Block::selectValue (modeSelector, LiveSettingsModeSelector::strummingId);
        Block::selectValue (strummingBlock.directionSelector,
                            s.strumState.strumDirectionId.get() + Strumming::directionIdOffset);
        Block::selectValue (strummingBlock.profileSelector, s.strumState.strumProfileId.get());
    }
    else if (expressionOn)
    {
        const auto id = getExpressionIdByUuid (s.expressionState.expressionSetUuid.get());
        Block::selectValue (modeSelector, getExpressionCategoryId (getExpressionSetById (id)));
        Block::selectValue (expressionBlock.patternSelector, id);
        Block::selectValue (expressionBlock.resolutionSelector, s.expressionState.expressionResolutionId.get());
    }
    else
    {
        // With nothing on, the selector still names what PERFORM would start: the category of the
        // current set, or the arpeggio or strumming id held in the panel value.
        Block::selectValue (modeSelector, panel == expressionPanel ? getExpressionCategoryId (currentSet (s)) : panel);
    }

    const auto follow = [] (LiveSettingsToggle& toggle, bool on)
    {
        toggle.setToggleState (on, juce::dontSendNotification);
        toggle.followToggleState();
    };

    follow (performToggle, expressionOn || arpOn || strumOn);
    follow (keysLockToggle, s.triggerState.scaleLock.get());
    follow (voiceGroupingToggle, s.voicingState.isVoicingPreviewOn.get());
    follow (humanizeToggle, s.humanizeState.isHumanizeOn.get());

    // The panel value decides which block shows, and the feature's flag only whether it is dimmed.
    // Visibility has to be set before the setActive calls below, which open no menu on a hidden
    // block.
    expressionBlock.setVisible (panel == expressionPanel);
    arpeggioBlock.setVisible (panel == arpeggioPanel);
    strummingBlock.setVisible (panel == strummingPanel);

    performToggle.setEnabled (! rec);
    voiceGroupingToggle.setEnabled (! rec);
    humanizeToggle.setEnabled (! rec);
    // Keys-lock is also blocked while a chord is edited, unlike the other toggles.
    keysLockToggle.setEnabled (! rec && ! s.displayState.isEditingChord.get());

    // Recording makes the selector and the blocks inactive although their features stay on. The
    // end of a recording therefore counts as turning active, and can open the menu under the
    // pointer.
    modeSelector.setActive (! rec && (expressionOn || arpOn || strumOn));
    expressionBlock.setActive (! rec && expressionOn);
    arpeggioBlock.setActive (! rec && arpOn);
    strummingBlock.setActive (! rec && strumOn);
    keysLockBlock.setActive (! rec && s.triggerState.scaleLock.get());
    Block::selectValue (keysLockBlock.modeSelector, s.triggerState.scaleLockMode.get());
    voiceGroupingBlock.setActive (! rec && s.voicingState.isVoicingPreviewOn.get());
    Block::selectValue (voiceGroupingBlock.profileSelector, s.voicingState.voicingProfileId.get());
    humanizeBlock.setActive (! rec && s.humanizeState.isHumanizeOn.get());
    Block::selectValue (humanizeBlock.profileSelector, s.humanizeState.humanizeProfileId.get());

    repaint();
    // Called directly because the toggles' sizes depend on their states, while the panel's own
    // bounds have not changed.
    resized();
}

void LiveSettingsPanel::resized()
{
    // A toggle that is off is 38 high and spans y 6 to 44, over its block at 22 to 41. Switched on
    // it shrinks to 19 and ends at 25, which uncovers the block.
    const auto place = [] (juce::Component& toggle, int x, int width, bool on)
    { toggle.setBounds (x, 6, width, on ? 19 : 38); };

    // While off, the toggle spans x 9 to 193 and covers most of the mode selector too; while on,
    // it ends at 63.
    place (performToggle, 9, performToggle.getToggleState() ? 54 : 184, performToggle.getToggleState());
    place (keysLockToggle, 196, 83, keysLockToggle.getToggleState());
    place (voiceGroupingToggle, 285, 80, voiceGroupingToggle.getToggleState());
    // Clear of the panel's right border (the well ends 3 px inside it).
    place (humanizeToggle, 367, 52, humanizeToggle.getToggleState());

    modeSelector.setBounds (59, 3, 134, 19);

    // The three blocks share one rectangle, as refresh shows just the one whose panel is selected.
    for (juce::Component* block :
         {static_cast<juce::Component*> (&expressionBlock), static_cast<juce::Component*> (&arpeggioBlock),
          static_cast<juce::Component*> (&strummingBlock)})
        block->setBounds (1, 22, 188, 19);

    keysLockBlock.setBounds (189, 22, 90, 19);
    voiceGroupingBlock.setBounds (279, 22, 86, 19);
    humanizeBlock.setBounds (365, 22, 60, 19);
}

void LiveSettingsPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    paintLivePanelFrame (g, *this, 0x12, 0x47);
    paintLivePanelWell (g, *this, {3.0f, 3.0f, juce::jmax (w - 6.0f, 0.0f), juce::jmax (h - 6.0f, 0.0f)});

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
    // The first divider is fixed and the other two are measured from the right edge. At a width of
    // 426 they fall at 279 and 365, the left edges of the voice grouping and humanize blocks,
    // whose positions are fixed in resized.
    for (const auto x : {189.0f, w - 147.0f, w - 61.0f})
        g.fillRect (x, 8.0f, 1.0f, juce::jmax (h - 16.0f, 0.0f));
}

} // namespace harvex
