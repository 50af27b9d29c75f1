#include "engine/mapping/MappableSources.h"

namespace harvex
{

MappableSources MappableSources::of (const Inputs& in) noexcept
{
    MappableSources sources;

    // The pads, the modulation explorer and the chord editor cover the browser and the scale
    // explorer; the builder stays, its pads then bound only as a multi-pattern list.
    const auto covered = in.padOpen || in.modulationOpen || in.editingChord;

    if (! covered)
    {
        if (in.page == BrowserPage::detect)
            sources.browser = in.hasDetectedItems;
        else if (BrowserPages::showsChordSet (in.page))
            sources.browser = in.hasChordSetChords;

        sources.scaleExplorer = in.scaleSelected && in.scaleExplorerOpen;
    }

    sources.builder = in.padOpen ? in.multiTabs : in.multiTabs || ! in.selectedTabEmpty;
    return sources;
}

} // namespace harvex
