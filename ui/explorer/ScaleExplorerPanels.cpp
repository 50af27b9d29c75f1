/*
 * Fills the scale explorer's tile rows: refresh() takes the list that the subclass's source()
 * reads from the navigation model and hands it to the base component.
 */
#include "ui/explorer/ScaleExplorerPanels.h"

#include "ui/models/ScaleExplorerNavigationModel.h"

namespace harvex
{

namespace
{
    constexpr int scaleExplorerLocation = 3;
}

ScaleExplorerPanel::ScaleExplorerPanel (HarvexManager& hub, ScaleExplorerNavigationModel& modelToUse,
                                        LassoableSelection* shared)
    : BaseChordItemsComponent (&hub, 0, scaleExplorerLocation, 0, 0, shared)
    , model (modelToUse)
{
    lassoFromParent = true;
}

void ScaleExplorerPanel::refresh()
{
    const auto chords = source();
    if (chords.empty())
        clear();
    else
        setChords (chords);
    // Runs on both paths, so the row is laid out again after it has been emptied too.
    resized();
}

std::vector<ChordPtr> DiatonicChordsPanel::source()
{
    return model.getDiatonicChords();
}

std::vector<ChordPtr> VoicingPanel::source()
{
    return model.getVoicingChords();
}

std::vector<ChordPtr> ChordVariationsPanel::source()
{
    return model.getVariationChords();
}

} // namespace harvex
