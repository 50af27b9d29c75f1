#include "ui/builder/ProgressionBuilder2.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/MenuActions.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ProgressionNamePopup.h"

namespace harvex
{

ProgressionBuilder2::ProgressionBuilder2 (HarvexManager& managerToUse)
    : BaseChordItemsSelector (&managerToUse, 10, &LassoableSelection::of (managerToUse))
    , hub (managerToUse)
    , actionBar (&managerToUse)
    , matrixPanel (managerToUse, *this)
    , padPanel (managerToUse, *this)
{
    setWantsKeyboardFocus (true);
    lasso.setAlwaysOnTop (true);

    for (auto* c : std::initializer_list<juce::Component*>{&actionBar, &lasso, &shadow, &padPanel, &matrixPanel})
        addAndMakeVisible (c);

    lasso.setVisible (false);
    padPanel.closePanel();
    matrixPanel.closePanel();

    auto& state = hub.getState();
    scaleWatch = state.onChange (state.displayState.selectedScale, [this] { followSelectedScale(); });

    makeSavePopup = [this] { return std::make_unique<ProgressionNamePopup> (hub); };
    reopenMatrix.onTick = [this] { toggleMatrixPanel (false); };
    reopenPads.onTick = [this] { togglePadPanel (false); };

    if (state.progressionState.isMatrixOpen.get())
    {
        state.progressionState.isMatrixOpen = false;
        reopenMatrix.startTimer (70);
    }

    if (state.progressionState.isPadOpen.get())
    {
        state.progressionState.isPadOpen = false;
        const auto source = state.mappingState.source.get();

        if (state.mappingState.isMapped.get() && source >= ChordItemLocation::firstPad &&
            source <= ChordItemLocation::lastPad)
            hub.getMappingController().unmapAll();

        reopenPads.startTimer (80);
    }
}

ProgressionBuilder2::~ProgressionBuilder2()
{
    reopenMatrix.stopTimer();
    reopenPads.stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
}

bool ProgressionBuilder2::isReopenTimerRunning (int id) const
{
    return id == reopenMatrixTimer ? reopenMatrix.isTimerRunning() : reopenPads.isTimerRunning();
}

BuilderHost* ProgressionBuilder2::findHost() const
{
    return findParentComponentOfClass<BuilderHost>();
}

void ProgressionBuilder2::followSelectedScale()
{
    matrixPanel.slotList.refreshTab (hub.getProgressionModel().selectedTabNum.load());
    // Off the old scale before onto the new one: the hub keeps one entry per listener and scale.
    selectedScaleWatch.reset();
    selectedScaleWatch = hub.listenToSelectedScale (this);
}

void ProgressionBuilder2::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (dynamic_cast<Scale*> (source) != nullptr)
        matrixPanel.slotList.refreshTab (hub.getProgressionModel().selectedTabNum.load());
}

//==============================================================================
void ProgressionBuilder2::slidePanel (bool open)
{
    juce::Rectangle<int> target = getClosedBounds();

    if (open)
    {
        hub.closePopup();
        toFront (true);
        hub.getPlaybackEngine().stop (PlaybackStopRequest::browserAndScaleExplorer, false);
        target = getOpenBounds();
    }

    juce::Desktop::getInstance().getAnimator().animateComponent (this, target, 1.0f, slideMs, false, 0.0, 0.0);
}

void ProgressionBuilder2::toggleMatrixPanel (bool immediate)
{
    auto* host = findHost();

    if (host == nullptr)
        return;

    auto& state = hub.getState();
    const auto open = ! state.progressionState.isMatrixOpen.get();
    state.progressionState.isMatrixOpen = open;
    auto& list = matrixPanel.slotList;
    const auto selected = hub.getProgressionModel().selectedTabNum.load();

    if (open)
    {
        if (state.displayState.isEditingChord.get())
            host->setChordEditorOpen (false);

        if (state.modulationState.isModulationOpen.get())
            host->toggleModulationExplorer (false);

        slidePanel (true);

        if (state.progressionState.isPadOpen.get() && ! immediate)
        {
            togglePadPanel (true);
            matrixPanel.showCompactBar();
        }

        moveToolbarBehind (true);

        if (state.displayState.isEditingChord.get())
            list.refreshTab (selected);

        matrixPanel.openPanel();
    }
    else
    {
        moveToolbarBehind (false);

        if (state.displayState.isEditingChord.get())
            list.refreshTab (selected);

        matrixPanel.closePanel();

        if (! immediate)
        {
            slidePanel (false);
            return;
        }

        matrixPanel.hideCompactBar();
    }

    if (immediate)
        resized();
}

