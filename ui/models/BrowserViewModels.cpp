/*
 * Bundles the browser, filter and explorer models of one manager and passes the hub's requests on
 * to whichever model answers them. install hands the bundle to the manager, and of finds it there
 * again.
 */
#include "ui/models/BrowserViewModels.h"

#include "core/HarvexManager.h"

namespace harvex
{

// The explorer gets a function instead of a scale, so it can ask for the selection current at the
// time of the call. The function refers to the manager, which must outlive it.
BrowserViewModels::BrowserViewModels (HarvexManager& manager)
    : browser (manager.getState(), manager.getAnalyse())
    , filters (manager.getState())
    , explorer (manager.getState(), [&manager] { return manager.getSelectedScale(); })
{
}

BrowserViewModels::~BrowserViewModels() = default;

BrowserViewModels& BrowserViewModels::install (HarvexManager& manager)
{
    auto models = std::make_unique<BrowserViewModels> (manager);
    // Taken before the move, which leaves the unique_ptr empty.
    auto& installed = *models;
    manager.setViewModels (std::move (models));
    return installed;
}

BrowserViewModels* BrowserViewModels::of (HarvexManager& manager)
{
    return dynamic_cast<BrowserViewModels*> (manager.getViewModels());
}

std::vector<ChordPtr> BrowserViewModels::getBrowserChords()
{
    return browser.getCurrentChords();
}

std::vector<ChordPtr> BrowserViewModels::getScaleExplorerChords (const juce::String& displayMode)
{
    return explorer.getChordsForMode (displayMode);
}

void BrowserViewModels::setBrowserTab (BrowserPage page)
{
    browser.setBrowserTab (page);
}

void BrowserViewModels::openScalesTab()
{
    browser.openScalesTab();
}

void BrowserViewModels::clearScaleFilters()
{
    filters.clearFilters();
}

void BrowserViewModels::setExplorerSelectedNote (NotePtr note)
{
    explorer.setSelectedNote (note);
}

void BrowserViewModels::analyseCurrentTab (bool silent)
{
    browser.analyseCurrentTab (silent);
}

} // namespace harvex
