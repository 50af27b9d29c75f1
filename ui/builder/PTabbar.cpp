/*
 * Draws and runs the pattern tabs: the matrix bar, the drop zones between its tabs and the pad
 * tabs that share its press rules, menu and drag. Edits go to the progression model by pattern
 * index, and the views are built or recoloured from what the model holds. A press or a finished
 * hover sets the model's selected pattern, and showPatternSelection turns that state, plus any
 * multi-selection, into tab looks. Tabs also join the shared lasso selection and leave it in their
 * destructor. As a rebuild deletes every tab and zone of the bar, no pointer to one may be kept
 * across it.
 */
#include "ui/builder/PTabbar.h"

#include "core/HarvexManager.h"
#include "ui/builder/MatrixPanel.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/MenuActions.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    bool isTabDrag (const juce::DragAndDropTarget::SourceDetails& details)
    {
        // These are the two strings that the getDragDescription overrides return, so a change
        // there has to be repeated here. A pad tab is accepted by the matrix bar's zones as well.
        const auto d = details.description.toString();
        return d == "PTab" || d == "PTabBasic";
    }

    bool contains (const std::vector<int>& list, int value)
    {
        return std::find (list.begin(), list.end(), value) != list.end();
    }
} // namespace

//==============================================================================
MiniDropzone::MiniDropzone (HarvexManager* managerToUse, int index)
    : HarvexComponent (managerToUse)
    , zoneIndex (index)
{
    // JUCE finds drop targets by hit testing, so a new zone takes no part in a drag until
    // setZonesActive turns it on. Zones made by a rebuild start switched off again.
    setInterceptsMouseClicks (false, false);
}

bool MiniDropzone::isInterestedInDragSource (const SourceDetails& details)
{
    return isTabDrag (details);
}

void MiniDropzone::itemDragEnter (const SourceDetails& details)
{
    // With tab 2 dragged, zones 1 and 2 touch its own edges and stay dark, while zones -1, 0 and
    // any from 3 up light.
    auto* tab = dynamic_cast<PatternTabBase*> (details.sourceComponent.get());

    // The zones right before and right after the dragged tab would move nothing.
    if (tab == nullptr || zoneIndex == tab->tabIdx || zoneIndex == tab->tabIdx - 1)
        return;

    movesLeft = zoneIndex < tab->tabIdx;
    isDragOver = true;
    repaint();
}

void MiniDropzone::itemDragExit (const SourceDetails&)
{
    isDragOver = false;
    repaint();
}

void MiniDropzone::itemDropped (const SourceDetails& details)
{
    if (auto* tab = dynamic_cast<PatternTabBase*> (details.sourceComponent.get()); tab != nullptr && manager != nullptr)
    {
        const auto s = tab->tabIdx;
        auto& progression = manager->getProgressionModel();

        // Zone numbers name the tab before the gap, so a move to the left lands one above the
        // zone: tab 3 on zone 0 gives 1, and on zone -1 gives 0. A move to the right uses the zone
        // itself, as the tabs in between close up: tab 1 on zone 3 gives 3. Zones s - 1 and s
        // match neither branch.
        if (zoneIndex < s - 1)
            progression.insertTabNudge (s, zoneIndex + 1);
        else if (zoneIndex > s)
            progression.insertTabNudge (s, zoneIndex);
    }

    isDragOver = false;
    repaint();
}

void MiniDropzone::paint (juce::Graphics& g)
{
    if (! isDragOver)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (findColour (colourIds::dropMarker));
    // A full zone is 14 wide, which leaves an 8 wide marker with a faint 6 wide inset. The clamps
    // matter because resized() can squeeze a zone down to zero width.
    g.fillRoundedRectangle (3.0f, 1.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 2.0f), 2.0f);
    g.setColour (juce::Colour (0x0d000000));
    g.fillRoundedRectangle (4.0f, 2.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 4.0f), 1.0f);
}

