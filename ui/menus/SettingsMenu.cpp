/*
 * Builds the settings rows in three sections and shows either the selected section or the rows
 * that match a search. The constructor creates each component and registers it with addRow; from
 * then on the row list drives visibility, position and total height. A section click or a search
 * ends in layOutAfterChange, while a watched session property arrives in propertyChanged, which
 * recomputes block heights before laying out. Folder rows run an asynchronous chooser whose result
 * is stored first and then passed on to the chord sets or the sounds.
 */
#include "ui/menus/SettingsMenu.h"

#include "core/HarvexManager.h"
#include "data/UserChordSets.h"
#include "ui/menus/Arpeggio.h"
#include "ui/menus/BackgroundColourSetting.h"
#include "ui/menus/BindController.h"
#include "ui/menus/DarkChordItemSetting.h"
#include "ui/menus/EditorRebuild.h"
#include "ui/menus/Expressions.h"
#include "ui/menus/FontSetting.h"
#include "ui/menus/FontSizeSetting.h"
#include "ui/menus/Humanize.h"
#include "ui/menus/MidiChannelSetting.h"
#include "ui/menus/PlaybackSpeedFactorSetting.h"
#include "ui/menus/ScaleLock.h"
#include "ui/menus/SettingsItem.h"
#include "ui/menus/SettingsMenuHost.h"
#include "ui/menus/SettingsSimpleButton.h"
#include "ui/menus/SideMenu.h"
#include "ui/menus/SoundSelectItem.h"
#include "ui/menus/Strumming.h"
#include "ui/menus/ViewSizeMenu.h"
#include "ui/menus/VoicingLock.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexPopup.h"

namespace harvex
{

namespace
{
    // These names are also the keys by which updateBlockHeights finds the three folding blocks, so
    // addRow and that method have to use the same constants.
    const char* const arpeggioRow = "Arpeggio";
    const char* const expressionsRow = "Expressions";
    const char* const strummingRow = "Strumming";

    constexpr int arpeggioOpenHeight = 165, expressionsOpenHeight = 195, strummingOpenHeight = 85,
                  closedBlockHeight = 20;

