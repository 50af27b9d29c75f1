#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace harvex
{

/**
    What the hub asks of the open editor, which lives in the layer above it: the desktop editor
    implements it, and the hub finds it through the processor's active editor each time. Every
    call returns false (or does nothing) while the editor has no main view. Message thread only.
*/
/** Where the main view puts a popup: over the whole view, over the view from below the header to the builder, over
    the view from below the keyboard to the builder, or where the popup's own bounds say. */
enum class PopupPlacement
{
    wholeView,
    belowHeader,
    belowKeyboard,
    ownBounds
};

class EditorHost
{
public:
    virtual ~EditorHost() = default;

    /** Takes the popup over and shows it; false, with the popup untouched, without a main view. */
    virtual bool showPopup (std::unique_ptr<juce::Component>& popup, PopupPlacement placement) = 0;
    virtual void closePopup() = 0;

    /** Asks a yes/no question in a confirmation popup; onYes runs only after YES. False without a
        main view. */
    virtual bool confirm (const juce::String& message, std::function<void()> onYes) = 0;

    /** A main view exists and no guide covers it. */
    virtual bool canShowNotifications() = 0;
    /** Rebuilds the toasts from the hub's queue. */
    virtual void updateNotifications() = 0;

    virtual bool setChordEditorOpen (bool open) = 0;
    virtual void toggleModulationExplorer (bool forceOpen) = 0;
    virtual void toggleSideMenu() = 0;
    /** Opens the builder's chord playback matrix or its chord pads, or closes the one open. */
    virtual void toggleMatrixPanel() = 0;
    virtual void toggleChordPads() = 0;
    /** Closes the chord pads, the playback matrix and the modulation explorer where they are open. */
    virtual void closeOpenModes() = 0;

    /** Takes the size the state holds and builds the views anew (after a state was loaded, or the
        font changed). */
    virtual void rebuildFromState() = 0;
};

} // namespace harvex
