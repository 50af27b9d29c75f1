#pragma once

#include "ui/shell/kit/HarvexSelector.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

namespace harvex
{

class HarvexManager;
class GrandBrowserModel;
class LinkLauncher;
class ChordSet;

/** The browser's model of the hub, or null without installed view models. */
GrandBrowserModel* findBrowserModel (HarvexManager* manager);

/** What the user-set picker calls a user set: its name, or for a set saved from a pattern of the
    progression the save's name and the pattern's, not the file's. */
juce::String getUserSetTitle (const ChordSet&);

class DetectButton : public HarvexButton
{
public:
    DetectButton();
};

class ScalesButton : public HarvexButton
{
public:
    ScalesButton();
};

/** The set pickers' common look: no background, repainted whole on hover. */
class ChordSetSelector : public HarvexSelector2
{
public:
    ChordSetSelector (const juce::String& nothingSelected, const juce::String& tooltip,
                      const juce::String& previousTooltip, const juce::String& nextTooltip);

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    /** Selects without notification and brings ticks and arrows up to date. */
    void show (int id);
};

/** The song sets, by sub-folder, in natural order. */
class SongSetSelector : public ChordSetSelector
{
public:
    SongSetSelector();
};

/** The artist sets by sub-folder, with the community sets in a last sub-menu of their own. */
class ArtistSetSelector : public ChordSetSelector
{
public:
    ArtistSetSelector();
};

/**
    The user's own sets: the chord-set files and saved states found in the sets folder, and the
    commands that import, open, re-read, export and delete them. Message thread only; the file
    choosers and the confirmation answer asynchronously.
*/
class UserSetSelector : public ChordSetSelector
{
public:
    static constexpr int importId = 999999, openFolderId = 1000000, refreshId = 1000001, exportId = 1000002,
                         deleteId = 1000003;

    explicit UserSetSelector (HarvexManager* manager);
    ~UserSetSelector() override;

    void rebuildMenu();
    /** Rebuilds the menu when the user sets were reloaded since it was built: a reload may number
        them afresh. */
    void rebuildMenuIfStale();
    void handleCommand (int id);

    /** The import chooser's result; an empty array means cancelled. */
    void importFiles (const juce::Array<juce::File>& files);
    /** The export chooser's result; File() means cancelled. */
    void exportTo (const juce::File& target);
    /** The confirmed delete of the current set. */
    void deleteCurrentSet();

    /** Asks a yes/no question; false when nothing could be shown. The main view's confirmation
        unless a test puts in another. */
    std::function<bool (const juce::String& message, std::function<void()> onYes)> confirm;
    /** Runs after a set file was deleted (the bar moves to the scales page). */
    std::function<void()> onSetDeleted;
    /** Opens the sets folder; the system's launcher unless a test puts in another. */
    LinkLauncher* launcher;

    juce::FileChooser* getOpenChooser() const noexcept { return chooser.get(); }

private:
    /** A command item of the menu and what it runs. */
    struct Command
    {
        int id;
        const char* text;
        /** Offered only while the picker shows a set. */
        bool needsSelection, separatorAfter;
        void (UserSetSelector::*run)();
    };
    static const std::array<Command, 5>& commands();

    void showCurrentUserSet();
    void askToDeleteCurrentSet();
    void chooseExportTarget();
    void refreshList();
    void openFolder();
    void chooseFilesToImport();

    HarvexManager* manager;
    std::unique_ptr<juce::FileChooser> chooser;
    /** The user sets the menu was built from. */
    std::map<juce::Uuid, int> builtFrom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSetSelector)
};

/**
    The strip along the top of the chord browser: the DETECT and SCALES pages and the song,
    artist and user set pickers. Its choices switch the page and the current set through the
    browser model; refresh mirrors the state again. Message thread only.
*/
class BrowserNavBar : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit BrowserNavBar (HarvexManager& manager);

    void refresh();

    void resized() override;
    void paint (juce::Graphics&) override {}
    void comboBoxChanged (juce::ComboBox*) override;

    DetectButton detectButton;
    ScalesButton scalesButton;
    SongSetSelector songSetSelector;
    ArtistSetSelector artistSetSelector;
    UserSetSelector userSetSelector;
    int lastSelectedId = 0;

private:
    void openDetectPage();
    void openScalesPage();

    HarvexManager* manager;
    std::vector<SubscriptionHandle> setMenuWatches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserNavBar)
};

} // namespace harvex
