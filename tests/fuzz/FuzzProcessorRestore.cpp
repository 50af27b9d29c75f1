// A host chunk through the processor's restore, then one audio block with a few notes, as a host
// plays right after it restored a project. One processor takes every input, as a host reuses its instance.
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static auto* processor = []
    {
        auto* p = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
        p->setRateAndBufferSizeDetails (48000.0, 256);
        p->prepareToPlay (48000.0, 256);
        return p;
    }();

    processor->setStateInformation (data, (int) juce::jmin (size, (size_t) 1 << 24));
    harvex::fuzz::dispatchMessages();

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 16);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
    processor->processBlock (buffer, midi);
    return 0;
}
