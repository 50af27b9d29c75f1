/*
 * Shows how to get from the current scale to a destination scale given by the circle's key and a
 * scale type. rebuildSourceRow() fills the first row alone, while refreshPathway() clears
 * everything that depends on the destination and rebuilds it from the harmony engine. When the
 * column's index changes, relabelSecondaryChords() rewrites just the two tile labels, naming the
 * scale from the selectors instead of the stored scale id.
 */
#include "ui/explorer/SecondaryScalesScreen.h"

#include "core/HarvexManager.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"
#include "ui/explorer/ModulationMenus.h"

namespace harvex
{

SecondaryScalesScreen::SecondaryScalesScreen (HarvexManager& managerToUse, ModulationExplorer& owner)
    : DestinationScaleScreen (managerToUse, owner, ModulationTool::secondaryScale, "scale type")
    , secondaryColumn (managerToUse)
{
    secondaryColumn.onIndexChanged = [this] { relabelSecondaryChords(); };
    addChildComponent (secondaryColumn);
}

int SecondaryScalesScreen::getColumnOctave (int playbackOctave, int destinationRoot, int currentRoot) noexcept
{
    const auto difference = destinationRoot - currentRoot;
    // Keeps the two roots within about half an octave: from 11 to 0 the difference is -11, so
    // octave 4 becomes 5; from 0 to 11 it is 11, so 4 becomes 3. Differences from -5 to 6 change
    // nothing.
    return playbackOctave + (difference < -5 ? 1 : difference > 6 ? -1 : 0);
}

void SecondaryScalesScreen::rebuildSourceRow()
{
    sourceRow.reset();
    sourceRow = makeRow (ChordItemLocation::firstModulation, getManager().getHarmonyEngine().getCurrentScaleChords());
    resized();
    repaint();
}

void SecondaryScalesScreen::refreshPathway()
{
    auto& hub = getManager();
    const auto& modulation = hub.getState().modulationState;
    const auto key = circle.getSelectedKey();

    // A negative key means that none is selected; the scale lookup is then skipped as well.
    scaleTypeSelector.setVisible (key >= 0);
    // Cleared before the lookup, so that a missing key or an unknown scale id leaves no chords of
    // the previous destination on show.
    destinationScale = nullptr;
    secondaryColumn.setVisible (false);
    pathwayViewer.setChords ({});
    destinationRow.reset();

    auto destination = key >= 0 ? getScaleById (modulation.destinationScaleId.get()) : nullptr;

    if (destination != nullptr)
    {
        destinationScale = std::move (destination);
        auto& engine = hub.getHarmonyEngine();
        const auto current = engine.getCurrentScale();
        const auto octave = hub.getState().scaleExplorerState.playbackOctave.get();
        const auto columnOctave =
            getColumnOctave (octave, destinationScale->getRootPitchClass(), current->getRootPitchClass());

        const auto upper = engine.getSecondaryScaleChords (destinationScale, modulation.triadNum.get(), columnOctave);
        const auto lower = engine.getSecondaryScaleSeventhChords (destinationScale, columnOctave);
        // The column shows a pair, so it stays hidden unless both lists have chords.
        if (! upper.empty() && ! lower.empty())
        {
            secondaryColumn.setChords (upper, lower);
            for (auto* tile : {secondaryColumn.getUpperTile(), secondaryColumn.getLowerTile()})
                if (tile != nullptr)
                    tile->setSubText (getDegreeLabel (tile->getChord().get(), destinationScale.get()));
            secondaryColumn.setVisible (true);
        }

        showPathway (current, octave, octave);

        // The source row holds firstModulation, so this row comes one after it, or two when a
        // pathway lies between them. showPathway() therefore has to run first.
        const auto location = ChordItemLocation::firstModulation + (pathwayHasChords() ? 2 : 1);
        destinationRow = makeRow (location, engine.getDestinationScaleChords());
        const auto tiles = destinationRow->getTiles();
        for (size_t i = 0; i < tiles.size(); ++i)
            tiles[i]->setSubText (getPositionLabel (tiles[i]->getChord().get(), (int) i));
    }

    resized();
    repaint();
}

void SecondaryScalesScreen::relabelSecondaryChords()
{
    const auto key = circle.getSelectedKey();
    const auto note = getNoteForPitchClass (key);
    const auto& types = MusicDatabase::get().scaleTypes;
    // Turns the selected item id into an index into scaleTypes; an index outside the list leaves
    // the labels as they are.
    const auto position = scaleTypeSelector.getSelectedId() - firstScaleTypeId;

    if (note == nullptr || position < 0 || (size_t) position >= types.size())
        return;

    const auto scale = getScaleByName (note->name + " " + types[(size_t) position]->name);
    if (scale == nullptr)
        return;

    for (auto* tile : {secondaryColumn.getUpperTile(), secondaryColumn.getLowerTile()})
        if (tile != nullptr)
            tile->setSubText (getDegreeLabel (tile->getChord().get(), scale.get()));
}

void SecondaryScalesScreen::layoutExtras()
{
    // The column ends 70 pixels above the bottom and is at most 165 high: a height of 300 gives y
    // 65 and height 165, a height of 200 gives y 0 and height 130.
    const auto m = juce::jmax (0, getHeight() - 70), h = juce::jmin (m, 165);
    secondaryColumn.setBounds (rowsLeft, m - h, juce::jmax (0, getWidth() - rowsLeft), h);
}

void SecondaryScalesScreen::paint (juce::Graphics& g)
{
    paintDestination (g);
}

void SecondaryScalesScreen::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    DestinationScaleScreen::findLassoItemsInArea (results, area);

    // refreshPathway() hides the column without emptying it, so its tiles count only while it is
    // visible.
    if (secondaryColumn.isVisible())
        for (auto* tile : {secondaryColumn.getUpperTile(), secondaryColumn.getLowerTile()})
            if (tile != nullptr && getLocalArea (tile, tile->getLocalBounds()).intersects (area))
                results.add (tile);
}

} // namespace harvex