//==============================================================================
PatternTabBase::PatternTabBase (HarvexManager& managerToUse, int index, const juce::String& name,
                                const juce::String& labelTooltip)
    : HarvexButton ("harvex2bt1")
    , manager (managerToUse)
    , tabIdx (index)
    , tabName (name)
{
    // The label shows capitals only; tabName keeps the name as it was given. No notification is
    // sent, so filling the label does not count as an edit.
    nameLabel.setText (name.toUpperCase(), juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (getRegularFont (14.0f).withExtraKerningFactor (0.02f));
    // A single click does not open the editor, a double click does, and losing the focus keeps the
    // typed text instead of discarding it.
    nameLabel.setEditable (false, true, false);
    nameLabel.setWantsKeyboardFocus (false);
    nameLabel.setMouseClickGrabsKeyboardFocus (false);
    nameLabel.setTooltip (labelTooltip);
    nameLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
    nameLabel.onTextChange = [this] { onNameEdited (nameLabel.getText()); };
    // A press on the label is a press on the tab.
    labelMice = subscribeMouse (nameLabel, this, false);
    addAndMakeVisible (nameLabel);
}

PatternTabBase::~PatternTabBase()
{
    // The lasso selection refers to tabs by pointer, so a tab has to leave it before its memory
    // goes, for example when the bar is rebuilt.
    LassoableSelection::of (manager).deselect (this);
}

void PatternTabBase::setSelected (bool selected)
{
    // The toggle state is also what press() reads to decide whether a Ctrl-click adds or removes
    // the tab, so it must stay in step with the looks.
    setToggleState (selected, juce::dontSendNotification);
    nameLabel.setColour (juce::Label::textColourId, selected ? findColour (colourIds::buttonSelectedText)
                                                             : juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
}

void PatternTabBase::setUnderlined (bool underlined)
{
    auto labelFont = nameLabel.getFont();
    labelFont.setUnderline (underlined);
    nameLabel.setFont (labelFont);
}

bool PatternTabBase::isUnderlined() const
{
    return nameLabel.getFont().isUnderlined();
}

void PatternTabBase::resized()
{
    nameLabel.setBounds (getLocalBounds());
}

void PatternTabBase::onNameEdited (const juce::String& typed)
{
    // Typing "verse" shows "VERSE" on either kind of tab. The model receives storedName(): "verse"
    // from a PTab, "VERSE" from a PTabBasic. Setting the label silently keeps onTextChange from
    // calling back into this method.
    tabName = typed;
    nameLabel.setText (typed.toUpperCase(), juce::dontSendNotification);
    manager.getProgressionModel().renameTab (tabIdx, storedName (typed));
}

//==============================================================================
juce::PopupMenu PatternTabBase::getPatternMenu()
{
    auto& progression = manager.getProgressionModel();
    juce::PopupMenu menu;
    // The menu can outlive the tab, since a rebuild may delete it while the menu is open. Each
    // action therefore checks this pointer first and does nothing once the tab is gone.
    juce::Component::SafePointer<PatternTabBase> safe (this);
    const auto add = [&menu, safe] (int id, const char* label, void (PatternTabBase::*run)(), bool enabled)
    {
        MenuActions::add (
            menu, id, label,
            [safe, run]
            {
                if (safe != nullptr)
                    (safe.getComponent()->*run)();
            },
            enabled);
    };

    // The ids are fixed: the items are chosen by them.
    if (! progression.getMultiTabs().empty())
    {
        // While a multi-selection exists this is the only item, so the single-pattern actions
        // cannot be reached.
        add (5, "Unselect All Patterns", &PatternTabBase::unselectAllPatterns, true);
        return menu;
    }

    // A matrix tab outside a bar gets an empty menu, which press() takes as a sign to show
    // nothing. A pad tab still gets its items, and removePattern() then checks for a missing bar.
    if (dynamic_cast<const PTab*> (this) != nullptr && findRemover() == nullptr)
        return menu;

    const auto filled = ! progression.isTabEmpty (tabIdx);
    add (1, "Remove", &PatternTabBase::removePattern, isRemoveEnabled());
    add (2, "Clear", &PatternTabBase::clearPattern, filled);

    if (hasDetect())
        add (3, "Detect", &PatternTabBase::detectPattern, filled && ! progression.tabHasNoChords (tabIdx));

    add (4, "Duplicate", &PatternTabBase::duplicatePattern, filled);
    return menu;
}

void PatternTabBase::handleMenuResult (int id)
{
    // The menu is built afresh, so the enabled states match the model at the time of the call
    // rather than when a menu was last shown.
    MenuActions::run (getPatternMenu(), id);
}

void PatternTabBase::removePattern()
{
    // The bar may delete this tab: nothing here is touched afterwards.
    if (auto* bar = findRemover())
        bar->removeTabAt (tabIdx);
}

void PatternTabBase::duplicatePattern()
{
    manager.getProgressionModel().duplicateTab (tabIdx);
}

void PatternTabBase::unselectAllPatterns()
{
    manager.getProgressionModel().clearMultiTabs();
}

void PatternTabBase::clearPattern()
{
    auto& progression = manager.getProgressionModel();
    auto& mapping = manager.getMappingController();
    auto& mappingState = manager.getState().mappingState;

    // Playback, held keys and the key map may all still use this pattern's chords, so they are let
    // go before the slots are emptied. A negative playing slot means there is nothing to stop.
    if (progression.playingSlotIdx.load() >= 0)
        manager.getPlaybackEngine().stop (PlaybackStopRequest::builder, false);

    if (! mapping.getMappedKeys().empty())
        mapping.releaseHeldKeys();

    const auto source = mappingState.source.get();

    // The key map is dropped only if its source lies in the range from slot to lastPad, both ends
    // included. The test relies on the order of the ChordItemLocation values.
    if (mappingState.isMapped.get() && source >= ChordItemLocation::slot && source <= ChordItemLocation::lastPad)
        mapping.clearKeyMap();

    progression.clearTab (tabIdx, true);
}

void PatternTabBase::detectPattern()
{
    auto& progression = manager.getProgressionModel();

    if (progression.playingSlotIdx.load() >= 0)
        manager.getPlaybackEngine().stop (PlaybackStopRequest::builder, false);

    std::vector<ChordPtr> chords;

    for (const auto& slot : progression.getTabSlots (tabIdx, true))
        if (slot != nullptr)
            if (auto chord = slot->getChord())
                chords.push_back (std::make_shared<Chord> (*chord));

    manager.replaceDetectedItems (std::move (chords));
}

//==============================================================================
void PatternTabBase::selectPattern()
{
    auto& progression = manager.getProgressionModel();

    // The index is checked because the tab's number is fixed at construction while the model can
    // shrink. Selecting the current pattern again is skipped, so it causes no second change.
    if (progression.validAccessTabIdx (tabIdx) && progression.selectedTabNum.load() != tabIdx)
        progression.setSelectedTabNum (tabIdx);
}

void PatternTabBase::press (const juce::ModifierKeys& mods)
{
    auto& progression = manager.getProgressionModel();

    // A right press with Ctrl held does not open the menu; it falls through to the Ctrl rules
    // below.
    if (mods.isRightButtonDown() && ! mods.isCtrlDown())
    {
        auto menu = getPatternMenu();

        if (menu.getNumItems() == 0)
            return;

        // Shown modally; the chosen item's action runs once the menu has closed.
        menu.showMenu (juce::PopupMenu::Options().withTargetComponent (this));
        return;
    }

    manager.getPlaybackEngine().stop (PlaybackStopRequest::builder, false);

    if (! mods.isCtrlDown())
    {
        selectPattern();
        afterPlainPress();
        return;
    }

    auto& selection = LassoableSelection::of (manager);

    if (getToggleState())
    {
        if (progression.removeTabFromMulti (tabIdx))
        {
            selection.deselect (this);
            setSelected (false);
        }
        return;
    }

    // The first Ctrl-click also lists the selected pattern.
    const auto selected = progression.selectedTabNum.load();

    // With pattern 0 selected and nothing listed, a Ctrl-click on tab 2 lists 0 and then 2.
    // Without this step the pattern the user started from would be missing from the
    // multi-selection.
    if (tabIdx != selected && progression.getMultiTabs().empty())
        progression.addTabToMulti (selected);

    // The looks and the lasso set follow only if the model accepted the tab, so a refusal leaves
    // all three in agreement.
    if (progression.addTabToMulti (tabIdx))
    {
        selection.addToSelection (this);
        setSelected (true);
    }
}

void PatternTabBase::mouseDown (const juce::MouseEvent& e)
{
    press (e.mods);
}

void PatternTabBase::mouseDrag (const juce::MouseEvent& e)
{
    if (! manager.getProgressionModel().getMultiTabs().empty() || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    if (juce::roundToInt (e.getDistanceFromDragStart()) < dragThreshold)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.5f);
    // The square root of the determinant is the UI's uniform scale: at 1.5 the determinant is 2.25
    // and s is 1.5. A 78 wide tab then gets an x offset of -58 (-58.5 cut to an int), which
    // centres the image on the mouse.
    const auto s = std::sqrt (std::abs (manager.getUiTransform().getDeterminant()));
    const juce::Point<int> offset ((int) (-(float) getWidth() / 2.0f * s), (int) (-(float) getHeight() / 2.0f * s));
    beginDrag (*container, image, offset, e.source);
}

void PatternTabBase::beginDrag (juce::DragAndDropContainer& container, const juce::Image& image,
                                juce::Point<int> offset, const juce::MouseInputSource& mouse)
{
    container.startDragging (getDragDescription(), this, juce::ScaledImage (image), false, &offset, &mouse);
}

//==============================================================================
PTab::PTab (HarvexManager& managerToUse, int index, const juce::String& name)
    : PatternTabBase (managerToUse, index, name, "Click to Select\nDouble-Click to edit name")
{
    hover.onTick = [this] { hoverElapsed(); };
    blink.onTick = [this]
    {
        // Three dips to 0.3 and back within 1.2 s.
        setAlpha (++blinkSteps % 2 == 1 ? 0.3f : 1.0f);
        // Odd steps dim and even steps restore, so stopping at step 6 leaves the tab at full
        // opacity.
        if (blinkSteps >= 6)
            blink.stopTimer();
    };
}

PTab::~PTab()
{
    hover.stopTimer();
    blink.stopTimer();
}

PTabbar* PTab::findRemover() const
{
    return findParentComponentOfClass<PTabbar>();
}

bool PTab::isRemoveEnabled() const
{
    // The last remaining tab cannot be removed; removeTabAt() counts on this, as it selects the
    // tab before the removed one.
    auto* bar = findRemover();
    return bar != nullptr && bar->getTabs().size() > 1;
}

bool PTab::isInterestedInDragSource (const SourceDetails& details)
{
    const auto d = details.description.toString();
    return d == "ChordItem" || d == "ChordItemMulti";
}

void PTab::itemDragEnter (const SourceDetails&)
{
    isDragOver = true;
    // Holding a chord here for the full delay runs hoverElapsed(); leaving or dropping earlier
    // cancels it.
    hover.startTimer (hoverSelectMs);
    repaint();
}

void PTab::itemDragExit (const SourceDetails&)
{
    isDragOver = false;
    hover.stopTimer();
    repaint();
}

void PTab::hoverElapsed()
{
    // The timer would otherwise repeat. Resetting the step count makes a blink that is restarted
    // halfway begin with a dip again.
    hover.stopTimer();
    blinkSteps = 0;
    blink.startTimer (200);
    selectPattern();
}

void PTab::itemDropped (const SourceDetails& details)
{
    isDragOver = false;
    // A drop within the hover delay must not select the pattern afterwards.
    hover.stopTimer();

    auto& progression = manager.getProgressionModel();
    auto& selection = LassoableSelection::of (manager);

    if (auto slot = progression.getNextFreeSlot (tabIdx))
    {
        const auto slotTab = slot->tabIdx.load();
        int tabOffset = 0;
        bool move = false;

        // A pattern was inserted for the drop: builder tiles behind it now stand one further on.
        if (slotTab > tabIdx)
        {
            int source = -1;

            if (details.description.toString() == "ChordItemMulti")
            {
                // For a multi drag, the first selected tile that sits in a builder slot supplies
                // the source pattern. If there is none, source stays -1 and no offset applies.
                // Only a single dragged tile sets move.
                for (auto* tile : selection.getSelectedChordItems())
                    if (ChordItemLocation::isSlot (tile->getLocationType()))
                        if (auto* holder = tile->findHolder())
                        {
                            source = holder->getHolderTab();
                            break;
                        }
            }
            else if (auto* tile = dynamic_cast<ChordItem*> (details.sourceComponent.get()))
            {
                if (ChordItemLocation::isSlot (tile->getLocationType()))
                    if (auto* holder = tile->findHolder())
                    {
                        source = holder->getHolderTab();
                        move = true;
                    }
            }

            // The conditional covers the whole "or". If a tile from pattern 3 is dropped on
            // pattern 1 and the free slot is in pattern 2, then 3 > 2 and the offset is 1; a tile
            // from pattern 0 stays put and gets 0.
            tabOffset = source > slotTab || (source == slotTab && slot->slotIdx == 0) ? 1 : 0;
        }

        if (auto* matrix = findParentComponentOfClass<MatrixPanel>())
            if (auto* holder = matrix->slotList.getHolder (slotTab, slot->slotIdx))
                holder->dropItems (details, tabOffset, move, false);
    }

    selection.deselectAll();
    repaint();
}

//==============================================================================
PTabBasic::PTabBasic (HarvexManager& managerToUse, int index, const juce::String& name)
    : PatternTabBase (managerToUse, index, name, "Select Pattern")
{
}

PTabbar* PTabBasic::findRemover() const
{
    // Pad tabs have no bar of their own, so removal goes through the matrix bar, which keeps its
    // tabs and the selection in step.
    if (auto* builder = findParentComponentOfClass<ProgressionBuilder2>())
        return &builder->matrixPanel.tabBar;

    return nullptr;
}

bool PTabBasic::isRemoveEnabled() const
{
    return manager.getProgressionModel().getNumTabs() >= 2;
}

void PTabBasic::afterPlainPress()
{
    manager.getMappingController().refreshProgressionTabMapping();
}

//==============================================================================
void showPatternSelection (HarvexManager& manager, const std::vector<PatternTabBase*>& tabs, int selected)
{
    const auto listed = manager.getProgressionModel().getMultiTabs();
    auto& selection = LassoableSelection::of (manager);

    for (auto* tab : tabs)
    {
        if (listed.empty())
        {
            // With no multi-selection one tab at most is lit, and the underline is cleared because
            // it only has a meaning among listed patterns.
            tab->setSelected (tab->tabIdx == selected);
            tab->setUnderlined (false);
            continue;
        }

        tab->setUnderlined (tab->tabIdx == selected);
        const auto inList = contains (listed, tab->tabIdx);
        tab->setSelected (inList);

        if (inList && ! selection.isSelected (tab))
            selection.addToSelection (tab);
    }
}

//==============================================================================
PTabbar::PTabbar (HarvexManager& managerToUse)
    : manager (managerToUse)
{
    // The bar's empty space lets clicks through to what lies beneath, while its tabs and the plus
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
    addButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf067));
    addButton.font = getIconFontSolid (8.0f);
    addButton.autoFitText = false;
    addButton.setTooltip ("Create new pattern");
    addButton.onClick = [this] { onAddButtonClicked(); };
    addAndMakeVisible (addButton);
    rebuildTabs();
}