    /** A file made from a stored folder setting: only a full path names a folder. */
    juce::File storedFolder (const juce::String& path, const juce::String& what)
    {
        if (path.isEmpty())
            return {};

        // JUCE would resolve a relative path against the working directory, which could name an
        // unrelated folder, so such a path is logged and treated as unset.
        if (! juce::File::isAbsolutePath (path))
        {
            juce::Logger::writeToLog ("SettingsMenu:: [WARN] the " + what + " \"" + path +
                                      "\" is not a full path; it is skipped");
            return {};
        }

        return juce::File (path);
    }
} // namespace

//==============================================================================
SettingsMenu::SettingsMenu (HarvexManager& m)
    : manager (m)
{
    auto& schema = manager.getSchema();

    playbackButton.setButtonText ("PLAYBACK");
    preferencesButton.setButtonText ("PREFERENCES");
    sessionButton.setButtonText ("SESSION");

    auto& state = manager.getState();
    auto* hub = &manager;
    // SettingsItem asserts that both of its actions exist, so rows without a side effect pass this
    // empty one.
    const auto nothing = [] {};
    const auto onOff = [this] (auto& choices, auto& property, const juce::String& tooltip, std::function<void()> on,
                               std::function<void()> off)
    { return makeRow<SettingsItem> (&manager, choices, property, tooltip, std::move (on), std::move (off)); };
    const auto option = [this] (auto& choices, auto& property)
    { return makeRow<OptionSetting> (&manager, choices, property); };

    // PLAYBACK
    const auto internalPlaybackChanged = [hub] { hub->getPlaybackEngine().sendInternalPlaybackChanged(); };
    // Rows appear in the order they are added, within their section and in search results alike,
    // so moving an addRow call moves the row on screen.
    addRow ("Playback", playbackSection, 25, makeRow<PlaybackSpeedFactorSetting> (&manager));
    addRow (schema.dawSync.name, playbackSection, 25,
            onOff (schema.dawSync, state.triggerState.externalPlayback,
                   "When enabled playback is coming from your host", internalPlaybackChanged, internalPlaybackChanged));
    addRow (schema.playQuantizeTo.name, playbackSection, 25,
            option (schema.playQuantizeTo, state.triggerState.quantizeMode));
    addRow (schema.playbackSound.name, playbackSection, 25, makeRow<SoundSelectItem> (&manager));
    addRow (schema.performMode.name, playbackSection, 25,
            option (schema.performMode, state.triggerState.groupPlaybackBehaviour));
    addRow ("Binding", playbackSection, 44, makeRow<BindController> (manager));
    // The folding blocks start at the closed height; updateBlockHeights corrects that at the end
    // of the constructor for blocks that are already on.
    addRow (expressionsRow, playbackSection, closedBlockHeight, makeRow<Expressions> (manager));
    addRow (arpeggioRow, playbackSection, closedBlockHeight, makeRow<Arpeggio> (manager));
    addRow (strummingRow, playbackSection, closedBlockHeight, makeRow<Strumming> (manager));
    addRow ("ScaleLock", playbackSection, 85, makeRow<ScaleLock> (manager));
    addRow ("VoicingLock", playbackSection, 55, makeRow<VoicingLock> (manager));
    addRow ("Humanize", playbackSection, 55, makeRow<Humanize> (manager));

    // PREFERENCES
    const auto tooltips = [this] (bool shown)
    {
        // The host is looked up when the action runs, because the menu has no parent yet while its
        // constructor builds the rows. Without a host the action does nothing beyond the property
        // change the row has already made.
        return [this, shown]
        {
            if (auto* host = findParentComponentOfClass<SettingsMenuHost>())
                host->setTooltipsShown (shown);
        };
    };
    // The rebuild deletes this menu, so it runs once the row's change handler has returned.
    const auto rebuild = [this, hub] { runOutsideChangeHandler (*this, [hub] { rebuildEditor (*hub); }); };

    addRow (schema.tooltipsOnMouseHover.name, preferencesSection, 25,
            onOff (schema.tooltipsOnMouseHover, state.displayState.tooltips,
                   "Enable/Disable Tooltips. (Disable to improve UI performances)", tooltips (true), tooltips (false)));
    addRow (schema.playChordsOnChange.name, preferencesSection, 25,
            onOff (schema.playChordsOnChange, state.triggerState.playChordOnChange,
                   "Enable/Disable Play chords on octave/inversion change", nothing, nothing));
    addRow ("Bass Inversion Notation", preferencesSection, 25,
            onOff (schema.showBassInversion, state.displayState.bassNotation,
                   "Enable/Disable Bass/Inversion Notation on Chords", rebuild, rebuild));
    addRow (schema.midiChannel.name, preferencesSection, 25,
            makeRow<MidiChannelSetting> (&manager, schema.midiChannel, state.triggerState.outputMIDIChannel));
    addRow ("UI Colour", preferencesSection, 25, makeRow<BackgroundColourSetting> (&manager));
    addRow ("Chord Colour", preferencesSection, 25, makeRow<DarkChordItemSetting> (&manager));
    addRow ("Font", preferencesSection, 25, makeRow<FontSetting> (&manager));
    addRow ("Font Size", preferencesSection, 25, makeRow<FontSizeSetting> (&manager));
    // The typed pointer is kept beside the generic row because refreshViewSizeSelection calls a
    // method that a plain component lacks.
    viewSizeMenu = makeRow<ViewSizeMenu> (&manager);
    addRow ("UI view size resolution", preferencesSection, 25, viewSizeMenu);
    addRow (
        "blinkEffect", preferencesSection, 25,
        onOff (schema.blinkEffect, state.displayState.blinkActive, "Enable/Disable Blink Effect", nothing, nothing));
    addRow (schema.sustainPedalCC.name, preferencesSection, 25,
            option (schema.sustainPedalCC, state.triggerState.sustainPedalBehaviour));

    chordSetsLocation = makeRow<SettingsLocation> (&manager, schema.chordsetsLocation);
    addRow ("ChordSetsLocation", preferencesSection, 40, chordSetsLocation);
    soundsLocation = makeRow<SettingsLocation> (&manager, schema.soundsLocation);
    addRow ("SoundsLocation", preferencesSection, 40, soundsLocation);

    // SESSION
    const auto action = [this] (const char* label, const char* text, const char* tooltip, std::function<void()> click)
    { return makeRow<SettingsSimpleButton> (&manager, label, text, tooltip, std::move (click)); };

    addRow ("Import", sessionSection, 25,
            action ("Import State", "Import", "Import Harvex state", [hub] { hub->importStateWithChooser(); }));
    addRow ("Export", sessionSection, 25,
            action ("Export State", "Export", "Export Harvex state", [hub] { hub->exportStateWithChooser(); }));
    addRow ("Clear", sessionSection, 25,
            action ("Clear State", "Clear", "Clear Harvex state", [this] { askToClearState(); }));
    addRow ("Sync", sessionSection, 25,
            action ("Synchronize", "Sync", "Sync with other Harvex sessions", [this] { syncWithOtherSessions(); }));
    addRow ("MIDI Chord Markers", sessionSection, 25,
            onOff (schema.exportMidiMarkers, state.triggerState.exportMIDIChordMarkers,
                   "Enable/Disable Chord Markers in Exported MIDI", nothing, nothing));

    // The drag-out reads this switch, so it is offered beside the other export setting.
    auto& fullPattern = manager.getState().triggerState.exportFullPatternOnDrag;
    exportPatternToggle.setButtonText ("EXPORT FULL PATTERN ON DRAG (ARP. & EXP.)");
    exportPatternToggle.setTooltip ("Export full arpeggio/expression patterns when dragging chords");
    // The starting state is set without notifying, so that building the menu does not count as a
    // click.
    exportPatternToggle.setToggleState (fullPattern.get(), juce::dontSendNotification);
    exportPatternToggle.onClick = [this]
    {
        // The stored property decides the new value and the button is then set from it, so the two
        // agree after a click even if they differed before.
        auto& property = manager.getState().triggerState.exportFullPatternOnDrag;
        property.setValue (! property.get(), property.getUndoManager());
        exportPatternToggle.setToggleState (property.get(), juce::dontSendNotification);
    };
    // This toggle is a member and not made by makeRow, so it is added as a child by hand and
    // rowComponents does not own it. Its row entry merely points to it.
    addChildComponent (exportPatternToggle);
    addRow ("Export Full Pattern On Drag", sessionSection, 25, &exportPatternToggle);

    // The folder rows' actions and tooltips.
    chordSetsLocation->pathField.setTooltip ("Chordsets folder");
    soundsLocation->pathField.setTooltip ("Sounds folder");

    for (auto* row : {chordSetsLocation, soundsLocation})
    {
        row->openButton.onClick = [this, row] { openFolder (*row); };
        row->setButton.onClick = [this, row] { chooseFolder (*row); };
    }

    // chooseFolder opens its dialog through this function object, so the way a chooser is launched
    // can be replaced without touching the handling of the result.
    launchChooser = [] (juce::FileChooser& chooser, std::function<void (const juce::FileChooser&)> done)
    {
        chooser.launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                             std::move (done));
    };

