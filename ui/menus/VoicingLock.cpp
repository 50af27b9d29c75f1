/*
 * Lets the user switch voice grouping on and pick its profile, with the voicing state as the link
 * between the controls and the voicing model. A user action writes the state first and then calls
 * applyProfileRange, which reads the profile id back from that state. In the other direction,
 * propertyChanged brings the controls in line with the state.
 */
#include "ui/menus/VoicingLock.h"

#include "core/HarvexManager.h"

namespace harvex
{

VoicingLock::VoicingLock (HarvexManager& m)
    : InstrumentPlaySettingBlock (m, {subscriptionOf (m.getState().voicingState.isVoicingPreviewOn),
                                      subscriptionOf (m.getState().voicingState.voicingBoundNotesOnly),
                                      subscriptionOf (m.getState().voicingState.voicingProfileId),
                                      subscriptionOf (m.getState().voicingState.originalChordMidiNotes),
                                      subscriptionOf (m.getState().displayState.isEditingChord),
                                      subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& voicing = getState().voicingState;
    setUpHeaderToggle (headerToggle, "VOICE GROUPING", "Group chord voices", voicing.isVoicingPreviewOn.get(),
                       [this]
                       {
                           // The model is called for switching off as well as on; it is handed the
                           // profile id alone, not the toggle's value.
                           getState().voicingState.isVoicingPreviewOn = headerToggle.getToggleState();
                           applyProfileRange();
                       });
    boundNotesOnlySwitch.setToggleState (voicing.voicingBoundNotesOnly.get(), juce::dontSendNotification);
    setUpSelector (profileSelector,
                   {{},
                    "Mode: ",
                    "Select voice grouping profile",
                    "Previous voice grouping profile",
                    "Next voice grouping profile"},
                   true);
    // The items must exist before the stored profile can be selected among them.
    refreshProfileItems();
    selectValue (profileSelector, voicing.voicingProfileId.get());
    applyEnableRule (false);
}

void VoicingLock::refreshProfileItems()
{
    // Read before the list is emptied, because clearing the box also drops its selection.
    const auto selected = profileSelector.getSelectedId();
    auto& box = profileSelector.display.comboBox;
    box.clear (juce::dontSendNotification);
    box.getRootMenu()->clear();

    const auto extracted = manager->getVoicingModel().hasShape();
    const std::pair<int, const char*> profiles[] = {
        {1, "Dynamic"},        {101, "Dynamic +1 Oct"},      {102, "Dynamic +2 Oct"},
        {7, "Grouping C1-B2"}, {8, "Grouping C2-B3"},        {9, "Grouping C3-B4"},
        {110, "Open Voicing"}, {111, "Open Voicing +1 Oct"}, {extractedProfileId, "Extracted"}};

    // "Extracted" stays in the menu without a shape, but disabled, so the menu order does not
    // shift. The other entries are enabled either way.
    for (const auto& [id, text] : profiles)
        box.getRootMenu()->addItem (id, text, id != extractedProfileId || extracted, false);

    selectValue (profileSelector, selected);
}

void VoicingLock::applyProfileRange()
{
    manager->getVoicingModel().applyVoicingProfileRange (getState().voicingState.voicingProfileId.get());
}

void VoicingLock::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &profileSelector.display.comboBox)
        return;

    // The id must be stored before the range is applied, as applyProfileRange takes it from the
    // state and not from the selector.
    getState().voicingState.voicingProfileId = profileSelector.getSelectedId();
    applyProfileRange();
}

void VoicingLock::propertyChanged (const juce::Identifier& property)
{
    auto& voicing = getState().voicingState;

    if (property == voicing.isVoicingPreviewOn.getPropertyID())
    {
        // Set without notification, so that following the state does not count as a click and
        // write the state again.
        headerToggle.setToggleState (voicing.isVoicingPreviewOn.get(), juce::dontSendNotification);
        applyProfileRange();

        if (voicing.isVoicingPreviewOn.get())
            selectValue (profileSelector, voicing.voicingProfileId.get());
    }
    else if (property == voicing.originalChordMidiNotes.getPropertyID())
    {
        // Notes that arrive while the model has no shape leave the list as it stands.
        if (manager->getVoicingModel().hasShape())
            refreshProfileItems();
    }
    else if (property == voicing.voicingProfileId.getPropertyID())
    {
        selectValue (profileSelector, voicing.voicingProfileId.get());
    }
    else if (property == voicing.voicingBoundNotesOnly.getPropertyID())
    {
        boundNotesOnlySwitch.setToggleState (voicing.voicingBoundNotesOnly.get(), juce::dontSendNotification);
    }
    else if (isEnableRuleProperty (property))
    {
        // Of the subscribed properties, isEditingChord and isRecording have no branch of their own
        // and can get as far as this test.
        applyEnableRule (false);
    }
}

void VoicingLock::resized()
{
    headerToggle.setBounds (0, 1, 120, 20);
    profileSelector.setBounds (5, 25, 250, 26);
}

} // namespace harvex
