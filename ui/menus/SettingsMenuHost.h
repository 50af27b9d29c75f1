#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    What the side menu and its settings menu ask of the desktop main view around them, which lives
    in the layer above: they find it among their parents at the moment of the action and do
    nothing without one. Message thread only.
*/
class SettingsMenuHost
{
public:
    virtual ~SettingsMenuHost() = default;

    /** HELP: the About box on its Help page, or closed when it already shows that page. */
    virtual void toggleHelpPage() = 0;

    /** The sync popup, shown as a popup of the main view. */
    virtual void showSyncPopup() = 0;

    /** The side menu starts to show or to hide: the views that keep clear of it lay themselves out,
        and a hiding menu hands the keyboard focus back. */
    virtual void sideMenuShownOrHidden (bool showing) = 0;

    /** The editor's tooltips on or off. */
    virtual void setTooltipsShown (bool shown) = 0;

    /** The sounds folder or the sets folder has changed: the views that list their files refresh. */
    virtual void soundsFolderChanged() = 0;
    virtual void chordSetsFolderChanged() = 0;
};

} // namespace harvex
