/*
 * Runs the browser's navigation bar: two page buttons and three chord set pickers that mirror the
 * browser model. The pickers' menus come from the shared set tables; the song and artist menus are
 * filled at construction, while the user menu is rebuilt as its sets change. A choice arrives in
 * comboBoxChanged, which sets the model's page and then its set, and refresh writes the model's
 * state back to the controls without notifications, so the two directions do not feed each other.
 * The user picker also carries commands, some of which finish later in a file chooser's or a
 * question's callback.
 */
#include "ui/browser/BrowserNavBar.h"

#include "core/HarvexManager.h"
#include "data/ChordSetTables.h"
#include "data/SafeXml.h"
#include "ui/browser/UserChordSetFiles.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/kit/PopupLinks.h"

#include <algorithm>

namespace harvex
{

// With subfolder "Songs/Demo", the name "Demo-2-Verse" gives "Demo: Verse". A subfolder without a
// slash is itself taken as the save's name. Names of another form, such as "Demo-Verse" or
// "Demo-2-", come back unchanged.
juce::String getUserSetTitle (const ChordSet& set)
{
    // A save of the progression files each pattern's set as "<save>-<number>-<pattern>" in the
    // save's own folder: the title is the save's name and the pattern's.
    const auto save = set.subfolder.fromLastOccurrenceOf ("/", false, false);

    if (save.isEmpty() || ! set.name.startsWith (save + "-"))
        return set.name;

    const auto rest = set.name.substring (save.length() + 1);
    const auto number = rest.initialSectionContainingOnly ("0123456789");
    // Skips the digits and one more character, which the test below requires to be the hyphen:
    // "2-Verse" gives "Verse".
    const auto pattern = rest.substring (number.length() + 1);

    if (number.isEmpty() || rest[number.length()] != '-' || pattern.isEmpty())
        return set.name;

    return save + ": " + pattern;
}

namespace
{
    // Natural order compares digit runs as numbers, so "Set 2" comes before "Set 10".
    bool naturalLess (const juce::String& a, const juce::String& b)
    {
        return a.compareNatural (b) < 0;
    }

    /** Top-level entries by key: either one item or a sub-menu. */
    struct KeyedMenu
    {
        std::map<juce::String, juce::PopupMenu::Item> items;
        std::map<juce::String, juce::PopupMenu> subMenus;
        // Each key once, in order of first use. A key can stand in both maps; the menu builders
        // then show its sub-menu and not its item.
        std::vector<juce::String> keys;

        void addItem (const juce::String& key, juce::PopupMenu::Item item)
        {
            if (items.count (key) == 0 && subMenus.count (key) == 0)
                keys.push_back (key);
            // emplace keeps the item already there, so of two items with the same key the first
            // one stays.
            items.emplace (key, std::move (item));
        }

        // Creates the sub-menu on first use. The reference stays valid while other keys are added,
        // as std::map does not move its elements.
        juce::PopupMenu& subMenu (const juce::String& key)
        {
            if (items.count (key) == 0 && subMenus.count (key) == 0)
                keys.push_back (key);
            return subMenus[key];
        }

        std::vector<juce::String> sortedKeys() const
        {
            auto sorted = keys;
            // A stable sort leaves keys that compare as equal in the order they were added.
            std::stable_sort (sorted.begin(), sorted.end(), naturalLess);
            return sorted;
        }
    };

    juce::PopupMenu::Item setItem (const ChordSet& set)
    {
        juce::PopupMenu::Item item (set.type == "user" ? getUserSetTitle (set) : set.name);
        // The set's index is the id the picker later reports, and the one used to find the set in
        // the tables again.
        item.itemID = set.index;
        return item;
    }

    void setCommandsEnabled (juce::PopupMenu& menu, bool enabled)
    {
        // The iterator descends into sub-menus and hands out the menu's own items, so the flags
        // change in place without a rebuild.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            auto& item = it.getItem();
            if (item.itemID == UserSetSelector::exportId || item.itemID == UserSetSelector::deleteId)
                item.isEnabled = enabled;
        }
    }
} // namespace

