/*
 * Provides two stepping controls with a minus and a plus button around a drawn text. TunerControl
 * walks an index through its own list of values and reports through callbacks, leaving the effect
 * of a step to its owner. SemitoneControl asks the progression model to transpose its slot first
 * and moves its displayed value only if the model accepts. Both have an empty state that shows "-"
 * and an active state that undoes the dimming.
 */
#include "ui/builder/TunerControls.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

TunerControl::TunerControl (HarvexManager& managerToUse, juce::String mode, juce::String style)
    : manager (managerToUse)
    , buttonMode (std::move (mode))
    , textStyle (std::move (style))
{
    juce::ignoreUnused (manager);
    // The step comes first, so onDecrement sees the new index. onValueChanged has by then already
    // run from within stepDown, if the index moved.
    minusButton.onClick = [this]
    {
        stepDown();

        if (onDecrement)
            onDecrement();
    };
    plusButton.onClick = [this]
    {
        stepUp();

        if (onIncrement)
            onIncrement();
    };
    addAndMakeVisible (minusButton);
    addAndMakeVisible (plusButton);
}

void TunerControl::enable (juce::Button& button, bool on)
{
    button.setEnabled (on);
    button.setAlpha (on ? 1.0f : 0.5f);
}

// Fills the list with whole numbers and opens the full index range. From -2 to 2 gives indices 0
// to 4, with value 0 at index 2. The current index and label are left alone, so a setIndex or
// selectValue has to follow.
void TunerControl::setRange (int from, int to)
{
    values.clearQuick();
    labels.clearQuick();

    for (int v = from; v <= to; ++v)
    {
        values.add ((float) v);
        labels.add (juce::String (v));
    }

    minIndex = 0;
    maxIndex = values.size() - 1;
}

// Shows an entry without calling onValueChanged, so owners can load a value without triggering a
// write. An index outside the list shows "-" and disables both buttons; at either end of the range
// just the button leading outwards is disabled.
void TunerControl::setIndex (int index)
{
    currentIndex = index;
    const auto inList = index >= 0 && index < values.size();
    currentValue = inList ? values[index] : emptyValue;
    currentLabel = inList ? labels[index] : juce::String ("-");

    const auto inBounds = inList && index >= minIndex && index <= maxIndex;
    enable (minusButton, inBounds);
    enable (plusButton, inBounds);

    if (index == minIndex)
        enable (minusButton, false);

    if (index == maxIndex)
        enable (plusButton, false);

    repaint();
}

void TunerControl::selectValue (float value)
{
    // indexOf gives -1 for a value that is not in the list, which setIndex turns into the "-"
    // state.
    setIndex (values.indexOf (value));
}

void TunerControl::runChange()
{
    if (changed)
    {
        // Cleared before the callback, so a runChange nested inside it does not report the same
        // change again.
        changed = false;

        if (onValueChanged)
            onValueChanged();
    }
}

void TunerControl::stepDown()
{
    if (currentIndex - 1 >= minIndex && currentIndex - 1 <= maxIndex && currentIndex >= 0)
    {
        setIndex (currentIndex - 1);
        changed = true;
    }

    runChange();
}

void TunerControl::stepUp()
{
    // The test for a negative index matters here: from the empty state at -1 the next index would
    // be 0, which can lie within the bounds, and a click would turn "-" into the first value.
    if (currentIndex >= 0 && currentIndex + 1 >= minIndex && currentIndex + 1 <= maxIndex)
    {
        setIndex (currentIndex + 1);
        changed = true;
    }

    runChange();
}

void TunerControl::setEmpty()
{
    setIndex (-1);
    enable (minusButton, false);
    enable (plusButton, false);
    setAlpha (0.5f);
}

// Enables both buttons whatever the index is. A setIndex or selectValue afterwards applies the
// limits at the ends again.
void TunerControl::setActive()
{
    enable (minusButton, true);
    enable (plusButton, true);
    setAlpha (1.0f);
}

