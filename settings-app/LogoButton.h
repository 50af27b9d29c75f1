#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ManagerImpl;

/** The logo in the content's top left corner: a badge with its mark, and the word mark. */
class LogoButton : public juce::Button
{
public:
    explicit LogoButton (ManagerImpl& manager);

    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    /** The shadows show unless the mouse is over the logo without pressing it. */
    static bool drawsShadows (bool isMouseOverButton, bool isButtonDown) { return ! isMouseOverButton || isButtonDown; }

private:
    ManagerImpl& manager;
    juce::Path badge, mark, wordMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoButton)
};