// Gives null when there is no manager or it has no view models, so callers outside an already
// checked path must test the result.
GrandBrowserModel* findBrowserModel (HarvexManager* manager)
{
    if (manager == nullptr)
        return nullptr;
    auto* models = BrowserViewModels::of (*manager);
    return models != nullptr ? &models->getBrowserModel() : nullptr;
}

//==============================================================================
DetectButton::DetectButton()
    : HarvexButton ("harvex2bt2")
{
    setButtonText ("DETECT");
    setTooltip ("Go to Detect Screen");
}

ScalesButton::ScalesButton()
    : HarvexButton ("harvex2bt2")
{
    setButtonText ("SCALES");
    setTooltip ("Go TO Scales Screen");
}

//==============================================================================
ChordSetSelector::ChordSetSelector (const juce::String& nothingSelected, const juce::String& tooltip,
                                    const juce::String& previousTooltip, const juce::String& nextTooltip)
    : HarvexSelector2 ("nobackground3")
{
    display.comboBox.setTextWhenNothingSelected (nothingSelected);
    display.setTooltip (tooltip);
    previousButton.setTooltip (previousTooltip);
    nextButton.setTooltip (nextTooltip);
}

// Sends no notification, so showing the model's state is not taken for a user's choice. Id 0
// clears the selection and brings back the placeholder text.
void ChordSetSelector::show (int id)
{
    setSelectedId (id, juce::dontSendNotification);
}

//==============================================================================
SongSetSelector::SongSetSelector()
    : ChordSetSelector ("Songs", "Select a song chord set", "Previous song chord set", "Next song chord set")
{
    // A reference to the box's own menu: filling a copy would leave the picker unchanged.
    auto& root = *display.comboBox.getRootMenu();
    root.clear();
    KeyedMenu menu;

    for (const auto& [id, set] : ChordSetTables::get().songSets)
    {
        if (set == nullptr)
            continue;
        if (set->subfolder.isNotEmpty())
            menu.subMenu (set->subfolder).addItem (setItem (*set));
        else
            menu.addItem (set->name, setItem (*set));
    }

    // The top level is sorted by key, while sets inside a sub-menu keep the order of the table.
    for (const auto& key : menu.sortedKeys())
    {
        if (menu.subMenus.count (key) > 0)
            root.addSubMenu (key, menu.subMenus[key]);
        else
            root.addItem (menu.items[key]);
    }
}

ArtistSetSelector::ArtistSetSelector()
    : ChordSetSelector ("Artists", "Select an artist chord set", "Previous artist chord set", "Next artist chord set")
{
    auto& root = *display.comboBox.getRootMenu();
    root.clear();
    KeyedMenu menu;
    std::unique_ptr<juce::PopupMenu> community;
    std::map<juce::String, juce::PopupMenu> communityFolders;

    for (const auto& [id, set] : ChordSetTables::get().artistSets)
    {
        if (set == nullptr)
            continue;

        // A set of type "community" in subfolder "Jazz" goes to the else branch and becomes part
        // of a Jazz folder under Community. A set in subfolder "Community" is handled here
        // whatever its type, as is any set of another type.
        if (set->type != "community" || set->subfolder == "Community")
        {
            if (set->subfolder.isNotEmpty())
                menu.subMenu (set->subfolder).addItem (setItem (*set));
            else
                menu.addItem (set->name, setItem (*set));

            if (set->subfolder == "Community" && community == nullptr)
                community = std::make_unique<juce::PopupMenu>();
            // Puts the set directly into the Community menu that is shown; the sub-menu of the
            // same name filled above is passed over when the root is built.
            if (set->subfolder == "Community")
                community->addItem (setItem (*set));
        }
        else
        {
            if (community == nullptr)
                community = std::make_unique<juce::PopupMenu>();
            communityFolders[set->subfolder].addItem (setItem (*set));
        }
    }

    for (const auto& key : menu.sortedKeys())
    {
        if (menu.subMenus.count (key) == 0)
            root.addItem (menu.items[key]);
        else if (key != "Community")
            root.addSubMenu (key, menu.subMenus[key]);
    }

    // Comes after both loops: the Community entry then closes the menu, outside the sorted keys,
    // and its folders follow the loose sets. A sub-menu is handed over by value, so each must be
    // complete before it is added.
    if (community != nullptr)
    {
        for (auto& [name, folder] : communityFolders) // std::map: ascending juce::String order
            community->addSubMenu (name, folder);
        root.addSubMenu ("{Harvex}Community", *community);
    }
}

