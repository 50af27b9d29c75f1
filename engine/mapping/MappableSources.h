#pragma once

#include "core/state/BrowserPage.h"

namespace harvex
{

/**
    Which views can supply chords to bind to the keys now: the browser, the scale explorer and the
    progression builder. The rule alone, on what the state and the models report, so that it runs
    without any view.
*/
struct MappableSources
{
    /** What the rule reads. */
    struct Inputs
    {
        BrowserPage page = BrowserPage::unknown;
        bool padOpen = false, modulationOpen = false, editingChord = false;
        /** The detection record has items; read for the detect page only. */
        bool hasDetectedItems = false;
        /** The shown chord set has chords; read for the chord-set pages only. */
        bool hasChordSetChords = false;
        bool scaleExplorerOpen = false, scaleSelected = false;
        bool multiTabs = false, selectedTabEmpty = true;
    };

    static MappableSources of (const Inputs& inputs) noexcept;

    bool browser = false, scaleExplorer = false, builder = false;

    bool operator== (const MappableSources& other) const noexcept
    {
        return browser == other.browser && scaleExplorer == other.scaleExplorer && builder == other.builder;
    }
};

} // namespace harvex
