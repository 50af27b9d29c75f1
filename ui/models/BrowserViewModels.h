#pragma once

#include "core/ViewModels.h"
#include "ui/models/GrandBrowserModel.h"
#include "ui/models/ScaleExplorerNavigationModel.h"
#include "ui/models/ScalesFilterModel.h"

namespace harvex
{

class HarvexManager;

/**
    The browser's and the scale explorer's models of one instance, as the hub owns them: built on
    the hub's state, detection record and selected scale, and answering the hub's requests.
*/
class BrowserViewModels : public ViewModels
{
public:
    explicit BrowserViewModels (HarvexManager& manager);
    ~BrowserViewModels() override;

    /** Builds the models and hands them to the hub; returns them, owned by the hub. */
    static BrowserViewModels& install (HarvexManager& manager);
    /** The hub's models; nullptr when none were installed. */
    static BrowserViewModels* of (HarvexManager& manager);

    GrandBrowserModel& getBrowserModel() noexcept { return browser; }
    ScalesFilterModel& getScalesFilterModel() noexcept { return filters; }
    ScaleExplorerNavigationModel& getScaleExplorerModel() noexcept { return explorer; }

    //==============================================================================
    std::vector<ChordPtr> getBrowserChords() override;
    std::vector<ChordPtr> getScaleExplorerChords (const juce::String& displayMode) override;
    void setBrowserTab (BrowserPage page) override;
    void openScalesTab() override;
    void clearScaleFilters() override;
    void setExplorerSelectedNote (NotePtr note) override;
    void analyseCurrentTab (bool silent) override;

private:
    GrandBrowserModel browser;
    ScalesFilterModel filters;
    ScaleExplorerNavigationModel explorer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserViewModels)
};

} // namespace harvex