void PTabbar::addTab (int tabIdx, const juce::String& name)
{
    // Tabs have to be added in rising order from 0, as index 0 also creates the leading zone -1.
    // Two tabs give the zones -1, 0 and 1, the alternation that resized() lays out.
    if (tabIdx == 0)
    {
        dropZones.push_back (std::make_unique<MiniDropzone> (&manager, -1));
        addAndMakeVisible (*dropZones.back());
    }

    tabs.push_back (std::make_unique<PTab> (manager, tabIdx, name));
    addAndMakeVisible (*tabs.back());
    dropZones.push_back (std::make_unique<MiniDropzone> (&manager, tabIdx));
    addAndMakeVisible (*dropZones.back());
}

void PTabbar::rebuildTabs()
{
    tabs.clear();
    dropZones.clear();

    for (const auto& tab : manager.getProgressionModel().getTabs())
        if (tab != nullptr)
            addTab (tab->tabIdx.load(), tab->tabName);

    refreshSelection (manager.getProgressionModel().selectedTabNum.load());
    refreshAddButton();
    repaint();
    // The bar's own size has not changed, so JUCE would not call this by itself and the new tabs
    // would keep empty bounds.
    resized();
}

void PTabbar::refreshSelection (int selectedTabNum)
{
    std::vector<PatternTabBase*> views;
    for (auto& t : tabs)
        views.push_back (t.get());

    showPatternSelection (manager, views, selectedTabNum);
}

