#pragma once

#include "ui/menus/SettingsMenu.h"
#include "ui/shell/kit/SearchField.h"
#include "ui/shell/kit/ViewClock.h"

namespace harvex
{

class HarvexManager;

/** The side menu's title bar: close, the title "SETTINGS", HELP and the search field. */
class SideMenuTitleBar : public juce::Component
{
public:
    SideMenuTitleBar();

    SearchField2 searchField;
    HarvexButton closeButton{"nobackgroundraised"};
    HarvexButton helpButton{"nobackground"};

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void searchTextChanged();
    void helpClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SideMenuTitleBar)
};

/**
    The editor's settings panel: 281 pixels wide, it slides in over the right edge of the main view
    with its title bar above the scrolling settings menu. DisplayState.isSideMenuOpen says whether
    it is open, and setOpen is the only way it opens or closes, so the two always agree. The main
    view owns one and keeps it on top. Message thread only.
*/
class SideMenu : public juce::SidePanel
{
public:
    explicit SideMenu (HarvexManager& manager);
    ~SideMenu() override;

    static constexpr int panelWidth = 281, titleBarHeight = 40, focusTimerMs = 100;

    /** Writes DisplayState.isSideMenuOpen, slides the panel to match and, when open, brings it to
        the front with the keyboard focus. */
    void setOpen (bool open);

    SettingsMenu& getSettingsMenu() noexcept { return settingsMenu; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    SideMenuTitleBar& getTitleBar() noexcept { return *titleBar; }
    bool isFocusTimerRunning() const noexcept { return focusTimer.isTimerRunning(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct FocusTimer : public ViewTimer
    {
        explicit FocusTimer (SideMenu& m)
            : owner (m)
        {
        }
        void timerCallback() override;
        SideMenu& owner;
    };

    void startsShowingOrHiding (bool showing);

    HarvexManager& manager;
    SettingsMenu settingsMenu;
    juce::Viewport viewport;
    SideMenuTitleBar* titleBar = nullptr; // owned by the panel
    FocusTimer focusTimer{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SideMenu)
};

} // namespace harvex
