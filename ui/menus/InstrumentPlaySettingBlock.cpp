/*
 * Gives the performance blocks their shared frame, control set-up and enable rule. A derived block
 * calls the set-up helpers from its constructor, adds its menu items, and then uses selectValue to
 * show the stored choice silently. When a property changes, it can ask isEnableRuleProperty
 * whether to run applyEnableRule again.
 */
#include "ui/menus/InstrumentPlaySettingBlock.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

InstrumentPlaySettingBlock::InstrumentPlaySettingBlock (HarvexManager& m, std::vector<Subscription> list)
    : HarvexComponent (&m, std::move (list))
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

InstrumentPlaySettingBlock::~InstrumentPlaySettingBlock()
{
    // Drops an update still pending; the derived block's handler is already gone at this point.
    cancelPendingUpdate();
}

HarvexState& InstrumentPlaySettingBlock::getState() const
{
    return manager->getState();
}

void InstrumentPlaySettingBlock::paint (juce::Graphics& g)
{
    paintFrame (g, getWidth(), getHeight());
}

void InstrumentPlaySettingBlock::paintFrame (juce::Graphics& g, int width, int height)
{
    // A block lower than the band is all band: at a height of 12 the band is 12 high and its
    // inside 10.
    const auto band = juce::jmin (height, bandHeight);

    // The cast picks the 0 to 255 overload of withAlpha; a plain float would be read as 0 to 1.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 10));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 20));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) band, 4.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 8));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (width - 2, 0), (float) juce::jmax (band - 2, 0), 3.0f);
}

void InstrumentPlaySettingBlock::setUpHeaderToggle (juce::Button& toggle, const juce::String& text,
                                                    const juce::String& tooltip, bool on, std::function<void()> onClick)
{
    toggle.setButtonText (text);
    toggle.setTooltip (tooltip);
    toggle.onClick = std::move (onClick);
    toggle.setToggleState (on, juce::dontSendNotification);
    addAndMakeVisible (toggle);
}

void InstrumentPlaySettingBlock::setUpSelector (HarvexSelector2& selector, const SelectorTexts& texts, bool listen)
{
    auto& box = selector.display.comboBox;

    // With an empty name text the combo box keeps the text it already has.
    if (texts.nameText.isNotEmpty())
        box.setTextWhenNothingSelected (texts.nameText);

    selector.display.label = texts.prefix;
    selector.display.font = getRegularFont (12.0f);
    // The display takes the clicks, so the pointer finds its tooltip there.
    box.setTooltip (texts.tooltip);
    selector.display.setTooltip (texts.tooltip);
    selector.previousButton.setTooltip (texts.previousTooltip);
    selector.nextButton.setTooltip (texts.nextTooltip);

    // The handle is stored so that the subscription lasts as long as the block.
    if (listen)
        selectorWatches.push_back (subscribe (box, this));

    addAndMakeVisible (selector);
}

void InstrumentPlaySettingBlock::selectValue (HarvexSelector2& selector, int id)
{
    selector.setSelectedId (id, juce::dontSendNotification);
    // The old ticks are cleared before the new selection is ticked, so that the previous choice
    // does not stay marked.
    selector.clearTicks();
    selector.tickSelectedItem();
    selector.updateArrowButtons();
}

void InstrumentPlaySettingBlock::switchOff (juce::CachedValue<bool>& first, juce::CachedValue<bool>& second)
{
    // Listeners hear of the first change before the second flag is even read, because value tree
    // writes notify synchronously.
    if (first.get())
        first = false;

    if (second.get())
        second = false;
}

void InstrumentPlaySettingBlock::applyEnableRule (bool editingDisables)
{
    const auto& state = getState();
    const auto editing = editingDisables && state.displayState.isEditingChord.get();
    // Recording disables the block in either mode. While a chord is edited, a block that passed
    // false stays enabled and one that passed true does not.
    setEnabled (! state.analyserState.isRecording.get() && ! editing);
}

bool InstrumentPlaySettingBlock::isEnableRuleProperty (const juce::Identifier& property) const
{
    // Compares property names alone, as no tree type is passed in.
    const auto& state = getState();
    return property == state.displayState.isEditingChord.getPropertyID() ||
           property == state.analyserState.isRecording.getPropertyID();
}

} // namespace harvex
