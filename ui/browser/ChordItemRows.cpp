/*
 * Fills a strip with chord and note tiles inside a horizontal viewport, and moves that view for
 * lasso drags and playback. New content goes to the container, which makes and places the tiles;
 * the row then sizes the strip and works out scrollRange, the limit that both kinds of scrolling
 * obey. One timer scrolls for drags near an edge, another follows playback. A change of the
 * selected scale sends the content through the same path again.
 */
#include "ui/browser/ChordItemRows.h"

#include "core/HarvexManager.h"

namespace harvex
{

// ownSelection is declared before selection, so it already exists when its pointer is taken. A
// shared selection must outlive this selector.
BaseChordItemsSelector::BaseChordItemsSelector (HarvexManager* managerToUse, int top, LassoableSelection* shared)
    : manager (managerToUse)
    , viewportTop (top)
    , ownSelection (shared == nullptr ? std::make_unique<LassoableSelection>() : nullptr)
    , selection (shared != nullptr ? shared : ownSelection.get())
{
}

BaseChordItemsSelector::~BaseChordItemsSelector() = default;

//==============================================================================
ChordItemsContainer::ChordItemsContainer (HarvexManager* managerToUse, int mode, int location, int first)
    : manager (managerToUse)
    , detectedItemsMode (mode)
    , locationType (location)
    , firstIndex (first)
{
}

SubscriptionHandle ChordItemsContainer::addTile (juce::Component& tile)
{
    auto mice = subscribeMouse (tile, this, false);
    addAndMakeVisible (tile);
    return mice;
}

void ChordItemsContainer::clear()
{
    if (chordItems.empty())
        return;

    chordTileMice.clear();
    chordItems.clear();
    items.clear();
}

void ChordItemsContainer::setChords (const std::vector<ChordPtr>& chords)
{
    clear();

    for (size_t p = 0; p < chords.size(); ++p)
    {
        auto tile = std::make_shared<ChordItem> (manager, chords[p], firstIndex + (int) p, locationType, nullptr);
        chordTileMice.push_back (addTile (*tile));
        chordItems.push_back (std::move (tile));
        items.push_back (chords[p]);
    }

    repaint();
    // Called directly because a new set with the same number of tiles leaves the strip's size
    // unchanged, and JUCE then sends no resized() of its own.
    resized();
}

void ChordItemsContainer::setItems (const std::vector<std::shared_ptr<RecordedItem>>& recorded)
{
    chordTileMice.clear();
    noteTileMice.clear();
    order.clear();
    items.clear();
    chordItems.clear();
    noteItems.clear();

    // n counts the tiles made, not the items read, so skipped items leave no gap. With firstIndex
    // 0, a chord and then an item of two notes give tiles 0, 1 and 2.
    int n = 0;
    for (const auto& item : recorded)
    {
        if (item == nullptr)
            continue;

        if (item->isChord())
        {
            if (item->getChord() == nullptr)
                continue;

            auto tile = std::make_shared<ChordItem> (manager, item->getChord(), firstIndex + n, locationType, item);
            chordTileMice.push_back (addTile (*tile));
            order.emplace_back ("chord", (int) chordItems.size());
            chordItems.push_back (std::move (tile));
            items.push_back (item);
            ++n;
        }
        else if (item->isNotes())
        {
            for (const auto& note : item->getNoteList())
            {
                auto tile = std::make_shared<NoteItem> (manager, note, firstIndex + n, item);
                noteTileMice.push_back (addTile (*tile));
                order.emplace_back ("notes", (int) noteItems.size());
                noteItems.push_back (std::move (tile));
                items.push_back (item);
                ++n;
            }
        }
    }

    resized();
    repaint();
}

std::vector<ChordPtr> ChordItemsContainer::getChords() const
{
    std::vector<ChordPtr> chords;
    chords.reserve (chordItems.size());
    for (const auto& tile : chordItems)
        chords.push_back (tile->getChord());
    return chords;
}

void ChordItemsContainer::selectAll (LassoableSelection& selection)
{
    if (chordItems.empty())
        return;

    selection.deselectAll();
    for (const auto& tile : chordItems)
        selection.addToSelection (tile.get());
}

void ChordItemsContainer::selectAllNotes (LassoableSelection& selection)
{
    if (noteItems.empty())
        return;

    selection.deselectAll();
    for (const auto& tile : noteItems)
        selection.addToSelection (tile.get());
}

// In mode 1, two chords and three notes take 2 * 92 + 3 * 45 - 12 = 307 px. An empty strip gives
// -12, which the row clamps to 0.
int ChordItemsContainer::getContentWidth() const noexcept
{
    const auto notes = detectedItemsMode == 1 ? (int) noteItems.size() * notePitch : 0;
    return (int) chordItems.size() * chordPitch + notes - gap;
}

void ChordItemsContainer::mouseDown (const juce::MouseEvent& e)
{
    // Note tiles are ignored. pressedIndex is set before the callback runs, so the callback can
    // read it.
    if (auto* tile = dynamic_cast<ChordItem*> (e.eventComponent))
    {
        pressedIndex = tile->getIndex();
        if (onTilePressed != nullptr)
            onTilePressed();
    }
}

void ChordItemsContainer::resized()
{
    if (detectedItemsMode == 0)
    {
        for (size_t i = 0; i < chordItems.size(); ++i)
        {
            const juce::Rectangle<int> bounds (chordPitch * (int) i, 0, ChordItem::width, ChordItem::height);
            if (chordItems[i]->getBounds() != bounds)
                chordItems[i]->setBounds (bounds);
        }
    }
    else if (detectedItemsMode == 1)
    {
        int x = 0;
        // Notes are narrower, so x is carried along: a chord, a note and a chord start at 0, 92
        // and 137.
        for (const auto& [kind, position] : order)
        {
            if (kind == "chord")
            {
                chordItems[(size_t) position]->setBounds (x, 0, ChordItem::width, ChordItem::height);
                x += chordPitch;
            }
            else
            {
                noteItems[(size_t) position]->setBounds (x, noteTop, NoteItem::width, NoteItem::height);
                x += notePitch;
            }
        }
    }
}

//==============================================================================
BaseChordItemsComponent::BaseChordItemsComponent (HarvexManager* managerToUse, int mode, int location, int top,
                                                  int first, LassoableSelection* sharedSelection)
    : BaseChordItemsSelector (managerToUse, top, sharedSelection)
    , container (managerToUse, mode, location, first)
    , detectedItemsMode (mode)
    , locationType (location)
    , firstIndex (first)
{
    // A press on an empty part of the row reaches the view behind it, which starts the lasso.
    setInterceptsMouseClicks (false, true);
    viewport.setInterceptsMouseClicks (false, true);
    container.setInterceptsMouseClicks (false, true);
    viewport.setScrollBarThickness (8);
    viewport.setViewedComponent (&container, false);
    viewport.setScrollBarsShown (false, true);
    addAndMakeVisible (viewport);
    addAndMakeVisible (lasso);

    if (manager != nullptr)
    {
        auto& state = manager->getState();
        scaleWatch = state.onChange (state.displayState.selectedScale,
                                     [this]
                                     {
                                         // getChords() returns a copy, so clearing the old tiles
                                         // does not empty the list being read. In the other modes
                                         // the recorded items are fetched again.
                                         if (detectedItemsMode == 0)
                                             setChords (getChords());
                                         else
                                             setItems (manager->getAnalyse().getItems());
                                     });
    }
}

BaseChordItemsComponent::~BaseChordItemsComponent()
{
    // container is declared after viewport and so is destroyed first; the viewport lets go of it
    // here beforehand.
    viewport.setViewedComponent (nullptr, false);
}

void BaseChordItemsComponent::setChords (const std::vector<ChordPtr>& chords)
{
    container.setChords (chords);
    resized();
}

void BaseChordItemsComponent::setItems (const std::vector<std::shared_ptr<RecordedItem>>& items)
{
    container.setItems (items);
    resized();
}

void BaseChordItemsComponent::resized()
{
    // Both widths must be set before scrollRange is taken. Ten chords make a strip of 908 px, so a
    // 600 px viewport leaves a range of 308; zero or less means that everything fits. Placing the
    // strip at 0, 0 also takes the view back to its start.
    viewport.setBounds (0, viewportTop, getWidth(), viewportHeight);
    container.setBounds (0, 0, juce::jmax (0, container.getContentWidth()), stripHeight);
    scrollRange = container.getWidth() - viewport.getWidth();
    viewportLeft = viewport.getX();
    viewportRight = viewport.getRight();
}

void BaseChordItemsComponent::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    // With viewportTop 10 and the view scrolled by 200, an area at (30, 20) becomes (230, 10) in
    // the strip.
    const auto inStrip = area.translated (viewport.getViewPositionX(), viewport.getViewPositionY() - viewportTop);

