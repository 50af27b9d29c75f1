#pragma once

#include "core/state/BrowserPage.h"
#include "theory/Chord.h"
#include "theory/Note.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/**
    What the hub asks of the browser's and the scale explorer's models. They live in the layer
    above the hub, which owns them once they are handed over (HarvexManager::setViewModels); until
    then the hub writes the state itself and offers no browser or explorer chords. Message thread.
*/
class ViewModels
{
public:
    virtual ~ViewModels() = default;

    /** The chords the browser's chord-set pages show and play. */
    virtual std::vector<ChordPtr> getBrowserChords() = 0;
    /** The scale explorer's list for a display mode ("diatonic", "variations", "voicings"). */
    virtual std::vector<ChordPtr> getScaleExplorerChords (const juce::String& displayMode) = 0;

    /** Shows a browser page and announces it, also when it was shown already. */
    virtual void setBrowserTab (BrowserPage page) = 0;
    /** No chord set, no detection results (announced), the scales page. */
    virtual void openScalesTab() = 0;
    virtual void clearScaleFilters() = 0;
    /** The degree note the explorer's variations start from; null for none. */
    virtual void setExplorerSelectedNote (NotePtr note) = 0;
    /** Runs the key analysis of whatever the browser's page shows. */
    virtual void analyseCurrentTab (bool silent) = 0;
};

} // namespace harvex