    // Needed once here because the watches report later changes, not the values the session
    // already holds.
    updateBlockHeights();

    const std::pair<HarvexButton*, const char*> sections[] = {{&playbackButton, "PLAYBACK Settings"},
                                                              {&preferencesButton, "USER Settings"},
                                                              {&sessionButton, "SESSION Settings"}};

    for (auto& [button, tooltip] : sections)
    {
        button->font = getRegularFont (12.0f);
        button->autoFitText = false;
        button->setTooltip (tooltip);
        addAndMakeVisible (button);
    }

    // The loop counts through the section ids, so they have to stay consecutive from playback to
    // session. Each handler captures its own copy of the number.
    for (int section = playbackSection; section <= sessionSection; ++section)
        getSectionButton (section).onClick = [this, section] { openSection (section); };

    // The keyboard focus stays with the side menu.
    setMouseClickGrabsKeyboardFocus (false);

    // All four subscriptions arrive in propertyChanged: the first three change block heights, the
    // last one just the export toggle.
    watches.push_back (state.subscribe (this, state.arpState.isArpOn));
    watches.push_back (state.subscribe (this, state.strumState.isStrumOn));
    watches.push_back (state.subscribe (this, state.expressionState.isExpressionOn));
    watches.push_back (state.subscribe (this, fullPattern));
}

