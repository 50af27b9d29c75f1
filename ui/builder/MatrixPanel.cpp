/*
 * Lays out and runs the chord playback matrix: a row of chord slots with pattern tabs and buttons,
 * and the tuner beneath it. ChordHolderList creates a holder for each slot of each pattern up
 * front, so a change of pattern only switches which holders are visible. MatrixPanel subscribes to
 * the progression model and the playback engine, and its message callback decides which children
 * to refresh. The selected pattern is read from the model whenever it is needed; neither class
 * keeps a copy that would have to be kept in step.
 */
#include "ui/builder/MatrixPanel.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex
{

ChordHolderList::ChordHolderList (HarvexManager& managerToUse, ProgressionBuilder2& builder)
    : manager (managerToUse)
{
    // Clicks that miss the holders pass through to whatever lies behind, while the holders still
    // receive theirs.
    setInterceptsMouseClicks (false, true);
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    // Pattern is the outer loop and slot the inner one; getHolder computes its index from this
    // order, so the two must change together.
    for (int p = 0; p < ProgressionModel::maxTabs; ++p)
        for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
        {
            auto holder = std::make_unique<ChordHolder2> (manager, builder, s);
            holder->tabIdx = p;
            addChildComponent (*holder);
            holder->setVisible (p == selected);
            holders.push_back (std::move (holder));
        }
}

ChordHolder2* ChordHolderList::getHolder (int tabIdx, int slotIdx) const
{
    // Both indices are checked separately, because a bad slot could still land inside the vector:
    // with eight slots to a pattern, slot 8 of tab 0 has the index of slot 0 of tab 1.
    if (tabIdx < 0 || tabIdx >= ProgressionModel::maxTabs || slotIdx < 0 || slotIdx >= ProgressionModel::slotsPerTab)
        return nullptr;

    // With eight slots to a pattern, tab 2 and slot 3 give 2 * 8 + 3 = 19.
    return holders[(size_t) (tabIdx * ProgressionModel::slotsPerTab + slotIdx)].get();
}

// x moves on only for holders of the selected pattern, so its slots land at 0, 92, 184 and so on,
// however many hidden holders come before them.
void ChordHolderList::resized()
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();
    int x = 0;

    for (auto& h : holders)
    {
        if (h->tabIdx == selected)
        {
            h->setBounds (x, 0, cellWidth, cellHeight);
            h->setVisible (true);
            x += cellWidth;
        }
        else
        {
            h->setVisible (false);
        }
    }
}

void ChordHolderList::refreshTab (int tabIdx)
{
    for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
        if (auto* h = getHolder (tabIdx, s))
            h->refresh();

    // A change of pattern leaves this component's size alone, so JUCE would not call resized by
    // itself. The row follows the model's selected pattern: refreshing another tab does not bring
    // that tab into view.
    resized();
    repaint();
}

void ChordHolderList::selectAllInSelectedTab()
{
    auto& selection = LassoableSelection::of (manager);
    selection.deselectAll();
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    for (int s = 0; s < ProgressionModel::slotsPerTab; ++s)
        if (auto* h = getHolder (selected, s))
            if (auto* tile = h->getTile())
                selection.addToSelection (tile);
}

//==============================================================================
MatrixPanel::MatrixPanel (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse)
    : MasterPanel (managerToUse, builderToUse)
    , slotList (managerToUse, builderToUse)
    , tabBar (managerToUse)
    , tuner (managerToUse, builderToUse)
    , bindIndicator (&managerToUse, "progressionBuilder")
{
    closeButton.onClick = [this] { builder.toggleMatrixPanel (false); };
    closeButton.setTooltip ("Close Chord Playback Matrix");
    bindIndicator.setTooltip ("Bind incoming MIDI notes to chord triggers");
    addAndMakeVisible (bindIndicator);
    slotList.refreshTab (manager.getProgressionModel().selectedTabNum.load());
    addAndMakeVisible (slotList);
    tabBar.onPatternAdded = [this] (int tab) { slotList.refreshTab (tab); };
    addAndMakeVisible (tabBar);
    // Added hidden: openPanel shows it, and the first showing makes the tuner build its lists.
    addChildComponent (tuner);
    refreshButtons();
    // Subscribed last, once the children that the callback touches are set up.
    progressionWatch = subscribe (manager.getProgressionModel(), this);
    playbackWatch = subscribe (manager.getPlaybackEngine(), this);
}

