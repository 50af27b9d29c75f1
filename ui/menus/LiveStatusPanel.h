#pragma once

#include "ui/menus/ControlPanel.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

class HarvexManager;

/**
    The header's detection strip: what the MIDI input (top row) and the audio input (bottom row)
    currently hear, the "MIDI" panic button and the "AUDIO" switch of audio detection.
*/
class LiveStatusPanel : public juce::Component
{
public:
    explicit LiveStatusPanel (HarvexManager& manager);
    ~LiveStatusPanel() override;

    /** Silences every channel in the next audio block, stops all playback and tells the user. */
    void onMidiPanic();

    /** Switches audio detection, tells the user and updates the audio readouts. */
    void onAudioDetectionClicked();

    void paint (juce::Graphics&) override;
    void resized() override;

    HarvexManager& manager;
    ControlPanel midiNotes, midiChord, audioNotes, audioChord;
    HarvexButton midiButton{"nobackground"}, audioButton{"nobackground"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveStatusPanel)
};

} // namespace harvex
