#pragma once

#include "support/ui/BrowserViewFixtures.h"
#include "ui/menus/SettingsMenuHost.h"
#include "ui/menus/SideMenu.h"

namespace harvex::test
{

/** A stand-in for the desktop main view: it holds the side menu and counts what the menu asks. */
struct MenuHostView : juce::Component, SettingsMenuHost
{
    explicit MenuHostView (HarvexManager& hub)
        : sideMenu (hub)
    {
        setSize (1000, 700);
        addChildComponent (sideMenu);
    }

    void toggleHelpPage() override { ++helpRequests; }
    void showSyncPopup() override { ++syncRequests; }
    void sideMenuShownOrHidden (bool showing) override { shownOrHidden.push_back (showing); }
    void setTooltipsShown (bool shown) override { tooltips.push_back (shown); }
    void soundsFolderChanged() override { ++soundsFolderChanges; }
    void chordSetsFolderChanged() override { ++chordSetsFolderChanges; }

    SideMenu sideMenu;
    int helpRequests = 0, syncRequests = 0, soundsFolderChanges = 0, chordSetsFolderChanges = 0;
    std::vector<bool> shownOrHidden, tooltips;
};

/** An instance with its side menu in a stand-in main view, open at 281 x 700. */
class SideMenuFixture : public BrowserViewFixture<KitTest>
{
protected:
    void SetUp() override
    {
        BrowserViewFixture<KitTest>::SetUp();
        view = std::make_unique<MenuHostView> (hub);
        panel().setBounds (719, 0, 281, 700);
    }

    void TearDown() override
    {
        view.reset();
        BrowserViewFixture<KitTest>::TearDown();
    }

    SideMenu& panel() { return view->sideMenu; }
    SettingsMenu& menu() { return view->sideMenu.getSettingsMenu(); }

    /** The bounds of a row's view in the menu. */
    juce::Rectangle<int> rowBounds (const juce::String& name) { return menu().findRowComponent (name)->getBounds(); }
    bool rowShown (const juce::String& name) { return menu().findRowComponent (name)->isVisible(); }

    juce::StringArray shownRowNames()
    {
        juce::StringArray names;
        for (auto& row : menu().getRows())
            if (row->component->isVisible())
                names.add (row->name);
        return names;
    }

    std::unique_ptr<MenuHostView> view;
};

} // namespace harvex::test
