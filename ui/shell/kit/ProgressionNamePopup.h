#pragma once

#include "ui/shell/kit/ComponentSubscriptions.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/ProgressionButtons.h"

namespace harvex
{

class HarvexManager;

/**
    "NAME YOUR CHORD SET": asks for the name under which the progression is kept as user chord
    sets, and saves through the hub. An existing name asks before it is replaced; a name that
    leaves nothing legal, or a save that fails, is said in the popup, which then stays open.
*/
class ProgressionNamePopup : public HarvexPopup, public juce::TextEditor::Listener
{
public:
    explicit ProgressionNamePopup (HarvexManager& manager);

    /** Shows the popup in the main view, unless the progression holds nothing to save. */
    static bool openFor (HarvexManager& manager);

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** Saves under the typed name; true when the sets were written (the popup then closes). */
    bool saveChordSet (bool overwrite);

    ProgressionNamePopupButton okButton, cancelButton, overwriteButton;
    juce::TextEditor nameField;
    bool nameExists = false;
    bool nameEmpty = false;
    /** Why the last save wrote nothing, when the name was not the reason. */
    juce::String failure;

private:
    HarvexManager& manager;
    SubscriptionHandle fieldWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionNamePopup)
};

} // namespace harvex