SettingsMenu::~SettingsMenu()
{
    // The filter list points into the rows and the rows point to the components, so the filter
    // list is emptied first. The components are then destroyed one by one, last built first, an
    // order that clearing the vector would not promise.
    filtered.clear();

    while (! rowComponents.empty())
        rowComponents.pop_back();

    rows.clear();
}

//==============================================================================
SettingsMenuRow& SettingsMenu::addRow (const juce::String& name, int section, int height, juce::Component* component)
{
    // Each row lives in its own allocation, so the returned reference and the pointers in the
    // filter list stay valid while the vector grows.
    auto row = std::make_unique<SettingsMenuRow>();
    row->name = name;
    row->section = section;
    row->width = rowWidth;
    row->height = height;
    row->component = component;
    rows.push_back (std::move (row));
    return *rows.back();
}

template <typename Row, typename... Args>
Row* SettingsMenu::makeRow (Args&&... args)
{
    // The menu owns the component through rowComponents, and the returned pointer is valid until
    // the menu is destroyed. The child starts hidden; resized or filterRows shows it when its
    // section or a search calls for it.
    auto row = std::make_unique<Row> (std::forward<Args> (args)...);
    auto* raw = row.get();
    addChildComponent (raw);
    rowComponents.push_back (std::move (row));
    return raw;
}

SettingsMenuRow* SettingsMenu::findRow (const juce::String& name) const
{
    // The match is exact and case-sensitive, and the first of two rows with the same name wins.
    for (auto& row : rows)
        if (row->name == name)
            return row.get();

    return nullptr;
}

juce::Component* SettingsMenu::findRowComponent (const juce::String& name) const
{
    auto* row = findRow (name);
    return row != nullptr ? row->component : nullptr;
}

HarvexButton& SettingsMenu::getSectionButton (int section)
{
    // A number that is neither playback nor preferences yields the session button, so there is no
    // failing result for a bad id.
    return section == playbackSection      ? playbackButton
           : section == preferencesSection ? preferencesButton
                                           : sessionButton;
}

void SettingsMenu::refreshViewSizeSelection()
{
    if (viewSizeMenu != nullptr)
        viewSizeMenu->refreshSelection();
}

//==============================================================================
void SettingsMenu::updateBlockHeights()
{
    // This changes just the stored heights; callers lay out afterwards. Switching the arpeggio on
    // takes its row from 20 to 165, which pushes the rows below it down by 145.
    auto& state = manager.getState();

    for (auto& row : rows)
    {
        if (row->name == arpeggioRow)
            row->height = state.arpState.isArpOn.get() ? arpeggioOpenHeight : closedBlockHeight;
        else if (row->name == expressionsRow)
            row->height = state.expressionState.isExpressionOn.get() ? expressionsOpenHeight : closedBlockHeight;
        else if (row->name == strummingRow)
            row->height = state.strumState.isStrumOn.get() ? strummingOpenHeight : closedBlockHeight;
    }
}

int SettingsMenu::getContentHeight() const
{
    // The height includes a gap after the last row too: three rows of 25 add 75 plus three gaps to
    // the top offset.
    auto height = sectionsTop;

    if (searchText.isNotEmpty())
    {
        for (auto* row : filtered)
            height += row->height + rowGap;

        return height;
    }

    // The selected section is read from the session state, so it is not duplicated in the menu. A
    // stored number that matches no section adds no rows.
    const auto selected = manager.getState().displayState.selectedSideMenuPanel.get();

    for (auto& row : rows)
        if (row->section == selected)
            height += row->height + rowGap;

    return height;
}