    for (auto* child : container.getChildren())
        if (child->getBounds().intersects (inStrip))
            if (auto* tile = dynamic_cast<Lassoable*> (child))
                results.add (tile);
}

void BaseChordItemsComponent::mouseDown (const juce::MouseEvent&)
{
    // A press ends the following, so the next tick cannot move tiles from under the pointer.
    stopFollowPlayback();
}

void BaseChordItemsComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        autoScrollForDrag (e.getEventRelativeTo (parent).position);
}

void BaseChordItemsComponent::mouseUp (const juce::MouseEvent&)
{
    // A release inside the edge zone brings no further drag to stop the timer, so it is stopped
    // here.
    autoScrollTimer.stopTimer();
}

//==============================================================================
void BaseChordItemsComponent::autoScrollForDrag (juce::Point<float> position)
{
    const auto startEdgeScroll = [this] (int direction)
    {
        if (autoScrollTimer.isTimerRunning())
            return;

        scrollDirection = direction;
        autoScrollTimer.startTimer (autoScrollIntervalMs);
        // Repeats the drag event while the mouse is held still, so a lasso keeps picking up the
        // tiles that scroll in.
        juce::Desktop::getInstance().beginDragAutoRepeat (autoScrollIntervalMs);
    };

    // The viewport's edges are relative to this row, hence getX(). For a row at x = 124 with a 600
    // px viewport, scrolling starts above 704 and below 144.
    if (position.x > (float) (getX() + viewportRight - edgeZone))
        startEdgeScroll (1);
    else if (position.x < (float) (getX() + viewportLeft + edgeZone))
        startEdgeScroll (-1);
    else
        autoScrollTimer.stopTimer();
}

