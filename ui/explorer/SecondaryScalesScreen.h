#pragma once

#include "ui/explorer/DestinationScaleScreen.h"

namespace harvex
{

/**
    The SECONDARY SCALE tool: the current scale's chords as row 1, the suggested pathway into the
    destination scale, a column of secondary chords for one degree of the destination (the II
    chord and the V seventh chord of the key on that degree, not bound to keys), and the
    destination scale's chords as the last row, numbered by position.
*/
class SecondaryScalesScreen : public DestinationScaleScreen
{
public:
    SecondaryScalesScreen (HarvexManager& manager, ModulationExplorer& explorer);

    void rebuildSourceRow() override;
    void refreshPathway() override;
    /** Labels the column's two tiles in the scale the circle and the type selector name. */
    void relabelSecondaryChords();

    VerticalChordLineViewer& getSecondaryColumn() noexcept { return secondaryColumn; }

    /** The column's octave: the playback octave, moved so that the destination stays near the
        current scale's register (difference of the roots' pitch classes). */
    static int getColumnOctave (int playbackOctave, int destinationRootPitchClass, int currentRootPitchClass) noexcept;

    void paint (juce::Graphics&) override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

protected:
    void layoutExtras() override;

private:
    VerticalChordLineViewer secondaryColumn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SecondaryScalesScreen)
};

} // namespace harvex