void SettingsMenu::resized()
{
    // The three buttons share what is left of the width, and the later ones shrink first. With 200
    // available, the first two get 80 each with gaps of 10 and the third gets the remaining 20;
    // with less, it can shrink to 0.
    const auto w = getWidth();
    auto x = rowInset, left = juce::jmax (0, w - 2 * rowInset);

    for (auto* button : {&playbackButton, &preferencesButton, &sessionButton})
    {
        const auto width = juce::jmin (80, left);
        button->setBounds (x, 5, width, 25);
        left -= width;
        const auto gap = juce::jmin (10, left);
        left -= gap;
        x += width + gap;
    }

    const auto selected = manager.getState().displayState.selectedSideMenuPanel.get();
    const auto searching = searchText.isNotEmpty();

    // A search runs across all sections, so the section buttons are hidden until the text is
    // cleared.
    for (auto* button : {&playbackButton, &preferencesButton, &sessionButton})
        button->setVisible (! searching);

    // Places one row and returns the y of the next. The width comes from the row itself, not from
    // the menu, so a narrower menu cuts rows off instead of squeezing them.
    const auto place = [] (SettingsMenuRow& row, int y)
    {
        row.component->setBounds (rowInset, y, row.width - 2 * rowInset, row.height);
        return y + row.height + rowGap;
    };

    if (searching)
    {
        // While searching, visibility was already set by filterRows, so the matches just need
        // positions.
        auto y = searchTop;

        for (auto* row : filtered)
            y = place (*row, y);
    }
    else
    {
        auto y = sectionsTop;

        for (auto& row : rows)
        {
            // Visibility is set for every row, not just the shown ones, which hides the previous
            // section and also undoes what a finished search left visible.
            const auto shown = row->section == selected;
            row->component->setVisible (shown);

            if (shown)
                y = place (*row, y);
        }
    }

    for (int section = playbackSection; section <= sessionSection; ++section)
    {
        auto& button = getSectionButton (section);
        // The buttons follow the stored section without notifying; a notification could be taken
        // for another click.
        button.setToggleState (section == selected, juce::dontSendNotification);
        button.setAlpha (section == selected ? 1.0f : 0.5f);
    }
}

void SettingsMenu::layOutAfterChange()
{
    repaint();

    // The side menu goes first because its layout may change this menu's bounds. The direct call
    // to resized below is still needed, since JUCE skips it when the size stays the same.
    if (auto* sideMenu = findParentComponentOfClass<SideMenu>())
        sideMenu->resized();

    resized();
}

void SettingsMenu::openSection (int section)
{
    // The menu does not subscribe to this property, so the layout has to be called here. A section
    // changed from elsewhere shows up at the next layout.
    auto& panel = manager.getState().displayState.selectedSideMenuPanel;
    panel.setValue (section, panel.getUndoManager());
    layOutAfterChange();
}

void SettingsMenu::propertyChanged (const juce::Identifier& property)
{
    auto& fullPattern = manager.getState().triggerState.exportFullPatternOnDrag;

    // This switch affects no row height, so the layout is skipped.
    if (property == fullPattern.getPropertyID())
    {
        exportPatternToggle.setToggleState (fullPattern.get(), juce::dontSendNotification);
        return;
    }

    // Heights come first, because both resized and getContentHeight read them. The last step then
    // grows or shrinks the menu to its new content, keeping its position and width.
    updateBlockHeights();
    resized();
    setBounds (getX(), getY(), getWidth(), getContentHeight());
}

void SettingsMenu::filterRows (const juce::String& text)
{
    // The old matches are dropped even for an empty text, which ends the search.
    filtered.clear();
    searchText = text;

    if (text.isNotEmpty())
    {
        for (auto& row : rows)
        {
            // The text is compared with the row's registered name, not with the label it draws,
            // and the section plays no part. Typing "font" finds both "Font" and "Font Size".
            const auto matches = row->name.containsIgnoreCase (text);

            if (matches)
                filtered.push_back (row.get());

            row->component->setVisible (matches);
        }
    }

    // After an empty text no visibility has been touched yet; the layout restores the selected
    // section.
    layOutAfterChange();
}

