/*
 * Ties the strumming block's controls to the strumState properties. The header toggle's callback
 * and comboBoxChanged carry the user's choices into the state, and propertyChanged carries state
 * changes, wherever they come from, back to the controls. The constructor fills the menus before
 * it selects the stored values, and applies the enable rule last.
 */
#include "ui/menus/Strumming.h"

#include "core/HarvexManager.h"

namespace harvex
{

// The first five subscriptions are values that the controls show. No control here shows
// isEditingChord or isRecording; their changes fall through propertyChanged to the enable rule
// check.
Strumming::Strumming (HarvexManager& m)
    : InstrumentPlaySettingBlock (m, {subscriptionOf (m.getState().strumState.isStrumOn),
                                      subscriptionOf (m.getState().strumState.strumBoundNotesOnly),
                                      subscriptionOf (m.getState().strumState.strumQuantizeOn),
                                      subscriptionOf (m.getState().strumState.strumProfileId),
                                      subscriptionOf (m.getState().strumState.strumDirectionId),
                                      subscriptionOf (m.getState().displayState.isEditingChord),
                                      subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& strum = getState().strumState;
    setUpHeaderToggle (headerToggle, "STRUMMING", "Strum notes as if played on a guitar", strum.isStrumOn.get(),
                       [this]
                       {
                           // Runs for a click in either direction. isArpOn and isExpressionOn go
                           // through switchOff before isStrumOn is written, so a listener to
                           // isStrumOn runs after that step.
                           auto& state = getState();
                           switchOff (state.arpState.isArpOn, state.expressionState.isExpressionOn);
                           state.strumState.isStrumOn = headerToggle.getToggleState();
                       });
    // Loading a stored value must not count as a click, hence no notification.
    boundNotesOnlySwitch.setToggleState (strum.strumBoundNotesOnly.get(), juce::dontSendNotification);
    quantizeSwitch.setToggleState (strum.strumQuantizeOn.get(), juce::dontSendNotification);

    setUpSelector (
        profileSelector,
        {"Profile", "Profile: ", "Select strumming profile", "Previous strumming profile", "Next strumming profile"},
        true);
    auto* profiles = profileSelector.display.comboBox.getRootMenu();
    // The item ids are the stored profile ids, listed by speed and not by number: a stored 1 shows
    // as "Medium", the third entry. Renumbering them would change what existing values mean.
    profiles->addItem (5, "Slower");
    profiles->addItem (4, "Slow");
    profiles->addItem (1, "Medium");
    profiles->addItem (2, "Fast");
    profiles->addItem (3, "Faster");
    profiles->addItem (6, "Random");
    selectValue (profileSelector, strum.strumProfileId.get());

    setUpSelector (directionSelector,
                   {"Direction", "Direction: ", "Select strumming direction", "Previous Strumming direction",
                    "Next Strumming direction"},
                   true);
    auto* directions = directionSelector.display.comboBox.getRootMenu();
    // The offset exists only in the menu: "Down" is stored as 2 and has item id directionIdOffset
    // + 2. Selecting a stored value adds the offset, and comboBoxChanged takes it off again.
    directions->addItem (directionIdOffset + 1, "Alternate");
    directions->addItem (directionIdOffset + 2, "Down");
    directions->addItem (directionIdOffset + 3, "Up");
    directions->addItem (directionIdOffset + 4, "Random");
    selectValue (directionSelector, strum.strumDirectionId.get() + directionIdOffset);

    applyEnableRule (false);
}

// Both selectors report here, so the box's address decides which property is written.
void Strumming::comboBoxChanged (juce::ComboBox* box)
{
    auto& strum = getState().strumState;

    if (box == &profileSelector.display.comboBox)
        strum.strumProfileId = profileSelector.getSelectedId();
    else if (box == &directionSelector.display.comboBox)
        strum.strumDirectionId = directionSelector.getSelectedId() - directionIdOffset;
}

// The toggles are set without notification; otherwise a change arriving from the state would be
// handled as a click and written back.
void Strumming::propertyChanged (const juce::Identifier& property)
{
    auto& strum = getState().strumState;

    if (property == strum.isStrumOn.getPropertyID())
        headerToggle.setToggleState (strum.isStrumOn.get(), juce::dontSendNotification);
    else if (property == strum.strumBoundNotesOnly.getPropertyID())
        boundNotesOnlySwitch.setToggleState (strum.strumBoundNotesOnly.get(), juce::dontSendNotification);
    else if (property == strum.strumQuantizeOn.getPropertyID())
        quantizeSwitch.setToggleState (strum.strumQuantizeOn.get(), juce::dontSendNotification);
    else if (property == strum.strumProfileId.getPropertyID())
        selectValue (profileSelector, strum.strumProfileId.get());
    else if (property == strum.strumDirectionId.getPropertyID())
        selectValue (directionSelector, strum.strumDirectionId.get() + directionIdOffset);
    else if (isEnableRuleProperty (property))
        applyEnableRule (false);
}

void Strumming::resized()
{
    // The selectors are placed only while strumming is on. The header ends at y = 21 and the rows
    // span 25 to 51 and 55 to 81, which leaves gaps of 4 pixels.
    headerToggle.setBounds (0, 1, 120, 20);

    if (getState().strumState.isStrumOn.get())
    {
        profileSelector.setBounds (5, 25, 250, 26);
        directionSelector.setBounds (5, 55, 250, 26);
    }
}

} // namespace harvex
