#pragma once

#include "theory/Chord.h"
#include "theory/Scale.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace harvex
{

class Analyse;

/**
    What the key mapping reads of the models that live above the engine layer: the detection
    record, the selected scale, the chords the browser and the scale explorer show, and the
    harmony engine's rows of the modulation explorer. The hub implements it. Message thread.
*/
class MappingHost
{
public:
    virtual ~MappingHost() = default;

    virtual Analyse& getAnalyse() noexcept = 0;
    virtual bool hasSelectedScale() = 0;
    virtual std::shared_ptr<Scale> getSelectedScale() = 0;

    /** The chords of the browser's current chord-set page. */
    virtual std::vector<ChordPtr> getBrowserChords() = 0;
    /** The scale explorer's chords for a display mode ("diatonic", "variations", "voicings"). */
    virtual std::vector<ChordPtr> getScaleExplorerChords (const juce::String& displayMode) = 0;

    //==============================================================================
    // The modulation explorer's rows.
    virtual std::vector<ChordPtr> getCurrentScaleChords() = 0;
    virtual std::vector<ChordPtr> getDestinationScaleChords() = 0;
    /** The scale ModulationState.destinationScaleId names, or nothing. */
    virtual ScalePtr getDestinationScale() = 0;
    virtual std::vector<ChordPtr> getNextModulationPath (const ScalePtr& from, const ScalePtr& to, int octave) = 0;
    virtual std::vector<std::vector<ChordPtr>> getModalInterchangeChords (const ScalePtr& scale, int shape) = 0;
    virtual std::vector<ChordPtr> getMediants (const ConstChordPtr& chord, int octave) = 0;
    virtual std::vector<ChordPtr> remapProgressionToScale (const ScalePtr& from, const ScalePtr& to) = 0;

    //==============================================================================
    /** A new mapping ends a running MIDI detection recording. */
    virtual void stopDetectionRecording() = 0;
    /** The detection view relabels its MIDI keys after the mapping changed. */
    virtual void updateDetectionMidiLabels() = 0;
};

} // namespace harvex