//==============================================================================
UserSetSelector::UserSetSelector (HarvexManager* managerToUse)
    : ChordSetSelector ("User", "Select a user chord set", "Previous user chord set", "Next user chord set")
    , launcher (&LinkLauncher::getSystem())
    , manager (managerToUse)
{
    // The editor host is looked up at each question, not stored, so the picker holds no pointer to
    // an editor that may have closed. Without a host the result is false and onYes is not called.
    confirm = [this] (const juce::String& message, std::function<void()> onYes)
    {
        auto* host = manager != nullptr ? manager->findEditorHost() : nullptr;
        return host != nullptr && host->confirm (message, std::move (onYes));
    };
    rebuildMenu();
}

UserSetSelector::~UserSetSelector() = default;

void UserSetSelector::rebuildMenuIfStale()
{
    // A rebuild parses the XML files of the sets folder, so refresh comes through this comparison
    // first. It notices changes in the loaded user sets, not a saved state file added to the
    // folder.
    if (builtFrom != ChordSetTables::get().userSetsByUuid)
        rebuildMenu();
}

void UserSetSelector::rebuildMenu()
{
    builtFrom = ChordSetTables::get().userSetsByUuid;
    // Read before the menu is cleared: a JUCE combo box reports 0 once its selected item is gone.
    // The last line of this method puts the selection back.
    const auto kept = getSelectedId();
    auto& root = *display.comboBox.getRootMenu();
    root.clear();
    for (const auto& command : commands())
    {
        // Commands that act on a set start out enabled if something is selected;
        // BrowserNavBar::refresh later sets Export and Delete by the current page.
        root.addItem (command.id, command.text, ! command.needsSelection || kept > 0);
        if (command.separatorAfter)
            root.addSeparator();
    }

    // Without a manager there is no sets folder to list, and the menu holds just the commands.
    if (manager == nullptr)
        return;

    const auto folder = manager->getSetsFolder();
    const auto& tables = ChordSetTables::get();
    KeyedMenu top;
    std::map<juce::String, KeyedMenu> folders;
    std::vector<juce::String> folderOrder;

    if (folder.isDirectory())
    {
        // Searches subfolders too, but does not follow symbolic links, so a link back to a parent
        // folder cannot make the search endless.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.xml", juce::File::findFiles,
                                                                juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();
            const auto base = file.getFileNameWithoutExtension();
            const auto dir = relativeSetFolder (file, folder);
            juce::String error;
            const auto document = SafeXml::parseFile (file, error);

            // A file that does not parse is left out of the menu without a message.
            if (document == nullptr)
                continue;

            juce::PopupMenu::Item item;
            juce::String key;

            // The root tag decides what a file is: a saved state, matched with exact case, or a
            // chord set, matched in any case. Other XML files are skipped.
            if (document->getTagName() == "Harvex")
            {
                item.text = "{light(" + juce::String::charToString ((juce::juce_wchar) 0xF8A0) + ")}" + base;
                item.itemID = HarvexSelector2::placeholderId;
                const auto path = file.getFullPathName();
                auto* hub = manager;
                // Runs after this method has returned, so it captures the manager pointer and the
                // path by value and touches neither the loop's variables nor the picker.
                item.action = [hub, path] { hub->loadStateFile (path); };
                key = base;
            }
            else if (document->getTagName().equalsIgnoreCase ("CHORDSET"))
            {
                // Hyphens are dropped so that both ways of writing a UUID find the same set.
                const juce::Uuid uuid (document->getStringAttribute ("uuid").removeCharacters ("-"));
                const auto index = tables.userSetsByUuid.find (uuid);
                // The menu lists sets that the tables have loaded. A file copied into the folder
                // since then stays out until the sets are reloaded, as Refresh List does.
                if (index == tables.userSetsByUuid.end())
                    continue;
                const auto set = tables.userSets.find (index->second);
                if (set == tables.userSets.end() || set->second == nullptr)
                    continue;
                item = setItem (*set->second);
                // Sorted by the full name, not by the title shown: "Demo-2-Verse" stays ahead of
                // "Demo-10-Chorus", although their titles "Demo: Verse" and "Demo: Chorus" would
                // sort the other way.
                key = set->second->name;
            }
            else
            {
                continue;
            }

            if (dir == ".")
            {
                top.addItem (key, std::move (item));
            }
            else
            {
                // This only registers the folder among the top-level keys. Its items are collected
                // in a KeyedMenu of their own, so that they can be sorted before the real sub-menu
                // is made below.
                if (folders.count (dir) == 0)
                    top.subMenu (dir);
                folders[dir].addItem (key, std::move (item));
            }
        }
    }

    for (const auto& key : top.sortedKeys())
    {
        if (top.subMenus.count (key) == 0)
        {
            root.addItem (top.items[key]);
            continue;
        }

        juce::PopupMenu sub;
        auto& inFolder = folders[key];
        for (const auto& itemKey : inFolder.sortedKeys())
            sub.addItem (inFolder.items[itemKey]);
        root.addSubMenu (key, sub);
    }

    // Restored without a notification, so a rebuild does not count as choosing the set again.
    setSelectedId (kept, juce::dontSendNotification);
}

