#pragma once

#include "ui/explorer/ChordRowsScreen.h"

namespace harvex
{

/** The display names of the parallel modes of a scale, in the rows' order: the scale's own mode
    first, then the modes above it, then those below; plain degree order without a current mode. */
juce::StringArray getModalInterchangeTitles (const ScalePtr& scale);

/** The MODAL INTERCHANGE tool: one row per parallel mode of the current scale on its root, each
    with the mode's chord on every degree, titled at its right end. */
class ModalInterchangeScreen : public ChordRowsScreen
{
public:
    ModalInterchangeScreen (HarvexManager& manager, ModulationExplorer& explorer);

    static constexpr int rowHeight = 56;

    void refresh (bool keepSelection) override;
    void selectedScaleChanged() override {}

    const std::vector<std::unique_ptr<ModulationChordLine>>& getRows() const noexcept { return rows; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    std::vector<BaseChordItemsComponent*> getLines() override;

private:
    std::vector<std::unique_ptr<ModulationChordLine>> rows;
};

} // namespace harvex