//==============================================================================
void SettingsMenu::openFolder (SettingsLocation& row)
{
    // An empty, relative or deleted folder is not a directory, so nothing is launched for it.
    const auto folder = storedFolder (row.getStoredPath(), row.getLocation().label);

    if (folder.isDirectory())
        launcher->runProgram ({"xdg-open", folder.getFullPathName()});
}

void SettingsMenu::chooseFolder (SettingsLocation& row)
{
    const auto start = storedFolder (row.getStoredPath(), row.getLocation().label);

    // The row owns the chooser because it has to outlive this call while the dialog is open.
    // Assigning a new one destroys any earlier chooser of the same row.
    row.chooser = std::make_unique<juce::FileChooser> (row.getLocation().label, start, juce::String());

    // The dialog answers later, when the menu may be gone, so the callback holds a SafePointer.
    // Which row was meant is worked out now and kept as a bool, so the callback needs no reference
    // to the row.
    launchChooser (*row.chooser,
                   [safe = juce::Component::SafePointer<SettingsMenu> (this),
                    isSets = &row == chordSetsLocation] (const juce::FileChooser& chooser)
                   {
                       if (safe == nullptr)
                           return;

                       // The result is copied out first, because folderChosen destroys the very
                       // chooser that was passed in.
                       const auto result = chooser.getResult();

                       if (isSets)
                           safe->chordSetsFolderChosen (result);
                       else
                           safe->soundsFolderChosen (result);
                   });
}

void SettingsMenu::folderChosen (SettingsLocation& row, const juce::File& folder)
{
    // The chooser is released even when the user cancelled. A cancelled dialog gives an empty
    // File, which leaves the stored path as it was.
    row.chooser.reset();

    if (folder == juce::File())
        return;

    // The setting is written before the field is refreshed, since refreshPath reads the value back
    // from it.
    row.getLocation().setting->setValue (manager, folder.getFullPathName(), true);
    row.refreshPath();
}

void SettingsMenu::chordSetsFolderChosen (const juce::File& folder)
{
    folderChosen (*chordSetsLocation, folder);

    // folderChosen does not report a cancelled dialog, so the check is repeated here to avoid a
    // needless reload.
    if (folder == juce::File())
        return;

    // The path has been stored by now. Without a host above the menu, the counting, the notices
    // and the reload are all skipped.
    if (auto* host = findParentComponentOfClass<SettingsMenuHost>())
    {
        const auto [stateFiles, chordSetFiles] = countUserSetFiles (folder);
        manager.addNotification (juce::String (stateFiles) + " session files found.");
        manager.addNotification (juce::String (chordSetFiles) + " chordset files found.");
        manager.reloadChordSets();
        host->chordSetsFolderChanged();
    }
}

void SettingsMenu::soundsFolderChosen (const juce::File& folder)
{
    folderChosen (*soundsLocation, folder);

    if (folder == juce::File())
        return;

    // Unlike the chord sets, the sounds are rescanned even without a host; just the final notice
    // depends on one. The scan comes before the request, so the current sound is asked for after
    // the new folder has been read.
    auto& sounds = manager.getSoundManager();
    sounds.scanSounds (true);
    sounds.requestCurrentSound();

    if (auto* host = findParentComponentOfClass<SettingsMenuHost>())
        host->soundsFolderChanged();
}

//==============================================================================
void SettingsMenu::askToClearState()
{
    // Nothing is cleared here; the click just opens the confirmation.
    manager.showPopup (makeClearStateConfirmation (manager), PopupPlacement::wholeView);
}

void SettingsMenu::syncWithOtherSessions()
{
    // The host is looked up before the side menu closes, so the lookup does not depend on what
    // closing does to the parent chain. The popup follows once the menu is out of the way.
    auto* host = findParentComponentOfClass<SettingsMenuHost>();

    if (auto* sideMenu = findParentComponentOfClass<SideMenu>())
        sideMenu->setOpen (false);

    if (host != nullptr)
        host->showSyncPopup();
}

} // namespace harvex
