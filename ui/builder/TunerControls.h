/*
 * Declares two steppers that each join a minus and a plus button to a value and its text: one
 * steps by index through a list of numbers, the other holds a semitone shift. Both keep the number
 * and its text as separate state, start out showing "-", and offer std::function members for an
 * owner to hook into.
 */
#pragma once

#include "ui/shell/kit/HarvexButton.h"

#include <functional>

namespace harvex
{

class HarvexManager;

/** A stepper over a list of numbers, with an empty entry "-" that both buttons leave alone. */
class TunerControl : public juce::Component
{
public:
    TunerControl (HarvexManager& manager, juce::String buttonMode, juce::String textStyle);

    // Stands for "no value" and is what a new control holds, so compare getValue() with it before
    // using the number as a setting.
    static constexpr float emptyValue = -999.0f;

    void setRange (int from, int to);
    void setIndex (int index);
    void selectValue (float value);
    void stepDown();
    void stepUp();
    void setEmpty();
    void setActive();
    void setHighlighted (bool shouldHighlight);

    int getIndex() const noexcept { return currentIndex; }
    float getValue() const noexcept { return currentValue; }
    const juce::String& getLabel() const noexcept { return currentLabel; }
    bool isHighlighted() const noexcept { return highlighted; }
    int getMinIndex() const noexcept { return minIndex; }
    int getMaxIndex() const noexcept { return maxIndex; }

    void resized() override;
    void paint (juce::Graphics&) override;

    std::function<void()> onValueChanged, onDecrement, onIncrement;

    TunerMinusButton minusButton;
    TunerPlusButton plusButton;

private:
    void runChange();
    static void enable (juce::Button&, bool on);

    HarvexManager& manager;
    const juce::String buttonMode, textStyle;
    juce::Array<float> values;
    juce::StringArray labels;
    // The range starts out empty, with the maximum below the minimum, and -1 as current index lies
    // outside it until a range and an index are set.
    int minIndex = 0, maxIndex = -1, currentIndex = -1;
    float currentValue = emptyValue;
    juce::String currentLabel{"-"};
    bool highlighted = false, changed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerControl)
};

/** The semitone stepper of one slot of the selected pattern; it moves only when the model takes
    the step. */
class SemitoneControl : public juce::Component
{
public:
    SemitoneControl (HarvexManager& manager, int slotIdx);

    // Two octaves either way, at 12 semitones each.
    static constexpr int minValue = -24, maxValue = 24;

    void stepUp (bool newTransaction);
    void stepDown (bool newTransaction);
    void setValue (int v);
    void setEmpty();
    void setActive();
    void setHighlighted (bool shouldHighlight);
    void updateButtons();

    int getValue() const noexcept { return value; }
    const juce::String& getText() const noexcept { return text; }
    bool isHighlighted() const noexcept { return highlighted; }

    void resized() override;
    void paint (juce::Graphics&) override;

    std::function<void()> onDown, onUp;

    TunerMinusButton minusButton;
    TunerPlusButton plusButton;

private:
    HarvexManager& manager;
    const int slotIdx;
    // A new control reads 0 while its text is "-", so getValue() alone cannot tell an empty slot
    // from a shift of zero.
    int value = 0;
    juce::String text{"-"};
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SemitoneControl)
};

} // namespace harvex
