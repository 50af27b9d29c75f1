/*
 * Fills the destination-scale screen from the chords of the progression's selected tab.
 * rebuildSourceRow makes the row of the tab's own chords and decides whether the circle and the
 * scale-type selector show. refreshPathway needs a key on the circle and a known destination scale
 * before it builds the pathway and the remapped row. Both, like paint, ask patternIsEmpty, which
 * queries the model on each call, so they follow the tab's present content.
 */
#include "ui/explorer/ProgressionScalesScreen.h"

#include "core/HarvexManager.h"
#include "theory/ScaleLookups.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

ProgressionScalesScreen::ProgressionScalesScreen (HarvexManager& managerToUse, ModulationExplorer& owner)
    : DestinationScaleScreen (managerToUse, owner, ModulationTool::progression, "Scale type")
{
}

bool ProgressionScalesScreen::patternIsEmpty() const
{
    return getManager().getProgressionModel().selectedTabHasNoChords();
}

void ProgressionScalesScreen::rebuildSourceRow()
{
    sourceRow.reset();
    const auto first = ChordItemLocation::firstModulation;

    if (patternIsEmpty())
    {
        sourceRow = makeRow (first, {});
        pathwayViewer.setChords ({});
        circle.setVisible (false);
        scaleTypeSelector.setVisible (false);
    }
    else
    {
        sourceRow = makeRow (first, getManager().getProgressionModel().getSelectedTabChords());
        circle.setVisible (true);
        scaleTypeSelector.setVisible (circle.getSelectedKey() >= 0);
    }

    resized();
    repaint();
}

void ProgressionScalesScreen::refreshPathway()
{
    // The old result is dropped before the checks, so a missing key or an unknown scale id leaves
    // no stale pathway or row behind.
    destinationScale = nullptr;
    pathwayViewer.setChords ({});
    destinationRow.reset();
    auto& hub = getManager();

    if (patternIsEmpty())
    {
        hub.getState().modulationState.suggestionNum = 0;
    }
    else
    {
        scaleTypeSelector.setVisible (circle.getSelectedKey() >= 0);
        auto destination = getScaleById (hub.getState().modulationState.destinationScaleId.get());

        if (circle.getSelectedKey() >= 0 && destination != nullptr)
        {
            destinationScale = std::move (destination);
            auto& engine = hub.getHarmonyEngine();
            const auto current = engine.getCurrentScale();
            showPathway (current, hub.getState().scaleExplorerState.playbackOctave.get(),
                         hub.getProgressionModel().getSelectedTabOctave());

            // The destination row takes the next free place: firstModulation + 2 under a pathway,
            // firstModulation + 1 when the pathway has no chords.
            const auto location = ChordItemLocation::firstModulation + (pathwayHasChords() ? 2 : 1);
            destinationRow = makeRow (location, engine.remapProgressionToScale (current, destinationScale));
            labelTiles (destinationRow->getTiles(), destinationScale.get());
        }
    }

    resized();
    repaint();
}

void ProgressionScalesScreen::paint (juce::Graphics& g)
{
    if (patternIsEmpty())
    {
        const auto w = getWidth(), h = getHeight();
        g.setFont (getRegularFont (14.0f));
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
        // The text box is cut to what is left below y 85: a height of 100 gives 15 pixels, not 30.
        g.drawText (juce::String (hintText).toUpperCase(), 0, 85, w, juce::jmin (h - 85, 30),
                    juce::Justification::centred, true);
        return;
    }

    paintDestination (g);
}

} // namespace harvex
