/*
 * Shows the chord pad grid with its buttons as a panel and keeps it in step with the progression
 * model and the playback engine. Both are subscribed to in the constructor, and their text
 * messages arrive in actionListenerCallback, which picks the smallest refresh that fits. Opening
 * and closing only change visibility, so the grid and the subscriptions live as long as the panel.
 */
#include "ui/builder/PadModePanel.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex
{

PadModePanel::PadModePanel (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse)
    : MasterPanel (managerToUse, builderToUse)
    , grid (managerToUse, builderToUse)
{
    closeButton.onClick = [this] { builder.togglePadPanel (false); };
    closeButton.setTooltip ("Close Chord Pads");
    refreshButtons();
    addAndMakeVisible (grid);
    progressionWatch = subscribe (manager.getProgressionModel(), this);
    playbackWatch = subscribe (manager.getPlaybackEngine(), this);
}

void PadModePanel::openPanel()
{
    setVisible (true);

    // closePanel() hides the children one by one, so showing the panel alone would bring it back
    // without them.
    for (auto* c :
         std::initializer_list<juce::Component*>{&grid, &closeButton, &playButton, &loopButton, &editButton,
                                                 &captureButton, &saveButton, &dragButton, &undoButton, &redoButton})
        c->setVisible (true);

    // Raises the panel without taking the keyboard focus.
    toFront (false);
}

void PadModePanel::closePanel()
{
    for (auto* c : getChildren())
        c->setVisible (false);

    setVisible (false);
}

void PadModePanel::deselectPadItems()
{
    auto& selection = LassoableSelection::of (manager);

    // Both ends of the range count as pads. Selected tiles from other places, such as builder
    // slots, stay selected.
    for (auto* tile : selection.getSelectedChordItems())
        if (tile->getLocationType() >= ChordItemLocation::firstPad &&
            tile->getLocationType() <= ChordItemLocation::lastPad)
            selection.deselect (tile);
}

void PadModePanel::actionListenerCallback (const juce::String& message)
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    // Messages are matched by exact text, and an unknown one is ignored. Those that can change the
    // set or order of patterns rebuild the rows; "General" and "SelectedMultiTab" only recolour
    // the rows already there.
    if (message == "General")
    {
        refreshButtons();
        manager.getKeyState().setNeedsRepaint (true);
        grid.highlightPatternTabs (selected);
        grid.refreshAll();
    }
    else if (message == "SelectedTabNum")
    {
        refreshButtons();
        grid.rebuildPatternRows();
        grid.repaint();
        // The grid's bounds are unchanged after a rebuild, so the layout of the new rows has to be
        // asked for.
        grid.resized();
    }
    else if (message == "SelectedMultiTab")
    {
        refreshButtons();
        grid.highlightPatternTabs (selected);
    }
    else if (message == "InitFromXML")
    {
        refreshButtons();
        grid.rebuildPatternRows();
        grid.refreshAll();
    }
    else if (message == "RebuildTabs")
    {
        refreshButtons();
        manager.getKeyState().setNeedsRepaint (true);
        grid.rebuildPatternRows();
        grid.refreshAll();
    }
    else if (message == "InternalPlaybackChanged")
    {
        playButton.refresh();
        refreshButtons();
    }
    else if (message == "DawStateChanged" || message == "PlaybackStarted" || message == "PlaybackStopped")
    {
        playButton.refresh();
    }
}

void PadModePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    undoButton.setBounds (12, 13, 47, 26);
    redoButton.setBounds (65, 13, 47, 26);
    loopButton.setBounds (408, 13, 47, 26);
    playButton.setBounds (461, 13, 47, 26);
    editButton.setBounds (514, 13, 47, 26);
    closeButton.setBounds (w - 34, 6, 23, 23);
    // The capture button spans the two below it: at a width of 900 it covers 760 to 846, with save
    // from 760 to 800 and drag from 804 to 846. A change to one width has to be matched in the
    // others.
    captureButton.setBounds (w - 140, 50, 86, 26);
    saveButton.setBounds (w - 140, 81, 40, 26);
    dragButton.setBounds (w - 96, 81, 42, 26);
    grid.setBounds (0, 34, w, juce::jmax (0, h - 32));
}

} // namespace harvex
