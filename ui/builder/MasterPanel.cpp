/*
 * Runs the builder's row of buttons for playback, looping, editing, undo, pads, MIDI capture,
 * saving and dragging. The constructor wires the clicks to the manager, the model and the builder,
 * and refreshButtons later recomputes the enabled states and labels from them. One button serves
 * as save, stop and clear: the capture view selects its label, and the click handler acts on that
 * label. The buttons therefore follow a change in the model or the capture only once
 * refreshButtons has run.
 */
#include "ui/builder/MasterPanel.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    const juce::Colour lookColour (const juce::Component& c, int id)
    {
        // A colour set on the component itself wins; otherwise the default look and feel is asked
        // directly, passing over any look and feel set on the component or its parents.
        return c.isColourSpecified (id) ? c.findColour (id)
                                        : juce::LookAndFeel::getDefaultLookAndFeel().findColour (id);
    }
} // namespace

CaptureButtonsLook getCaptureButtonsLook (CaptureView view, bool hasChords)
{
    // While recording or holding a capture the result ignores hasChords, so stopping and clearing
    // stay possible with an empty progression. The labels returned here are the strings
    // onSaveButtonClicked compares against, so both places must change together.
    switch (view)
    {
        case CaptureView::recording:
            return {"STOP", "Stop the MIDI Capture.", false, true, false, false};
        case CaptureView::held:
            return {"CLEAR", "Clear the MIDI Capture.", false, true, true, true};
        case CaptureView::idle:
            break;
    }

    return {"SAVE", "Save the current progression as a Chord Set.", true, hasChords, hasChords, false};
}

void setMasterPanelButtonColours (HarvexButton& button, bool defaultPerformance)
{
    const auto toggled = lookColour (button, colourIds::buttonToggled);

    // A pattern with the default performance gets plain white text; any other gets the accent
    // colour, which makes an edited pattern visible on the button.
    if (defaultPerformance)
    {
        button.overrideTextColour = juce::Colour (0xccffffff);
        button.overrideOverColour = juce::Colour (0xf2ffffff);
    }
    else
    {
        const auto accent = lookColour (button, palette::accent);
        button.overrideTextColour = accent;
        button.overrideOverColour = juce::Colour (palette::withAlphaByte (accent.getARGB(), 0xf2));
    }

    button.overrideToggledColour = toggled;
    button.repaint();
}

//==============================================================================
MasterPanel::MasterPanel (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse)
    : playButton ("harvex2bt2", &managerToUse)
    , loopButton ("harvex2bt2", &managerToUse)
    , dragButton ("harvex2bt2", &managerToUse)
    , manager (managerToUse)
    , builder (builderToUse)
{
    // The panel's empty areas pass clicks through to what lies beneath, while its buttons still
    // react.
    setInterceptsMouseClicks (false, true);
    auto& progression = manager.getProgressionModel();

    playButton.font = getIconFontSolid (9.0f);
    addAndMakeVisible (playButton);

    loopButton.setClickingTogglesState (true);
    // The button takes over the model's current state without notifying, so setting it up does not
    // count as a user's click.
    loopButton.setToggleState (progression.isLooping.load(), juce::dontSendNotification);
    loopButton.setButtonText (juce::String::charToString (0xf364));
    loopButton.font = getIconFontSolid (10.0f);
    loopButton.updateTooltip();
    addAndMakeVisible (loopButton);

    editButton.setButtonText ("EDIT");
    editButton.onClick = [this] { manager.toggleMatrixPanel(); };
    setMasterPanelButtonColours (editButton, progression.selectedTabHasDefaultPerformance());
    editButton.setTooltip ("Open Chord Playback Matrix");
    addAndMakeVisible (editButton);

    closeButton.setButtonText (juce::String::charToString (0xf00d));
    closeButton.font = getIconFontSolid (8.0f);
    closeButton.overrideTextColour = juce::Colour (0x99ffffff);
    closeButton.overrideOverColour = juce::Colour (0xccffffff);
    addAndMakeVisible (closeButton);

    auto& undo = progression.getUndoManager();
    undoButton.setEnabled (undo.canUndo());
    redoButton.setEnabled (undo.canRedo());
    undoButton.onClick = [this]
    {
        // The enabled state dates from the last refresh, so the undo manager is asked again at the
        // moment of the click.
        auto& u = manager.getProgressionModel().getUndoManager();
        if (u.canUndo())
            u.undo();
    };
    redoButton.onClick = [this]
    {
        auto& u = manager.getProgressionModel().getUndoManager();
        if (u.canRedo())
            u.redo();
    };
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);

    padsButton.setButtonText (juce::String::charToString (0xf00a));
    padsButton.font = getIconFontSolid (10.0f);
    padsButton.setTooltip ("Open Chord Pads");
    padsButton.onClick = [this] { manager.toggleChordPads(); };
    addAndMakeVisible (padsButton);

    saveButton.onClick = [this] { onSaveButtonClicked(); };
    addAndMakeVisible (saveButton);

    captureButton.setButtonText ("MIDI CAPTURE");
    captureButton.font = getRegularFont (14.0f);
    captureButton.setTooltip ("Start MIDI Capture");
    captureButton.onClick = [this] { builder.startMidiCapture(); };
    addAndMakeVisible (captureButton);

    dragButton.setButtonText ("DRAG");
    dragButton.font = getRegularFont (14.0f);
    dragButton.setTooltip ("Drag chord to your DAW");
    addAndMakeVisible (dragButton);
}

