/*
 * Asks for a name, passes it to the manager's save and shows the outcome in place. The three
 * fields nameExists, nameEmpty and failure hold that outcome: paint() picks the message from them
 * and resized() picks the button layout. Code that changes nameExists must therefore call both
 * resized() and repaint(). Typing clears the last outcome, and a successful save closes the popup.
 */
#include "ui/shell/kit/ProgressionNamePopup.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    int colourOf (int entry)
    {
        return colourId (ColourGroup::progressionNamePopup, entry);
    }
} // namespace

ProgressionNamePopup::ProgressionNamePopup (HarvexManager& m)
    : okButton (&m)
    , cancelButton (&m)
    , overwriteButton (&m)
    , manager (m)
{
    // The frame's CLOSE button is not part of this popup: Cancel and Escape close it.
    closeButton.setVisible (false);

    okButton.setButtonText ("OK");
    cancelButton.setButtonText ("Cancel");
    overwriteButton.setButtonText ("Overwrite");

    for (auto* b : {&okButton, &cancelButton, &overwriteButton})
        addAndMakeVisible (*b);

    okButton.onClick = [this] { saveChordSet (false); };
    overwriteButton.onClick = [this] { saveChordSet (true); };
    cancelButton.onClick = [this] { askToClose(); };

    addAndMakeVisible (nameField);
    // The handle is declared after nameField, so it is destroyed first, while the editor it refers
    // to still exists.
    fieldWatch = subscribe (nameField, this);
    nameField.setFont (getLightFont (16.0f));

    const int fieldColours[] = {juce::TextEditor::textColourId,           juce::TextEditor::backgroundColourId,
                                juce::TextEditor::outlineColourId,        juce::TextEditor::focusedOutlineColourId,
                                juce::TextEditor::shadowColourId,         juce::TextEditor::highlightColourId,
                                juce::CaretComponent::caretColourId};
    // The array's order matches the palette's: entry 0x06 is the text colour and 0x0c, six further
    // on, the caret's.
    for (int i = 0; i < 7; ++i)
        nameField.setColour (fieldColours[i], findColour (colourOf (0x06 + i)));

    setWantsKeyboardFocus (true);
}

// Returns false, with nothing shown, for an empty progression, and true once the popup has been
// handed to the manager.
bool ProgressionNamePopup::openFor (HarvexManager& manager)
{
    if (manager.getProgressionModel().isProgressionEmpty())
        return false;

    auto popup = std::make_unique<ProgressionNamePopup> (manager);
    // Taken before the move, which leaves popup empty.
    auto* field = &popup->nameField;
    manager.showPopup (std::move (popup), PopupPlacement::wholeView);

    // JUCE expects a component to be on screen when it asks for the keyboard focus.
    if (field->isShowing())
        field->grabKeyboardFocus();

    return true;
}

void ProgressionNamePopup::paint (juce::Graphics& g)
{
    paintFrame (g, {350, 360, 300, 70});

    g.setFont (getRegularFont (14.0f));
    g.setColour (findColour (colourOf (0x04)));
    g.drawText ("NAME YOUR CHORD SET", juce::Rectangle<int> (360, 365, 300, 20), juce::Justification::centredLeft, true);

    g.setFont (getRegularFont (16.0f));
    g.setColour (findColour (colourOf (0x05)));

    // One message at most is drawn: a taken name comes before an empty one, and both come before a
    // failure.
    if (nameExists)
    {
        // Once the name was found taken only Overwrite saves; OK stays off for this popup's life.
        okButton.setEnabled (false);
        g.drawText ("THIS NAME IS ALREADY EXISTS.", juce::Rectangle<int> (350, 430, 300, 30),
                    juce::Justification::centred, true);
        g.drawText ("DO YOU WANT TO REPLACE IT?", juce::Rectangle<int> (350, 460, 300, 30),
                    juce::Justification::centred, true);
    }
    else if (nameEmpty)
    {
        g.drawText ("THE NAME IS EMPTY.", juce::Rectangle<int> (350, 430, 300, 30), juce::Justification::centredLeft,
                    true);
    }
    else if (failure.isNotEmpty())
    {
        g.drawFittedText (failure.toUpperCase(), juce::Rectangle<int> (350, 430, 300, 60),
                          juce::Justification::centredLeft, 3);
    }
}

bool ProgressionNamePopup::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Only a bare Escape closes; with Shift, Ctrl or Alt held the key is reported as unused and
    // can go on to the parent.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
        && ! mods.isAltDown())
    {
        askToClose();
        return true;
    }

    return false;
}

void ProgressionNamePopup::resized()
{
    HarvexPopup::resized();
    // Emptied after the base class's layout, so that bounds set there do not bring the close
    // button back.
    closeButton.setBounds ({});
    nameField.setBounds (360, 390, 240, 30);
    okButton.setBounds (610, 390, 30, 30);

    if (nameExists)
    {
        overwriteButton.setBounds (360, 490, 80, 30);
        cancelButton.setBounds (570, 490, 80, 30);
    }
    else
    {
        // Empty bounds keep Overwrite out of sight and out of the mouse's reach until a name is
        // found taken.
        overwriteButton.setBounds ({});
        cancelButton.setBounds (600, 430, 50, 30);
    }
}

void ProgressionNamePopup::textEditorTextChanged (juce::TextEditor& editor)
{
    // The last outcome belonged to the old text, so it is dropped, and resized() moves Cancel back
    // beside the field.
    nameExists = false;
    nameEmpty = editor.isEmpty();
    failure.clear();
    resized();
    repaint();
}

void ProgressionNamePopup::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return goes through the OK button, so a disabled OK blocks it too. triggerClick() posts the
    // click, so the save, which may close the popup, runs after this callback has returned.
    if (okButton.isEnabled())
        okButton.triggerClick();
}

bool ProgressionNamePopup::saveChordSet (bool overwrite)
{
    using Outcome = ProgressionSetWriter::Outcome;

    // An empty field ends here without asking the manager and leaves the messages as they are.
    if (nameField.isEmpty())
        return false;

    const auto result = manager.saveProgressionAsChordSet (nameField.getText(), overwrite);
    failure.clear();

    switch (result.outcome)
    {
        case Outcome::saved:
            // The method returns at once, touching no member after the popup has asked to be
            // closed.
            askToClose();
            return true;
        case Outcome::emptyName:
            // Reached when the field holds text but the save still reports the name as empty.
            nameEmpty = true;
            break;
        case Outcome::nameExists:
            nameExists = true;
            break;
        case Outcome::invalidName:
        case Outcome::failed:
            failure = result.message;
            break;
    }

    // Laid out again first, because a taken name moves Cancel from (600, 430) to (570, 490) and
    // gives Overwrite its place.
    resized();
    repaint();
    return false;
}

} // namespace harvex