HarvexLasso6& BaseChordItemsComponent::activeLasso()
{
    // The search begins at the parent, so it never returns this row. Without a selector above, the
    // row's own lasso is used.
    if (lassoFromParent)
        if (auto* parent = findParentComponentOfClass<BaseChordItemsSelector>())
            return parent->getLasso();

    return lasso;
}

void BaseChordItemsComponent::autoScrollTick()
{
    if (scrollRange <= 0)
        return;

    const auto v = viewport.getViewPositionX();
    const auto y = viewport.getViewPositionY();
    auto& start = activeLasso().dragStartPos;

    if (scrollDirection > 0)
    {
        // The lasso's start moves back by what the view moved, so it stays on the tiles it began on.
        const auto step = juce::jmin (scrollStep, scrollRange - v);
        if (step > 0)
        {
            start.x -= step;
            viewport.setViewPosition (v + step, y);
        }
    }
    else
    {
        // Near the start the step shrinks to what is left: at v = 8 the view and the lasso's start
        // move 8 px, not 20.
        const auto step = juce::jmin (scrollStep, v);
        if (step > 0)
        {
            start.x += step;
            viewport.setViewPosition (v - step, y);
        }
    }
}

//==============================================================================
int BaseChordItemsComponent::followPeriodMs (float speedFactor, double bpm, int steps)
{
    // At 120 bpm a beat lasts 500 ms, so a factor of 2 with one step gives 1000. A factor of 0.1
    // counts as 0.5 and gives 250.
    const auto factor = juce::jlimit (0.5, 16.0, (double) speedFactor);
    return (int) (factor * (60000.0 / bpm) / juce::jmax (1, steps));
}

void BaseChordItemsComponent::startFollowPlayback()
{
    // The engine must be playing already, so call this after play(). A second call while following
    // changes nothing and keeps the current step.
    if (manager == nullptr || ! manager->getPlaybackEngine().isPlaying() || followTimer.isTimerRunning())
        return;

    playingStep = 0;
    followTimer.startTimer (followPeriodMs (manager->getState().triggerState.playbackSpeedFactor.get(),
                                            manager->getTempo(), stepsPerChord));
}

void BaseChordItemsComponent::stopFollowPlayback()
{
    if (! followTimer.isTimerRunning())
        return;

    followTimer.stopTimer();
    playingStep = -1;
}

void BaseChordItemsComponent::followTick()
{
    const auto s = playingStep;
    playingStep = s + 1;

    // The tick ends the following itself once playback is over or the strip fits its viewport.
    if (scrollRange <= 0 || manager == nullptr || ! manager->getPlaybackEngine().isPlaying())
    {
        followTimer.stopTimer();
        playingStep = -1;
        return;
    }

    const auto y = viewport.getViewPositionY();

    // With one step per chord, the first tick shows the start, the next three leave the view
    // alone, and from s = 4 each tick moves it one chord pitch, up to scrollRange.
    if (s == 0)
        viewport.setViewPosition (0, y);
    else if (4 * stepsPerChord < s + 1)
        viewport.setViewPosition (
            juce::jmin (viewport.getViewPositionX() + ChordItemsContainer::chordPitch / stepsPerChord, scrollRange), y);
}

} // namespace harvex