// These parts and the four that openPanel and closePanel switch are separate sets, so one set can
// be shown or hidden without touching the other.
std::vector<juce::Component*> MatrixPanel::compactBarParts()
{
    return {&bindIndicator, &tabBar,     &captureButton, &saveButton, &dragButton,
            &editButton,    &playButton, &loopButton,    &slotList,   &padsButton};
}

void MatrixPanel::openPanel()
{
    for (auto* c : std::initializer_list<juce::Component*>{&tuner, &closeButton, &undoButton, &redoButton})
        c->setVisible (true);

    toFront (false);
}

void MatrixPanel::closePanel()
{
    for (auto* c : std::initializer_list<juce::Component*>{&tuner, &closeButton, &undoButton, &redoButton})
        c->setVisible (false);
}

void MatrixPanel::showCompactBar()
{
    for (auto* c : compactBarParts())
        c->setVisible (true);

    toFront (false);
}

void MatrixPanel::hideCompactBar()
{
    for (auto* c : compactBarParts())
        c->setVisible (false);
}

// Runs on a change of pattern, since tiles of the pattern just hidden could otherwise stay
// selected. Tiles in other kinds of location keep their selection.
void MatrixPanel::deselectSlotItems()
{
    auto& selection = LassoableSelection::of (manager);

    for (auto* tile : LassoableSelection::of (manager).getSelectedChordItems())
        if (tile->getLocationType() == ChordItemLocation::slot)
            selection.deselect (tile);
}

void MatrixPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Keeps the tab bar inside a low panel: at height 30 it gets 19 pixels instead of 26, and at
    // height 5 it gets none.
    const auto y = juce::jmin (h, 11);

    undoButton.setBounds (12, 13, 47, 26);
    redoButton.setBounds (65, 13, 47, 26);
    tabBar.setBounds (0, y, w, juce::jmin (h - y, 26));
    loopButton.setBounds (12, 50, 47, 26);
    playButton.setBounds (65, 50, 47, 26);
    padsButton.setBounds (12, 81, 47, 26);
    editButton.setBounds (65, 81, 47, 26);
    // The row takes what 113 pixels on the left and 140 on the right leave over: at a width of 989
    // that is 736, exactly eight cells of 92.
    slotList.setBounds (113, 49, w - 253, 58);
    captureButton.setBounds (w - 140, 50, 86, 26);
    saveButton.setBounds (w - 140, 81, 40, 26);
    dragButton.setBounds (w - 96, 81, 42, 26);
    bindIndicator.setBounds (w - 47, 68, 34, 18);
    closeButton.setBounds (w - 34, 6, 23, 23);
    // JUCE turns a negative height into zero, so in a panel lower than 102 pixels the tuner is
    // simply empty.
    tuner.setBounds (0, 102, w, h - 102);
}

void MatrixPanel::actionListenerCallback (const juce::String& message)
{
    const auto selected = manager.getProgressionModel().selectedTabNum.load();

    if (message == "General")
    {
        refreshButtons();
        slotList.refreshTab (selected);
        tabBar.refreshSelection (selected);
    }
    else if (message == "SelectedTabNum")
    {
        refreshButtons();
        slotList.refreshTab (selected);
        deselectSlotItems();
        tabBar.refreshSelection (selected);
    }
    else if (message == "SelectedMultiTab")
    {
        refreshButtons();
        tabBar.refreshSelection (selected);
    }
    else if (message == "InitFromXML" || message == "RebuildTabs")
    {
        refreshButtons();
        tabBar.rebuildTabs();
        slotList.refreshTab (selected);
    }
    else if (message == "InternalPlaybackChanged")
    {
        playButton.refresh();
        refreshButtons();
    }
    else if (message == "DawStateChanged" || message == "PlaybackStarted" || message == "PlaybackStopped")
    {
        playButton.refresh();
    }
}

} // namespace harvex
