/*
 * Connects the expression controls to the expression state in both directions. User input writes
 * to the state and leaves the other controls alone; the resulting property change schedules
 * handleAsyncUpdate, which reads everything back from the state. The current set is the central
 * value: the mode is not stored but derived from the set's type, and the mode in turn decides the
 * pattern menu and the wording of the style selectors. Refreshes therefore have to select the mode
 * before calling updateStyleSelectors.
 */
#include "ui/menus/Expressions.h"

#include "core/HarvexManager.h"
#include "data/ExpressionLibrary.h"
#include "ui/menus/ExpressionCatalogue.h"
#include "ui/menus/ExpressionModes.h"

namespace harvex
{

namespace
{
    // Resolves the stored uuid to a library id and then to the set. Callers must expect null, as
    // the uuid may belong to no set in the library.
    ConstExpressionSetPtr currentSet (const HarvexState& state)
    {
        return getExpressionSetById (getExpressionIdByUuid (state.expressionState.expressionSetUuid.get()));
    }
} // namespace

Expressions::Expressions (HarvexManager& m)
    : InstrumentPlaySettingBlock (m, {subscriptionOf (m.getState().expressionState.isExpressionOn),
                                      subscriptionOf (m.getState().expressionState.expressionLatchOn),
                                      subscriptionOf (m.getState().expressionState.expressionBoundNotesOnly),
                                      subscriptionOf (m.getState().expressionState.expressionQuantizeOn),
                                      subscriptionOf (m.getState().expressionState.expressionSetUuid),
                                      subscriptionOf (m.getState().expressionState.expressionResolutionId),
                                      subscriptionOf (m.getState().expressionState.expressionPhrasePlayStyle),
                                      subscriptionOf (m.getState().expressionState.expressionPhrasePlayMode),
                                      subscriptionOf (m.getState().displayState.isEditingChord),
                                      subscriptionOf (m.getState().analyserState.isRecording)})
{
    auto& expression = getState().expressionState;
    setUpHeaderToggle (headerToggle, "EXPRESSIONS", "Play chords and notes through expressions",
                       expression.isExpressionOn.get(),
                       [this]
                       {
                           auto& state = getState();
                           // Strumming and arpeggio are switched off before expressions are
                           // written, so that the exclusive play modes do not overlap.
                           switchOff (state.strumState.isStrumOn, state.arpState.isArpOn);
                           state.expressionState.isExpressionOn = headerToggle.getToggleState();
                       });
    setUpSwitch (latchSwitch, "LATCH", "Keep Expression looping after release", expression.expressionLatchOn);
    setUpSwitch (chordsOnlySwitch, "CHORDS ONLY", "Apply expressions to chords only",
                 expression.expressionBoundNotesOnly);
    setUpSwitch (quantizeSwitch, "PLAY QUANTIZE", "Quantize Expressions Playback to Chord Duration Setting",
                 expression.expressionQuantizeOn);

    // The three selectors set up with true are the ones comboBoxChanged handles. The two set up
    // with false get their own onChange handlers below.
    setUpSelector (modeSelector,
                   {"Mode", "Mode: ", "Select expression mode", "Previous expression mode", "Next expression mode"},
                   true);
    auto* modes = modeSelector.display.comboBox.getRootMenu();
    // The item ids are the mode ids, so getSelectedId can be passed to the ExpressionModes
    // functions without translation.
    modes->addItem (expressionModes::grooves, "PERFORMANCES");
    modes->addItem (expressionModes::phrases, "PHRASES");
    modes->addItem (expressionModes::rhythms, "RHYTHMS");
    modes->addItem (expressionModes::bass, "BASS");
    modes->addItem (expressionModes::melody, "MELODY");

    // Its menu stays empty here; refreshPatternMenu fills it once the current set is known.
    setUpSelector (
        patternSelector,
        {"Pattern", "Pattern: ", "Select expression pattern", "Previous expression pattern", "Next expression pattern"},
        true);

    setUpSelector (resolutionSelector,
                   {"Resolution", "Resolution: ", "Select expression resolution speed",
                    "Previous expression resolution speed", "Next expression resolution speed"},
                   true);
    auto* resolutions = resolutionSelector.display.comboBox.getRootMenu();
    // The ids are the speed in percent, 50 for x0.5 and 200 for x2, and go into
    // expressionResolutionId as they are.
    resolutions->addItem (50, "x0.5");
    resolutions->addItem (100, "x1");
    resolutions->addItem (200, "x2");

    // The style selectors' prefixes and tooltips come from updateStyleSelectors.
    setUpSelector (styleSelector, {"Default", {}, {}, {}, {}}, false);
    auto* styles = styleSelector.display.comboBox.getRootMenu();
    // These ids are the stored values of expressionPhrasePlayStyle, so renumbering them would
    // change the meaning of saved states. The same holds for the play mode ids below.
    styles->addItem (1, "CHORD + MELODY (+1 Oct)");
    styles->addItem (2, "CHORD + MELODY");
    styles->addItem (3, "MELODY");
    styleSelector.display.comboBox.onChange = [this]
    { getState().expressionState.expressionPhrasePlayStyle = styleSelector.getSelectedId(); };

    setUpSelector (playModeSelector, {"Default", {}, {}, {}, {}}, false);
    auto* playModes = playModeSelector.display.comboBox.getRootMenu();
    playModes->addItem (1, "CHORD BASED");
    playModes->addItem (2, "SCALE BASED");
    playModeSelector.display.comboBox.onChange = [this]
    { getState().expressionState.expressionPhrasePlayMode = playModeSelector.getSelectedId(); };

    // updateStyleSelectors reads the mode selector, so the values must be selected first. The
    // pattern menu is still empty at that point, which is why refreshPatternMenu selects the
    // pattern again after filling it.
    selectCurrentValues();
    updateStyleSelectors();
    refreshPatternMenu();
    setEnabled (! getState().analyserState.isRecording.get());
}

Expressions::~Expressions()
{
    // Both handlers capture this and write to the state, so they are detached before the selectors
    // are destroyed.
    styleSelector.display.comboBox.onChange = nullptr;
    playModeSelector.display.comboBox.onChange = nullptr;
}

void Expressions::setUpSwitch (SettingsButtonToggle& button, const juce::String& text, const juce::String& tooltip,
                               juce::CachedValue<bool>& property)
{
    button.setButtonText (text);
    button.setTooltip (tooltip);
    // Set without notification, so showing the stored value does not count as a click and write it
    // back.
    button.setToggleState (property.get(), juce::dontSendNotification);
    // Holds references to the button and the property, so both must outlive the handler. Callers
    // pass member buttons and properties owned by the state.
    button.onClick = [&button, &property] { property = button.getToggleState(); };
    addAndMakeVisible (button);
}

void Expressions::selectCurrentValues()
{
    const auto& expression = getState().expressionState;
    const auto set = currentSet (getState());
    // Without a current set this selects grooves, the fallback of getExpressionCategoryId.
    selectValue (modeSelector, getExpressionCategoryId (set));
    selectValue (patternSelector, getExpressionIdByUuid (expression.expressionSetUuid.get()));
    selectValue (resolutionSelector, expression.expressionResolutionId.get());
    selectValue (styleSelector, expression.expressionPhrasePlayStyle.get());
    selectValue (playModeSelector, expression.expressionPhrasePlayMode.get());
}

void Expressions::refreshPatternMenu()
{
    const auto set = currentSet (getState());

    if (set == nullptr)
        return;

    // The items are replaced inside the combo box's existing root menu, so the selection has to be
    // made again afterwards.
    getExpressionCatalogue (*patternSelector.display.comboBox.getRootMenu(), set->type);
    selectValue (patternSelector, getExpressionIdByUuid (set->uuid));
}

void Expressions::updateStyleSelectors()
{
    const auto m = modeSelector.getSelectedId();
    // Bass gives "Bass Style: " and "Select Bass playback style". Grooves and rhythms also fall to
    // "Phrase", but their selectors are disabled through active.
    const juce::String word = m == expressionModes::bass ? "Bass" : m == expressionModes::melody ? "Melody" : "Phrase";
    const auto active = getState().expressionState.isExpressionOn.get() &&
                        (m == expressionModes::phrases || m == expressionModes::bass || m == expressionModes::melody);

    // Bass patterns carry no melody to play beside the chord.
    styleSelector.display.comboBox.setItemEnabled (2, m != expressionModes::bass);

    const auto name = [&] (HarvexSelector2& selector, const juce::String& what, const juce::String& kind)
    {
        selector.display.label = word + " " + what + ": ";
        selector.display.comboBox.setTooltip ("Select " + word + " playback " + kind);
        selector.display.setTooltip ("Select " + word + " playback " + kind);
        selector.previousButton.setTooltip ("Previous " + word + " playback " + kind);
        selector.nextButton.setTooltip ("Next " + word + " playback " + kind);

        // The label is assigned directly, so a visible selector is repainted here to show the new
        // text.
        if (selector.isVisible())
            selector.repaint();

        selector.setEnabled (active);
    };

    name (styleSelector, "Style", "style");
    name (playModeSelector, "Mode", "mode");
}

void Expressions::comboBoxChanged (juce::ComboBox* box)
{
    auto& expression = getState().expressionState;

    if (box == &modeSelector.display.comboBox)
    {
        // A mode is stored by storing a set: id 13 writes the uuid of the first bass set. The
        // pattern menu and style selectors follow in the asynchronous refresh. A mode without a
        // matching set stores the null uuid.
        expression.expressionSetUuid = getFirstExpressionSetOfCategory (modeSelector.getSelectedId());
    }
    else if (box == &patternSelector.display.comboBox)
    {
        // An id that resolves to no set leaves the stored uuid unchanged.
        if (const auto set = getExpressionSetById (patternSelector.getSelectedId()))
            expression.expressionSetUuid = set->uuid;
    }
    else if (box == &resolutionSelector.display.comboBox)
    {
        expression.expressionResolutionId = resolutionSelector.getSelectedId();
    }
}

void Expressions::propertyChanged (const juce::Identifier&)
{
    // The property's name is ignored because the refresh rereads all of them. Pending triggers
    // merge into one call of handleAsyncUpdate.
    triggerAsyncUpdate();
}

void Expressions::handleAsyncUpdate()
{
    const auto& state = getState();
    const auto& expression = state.expressionState;
    headerToggle.setToggleState (expression.isExpressionOn.get(), juce::dontSendNotification);
    latchSwitch.setToggleState (expression.expressionLatchOn.get(), juce::dontSendNotification);
    chordsOnlySwitch.setToggleState (expression.expressionBoundNotesOnly.get(), juce::dontSendNotification);
    quantizeSwitch.setToggleState (expression.expressionQuantizeOn.get(), juce::dontSendNotification);

    // Selects the mode for updateStyleSelectors below. The pattern is selected here against the
    // old menu and once more by refreshPatternMenu, which matters when the set's type has changed.
    selectCurrentValues();
    setEnabled (! state.analyserState.isRecording.get());
    refreshPatternMenu();
    updateStyleSelectors();
}

void Expressions::resized()
{
    headerToggle.setBounds (0, 1, 120, 20);
    latchSwitch.setBounds (5, 23, 50, 26);
    chordsOnlySwitch.setBounds (70, 23, 90, 26);
    quantizeSwitch.setBounds (165, 23, 90, 26);

    // While expressions are off, just the header and switches are laid out and the selectors keep
    // their previous bounds. They get their place at the next layout with expressions on.
    if (! getState().expressionState.isExpressionOn.get())
        return;

    int i = 0;
    // Rows are 30 apart and 26 high: the selectors start at 45, 75, 105, 135 and 165, so the last
    // one ends at 191.
    for (auto* s : {&modeSelector, &patternSelector, &resolutionSelector, &styleSelector, &playModeSelector})
        s->setBounds (5, 45 + 30 * i++, 250, 26);
}

} // namespace harvex
