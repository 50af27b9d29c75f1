/*
 * Ties the arpeggio block's controls to ArpState in both directions. A click or a selector choice
 * writes the property, and a property change, wherever it came from, arrives in propertyChanged()
 * and is shown on the matching control. Timing and pattern are stored as menu item ids less an
 * offset, while note length and octave range are stored as the item ids themselves. The
 * constructor fills each menu before it selects the stored value, since the item has to exist by
 * then.
 */
#include "ui/menus/Arpeggio.h"

#include "core/HarvexManager.h"

namespace harvex
{

// The last two properties have no control in this block; in propertyChanged() they can matter only
// through the enable rule.
Arpeggio::Arpeggio (HarvexManager& m)
    : InstrumentPlaySettingBlock (
          m, {subscriptionOf (m.getState().arpState.isArpOn), subscriptionOf (m.getState().arpState.arpLatchOn),
              subscriptionOf (m.getState().arpState.arpBoundNotesOnly),
              subscriptionOf (m.getState().arpState.arpQuantizeOn), subscriptionOf (m.getState().arpState.arpTimingId),
              subscriptionOf (m.getState().arpState.arpPatternId),
              subscriptionOf (m.getState().arpState.arpNoteDurationPercentage),
              subscriptionOf (m.getState().arpState.arpOctaveRange),
              subscriptionOf (m.getState().displayState.isEditingChord),
              subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& arp = getState().arpState;
    setUpHeaderToggle (headerToggle, "ARPEGGIO", "Play chords as arpeggio", arp.isArpOn.get(),
                       [this]
                       {
                           auto& state = getState();
                           // The two excluded modes go off before the arpeggio's own property is
                           // written, so turning it on does not pass through a state with both on.
                           // This runs on either click, also when the arpeggio is being turned
                           // off.
                           switchOff (state.strumState.isStrumOn, state.expressionState.isExpressionOn);
                           state.arpState.isArpOn = headerToggle.getToggleState();
                       });
    setUpSwitch (latchSwitch, "LATCH", "Keep Arpeggio looping after release", arp.arpLatchOn);
    setUpSwitch (chordsOnlySwitch, "CHORDS ONLY", "Apply Arpeggio to chords only", arp.arpBoundNotesOnly);
    setUpSwitch (quantizeSwitch, "PLAY QUANTIZE", "Quantize Arpeggio Playback to Chord Duration Setting",
                 arp.arpQuantizeOn);

    setUpSelector (timingSelector,
                   {"Timing", "Timing: ", "Select Arpeggio timing", "Previous Arpeggio timing", "Next Arpeggio timing"},
                   true);
    // The order is part of the stored format: "1/4" is at index 6, gets item id 107 and is stored
    // as 7. Add new timings at the end, or saved values will select a different one.
    const char* const timings[] = {"1/1", "1/1d", "1/1t", "1/2",  "1/2d",  "1/2t",  "1/4",  "1/4d",  "1/4t",
                                   "1/8", "1/8d", "1/8t", "1/16", "1/16d", "1/16t", "1/32", "1/32d", "1/32t"};
    for (int i = 0; i < (int) std::size (timings); ++i)
        timingSelector.display.comboBox.getRootMenu()->addItem (timingIdOffset + 1 + i, timings[i]);
    selectValue (timingSelector, arp.arpTimingId.get() + timingIdOffset);

    setUpSelector (
        patternSelector,
        {"Pattern", "Pattern: ", "Select Arpeggio pattern", "Previous Arpeggio pattern", "Next Arpeggio pattern"},
        true);
    // Positions are stored here as well: "Up/Down" at index 2 gets item id 12 and is stored as 3.
    const char* const patterns[] = {"Up",      "Down",           "Up/Down",    "Up/Down Repeat",
                                    "Down/Up", "Down/Up Repeat", "Doubled Up", "Doubled Down"};
    for (int i = 0; i < (int) std::size (patterns); ++i)
        patternSelector.display.comboBox.getRootMenu()->addItem (patternIdOffset + 1 + i, patterns[i]);
    selectValue (patternSelector, arp.arpPatternId.get() + patternIdOffset);

    setUpSelector (noteLengthSelector,
                   {"Note Length", "Note Length: ", "Select arpeggio note length", "Previous arpeggio note length",
                    "Next arpeggio note length"},
                   true);
    auto* lengths = noteLengthSelector.display.comboBox.getRootMenu();
    // The item id is the percentage itself, so choosing "Half" stores 50 with no offset.
    lengths->addItem (25, "Quarter");
    lengths->addItem (50, "Half");
    lengths->addItem (100, "Full");
    selectValue (noteLengthSelector, arp.arpNoteDurationPercentage.get());

    setUpSelector (octaveRangeSelector,
                   {"Octave Range", "Octave Range: ", "Select arpeggio octave range", "Previous arpeggio octave range",
                    "Next arpeggio octave range"},
                   true);
    // The id equals the number of octaves, which comboBoxChanged() stores unchanged.
    for (int octaves = 1; octaves <= 4; ++octaves)
        octaveRangeSelector.display.comboBox.getRootMenu()->addItem (octaves, juce::String (octaves));
    selectValue (octaveRangeSelector, arp.arpOctaveRange.get());

    // Sets the starting state with the same call that propertyChanged() makes when a property of
    // the enable rule changes.
    applyEnableRule (false);
}

// The click handler keeps references to both the button and the property, so neither may be a
// temporary or be destroyed while the button can still be clicked. The initial state is set
// without notification, so that showing the stored value does not count as a click.
void Arpeggio::setUpSwitch (SettingsButtonToggle& button, const juce::String& text, const juce::String& tooltip,
                            juce::CachedValue<bool>& property)
{
    button.setButtonText (text);
    button.setTooltip (tooltip);
    button.setToggleState (property.get(), juce::dontSendNotification);
    button.onClick = [&button, &property] { property = button.getToggleState(); };
    addAndMakeVisible (button);
}

// Finds the selector by the address of its combo box and reverses the id mapping of the
// constructor: timing item 107 is written as 7, octave item 2 as 2.
void Arpeggio::comboBoxChanged (juce::ComboBox* box)
{
    auto& arp = getState().arpState;

    if (box == &timingSelector.display.comboBox)
        arp.arpTimingId = timingSelector.getSelectedId() - timingIdOffset;
    else if (box == &patternSelector.display.comboBox)
        arp.arpPatternId = patternSelector.getSelectedId() - patternIdOffset;
    else if (box == &noteLengthSelector.display.comboBox)
        arp.arpNoteDurationPercentage = noteLengthSelector.getSelectedId();
    else if (box == &octaveRangeSelector.display.comboBox)
        arp.arpOctaveRange = octaveRangeSelector.getSelectedId();
}

// A write from this block's own handlers comes back here too. The toggles are set without
// notification, so showing a value does not run their click handlers and write it again.
void Arpeggio::propertyChanged (const juce::Identifier& property)
{
    auto& arp = getState().arpState;

    if (property == arp.isArpOn.getPropertyID())
        headerToggle.setToggleState (arp.isArpOn.get(), juce::dontSendNotification);
    else if (property == arp.arpLatchOn.getPropertyID())
        latchSwitch.setToggleState (arp.arpLatchOn.get(), juce::dontSendNotification);
    else if (property == arp.arpBoundNotesOnly.getPropertyID())
        chordsOnlySwitch.setToggleState (arp.arpBoundNotesOnly.get(), juce::dontSendNotification);
    else if (property == arp.arpQuantizeOn.getPropertyID())
        quantizeSwitch.setToggleState (arp.arpQuantizeOn.get(), juce::dontSendNotification);
    else if (property == arp.arpTimingId.getPropertyID())
        selectValue (timingSelector, arp.arpTimingId.get() + timingIdOffset);
    else if (property == arp.arpPatternId.getPropertyID())
        selectValue (patternSelector, arp.arpPatternId.get() + patternIdOffset);
    else if (property == arp.arpNoteDurationPercentage.getPropertyID())
        selectValue (noteLengthSelector, arp.arpNoteDurationPercentage.get());
    else if (property == arp.arpOctaveRange.getPropertyID())
        selectValue (octaveRangeSelector, arp.arpOctaveRange.get());
    else if (isEnableRuleProperty (property))
        applyEnableRule (false);
}

// Passes the block's state on to the four selectors explicitly; the header toggle and the switches
// are not touched here.
void Arpeggio::enablementChanged()
{
    for (auto* s : {&timingSelector, &patternSelector, &noteLengthSelector, &octaveRangeSelector})
        s->setEnabled (isEnabled());
}

void Arpeggio::resized()
{
    headerToggle.setBounds (0, 1, 120, 20);
    latchSwitch.setBounds (5, 23, 50, 20);
    chordsOnlySwitch.setBounds (70, 23, 90, 20);
    quantizeSwitch.setBounds (165, 23, 90, 20);

    // While the arpeggio is off the selectors keep their last bounds, so the block has to be laid
    // out again once it is on.
    if (! getState().arpState.isArpOn.get())
        return;

    // The rows start at y 45, 75, 105 and 135, so the last one ends at 161 and the block must be
    // at least that high to show it whole.
    int i = 0;
    for (auto* s : {&timingSelector, &patternSelector, &noteLengthSelector, &octaveRangeSelector})
        s->setBounds (5, 45 + 30 * i++, 250, 26);
}

} // namespace harvex
