#pragma once

#include "ui/explorer/DestinationScaleScreen.h"

namespace harvex
{

/**
    The PROGRESSION tool: the selected pattern's chords as row 1, the suggested pathway into the
    destination scale as row 2, and the pattern moved into the destination scale as the last row.
    With an empty pattern it shows a hint and no rows, and the keys are released.
*/
class ProgressionScalesScreen : public DestinationScaleScreen
{
public:
    static constexpr const char* hintText = "Add chords to your progression or select a different modulation preset.";

    ProgressionScalesScreen (HarvexManager& manager, ModulationExplorer& explorer);

    void rebuildSourceRow() override;
    void refreshPathway() override;
    bool releasesKeys() const override { return patternIsEmpty(); }

    void paint (juce::Graphics&) override;

protected:
    bool hasSourceRow() const override { return ! patternIsEmpty(); }

private:
    bool patternIsEmpty() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionScalesScreen)
};

} // namespace harvex
