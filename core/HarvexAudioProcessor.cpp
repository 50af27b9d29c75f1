#include "core/HarvexAudioProcessor.h"

#include "core/StateFiles.h"
#include "core/StateVersionConversions.h"
#include "core/state/SharedTexts.h"
#include "core/state/ThreadRole.h"

#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace
{
using harvex::StateDocument;

// How long another thread waits for the message thread's lock before it takes the host for one
// that holds the message thread itself, which never serves the lock.
constexpr int hostLockWaitMs = 500;

// Host save and restore may come on any thread, but the state tree is only touched on the
// message thread: other threads wait for it to be locked, for a while. False when it was not run.
template <typename Fn>
bool onMessageThread (Fn&& fn)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        fn();
        return true;
    }

    juce::MessageManager::Lock lock;
    std::mutex mutex;
    std::condition_variable settledChanged;
    bool settled = false;
    std::thread giveUp (
        [&]
        {
            std::unique_lock<std::mutex> guard (mutex);
            if (! settledChanged.wait_for (guard, std::chrono::milliseconds (hostLockWaitMs), [&] { return settled; }))
                lock.abort();
        });

    const auto locked = lock.tryEnter();
    {
        const std::lock_guard<std::mutex> guard (mutex);
        settled = true;
    }
    settledChanged.notify_all();
    giveUp.join();

    if (! locked)
        return false;

    fn();
    lock.exit();
    return true;
}

bool versionIsAfterZero (const juce::XmlElement& document)
{
    return harvex::StateVersionConversions::sortsAfter (document.getStringAttribute ("version", "0"), "0");
}

void warn (const juce::String& text)
{
    juce::Logger::writeToLog ("HarvexAudioProcessor:: [WARN] " + text);
}

bool isRestorableDocument (const juce::XmlElement& document)
{
    return document.getTagName().equalsIgnoreCase (StateDocument::rootTag) && versionIsAfterZero (document);
}
} // namespace

HarvexAudioProcessor::HarvexAudioProcessor (harvex::PluginVariant v)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , variant (v)
    , manager (this)
{
    auto& analyser = manager.getState().analyserState;
    const auto followDetection = [this, &analyser] { detectionRunning.store (analyser.audioAnalyseRunning.get()); };
    const auto followSource = [this, &analyser]
    { meterFollowsAudio.store (analyser.analyserSource.get() == harvex::texts::sourceAudio()); };

    followDetection();
    followSource();
    detectionRunningCallback = manager.getState().addPropertyCallback (analyser.audioAnalyseRunning, followDetection);
    analyserSourceCallback = manager.getState().addPropertyCallback (analyser.analyserSource, followSource);
    savedStateKeeper.startTimer (1000);
}

HarvexAudioProcessor::~HarvexAudioProcessor()
{
    // The analysis worker reads the processor's clock, which goes before the hub.
    manager.getAudioAnalyser().shutdown();

    auto& state = manager.getState();
    state.removePropertyCallback (state.analyserState.analyserSource, analyserSourceCallback);
    state.removePropertyCallback (state.analyserState.audioAnalyseRunning, detectionRunningCallback);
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

void HarvexAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    manager.setSampleRate (sampleRate);
    manager.getTransformer().setSampleRate (sampleRate);
    manager.getTransformer().resetLoopPositions();
    manager.getTransformer().reserveEventStorage();
    manager.getPerformanceSupport().resetIndices();
    manager.getSoundManager().prepare (sampleRate, maximumBlockSize);

    const auto* input = getBus (true, 0);
    const auto numInputChannels = input != nullptr ? input->getNumberOfChannels() : 0;
    const auto window = maximumBlockSize > 0 ? (int) (sampleRate * 0.01f / maximumBlockSize) : 0;
    inputLevelMeter.resize (numInputChannels, window);

    // Room for the largest block announced, so that the audio callback never allocates it.
    analysisCapacity = juce::jmax (analysisCapacity, maximumBlockSize);
    analysisBuffer.setSize (1, analysisCapacity, false, false, true);

    manager.getAudioAnalyser().setSampleRate (sampleRate, maximumBlockSize);
}

void HarvexAudioProcessor::releaseResources() {}

void HarvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // What the callback asks about its thread is answered without JUCE's message-thread mutex.
    const harvex::AudioCallbackThread audioThread;
    const auto numSamples = buffer.getNumSamples();
    manager.getPlaybackEngine().syncWithHost (getPlayHead());

    // A block longer than the one announced is analysed in parts that fit the buffer, since the
    // audio thread may not grow it.
    const bool analysing = detectionRunning.load (std::memory_order_relaxed);
    auto& audioAnalyser = manager.getAudioAnalyser();
    if (analysing || audioAnalyser.isFileAnalysisPending())
    {
        for (int start = 0; start < numSamples; start += analysisCapacity)
        {
            const auto count = juce::jmin (analysisCapacity, numSamples - start);
            mixInputForAnalysis (buffer, start, count);
            audioAnalyser.processAudio (analysisBuffer.getReadPointer (0), count);
        }
    }

    // The audio effect lets the track's audio through while audio detection listens to it.
    if (variant == harvex::PluginVariant::instrument || ! analysing)
        buffer.clear();

    manager.getTransformer().processBlock (midiMessages, numSamples);

    // The raw bytes: MidiMessage would copy a system-exclusive message to the heap.
    keyboardState.processOutgoingBuffer (midiMessages);
    manager.getAnalyser().processMidi (midiMessages);

    // The preview instrument adds itself to the cleared buffer, or to the audio effect's track.
    manager.getSoundManager().renderNextBlock (buffer, midiMessages);

    // A block before prepareToPlay, or an empty one, moves no clock.
    const auto rate = getSampleRate();
    if (numSamples > 0 && rate > 0.0)
        elapsedSeconds.store (elapsedSeconds.load (std::memory_order_relaxed) + numSamples / rate,
                              std::memory_order_relaxed);
}

void HarvexAudioProcessor::mixInputForAnalysis (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    analysisBuffer.setSize (1, numSamples, false, false, true);
    auto* mix = analysisBuffer.getWritePointer (0);

    // Anything but mono or stereo leaves the analysis input silent. Stereo is mixed in one pass,
    // the same sum and halving as adding the channels and then taking the gain.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), getTotalNumInputChannels());
    if (numChannels == 1)
    {
        juce::FloatVectorOperations::copy (mix, buffer.getReadPointer (0, start), numSamples);
    }
    else if (numChannels == 2)
    {
        const auto* left = buffer.getReadPointer (0, start);
        const auto* right = buffer.getReadPointer (1, start);
        for (int i = 0; i < numSamples; ++i)
            mix[i] = (left[i] + right[i]) * 0.5f;
    }
    else
    {
        juce::FloatVectorOperations::clear (mix, numSamples);
    }

    if (meterFollowsAudio.load (std::memory_order_relaxed))
        inputLevelMeter.measureBlock (analysisBuffer);
}

juce::AudioProcessorEditor* HarvexAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool HarvexAudioProcessor::hasEditor() const
{
    return editorFactory != nullptr;
}

void HarvexAudioProcessor::setEditorFactory (EditorFactory factory)
{
    editorFactory = std::move (factory);
}

std::unique_ptr<juce::XmlElement> HarvexAudioProcessor::createStateXml()
{
    return StateDocument::createDocument (manager.getStateAsXml());
}

void HarvexAudioProcessor::restoreStateFromXml (std::unique_ptr<juce::XmlElement> document)
{
    if (document == nullptr)
        return;

    if (! document->getTagName().equalsIgnoreCase (StateDocument::rootTag))
    {
        warn ("ignoring state with root " + document->getTagName());
        return;
    }

    if (! versionIsAfterZero (*document))
    {
        warn ("ignoring state of version " + document->getStringAttribute ("version").quoted());
        return;
    }

    try
    {
        for (auto* child : document->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (StateDocument::stateTag))
                continue;

            manager.initStateFromXml (child);

            // A restored state never goes on recording, and the audio labels follow its switch.
            manager.getState().displayState.isEditingChord.resetToDefault();
            manager.getAnalyser().updateAudioLabels();
            manager.getAnalyser().stopDetection();
        }
    }
    catch (const std::exception& e)
    {
        // What was loaded stays; the rest of the document is passed over.
        warn (juce::String ("state restore stopped: ") + e.what());
    }
}

