/*
 * Runs a single lasso over several chord rows, which a derived screen supplies through getLines().
 * A press starts the lasso and stops the rows from following playback, a drag moves it and scrolls
 * the rows, and the release ends it. Each stage asks shownLines() afresh, so a row hidden in the
 * meantime drops out.
 */
#include "ui/explorer/ChordRowsScreen.h"

namespace harvex
{

ChordRowsScreen::ChordRowsScreen (HarvexManager& hub, ModulationExplorer& owner, int tool)
    : ModulationToolScreen (hub, owner, tool)
{
    addChildComponent (lasso);
}

bool ChordRowsScreen::isShownHere (const juce::Component& c) const
{
    for (auto* p = &c; p != nullptr && p != this; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    return true;
}

std::vector<BaseChordItemsComponent*> ChordRowsScreen::shownLines()
{
    std::vector<BaseChordItemsComponent*> shown;
    for (auto* line : getLines())
        if (line != nullptr && isShownHere (*line))
            shown.push_back (line);
    return shown;
}

void ChordRowsScreen::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && rightPress (e))
        return;

    lasso.beginLasso (e, this);
    for (auto* line : shownLines())
        line->stopFollowPlayback();
}

void ChordRowsScreen::mouseDrag (const juce::MouseEvent& e)
{
    // A press taken by rightPress() started no lasso, so its drag must not scroll the rows.
    if (! lasso.isLassoing())
        return;

    lasso.toFront (false);
    lasso.dragLasso (e);
    for (auto* line : shownLines())
        if (auto* parent = line->getParentComponent())
            line->autoScrollForDrag (e.getEventRelativeTo (parent).position);
}

void ChordRowsScreen::mouseUp (const juce::MouseEvent& e)
{
    lasso.endLasso();
    for (auto* line : shownLines())
        line->mouseUp (e.getEventRelativeTo (line));
}

void ChordRowsScreen::addTilesInArea (ChordItemsContainer& container, juce::Array<Lassoable*>& results,
                                      const juce::Rectangle<int>& area)
{
    for (auto& tile : container.getChordItems())
    {
        // Tiles sit in nested components, so their bounds are converted to this screen's
        // coordinates, the ones the area uses. Merely touching edges do not count.
        const auto bounds = getLocalArea (tile.get(), tile->getLocalBounds());
        if (! bounds.isEmpty() && ! area.isEmpty() && bounds.intersects (area))
            results.addIfNotAlreadyThere (tile.get());
    }
}

void ChordRowsScreen::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    for (auto* line : shownLines())
        addTilesInArea (line->getContainer(), results, area);
    addOtherLassoItems (results, area);
}

} // namespace harvex
