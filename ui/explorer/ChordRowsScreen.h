#pragma once

#include "ui/explorer/ChordLineViewers.h"
#include "ui/explorer/ModulationToolScreen.h"

namespace harvex
{

/**
    A tool screen made of chord rows that one lasso spans: a press beside the tiles starts it, a
    drag near a row's end scrolls that row, and every tile of a shown row that the lasso crosses
    is selected.
*/
class ChordRowsScreen : public ModulationToolScreen
{
public:
    ChordRowsScreen (HarvexManager& manager, ModulationExplorer& explorer, int toolId);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

protected:
    /** The rows the lasso works on; only the shown ones count. */
    virtual std::vector<BaseChordItemsComponent*> getLines() = 0;
    /** A right press; true when the screen took it, and no lasso starts. */
    virtual bool rightPress (const juce::MouseEvent&) { return false; }
    /** Tiles outside the rows that the lasso also selects. */
    virtual void addOtherLassoItems (juce::Array<Lassoable*>&, const juce::Rectangle<int>&) {}

    /** Lets the row scroll this screen's lasso. */
    static void joinLasso (BaseChordItemsComponent& line) { line.lassoFromParent = true; }
    void addTilesInArea (ChordItemsContainer& container, juce::Array<Lassoable*>& results,
                         const juce::Rectangle<int>& area);
    std::vector<BaseChordItemsComponent*> shownLines();
    /** Visible here, with every parent up to this screen (the screen itself may be off the desktop). */
    bool isShownHere (const juce::Component&) const;
};

} // namespace harvex
