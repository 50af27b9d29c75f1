#pragma once

#include "ui/shell/kit/HarvexButton.h"

#include <functional>

namespace harvex
{

class HarvexManager;

/** The chord editor's semitone and octave shifts, with the running sum of the shifts asked for. */
class VoicingsControlBlock : public juce::Component
{
public:
    explicit VoicingsControlBlock (HarvexManager* manager);

    std::function<void (int)> onSemitoneShift, onOctaveShift;

    /** The sum, in semitones, of the shifts the buttons asked for (also those that could not move). */
    int shiftValue = 0;

    HarvexButton semitoneDownButton{"nobackground"}, semitoneUpButton{"nobackground"};
    HarvexButton octaveDownButton{"nobackground"}, octaveUpButton{"nobackground"};
    juce::Label semitoneLabel{{}, "SEMITONE"}, octaveLabel{{}, "OCTAVE"};

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void shift (int semitones);

    HarvexManager* manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingsControlBlock)
};

} // namespace harvex