void PTabbar::refreshAddButton()
{
    const auto room = (int) tabs.size() < ProgressionModel::maxTabs;
    addButton.setEnabled (room);
    addButton.setVisible (room);
}

void PTabbar::setZonesActive (bool active)
{
    for (auto& z : dropZones)
        z->setInterceptsMouseClicks (active, false);
}

void PTabbar::removeTabAt (int t)
{
    auto& progression = manager.getProgressionModel();
    // Count and selection are read before anything is removed, since the branches compare old
    // positions. The index comes by value because the tab that asked for the removal may be
    // deleted on the way.
    const auto n = (int) tabs.size();
    const auto s = progression.selectedTabNum.load();

    manager.getPlaybackEngine().stop (PlaybackStopRequest::builder, false);

    if (t == s && t < n - 1)
    {
        progression.removeTab (t, true);

        // The pattern that moved into its place is selected.
        if (progression.validAccessTabIdx (t) && progression.selectedTabNum.load() != t)
            progression.setSelectedTabNum (t);
    }
    else if (t == s && t == n - 1)
    {
        // Removing the last tab while it is selected leaves nothing to move into its place, so the
        // selection steps back: of four tabs, removing 3 selects 2. The view is erased before the
        // model changes.
        tabs.erase (tabs.begin() + t);
        progression.removeTab (t, true);
        progression.selectTab (t - 1);
    }
    else if (t < s)
    {
        progression.removeTab (t, true);

        // The same pattern stays selected, now one place lower.
        if (progression.validAccessTabIdx (s - 1) && progression.selectedTabNum.load() != s - 1)
            progression.setSelectedTabNum (s - 1);
    }
    else
    {
        progression.removeTab (t, true);
    }

    refreshAddButton();
    resized();
    repaint();
}

