#pragma once

#include "core/state/HarvexState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;

/** A button of the quick-navigation column: its number, then its text. */
class QuickNavButton : public juce::TextButton
{
public:
    QuickNavButton (juce::String number, const juce::String& buttonText);

    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    const juce::String number;
};

/**
    The column that switches the editor between its main panel and its overlays (the matrix, the
    chord editor, the pads and the modulation screen). Its toggles follow the state, whatever
    opened or closed an overlay; every click closes the side menu first.
*/
class QuickNavigationComponent : public juce::Component, private HarvexState::PropertyListener
{
public:
    explicit QuickNavigationComponent (HarvexManager& manager);

    void resized() override;

    QuickNavButton mainButton{"1", "MAIN"}, padButton{"4", "PAD"}, editButton{"2", "EDIT"}, modButton{"5", "MOD"},
        chordButton{"3", "CHORD"};

private:
    void propertyChanged (const juce::Identifier&) override;
    void refreshToggles();
    void closeSideMenu();

    void showMain();
    void togglePads();
    void toggleMatrix();
    void toggleModulation();
    void toggleChordEditor();

    HarvexManager& manager;
    std::vector<SubscriptionHandle> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickNavigationComponent)
};

} // namespace harvex