void HarvexAudioProcessor::restoreLegacyStateFromXml (std::unique_ptr<juce::XmlElement> document)
{
    if (document == nullptr || ! document->getTagName().equalsIgnoreCase (harvex::StateFiles::legacyRootTag) ||
        ! versionIsAfterZero (*document))
        return;

    auto& display = manager.getState().displayState;

    try
    {
        for (auto* child : document->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase ("SETTINGS"))
            {
                const auto read = [child] (const char* name, int absent, int low, int high)
                {
                    const auto value =
                        child->hasAttribute (name)
                            ? harvex::StateVersionConversions::parseLeadingInt (child->getStringAttribute (name))
                            : absent;
                    return juce::jlimit (low, high, value);
                };

                display.uiWidth = read ("uiWidth", 1000, 840, 2000);
                display.uiHeight = read ("uiHeight", 700, 588, 1400);
            }
            else if (child->getTagName().equalsIgnoreCase ("STATE"))
            {
                manager.importLegacyState (child);
            }
        }
    }
    catch (const std::exception& e)
    {
        warn (juce::String ("legacy state restore stopped: ") + e.what());
    }
}

void HarvexAudioProcessor::writeStateChunk (juce::MemoryBlock& destData)
{
    auto document = createStateXml();
    pluginvalHook.addResults (document.get());
    destData.reset();
    copyXmlToBinary (*document, destData);
}

void HarvexAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryBlock saved;
    const auto done = onMessageThread (
        [this, &saved]
        {
            applyPendingRestore();
            writeStateChunk (saved);
        });

    if (! done)
    {
        warn ("the message thread is held: saving the state last taken");
        // The next save on a free message thread is current again.
        pendingRestoreUpdater.triggerAsyncUpdate();
    }

    const std::lock_guard<std::mutex> guard (hostStateMutex);
    if (done)
        lastSavedState = saved;
    destData = lastSavedState;
}

void HarvexAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::shared_ptr<juce::XmlElement> document (StateDocument::readChunk (data, sizeInBytes));

    if (document == nullptr)
        return;

    if (onMessageThread ([this, &document] { restoreFromHost (*document); }))
        return;

    warn ("the message thread is held: the state is restored once it is free");
    {
        const std::lock_guard<std::mutex> guard (hostStateMutex);
        pendingRestore = document;
        if (isRestorableDocument (*document))
            copyXmlToBinary (*document, lastSavedState);
    }
    pendingRestoreUpdater.triggerAsyncUpdate();
}

void HarvexAudioProcessor::restoreFromHost (const juce::XmlElement& document)
{
    {
        // A restore that was waiting is superseded by this one.
        const std::lock_guard<std::mutex> guard (hostStateMutex);
        pendingRestore.reset();
    }

    // A command chunk is fully handled by the hook and never restored as a state.
    if (pluginvalHook.handleMessage (&document))
        return;

    // What cannot be restored is ignored with a log line, and leaves the state last taken.
    restoreStateFromXml (std::make_unique<juce::XmlElement> (document));
    if (isRestorableDocument (document))
        keepSavedState();
}

void HarvexAudioProcessor::applyPendingRestore()
{
    std::shared_ptr<juce::XmlElement> waiting;
    {
        const std::lock_guard<std::mutex> guard (hostStateMutex);
        waiting = pendingRestore;
    }

    if (waiting != nullptr)
        restoreFromHost (*waiting);
}

void HarvexAudioProcessor::keepSavedState()
{
    juce::MemoryBlock saved;
    writeStateChunk (saved);
    const std::lock_guard<std::mutex> guard (hostStateMutex);
    lastSavedState = std::move (saved);
}

void HarvexAudioProcessor::PendingRestoreUpdater::handleAsyncUpdate()
{
    processor.applyPendingRestore();
    processor.keepSavedState();
}

void HarvexAudioProcessor::parameterValueChanged (int, float)
{
    sendChangeMessage();
}

void HarvexAudioProcessor::parameterGestureChanged (int, bool) {}

// No editor of ours carries a drag-and-drop mask yet.
void HarvexAudioProcessor::setMaskDisabled (bool disabled)
{
    if (auto* editor = dynamic_cast<harvex::DragAndDropMaskDisabler*> (getActiveEditor()))
        editor->setMaskDisabled (disabled);
}

bool HarvexAudioProcessor::isMaskDisabled()
{
    if (auto* editor = dynamic_cast<harvex::DragAndDropMaskDisabler*> (getActiveEditor()))
        return editor->isMaskDisabled();

    return false;
}

bool isLegacyStateXml (const juce::XmlElement& xml)
{
    return xml.getTagName() == "HARVEX";
}