void PTabbar::onAddButtonClicked()
{
    auto& progression = manager.getProgressionModel();

    if ((int) tabs.size() < ProgressionModel::maxTabs)
    {
        progression.addNewTab (true);

        if (onPatternAdded != nullptr)
            onPatternAdded (progression.getLastTabIdx());
    }
}

void PTabbar::resized()
{
    const auto w = getWidth(), h = getHeight();
    int x = leftMargin;
    const auto take = [&] (int width)
    {
        // Widths are handed out from the left until the bar is full. At a width of 150 the first
        // zone covers 111 to 125, the first tab gets the remaining 25 instead of 78, and what
        // follows gets 0. The inner clamp keeps the upper limit from going negative in a bar
        // narrower than the margin.
        const auto given = juce::jlimit (0, juce::jmax (0, w - x), width);
        const auto at = x;
        x += given;
        return juce::Rectangle<int> (at, 0, given, h);
    };

    size_t zone = 0;

    if (! dropZones.empty())
        dropZones[zone++]->setBounds (take (zoneWidth));

    for (auto& tab : tabs)
    {
        tab->setBounds (take (tabWidth));

        if (zone < dropZones.size())
            dropZones[zone++]->setBounds (take (zoneWidth));
    }

    if ((int) tabs.size() < ProgressionModel::maxTabs)
        addButton.setBounds (x, 2, juce::jmax (0, juce::jmin (w - x, 22)), juce::jmax (0, h - 4));
}

} // namespace harvex
