#pragma once

#include "ui/builder/TunerControls.h"
#include "ui/builder/TunerList.h"

namespace harvex
{

class ProgressionBuilder2;

/** Octave, inversion and semitone of one slot. Steps on a selected chord move every selected chord
    from its own value, in one undo step. */
class VoicingTuner : public SlotTuner
{
public:
    VoicingTuner (HarvexManager& manager, ChordHolder2& holder);

    void refresh() override;
    void setHighlighted (bool highlighted) override;
    void resized() override;

    TunerControl octaveControl, inversionControl;
    SemitoneControl semitoneControl;
    bool startsTransaction = true;

private:
    void writeVoicing();
    void mirrorStep (TunerControl VoicingTuner::*control, bool up);
};

using VoicingTunerList = TunerList<VoicingTuner>;

/** The "CHORD VOICINGS" section: the row labels and the columns. */
class VoicingTunerListHolder : public juce::Component
{
public:
    VoicingTunerListHolder (HarvexManager& manager, ProgressionBuilder2& builder);

    void resized() override;
    void paint (juce::Graphics&) override;
    std::vector<SlotTuner*> getSelectedTuners() const { return list.getSelectedTuners(); }

    VoicingTunerList list;
};

} // namespace harvex
