#pragma once

#include "core/state/HarvexState.h"
#include "ui/menus/SettingsLocation.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/PopupLinks.h"
#include "ui/shell/kit/Switches.h"

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;
class ViewSizeMenu;

/** One row of the settings menu: the name the search looks at, its section and its size. */
struct SettingsMenuRow
{
    juce::String name;
    int section = 1;
    int width = 280;
    int height = 25;
    juce::Component* component = nullptr; // owned by the menu
};

/**
    The scrolling content of the side menu: three section buttons (PLAYBACK, PREFERENCES, SESSION)
    over the rows of the selected section, DisplayState.selectedSideMenuPanel. Every row is built
    once; a section change, a search or a performance block switched on or off only shows, hides
    and places them. It also runs the folder rows' and the session rows' actions. Message thread.
*/
class SettingsMenu : public juce::Component, public HarvexState::PropertyListener
{
public:
    explicit SettingsMenu (HarvexManager& manager);
    ~SettingsMenu() override;

    enum Section
    {
        playbackSection = 1,
        preferencesSection = 2,
        sessionSection = 3
    };

    static constexpr int rowWidth = 280, rowGap = 12, rowInset = 10, sectionsTop = 40, searchTop = 5;

    /** Shows the rows whose name holds the text, whatever their case and section; an empty text
        brings the selected section back. */
    void filterRows (const juce::String& text);

    /** 40 and each shown row's height plus the gap below it. */
    int getContentHeight() const;

    /** The side menu opens: the view-size row shows the editor's size again. */
    void refreshViewSizeSelection();

    //==============================================================================
    const std::vector<std::unique_ptr<SettingsMenuRow>>& getRows() const noexcept { return rows; }
    const std::vector<SettingsMenuRow*>& getFilteredRows() const noexcept { return filtered; }
    SettingsMenuRow* findRow (const juce::String& name) const;
    juce::Component* findRowComponent (const juce::String& name) const;
    HarvexButton& getSectionButton (int section);
    const juce::String& getSearchText() const noexcept { return searchText; }

    SettingsLocation& getChordSetsLocation() noexcept { return *chordSetsLocation; }
    SettingsLocation& getSoundsLocation() noexcept { return *soundsLocation; }
    SettingsButtonToggle& getExportPatternToggle() noexcept { return exportPatternToggle; }

    //==============================================================================
    // The folder rows' actions.

    /** Opens the row's folder in the file browser when the setting names a folder that exists. */
    void openFolder (SettingsLocation& row);

    /** Opens a folder chooser for the row, starting at the stored folder; it replaces the row's
        previous chooser. */
    void chooseFolder (SettingsLocation& row);

    /** The choosers' results; File() when the user cancelled. */
    void chordSetsFolderChosen (const juce::File& folder);
    void soundsFolderChosen (const juce::File& folder);

    /** What opens folders; the system's unless a test puts in its own. */
    LinkLauncher* launcher = &LinkLauncher::getSystem();

    /** Launches a row's chooser; tests replace it, since a chooser needs a desktop. */
    std::function<void (juce::FileChooser&, std::function<void (const juce::FileChooser&)>)> launchChooser;

    //==============================================================================
    // The session rows' actions.
    void askToClearState();
    void syncWithOtherSessions();

    //==============================================================================
    void resized() override;
    void paint (juce::Graphics&) override {}
    void propertyChanged (const juce::Identifier& property) override;

private:
    SettingsMenuRow& addRow (const juce::String& name, int section, int height, juce::Component* component);
    template <typename Row, typename... Args>
    Row* makeRow (Args&&... args);

    void updateBlockHeights();
    void layOutAfterChange();
    void openSection (int section);
    void folderChosen (SettingsLocation& row, const juce::File& folder);

    HarvexManager& manager;
    std::vector<std::unique_ptr<SettingsMenuRow>> rows;
    std::vector<SettingsMenuRow*> filtered;
    juce::String searchText;

    HarvexButton playbackButton{"harvex2bt1"}, preferencesButton{"harvex2bt1"}, sessionButton{"harvex2bt1"};

    // Built in this order, destroyed in the reverse one.
    std::vector<std::unique_ptr<juce::Component>> rowComponents;
    SettingsLocation* chordSetsLocation = nullptr;
    SettingsLocation* soundsLocation = nullptr;
    ViewSizeMenu* viewSizeMenu = nullptr;
    SettingsButtonToggle exportPatternToggle;
    std::vector<SubscriptionHandle> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsMenu)
};

} // namespace harvex
