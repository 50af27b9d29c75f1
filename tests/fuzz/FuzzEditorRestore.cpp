// A host chunk restored into an instance whose editor is open: the editor rebuilds from the new
// state, paints, and one audio block follows. Needs an X display (scripts/fuzz.sh starts one).
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "ui/shell/DesktopEditor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static auto* processor = []
    {
        auto* p = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
        harvex::installDesktopEditor (*p);
        p->getManager().getSchema().guide.setValue (p->getManager(), false, false);
        p->setRateAndBufferSizeDetails (48000.0, 256);
        p->prepareToPlay (48000.0, 256);
        return p;
    }();
    static auto* editor = processor->createEditorIfNeeded();

    processor->setStateInformation (data, (int) juce::jmin (size, (size_t) 1 << 24));
    harvex::fuzz::dispatchMessages();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    juce::Image image (juce::Image::ARGB, 250, 175, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (0.25f));
    editor->paintEntireComponent (g, true);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);
    return 0;
}