// Puts the picker back on the current set after a command, whose id it would otherwise go on
// holding as its selection.
void UserSetSelector::showCurrentUserSet()
{
    const auto* browser = findBrowserModel (manager);
    const auto set = browser != nullptr ? browser->getCurrentChordSet() : nullptr;
    show (set != nullptr && set->type == "user" ? set->index : 0);
}

// The menu and handleCommand both read this table, so a new entry is shown and run alike; the
// array's length must grow with it. A command that depends on the user page must also be named in
// setCommandsEnabled.
const std::array<UserSetSelector::Command, 5>& UserSetSelector::commands()
{
    // In menu order. The picker reports a chosen command through its change message, with the
    // command's id (999999 and above, which the arrows skip) as its selection, and the command
    // runs from there: a JUCE item action would run it a second time, later.
    static const std::array<Command, 5> table{{
        {importId, "Import Chord Set(s)", false, false, &UserSetSelector::chooseFilesToImport},
        {openFolderId, "Open Folder", false, false, &UserSetSelector::openFolder},
        {refreshId, "Refresh List", false, true, &UserSetSelector::refreshList},
        {exportId, "Export Chord Set", true, false, &UserSetSelector::chooseExportTarget},
        {deleteId, "Delete Chord Set", true, true, &UserSetSelector::askToDeleteCurrentSet},
    }};
    return table;
}

void UserSetSelector::handleCommand (int id)
{
    auto* browser = findBrowserModel (manager);

    // The commands below use the manager and the model without testing them again, so this check
    // has to come before the table is searched.
    if (manager == nullptr || browser == nullptr)
        return;

    for (const auto& command : commands())
        if (command.id == id)
        {
            (this->*command.run)();
            return;
        }

    // Ids below 1 stand for no selection.
    if (id < 1)
        return;

    const auto& tables = ChordSetTables::get();
    const auto it = tables.userSets.find (id);
    if (it == tables.userSets.end() || it->second == nullptr)
        return;

    // Kept by value, so the calls below do not depend on the table entry it came from.
    const auto uuid = it->second->uuid;
    browser->setBrowserTab (BrowserPage::user);
    browser->setChordSetUuid (uuid);
    // Rebuilt so that Export and Delete follow the new selection.
    rebuildMenu();
}