MasterPanel::~MasterPanel() = default;

// With no multiple selection the selected pattern alone decides; otherwise the model is asked
// about the selected patterns together. The play, loop, save and drag buttons take their enabled
// state from this answer.
bool MasterPanel::hasChords() const
{
    auto& progression = manager.getProgressionModel();

    if (manager.getState().progressionState.multiTabs.get().values.empty())
        return ! progression.isTabEmpty (progression.selectedTabNum.load());

    return ! progression.areMultiTabsEmpty();
}

void MasterPanel::refreshButtons()
{
    auto& progression = manager.getProgressionModel();
    const auto chords = hasChords();

    // Playback driven from outside blocks the play button even when there are chords, while the
    // loop button stays available.
    playButton.setEnabled (chords && ! manager.getState().triggerState.externalPlayback.get());
    loopButton.setEnabled (chords);
    setMasterPanelButtonColours (editButton, progression.selectedTabHasDefaultPerformance());

    // The capture view and the chord state are turned into one look, so the label, tooltip and
    // enabled states of these buttons change together.
    const auto look = getCaptureButtonsLook (builder.getCaptureView(), chords);
    captureButton.setEnabled (look.captureEnabled);
    saveButton.setButtonText (look.saveText);
    saveButton.setTooltip (look.saveTooltip);
    saveButton.setEnabled (look.saveEnabled);
    dragButton.setEnabled (look.dragEnabled);
    // The builder's flag is set here and read again when CLEAR is clicked, so a held capture can
    // be cleared only after a refresh has seen it.
    builder.captureHeld = look.held;
    builder.repaint();

    auto& undo = progression.getUndoManager();
    undoButton.setEnabled (undo.canUndo());
    redoButton.setEnabled (undo.canRedo());
}

void MasterPanel::onSaveButtonClicked()
{
    // The label is the button's state: a text that matches none of the three branches does
    // nothing.
    const auto text = saveButton.getButtonText();

    if (text == "SAVE")
    {
        // This asks about the progression as a whole, whereas the enabled state came from the
        // selected patterns and may be older than the click.
        if (! manager.getProgressionModel().isProgressionEmpty())
            builder.showSavePopup();
    }
    else if (text == "STOP")
    {
        // The capture may have ended since the label was set, so the flag is read again before
        // stopping.
        if (manager.getMidiCapture().isCapturing.load())
            builder.stopMidiCapture();
    }
    else if (text == "CLEAR")
    {
        if (builder.captureHeld)
            builder.clearMidiCapture();
    }
}

} // namespace harvex
