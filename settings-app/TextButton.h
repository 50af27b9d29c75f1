#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ManagerImpl;

/** The program's text button: the tabs, "refresh" and the help pane's actions. */
class TextButton : public juce::TextButton, private juce::Value::Listener
{
public:
    explicit TextButton (ManagerImpl& manager);
    ~TextButton() override;

    /** 1.0 while toggled on, 0.8 while off, 0.35 when disabled. */
    void updateAlpha();

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    /** Room kept clear at each side of the text, inside the rounded face. */
    static constexpr int textInset = 4;

private:
    void valueChanged (juce::Value&) override { updateAlpha(); }
    void enablementChanged() override;

    ManagerImpl& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton)
};