void UserSetSelector::askToDeleteCurrentSet()
{
    const auto set = findBrowserModel (manager)->getCurrentChordSet();
    if (set == nullptr)
        return;
    // The answer can arrive after the picker is gone; the safe pointer then turns null and nothing
    // is deleted.
    juce::Component::SafePointer<UserSetSelector> self (this);
    confirm ("Delete \"" + set->name + "\" ?",
             [self]
             {
                 if (self != nullptr)
                     self->deleteCurrentSet();
             });
}

void UserSetSelector::chooseExportTarget()
{
    auto initial = juce::File (manager->getString ("chordSetExportPath"));
    // Starts at the last export target, or in the home folder if none has been stored.
    if (manager->getString ("chordSetExportPath").isEmpty())
        initial = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Held in a member because launchAsync returns at once, and destroying the chooser would end
    // the dialog.
    chooser = std::make_unique<juce::FileChooser> ("Please select the location to save the chord set", initial, "*.xml",
                                                   true);
    juce::Component::SafePointer<UserSetSelector> self (this);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::warnAboutOverwriting,
                          [self] (const juce::FileChooser& fc)
                          {
                              if (self == nullptr)
                                  return;
                              // Copied out before the call, since exportTo gives up the chooser
                              // that fc refers to. After a cancel the result is an empty File,
                              // which exportTo turns away.
                              const auto result = fc.getResult();
                              self->exportTo (result);
                          });
}

void UserSetSelector::refreshList()
{
    const auto set = findBrowserModel (manager)->getCurrentChordSet();
    const auto& tables = ChordSetTables::get();
    // Stays 0 when the current set is not a user set, which leaves the picker empty.
    auto shown = 0;
    if (set != nullptr)
        if (const auto it = tables.userSetsByUuid.find (set->uuid); it != tables.userSetsByUuid.end())
            shown = it->second;
    // Must come before rebuildMenu, which keeps whatever id is selected; that would otherwise be
    // the id of the refresh command.
    show (shown);
    manager->reloadChordSets();
    rebuildMenu();
}

void UserSetSelector::openFolder()
{
    const auto folder = manager->getSetsFolder();
    if (launcher != nullptr && ! openSetsFolder (folder, *launcher))
        manager->addNotification ("The sets folder could not be opened");
    // Needed whether or not the folder opened, as the picker still holds the command's id.
    showCurrentUserSet();
}

void UserSetSelector::chooseFilesToImport()
{
    chooser = std::make_unique<juce::FileChooser> ("Please select the chord set(s) to load...",
                                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                   "*.xml", true);
    juce::Component::SafePointer<UserSetSelector> self (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles |
                              juce::FileBrowserComponent::canSelectMultipleItems,
                          [self] (const juce::FileChooser& fc)
                          {
                              if (self != nullptr)
                                  self->importFiles (fc.getResults());
                          });
}

// Takes the chooser's results. The chooser is moved into a message that runs once the current
// callback has returned, and held by a shared_ptr because a std::function needs a copyable
// capture.
void UserSetSelector::importFiles (const juce::Array<juce::File>& files)
{
    // The chooser is released before anything else; it may be the one calling.
    juce::MessageManager::callAsync ([old = std::shared_ptr<juce::FileChooser> (std::move (chooser))] {});

    auto* browser = findBrowserModel (manager);
    if (manager == nullptr || browser == nullptr)
        return;

    // The dialog was cancelled, so the picker goes from the import command back to the current
    // set.
    if (files.isEmpty())
    {
        showCurrentUserSet();
        return;
    }

    for (const auto& file : files)
    {
        // The tables are fetched anew for each file, so a set imported earlier in the same list is
        // already among the ids passed in. A file that fails is reported and the rest still go
        // ahead.
        const auto result = importChordSetFile (file, manager->getSetsFolder(), ChordSetTables::get().userSetsByUuid);

        if (result.status != ChordSetImport::Status::imported)
        {
            manager->addNotification (result.message);
            continue;
        }

        // The order matters: the menu finds sets through the reloaded tables, and show needs the
        // set's item in the menu. After several files, the last one imported remains selected.
        manager->reloadChordSets();
        rebuildMenu();
        browser->setBrowserTab (BrowserPage::user);
        browser->setChordSetUuid (result.uuid);
        const auto& tables = ChordSetTables::get();
        const auto it = tables.userSetsByUuid.find (result.uuid);
        show (it != tables.userSetsByUuid.end() ? it->second : 0);
    }
}