void ProgressionBuilder2::togglePadPanel (bool immediate)
{
    auto* host = findHost();

    if (host == nullptr)
        return;

    auto& state = hub.getState();
    auto& progression = hub.getProgressionModel();
    auto& mapping = hub.getMappingController();
    const auto open = ! state.progressionState.isPadOpen.get();
    state.progressionState.isPadOpen = open;
    padPanel.deselectPadItems();
    matrixPanel.deselectSlotItems();
    const auto multiTabs = state.progressionState.multiTabs.get().values.empty();

    if (open)
    {
        if (state.displayState.isEditingChord.get())
            host->setChordEditorOpen (false);

        if (state.modulationState.isModulationOpen.get())
            host->toggleModulationExplorer (false);

        if (! state.progressionState.isMatrixOpen.get() || immediate)
            matrixPanel.hideCompactBar();
        else
            toggleMatrixPanel (true);

        padPanel.grid.refreshAll();
        padPanel.openPanel();
        slidePanel (true);
        moveToolbarBehind (true);
        mapping.pushMappingHistory (false);
        mapping.unmapAll();

        if (multiTabs)
            mapping.mapProgressionTab (progression.selectedTabNum.load() + 1);
        else
            mapping.mapBuilderSelection();
    }
    else
    {
        if (multiTabs)
            progression.selectTab (state.mappingState.source.get() - ChordItemLocation::firstPad);

        padPanel.closePanel();

        if (! immediate)
        {
            matrixPanel.showCompactBar();
            slidePanel (false);
        }

        moveToolbarBehind (false);
        refreshBothBars();
        matrixPanel.tabBar.rebuildTabs();
        matrixPanel.slotList.refreshTab (progression.selectedTabNum.load());
        mapping.restorePreviousMapping();
    }

    if (immediate)
        resized();
}

void ProgressionBuilder2::moveToolbarBehind (bool behind)
{
    // The open matrix and pads cover the tiles the toolbar may sit on.
    if (auto* host = findHost())
    {
        if (auto* toolbar = host->getMultiSelectToolbar(); toolbar != nullptr && toolbar->isVisible())
        {
            if (behind)
                toolbar->toBack();
            else
                toolbar->toFront (false);
        }
    }
}

//==============================================================================
CaptureView ProgressionBuilder2::getCaptureView() const
{
    auto& capture = hub.getMidiCapture();

    if (capture.isCapturing.load())
        return CaptureView::recording;

    return capture.hasTake ? CaptureView::held : CaptureView::idle;
}

void ProgressionBuilder2::refreshBothBars()
{
    matrixPanel.refreshButtons();
    padPanel.refreshButtons();
}

void ProgressionBuilder2::startMidiCapture()
{
    hub.addNotification ("Now Recording MIDI...");
    hub.getMidiCapture().start();
    refreshBothBars();
}

void ProgressionBuilder2::stopMidiCapture()
{
    if (hub.getMidiCapture().finish())
    {
        hub.addNotification ("Ready to drag MIDI out.");
        refreshBothBars();
        return;
    }

    clearMidiCapture();
}

void ProgressionBuilder2::clearMidiCapture()
{
    hub.getMidiCapture().reset();
    refreshBothBars();
}

void ProgressionBuilder2::showSavePopup()
{
    auto* host = findHost();

    if (host == nullptr || makeSavePopup == nullptr)
        return;

    if (auto popup = makeSavePopup())
    {
        auto* shown = popup.get();
        host->showPopup (std::move (popup), PopupPlacement::wholeView);
        shown->grabKeyboardFocus();
    }
}

//==============================================================================
void ProgressionBuilder2::setChordDragActive (bool active)
{
    chordDragActive = active;

    for (auto& h : matrixPanel.slotList.getHolders())
    {
        h->getInsertStrip().setInterceptsMouseClicks (active, false);
        h->repaint();
    }
}

void ProgressionBuilder2::setTabDragActive (bool active)
{
    matrixPanel.tabBar.setZonesActive (active);
    padPanel.grid.setZonesActive (active);
}

juce::PopupMenu ProgressionBuilder2::getSelectAllMenu()
{
    auto& progression = hub.getProgressionModel();
    const auto empty = hub.getState().progressionState.isPadOpen.get()
                           ? progression.isProgressionEmpty()
                           : progression.isTabEmpty (progression.selectedTabNum.load());
    juce::PopupMenu menu;

    juce::Component::SafePointer<ProgressionBuilder2> safe (this);
    if (! empty)
        MenuActions::add (menu, 1, "Select All",
                          [safe]
                          {
                              if (safe != nullptr)
                                  safe->selectAll();
                          });

    return menu;
}

