/*
 * Shows one browser page at a time and keeps its tiles, the mapping, the playback and the result
 * list in step with the browser state. A tab message or a changed property stops playback at once
 * and leaves the heavier refresh to handleAsyncUpdate, so several changes in a row end in one
 * refresh. The flags resultListRefreshPending and firstRefresh carry what that later pass has to
 * know. Mouse presses that reach the browser itself draw a lasso, which is passed on to the
 * current page's tile row in that row's coordinates.
 */
#include "ui/browser/GrandBrowser.h"

#include "core/HarvexManager.h"
#include "ui/browser/ResultList.h"
#include "ui/models/GrandBrowserModel.h"
#include "ui/shell/kit/MenuActions.h"

namespace harvex
{

GrandBrowser::GrandBrowser (HarvexManager* managerToUse)
    : BaseChordItemsSelector (managerToUse, 10, &LassoableSelection::of (*managerToUse))
    , bindIndicator (managerToUse, "browser")
    , navBar (*managerToUse)
    , detectPanel (managerToUse)
    , scalesPanel (managerToUse)
    , songPanel (managerToUse)
    , artistPanel (managerToUse)
    , userPanel (managerToUse)
{
    addAndMakeVisible (lasso);
    bindIndicator.setTooltip ("Bind incoming MIDI notes to chord triggers");
    addAndMakeVisible (bindIndicator);
    addAndMakeVisible (navBar);

    for (auto* page :
         std::initializer_list<juce::Component*>{&detectPanel, &scalesPanel, &songPanel, &artistPanel, &userPanel})
        addChildComponent (page);

    // Runs before the subscriptions below, so the target scale resets it may make do not come back
    // through propertyChanged.
    showCurrentPage (true);

    auto& state = manager->getState();
    auto& browser = state.browserState;
    watches.push_back (state.subscribe (this, browser.selectedBrowserTab));
    watches.push_back (state.subscribe (this, browser.chordSetUUID));
    watches.push_back (state.subscribe (this, browser.selectedTransposition));
    watches.push_back (state.subscribe (this, browser.selectedTargetScaleId));
    watches.push_back (state.subscribe (this, browser.selectedTargetMode));

    // Tab changes arrive as messages from this model; without a model there is nothing to
    // subscribe to.
    if (auto* model = findBrowserModel (manager))
        watches.push_back (subscribe (*model, this));
}

GrandBrowser::~GrandBrowser()
{
    // An update still queued would otherwise run on a browser that is being destroyed.
    cancelPendingUpdate();
}

BrowserPage GrandBrowser::tab() const
{
    return BrowserPages::selected (manager->getState());
}

// With initial set, neither playback nor the result list is touched, as nothing was shown before.
// An unknown tab hides all the pages.
void GrandBrowser::showCurrentPage (bool initial)
{
    const auto current = tab();
    detectPanel.setVisible (current == BrowserPage::detect);
    scalesPanel.setVisible (current == BrowserPage::scales);
    songPanel.setVisible (current == BrowserPage::song);
    artistPanel.setVisible (current == BrowserPage::artist);
    userPanel.setVisible (current == BrowserPage::user);

    // The detect and scales pages drop the target scale and mode, so a choice made on another page
    // does not carry over.
    if (current == BrowserPage::detect || current == BrowserPage::scales)
    {
        auto& browser = manager->getState().browserState;
        browser.selectedTargetMode.resetToDefault();
        browser.selectedTargetScaleId.resetToDefault();
    }

    if (! initial)
    {
        // The list is not refreshed here; handleAsyncUpdate picks up the flag after the tab has
        // been analysed.
        resultListRefreshPending = true;
        manager->getPlaybackEngine().stop (PlaybackStopRequest::browserAndScaleExplorer, false);
    }

    triggerAsyncUpdate();
}

// Null also tells the callers that the current page is not a chord set page, and they then handle
// detect and scales themselves.
ChordSetPanel* GrandBrowser::getCurrentChordSetPanel()
{
    switch (tab())
    {
        case BrowserPage::song:
            return &songPanel;
        case BrowserPage::artist:
            return &artistPanel;
        case BrowserPage::user:
            return &userPanel;
        case BrowserPage::detect:
        case BrowserPage::scales:
        case BrowserPage::unknown:
            break;
    }
    return nullptr;
}

juce::Component* GrandBrowser::getCurrentPage()
{
    if (auto* panel = getCurrentChordSetPanel())
        return panel;
    const auto current = tab();
    if (current == BrowserPage::detect)
        return &detectPanel;
    if (current == BrowserPage::scales)
        return &scalesPanel;
    return nullptr;
}

// Null on the scales page and for an unknown tab. The lasso and select-all code checks for it and
// then does nothing.
BaseChordItemsComponent* GrandBrowser::getCurrentTileRow()
{
    if (auto* panel = getCurrentChordSetPanel())
        return &panel->row;
    if (tab() == BrowserPage::detect)
        return &detectPanel.row;
    return nullptr;
}

// Returns a copy of the list that shares ownership of the items, so the caller can use it after
// the analyse lock is released. The scales page gives an empty list.
std::vector<std::shared_ptr<PlayableItem>> GrandBrowser::getCurrentChords()
{
    std::vector<std::shared_ptr<PlayableItem>> items;

    if (auto* panel = getCurrentChordSetPanel())
    {
        for (auto& chord : panel->row.getChords())
            items.push_back (chord);
    }
    else if (tab() == BrowserPage::detect)
    {
        auto& analyse = manager->getAnalyse();
        const juce::ScopedLock sl (analyse.getLock());
        for (auto& item : analyse.getItems())
            items.push_back (item);
    }

    return items;
}

// Detection stops on each tab change, also when the new tab is the detect page, so recording does
// not go on behind another page.
void GrandBrowser::actionListenerCallback (const juce::String& message)
{
    if (message != GrandBrowserModel::selectedBrowserTabMessage())
        return;

    navBar.refresh();
    manager->getAnalyser().stopDetection();
    showCurrentPage (false);
}

void GrandBrowser::propertyChanged (const juce::Identifier& property)
{
    const auto& browser = manager->getState().browserState;

    if (property == browser.chordSetUUID.getPropertyID())
    {
        // A new chord set starts untransposed. If the value changes, this method may be called
        // again for the transposition; that stops playback once more and joins the same pending
        // update.
        manager->getState().browserState.selectedTransposition = 0;
        manager->getPlaybackEngine().stop (PlaybackStopRequest::browserAndScaleExplorer, false);
        triggerAsyncUpdate();
    }
    else if (property == browser.selectedTransposition.getPropertyID() ||
             property == browser.selectedTargetScaleId.getPropertyID() ||
             property == browser.selectedTargetMode.getPropertyID())
    {
        manager->getPlaybackEngine().stop (PlaybackStopRequest::browserAndScaleExplorer, false);
        triggerAsyncUpdate();
    }
}

// The order matters: the current tab is analysed before the tiles are refilled, and the result
// list comes last. firstRefresh is handed to the model and cleared at the end, so later passes
// count as ordinary ones.
void GrandBrowser::handleAsyncUpdate()
{
    manager->getMappingController().refreshBrowserMapping();

    if (auto* model = findBrowserModel (manager))
        model->analyseCurrentTab (firstRefresh);

    if (auto* panel = getCurrentChordSetPanel())
        panel->refresh();
    else if (tab() == BrowserPage::detect)
        detectPanel.row.refreshItems();

    if (resultListRefreshPending)
    {
        if (auto* list = findResultListNear (*this))
        {
            // The list box has to take in its new row count before a selection is set on those
            // rows.
            list->getListBox().updateContent();
            list->syncSelection();
            list->refreshScaleExplorer (true);
            list->refreshWelcome();
        }
        // Cleared even when no list was found, so the refresh is not tried again until the next
        // tab change.
        resultListRefreshPending = false;
    }

    firstRefresh = false;
}

juce::PopupMenu GrandBrowser::buildContextMenu()
{
    juce::PopupMenu menu;
    const auto current = tab();

    if (current == BrowserPage::scales)
        return menu;

    // Each acts on the row shown when it is chosen.
    juce::Component::SafePointer<GrandBrowser> self (this);
    // Builds the action for a menu item: true selects the notes, false the whole row. The
    // SafePointer covers a menu that outlives the browser.
    const auto selectAll = [self] (bool notes)
    {
        return [self, notes]
        {
            auto* row = self != nullptr ? self->getCurrentTileRow() : nullptr;
            if (row == nullptr)
                return;
            if (notes)
                row->getContainer().selectAllNotes (self->getLassoSelection());
            else
                row->getContainer().selectAll (self->getLassoSelection());
        };
    };

    if (current == BrowserPage::detect)
    {
        // Each kind is offered when at least one was found. The ids stay fixed: with notes but no
        // chords, the menu holds just item 2.
        auto& analyse = manager->getAnalyse();
        const juce::ScopedLock sl (analyse.getLock());
        if (! analyse.getPlayedChords().empty())
            MenuActions::add (menu, 1, "Select All Chords", selectAll (false));
        if (! analyse.getFoundNotes().empty())
            MenuActions::add (menu, 2, "Select All Notes", selectAll (true));
        return menu;
    }

    MenuActions::add (menu, 1, "Select All", selectAll (false));
    return menu;
}

// Rebuilds the menu from the current state and runs the item with this id, so an id needs the same
// meaning in each build of the menu.
void GrandBrowser::handleMenuResult (int result)
{
    MenuActions::run (buildContextMenu(), result);
}

void GrandBrowser::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        auto menu = buildContextMenu();
        // Nothing opens on the scales page, or on the detect page before anything was found.
        if (! menu.containsAnyActiveItems())
            return;

        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (
            juce::Rectangle<int> (e.getScreenX(), e.getScreenY(), 1, 1)));
        return;
    }

    lasso.beginLasso (e, this);

    if (auto* row = getCurrentTileRow())
    {
        // Marks the drag as the browser's own until mouseUp clears the flag. Following playback
        // stops as well, as it could scroll the tiles away under the lasso.
        row->lassoFromParent = true;
        row->stopFollowPlayback();
    }
}