void UserSetSelector::exportTo (const juce::File& target)
{
    // Delayed release as in importFiles. It comes before the checks, so the chooser is let go
    // after a cancel too.
    juce::MessageManager::callAsync ([old = std::shared_ptr<juce::FileChooser> (std::move (chooser))] {});

    auto* browser = findBrowserModel (manager);
    if (manager == nullptr || browser == nullptr || target == juce::File())
        return;

    // Stored before the export is tried, so the next dialog starts here even if this one fails.
    manager->setValue ("chordSetExportPath", target.getFullPathName(), true);

    const auto set = browser->getCurrentChordSet();
    if (set == nullptr)
        return;

    juce::String problem;
    // The export starts from the set's file in the sets folder, not from the set held in memory.
    const auto source = userSetFile (manager->getSetsFolder(), set->subfolder, set->fileName);
    if (! exportChordSetFile (source, target, problem))
        manager->addNotification (problem);
}

void UserSetSelector::deleteCurrentSet()
{
    auto* browser = findBrowserModel (manager);
    if (manager == nullptr || browser == nullptr)
        return;

    const auto set = browser->getCurrentChordSet();
    if (set == nullptr)
        return;

    const auto folder = manager->getSetsFolder();
    juce::String problem;

    if (! deleteChordSetFile (userSetFile (folder, set->subfolder, set->fileName), folder, problem))
    {
        manager->addNotification (problem);
        // Returns before the reload, so a set whose file could not be deleted stays in the menu
        // and in the browser.
        return;
    }

    // The tables are reloaded first, because the rebuilt menu takes its sets from them; the
    // callback then runs with both up to date.
    manager->reloadChordSets();
    rebuildMenu();

    if (onSetDeleted)
        onSetDeleted();
}

//==============================================================================
BrowserNavBar::BrowserNavBar (HarvexManager& managerToUse)
    : userSetSelector (&managerToUse)
    , manager (&managerToUse)
{
    // The bar itself lets clicks through to what lies behind it, while its buttons and pickers
    // still receive theirs.
    setInterceptsMouseClicks (false, true);

    for (auto* c : std::initializer_list<juce::Component*>{&detectButton, &scalesButton, &songSetSelector,
                                                           &artistSetSelector, &userSetSelector})
        addAndMakeVisible (c);

    detectButton.onClick = [this] { openDetectPage(); };
    scalesButton.onClick = [this] { openScalesPage(); };

    for (auto* s : std::initializer_list<HarvexSelector2*>{&songSetSelector, &artistSetSelector, &userSetSelector})
        setMenuWatches.push_back (subscribe (s->display.comboBox, this));

    // A deleted set leaves the browser on the scales page shortly afterwards.
    userSetSelector.onSetDeleted = [this] { scalesButton.triggerClick(); };

    refresh();
}

void BrowserNavBar::resized()
{
    const auto h = getHeight();
    // Width left for the row after 124 pixels at the left and 54 at the right. At a width of 700
    // that is 522: both buttons and the song picker get their full size, the artist picker 92 and
    // the user picker 0. From 1018 upwards everything fits.
    auto left = juce::jmax (0, juce::jmax (0, getWidth() - 124) - 54);
    auto x = 124;
    const std::pair<juce::Component*, int> children[] = {{&detectButton, 100},
                                                         {&scalesButton, 100},
                                                         {&songSetSelector, 200},
                                                         {&artistSetSelector, 200},
                                                         {&userSetSelector, 200}};

    for (size_t i = 0; i < std::size (children); ++i)
    {
        const auto w = juce::jmin (left, children[i].second);
        children[i].first->setBounds (x, 0, w, h);
        x += w;
        left -= w;

        if (i + 1 < std::size (children))
        {
            // Gaps are taken from the same remainder, so a narrow bar shrinks them to nothing and
            // does not run into the right margin.
            const auto gap = juce::jmin (left, 10);
            x += gap;
            left -= gap;
        }
    }
}

