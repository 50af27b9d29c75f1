#pragma once

#include "core/state/BrowserPage.h"
#include "core/state/HarvexState.h"
#include "ui/browser/BrowserNavBar.h"
#include "ui/browser/ChordSetPanel.h"
#include "ui/browser/DetectPanel.h"
#include "ui/browser/ScalesPanel.h"
#include "ui/shell/kit/BindIndicator.h"

namespace harvex
{

/**
    The chord browser of the main view: the navigation bar over one of five pages (detect,
    scales, and a chord-set page each for song, artist and user sets) as BrowserState
    "selectedBrowserTab" says, the browser's bind indicator, the lasso over the tiles of the page
    shown and a right-click menu that selects them all. Page, set, transposition and target
    changes stop the browser's playback and refresh the mapping, the analysis and the page once
    the message loop runs again. Message thread only.
*/
class GrandBrowser : public HarvexState::PropertyListener,
                     public juce::ActionListener,
                     public juce::AsyncUpdater,
                     public BaseChordItemsSelector
{
public:
    explicit GrandBrowser (HarvexManager* manager);
    ~GrandBrowser() override;

    void showCurrentPage (bool initial);

    BaseChordItemsComponent* getCurrentTileRow();
    ChordSetPanel* getCurrentChordSetPanel();
    juce::Component* getCurrentPage();
    std::vector<std::shared_ptr<PlayableItem>> getCurrentChords();

    /** The right-click menu for the page shown, each item with its action; empty where there is
        nothing to select. */
    juce::PopupMenu buildContextMenu();
    /** Runs the action of the menu's item with this id, as choosing it would. */
    void handleMenuResult (int result);

    void propertyChanged (const juce::Identifier& property) override;
    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

    BindIndicator bindIndicator;
    BrowserNavBar navBar;
    DetectPanel detectPanel;
    ScalesPanel scalesPanel;
    ChordSetPanel songPanel, artistPanel, userPanel;

    bool isResultListRefreshPending() const noexcept { return resultListRefreshPending; }

private:
    BrowserPage tab() const;

    bool resultListRefreshPending = false;
    bool firstRefresh = true;
    std::vector<SubscriptionHandle> watches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrandBrowser)
};

} // namespace harvex