void GrandBrowser::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    lasso.dragLasso (e);

    if (auto* row = getCurrentTileRow())
    {
        // Set again on each drag step, so a row that became current after the press is marked too.
        row->lassoFromParent = true;
        // Turns the browser position into one within the page: with the page at (0, 27), a pointer
        // at (200, 60) becomes (200, 33).
        if (auto* page = getCurrentPage())
            row->autoScrollForDrag (e.position - page->getPosition().toFloat());
    }
}

void GrandBrowser::mouseUp (const juce::MouseEvent& e)
{
    lasso.endLasso();

    if (auto* row = getCurrentTileRow())
    {
        row->lassoFromParent = false;
        row->BaseChordItemsComponent::mouseUp (e); // stops its edge scrolling
    }
}

// Takes the lasso area from browser to row coordinates. On the detect page, with the page at (0,
// 27) and the row at (124, 0), an area starting at (200, 60) starts at (76, 33) for the row.
void GrandBrowser::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    auto* row = getCurrentTileRow();
    auto* page = getCurrentPage();
    if (row == nullptr || page == nullptr)
        return;

    row->findLassoItemsInArea (results, area - page->getPosition() - row->getPosition());
}

void GrandBrowser::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 5));
    g.fillRect (0, h - 1, w, 1);
    // The gradient is fully transparent down to half the height and rises to an alpha of 8 out of
    // 255 at the bottom edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.0f), 0.0f, (float) h / 2.0f,
                                             juce::Colours::white.withAlpha ((juce::uint8) 8), 0.0f, (float) h, false));
    g.fillAll();
}

// The bar gets up to 26 pixels below a one-pixel gap, and the page takes the rest: at height 100
// it starts at 27 and is 73 high. At height 20 the bar shrinks to 19 and the page to zero.
void GrandBrowser::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto n = juce::jmin (26, juce::jmax (h - 1, 0));
    navBar.setBounds (0, 1, w, n);
    // Sits in the 54 pixels that the pages leave free on the right, from w - 47 to w - 13.
    bindIndicator.setBounds (w - 47, 57, 34, 18);

    for (auto* page :
         std::initializer_list<juce::Component*>{&detectPanel, &scalesPanel, &songPanel, &artistPanel, &userPanel})
        page->setBounds (0, n + 1, juce::jmax (w - 54, 0), juce::jmax (h - 1, 0) - n);
}

} // namespace harvex