void BrowserNavBar::openDetectPage()
{
    auto* browser = findBrowserModel (manager);
    // Does nothing when the detect page is already open.
    if (browser != nullptr && browser->getBrowserTab() != BrowserPage::detect)
        browser->openDetectTab();
}

void BrowserNavBar::openScalesPage()
{
    // Asks for the page without testing the current tab; a click triggered after a set was deleted
    // comes through here as well.
    if (auto* browser = findBrowserModel (manager))
        browser->openScalesTab();
}

void BrowserNavBar::comboBoxChanged (juce::ComboBox* box)
{
    // Stored first, since pick and handleCommand below work from this value.
    lastSelectedId = box->getSelectedId();
    auto* browser = findBrowserModel (manager);
    if (browser == nullptr)
        return;

    const auto& tables = ChordSetTables::get();
    // Opens the page before choosing the set in it. If the id has no set in the table, the page
    // still changes and the model's set is left alone.
    const auto pick = [&] (BrowserPage page, const std::map<int, ChordSetPtr>& sets)
    {
        browser->setBrowserTab (page);
        if (const auto it = sets.find (lastSelectedId); it != sets.end() && it->second != nullptr)
            browser->setChordSetUuid (it->second->uuid);
    };

    if (box == &songSetSelector.display.comboBox)
        pick (BrowserPage::song, tables.songSets);
    else if (box == &artistSetSelector.display.comboBox)
        pick (BrowserPage::artist, tables.artistSets);
    else if (box == &userSetSelector.display.comboBox)
        userSetSelector.handleCommand (lastSelectedId);
}

void BrowserNavBar::refresh()
{
    auto* browser = findBrowserModel (manager);
    // Comes before any selection is shown, because an id can be selected only if its item is in
    // the menu.
    userSetSelector.rebuildMenuIfStale();
    detectButton.setToggleState (false, juce::dontSendNotification);

    // Everything is cleared first, so the branches below need to mark just the one control that
    // matches the model.
    for (auto* s : std::initializer_list<ChordSetSelector*>{&songSetSelector, &artistSetSelector, &userSetSelector})
        s->show (0);

    scalesButton.setToggleState (false, juce::dontSendNotification);

    if (browser == nullptr)
        return;

    const auto tab = browser->getBrowserTab();
    const auto set = browser->getCurrentChordSet();
    const auto togglePage = [&]
    {
        if (tab == BrowserPage::detect)
            detectButton.setToggleState (true, juce::dontSendNotification);
        else if (tab == BrowserPage::scales)
            scalesButton.setToggleState (true, juce::dontSendNotification);
    };

    // A set may be current while the detect or scales page is open; the page then decides, and a
    // button lights up instead of a picker.
    if (set != nullptr)
    {
        if (tab == BrowserPage::song)
            songSetSelector.show (set->index);
        else if (tab == BrowserPage::artist)
            artistSetSelector.show (set->index);
        else if (tab == BrowserPage::user)
            userSetSelector.show (set->index);
        else
            togglePage();
    }
    else if (! BrowserPages::showsChordSet (tab))
    {
        togglePage();
    }
    else
    {
        // A set page without its set falls back to the detect page; the refresh that page change
        // brings shows it.
        setCommandsEnabled (*userSetSelector.display.comboBox.getRootMenu(), false);
        browser->setBrowserTab (BrowserPage::detect);
        // Leaves at once: the tab read above is out of date after the page change, and Export and
        // Delete have already been disabled.
        return;
    }

    // Has the last word over the state rebuildMenu gave these two commands, so they are off while
    // a song or artist set is current.
    setCommandsEnabled (*userSetSelector.display.comboBox.getRootMenu(), tab == BrowserPage::user);
}

} // namespace harvex
