/*
 * Builds the keys-lock controls and keeps them in step with the trigger state. User input is
 * written to the properties by the header toggle's callback and comboBoxChanged(), and
 * propertyChanged() brings changes from any source back to the controls. The chord mute selector
 * takes a detour through an asynchronous update. Whether the header toggle can be used depends on
 * a scale being selected, which a separate watch follows.
 */
#include "ui/menus/ScaleLock.h"

#include "core/HarvexManager.h"

namespace harvex
{

ScaleLock::ScaleLock (HarvexManager& m)
    : InstrumentPlaySettingBlock (m, {subscriptionOf (m.getState().triggerState.scaleLock),
                                      subscriptionOf (m.getState().triggerState.scaleLockSingleNotesOnly),
                                      subscriptionOf (m.getState().triggerState.scaleLockMode),
                                      subscriptionOf (m.getState().triggerState.scaleLockChordMuted),
                                      subscriptionOf (m.getState().displayState.isEditingChord),
                                      subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& trigger = getState().triggerState;
    setUpHeaderToggle (headerToggle, "KEYS-LOCK", "Lock keys to scale or chord notes", trigger.scaleLock.get(),
                       [this] { getState().triggerState.scaleLock = headerToggle.getToggleState(); });
    // Set once for the current scale here, then again by the watch on each change of the
    // selection, since selectedScale is not among the subscriptions passed to the base.
    headerToggle.setEnabled (manager->hasSelectedScale());
    scaleWatch = getState().onChange (getState().displayState.selectedScale,
                                      [this] { headerToggle.setEnabled (manager->hasSelectedScale()); });

    singleNotesOnlySwitch.setToggleState (trigger.scaleLockSingleNotesOnly.get(), juce::dontSendNotification);

    setUpSelector (modeSelector,
                   {{}, "Mode: ", "Select Keys-Lock Profile", "Previous Keys-Lock Profile", "Next Keys-Lock Profile"},
                   true);
    // The item ids are the very values stored in scaleLockMode, so entries may be reordered, as id
    // 5 in second place shows, but renumbering one would change what a stored mode means.
    auto* modes = modeSelector.display.comboBox.getRootMenu();
    modes->addItem (1, "Scale Notes Mapped");
    modes->addItem (5, "Scale Notes Only");
    modes->addItem (2, "Scale White Keys");
    modes->addItem (3, "Chord Notes");
    modes->addItem (4, "Chord Extensions");
    selectValue (modeSelector, trigger.scaleLockMode.get());

    setUpSelector (chordMuteSelector,
                   {{},
                    "Chord Mute: ",
                    "Select Keys-Lock Chord Mute Profile",
                    "Previous Keys-Lock Chord Mute Profile",
                    "Next Keys-Lock Chord Mute Profile"},
                   true);
    const auto muted = trigger.scaleLockChordMuted.get();
    auto* mutes = chordMuteSelector.display.comboBox.getRootMenu();
    mutes->addItem (mutedId, "Muted", true, muted);
    mutes->addItem (unmutedId, "Unmuted", true, ! muted);
    selectValue (chordMuteSelector, muted ? mutedId : unmutedId);

    // This comes last, when the toggles and both selectors have their contents and values.
    applyEnableRule (true);
}

void ScaleLock::comboBoxChanged (juce::ComboBox* box)
{
    auto& trigger = getState().triggerState;

    if (box == &modeSelector.display.comboBox)
        trigger.scaleLockMode = modeSelector.getSelectedId();
    else if (box == &chordMuteSelector.display.comboBox)
        trigger.scaleLockChordMuted = chordMuteSelector.getSelectedId() != unmutedId;
}

void ScaleLock::propertyChanged (const juce::Identifier& property)
{
    auto& trigger = getState().triggerState;

    // The value already comes from the state, so the toggle is updated without a notification that
    // could write it back.
    if (property == trigger.scaleLock.getPropertyID())
        headerToggle.setToggleState (trigger.scaleLock.get(), juce::dontSendNotification);
    else if (property == trigger.scaleLockSingleNotesOnly.getPropertyID())
        singleNotesOnlySwitch.setToggleState (trigger.scaleLockSingleNotesOnly.get(), juce::dontSendNotification);
    else if (property == trigger.scaleLockMode.getPropertyID())
        selectValue (modeSelector, trigger.scaleLockMode.get());
    else if (property == trigger.scaleLockChordMuted.getPropertyID())
        triggerAsyncUpdate();
    else if (isEnableRuleProperty (property))
        applyEnableRule (true);
}

void ScaleLock::handleAsyncUpdate()
{
    // The property is read now and not when the update was triggered, so after muted, unmuted,
    // muted in quick succession the selector goes straight to muted.
    selectValue (chordMuteSelector, getState().triggerState.scaleLockChordMuted.get() ? mutedId : unmutedId);
}

void ScaleLock::resized()
{
    // The positions are fixed: the rows end at y = 21, 51 and 81 with 4 px between them, so the
    // block needs at least 255 x 81 px to show them whole.
    headerToggle.setBounds (0, 1, 120, 20);
    modeSelector.setBounds (5, 25, 250, 26);
    chordMuteSelector.setBounds (5, 55, 250, 26);
}

} // namespace harvex
