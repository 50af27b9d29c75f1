#include "core/HarvexAudioProcessor.h"

#include "core/SharedTexts.h"
#include "data/SafeXml.h"

namespace
{
    const char* const stateRootTag = "Harvex";
    const char* const stateVersion = "2.2.0";
} // namespace

HarvexAudioProcessor::HarvexAudioProcessor (harvex::PluginVariant v)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      variant (v),
      manager (this)
{
    auto& analyser = manager.getState().analyserState;
    const auto followSource = [this, &analyser]
    { meterFollowsAudio.store (analyser.analyserSource.get() == harvex::texts::sourceAudio()); };

    followSource();
    analyserSourceCallback = manager.getState().addPropertyCallback (analyser.analyserSource, followSource);
}

HarvexAudioProcessor::~HarvexAudioProcessor()
{
    auto& state = manager.getState();
    state.removePropertyCallback (state.analyserState.analyserSource, analyserSourceCallback);
}

const juce::String HarvexAudioProcessor::getName() const
{
    return variant == harvex::PluginVariant::instrument ? "Harvex 2" : "HarvexAudio 2";
}

// The VST3 wrapper publishes one program, and a program without a name fails validation.
const juce::String HarvexAudioProcessor::getProgramName (int)
{
    return getName();
}

bool HarvexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (in.isDisabled() || out.isDisabled())
        return false;

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return in == out;
}

void HarvexAudioProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    manager.setSampleRate (sampleRate);

    const auto* input = getBus (true, 0);
    const auto numInputChannels = input != nullptr ? input->getNumberOfChannels() : 0;
    const auto window = blockSize > 0 ? (int) (sampleRate * 0.01f / blockSize) : 0;
    inputLevelMeter.resize (numInputChannels, window);

    // Room for the largest block announced, so that the audio callback never allocates it.
    analysisBuffer.setSize (1, juce::jmax (4096, blockSize), false, false, true);
}

void HarvexAudioProcessor::releaseResources()
{
}

void HarvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const auto numSamples = buffer.getNumSamples();

    // A plain read: bool cached values are the ones the audio thread may look at.
    const bool analysing = manager.getState().analyserState.audioAnalyseRunning.get();
    if (analysing)
        mixInputForAnalysis (buffer);

    // The audio effect lets the track's audio through while audio detection listens to it.
    if (variant == harvex::PluginVariant::instrument || ! analysing)
        buffer.clear();

    {
        const juce::ScopedLock sl (keyboardState.getLock());
        for (const auto meta : midiMessages)
            keyboardState.processNextMidiEvent (meta.getMessage());
    }

    // A block before prepareToPlay, or an empty one, moves no clock.
    const auto rate = getSampleRate();
    if (numSamples > 0 && rate > 0.0)
        elapsedSeconds += numSamples / rate;
}

void HarvexAudioProcessor::mixInputForAnalysis (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    analysisBuffer.setSize (1, numSamples, false, false, true);
    analysisBuffer.clear();

    // Anything but mono or stereo leaves the analysis input silent.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), getTotalNumInputChannels());
    if (numChannels == 1)
    {
        analysisBuffer.copyFrom (0, 0, buffer, 0, 0, numSamples);
    }
    else if (numChannels == 2)
    {
        analysisBuffer.copyFrom (0, 0, buffer, 0, 0, numSamples);
        analysisBuffer.addFrom (0, 0, buffer, 1, 0, numSamples, 1.0f);
        analysisBuffer.applyGain (0.5f);
    }

    if (meterFollowsAudio.load (std::memory_order_relaxed))
        inputLevelMeter.measureBlock (analysisBuffer);
}

juce::AudioProcessorEditor* HarvexAudioProcessor::createEditor()
{
    return nullptr;
}

bool HarvexAudioProcessor::hasEditor() const
{
    return false;
}

std::unique_ptr<juce::XmlElement> HarvexAudioProcessor::createStateXml()
{
    auto xml = std::make_unique<juce::XmlElement> (stateRootTag);
    xml->setAttribute ("version", stateVersion);
    return xml;
}

void HarvexAudioProcessor::restoreStateFromXml (const juce::XmlElement& xml)
{
    if (! xml.hasTagName (stateRootTag) && ! isLegacyStateXml (xml))
        juce::Logger::writeToLog ("HarvexAudioProcessor:: [WARN] ignoring state with root " + xml.getTagName());
}

void HarvexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = createStateXml())
        copyXmlToBinary (*xml, destData);
}

void HarvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    juce::String error;

    if (auto xml = harvex::SafeXml::parseHostChunk (data, (size_t) sizeInBytes, error))
        restoreStateFromXml (*xml);
    else
        juce::Logger::writeToLog ("HarvexAudioProcessor:: [WARN] host state is not a state document (" + error + ")");
}

void HarvexAudioProcessor::parameterValueChanged (int, float)
{
    sendChangeMessage();
}

void HarvexAudioProcessor::parameterGestureChanged (int, bool)
{
}

// No editor of ours carries a drag-and-drop mask yet.
void HarvexAudioProcessor::setMaskDisabled (bool)
{
}

bool HarvexAudioProcessor::isMaskDisabled()
{
    return false;
}

bool isLegacyStateXml (const juce::XmlElement& xml)
{
    return xml.getTagName() == "HARVEX";
}