void ProgressionBuilder2::selectAll()
{
    if (! hub.getState().progressionState.isPadOpen.get())
    {
        matrixPanel.slotList.selectAllInSelectedTab();
        return;
    }

    // Every pad tile, row after row.
    auto& tiles = LassoableSelection::of (hub);
    tiles.deselectAll();

    for (auto& h : padPanel.grid.getHolders())
        if (auto* tile = h->getTile())
            tiles.addToSelection (tile);
}

void ProgressionBuilder2::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
    {
        lasso.beginLasso (e, this);
        return;
    }

    auto menu = getSelectAllMenu();

    // Shown modally; the chosen item's action runs once the menu has closed.
    if (menu.getNumItems() > 0)
        menu.showMenu (juce::PopupMenu::Options().withMousePosition());
}

void ProgressionBuilder2::mouseDrag (const juce::MouseEvent& e)
{
    lasso.dragLasso (e);
}

void ProgressionBuilder2::mouseUp (const juce::MouseEvent&)
{
    lasso.endLasso();
}

void ProgressionBuilder2::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    const auto pads = hub.getState().progressionState.isPadOpen.get();
    const auto hits = [] (juce::Rectangle<int> r, juce::Rectangle<int> a)
    {
        const auto i = r.getIntersection (a);
        return i.getWidth() > 0 && i.getHeight() > 0;
    };

    // The chord tiles first: a slot counts from 10 px inside its left edge.
    const auto& holders = pads ? padPanel.grid.getHolders() : matrixPanel.slotList.getHolders();
    const auto listOrigin = pads ? padPanel.grid.getPosition() + padPanel.getPosition()
                                 : matrixPanel.slotList.getPosition() + matrixPanel.getPosition();
    const auto inList = area - listOrigin;

    for (auto& h : holders)
    {
        if ((! pads && ! h->isVisible()) || h->getWidth() <= 10)
            continue;

        if (hits (h->getBounds().withTrimmedLeft (10), inList))
            if (auto* tile = h->getTile())
                results.add (tile);
    }

    // Then the pattern tabs of the view that shows.
    if (pads)
    {
        const auto inGrid = area - listOrigin;
        for (auto& tab : padPanel.grid.getRowTabs())
            if (hits (tab->getBounds(), inGrid))
                results.add (tab.get());
    }
    else
    {
        const auto inBar = area - matrixPanel.tabBar.getPosition() - matrixPanel.getPosition();
        for (auto& tab : matrixPanel.tabBar.getTabs())
            if (hits (tab->getBounds(), inBar))
                results.add (tab.get());
    }
}

//==============================================================================
void ProgressionBuilder2::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto c = juce::jmin (h, 2);
    shadow.setBounds (0, 0, w, c);
    matrixPanel.setBounds (0, 2, w, h);
    padPanel.setBounds (0, 2, w, h);
    const auto a = juce::jmin (h - c, 20);
    actionBar.setBounds (0, h - a, w, a);
}

void ProgressionBuilder2::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto c = juce::jmin (h, 2);

    // The sheen over the picture depends on the size only: it is kept in the picture's copy.
    const auto sheen = [c, w, h] (juce::Graphics& s)
    {
        juce::ColourGradient gradient (juce::Colour (0x12f5f8f9), 0.0f, (float) c, juce::Colours::transparentWhite,
                                       0.0f, (float) c + (float) h / 4.0f, false);
        s.setGradientFill (gradient);
        s.fillRect (0, c, w, h - c);
    };

    if (hub.themeImage.isValid())
        themeCopy.draw (g, hub.themeImage, {0, c, w, h}, {0, 500, 2000, h}, sheen);
    else
        sheen (g);

    g.setColour (juce::Colour (0x04ffffff));
    g.fillRect (0, c, w, juce::jmin (1, h - c));

    const auto view = getCaptureView();

    if (captureHeld || view == CaptureView::recording)
    {
        g.setColour (findColour (palette::accent));
        g.fillRoundedRectangle (861.0f, (float) c + 51.0f, 84.0f, 24.0f, 4.0f);
        g.fillRect (880, 70, 1, 13);

        if (captureHeld)
        {
            g.fillRoundedRectangle (905.0f, (float) c + 82.0f, 40.0f, 24.0f, 4.0f);
            g.fillRect (924, 70, 1, 15);
        }
    }
}

} // namespace harvex