void TunerControl::setHighlighted (bool shouldHighlight)
{
    highlighted = shouldHighlight;
    repaint();
}

void TunerControl::resized()
{
    const auto w = getWidth(), h = getHeight();
    // With any other mode both buttons are hidden and the control just displays its label.
    const auto laidOut = buttonMode == "plusMinus" || buttonMode == "forwardBackwardArrows";
    minusButton.setVisible (laidOut);
    plusButton.setVisible (laidOut);

    if (laidOut)
    {
        minusButton.setBounds (0, 0, w / 3, h);
        plusButton.setBounds (w - w / 3, 0, w / 3, h);
    }
}

void TunerControl::paint (juce::Graphics& g)
{
    g.setColour (findColour (highlighted ? palette::accent : palette::white));

    if (textStyle == "upperLongText")
    {
        g.setFont (getRegularFont (10.0f));
        g.drawText (currentLabel, 0, 0, getWidth(), getHeight() / 3, juce::Justification::centred, true);
    }
    else
    {
        g.setFont (getRegularFont (14.0f));
        g.drawText (currentLabel, getLocalBounds(), juce::Justification::centred, true);
    }
}

//==============================================================================
SemitoneControl::SemitoneControl (HarvexManager& managerToUse, int slot)
    : manager (managerToUse)
    , slotIdx (slot)
{
    minusButton.setTooltip ("Transpose one Semitone down");
    plusButton.setTooltip ("Transpose one Semitone up");
    minusButton.onClick = [this]
    {
        stepDown (true);

        if (onDown)
            onDown();
    };
    plusButton.onClick = [this]
    {
        stepUp (true);

        if (onUp)
            onUp();
    };
    addAndMakeVisible (minusButton);
    addAndMakeVisible (plusButton);
}

void SemitoneControl::stepUp (bool newTransaction)
{
    // If the model refuses the step, the displayed value stays in line with the slot. The button
    // handler still calls onUp afterwards.
    if (! manager.getProgressionModel().setSlotSemitone (slotIdx, "UP", newTransaction))
        return;

    if (value < maxValue)
    {
        ++value;
        text = juce::String (value);
    }

    updateButtons();
}

void SemitoneControl::stepDown (bool newTransaction)
{
    if (! manager.getProgressionModel().setSlotSemitone (slotIdx, "DOWN", newTransaction))
        return;

    if (value > minValue)
    {
        --value;
        text = juce::String (value);
    }

    updateButtons();
}

void SemitoneControl::setValue (int v)
{
    // A value out of range is ignored and the previous one stays.
    if (v >= minValue && v <= maxValue)
    {
        value = v;
        text = juce::String (v);
    }

    updateButtons();
}

// Replaces just the text and leaves value untouched, so setActive can show the number again.
void SemitoneControl::setEmpty()
{
    text = "-";
    minusButton.setEnabled (false);
    plusButton.setEnabled (false);
    setAlpha (0.5f);
    repaint();
}

void SemitoneControl::setActive()
{
    text = juce::String (value);
    minusButton.setEnabled (true);
    plusButton.setEnabled (true);
    setAlpha (1.0f);
    // Has to follow the two setEnabled calls, since it switches off the button at a limit again.
    updateButtons();
}

void SemitoneControl::setHighlighted (bool shouldHighlight)
{
    highlighted = shouldHighlight;
    repaint();
}

void SemitoneControl::updateButtons()
{
    minusButton.setEnabled (value > minValue);
    plusButton.setEnabled (value < maxValue);
    repaint();
    resized();
}

void SemitoneControl::resized()
{
    const auto w = getWidth(), h = getHeight();
    minusButton.setBounds (0, 0, w / 3, h);
    plusButton.setBounds (w - w / 3, 0, w / 3, h);
}

void SemitoneControl::paint (juce::Graphics& g)
{
    g.setColour (findColour (highlighted ? palette::accent : palette::white));
    g.setFont (getRegularFont (14.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

} // namespace harvex
