#include "detection/AudioAnalyser.h"

#include "core/state/SharedTexts.h"

namespace harvex
{

AudioAnalyser::AudioAnalyser (HarvexAnalyserManager& m, Analyse& a, HarvexState& s)
    : juce::Thread ("ESSENTIA_THREAD")
    , manager (m)
    , analyse (a)
    , state (s)
    , livePipeline (m, *this, true)
    , filePipeline (m, *this, false)
{
    auto& analyser = state.analyserState;
    followState();
    runningCallback = state.addPropertyCallback (analyser.audioAnalyseRunning, [this] { followState(); });
    recordingCallback = state.addPropertyCallback (analyser.isRecording, [this] { followState(); });
    sourceCallback = state.addPropertyCallback (analyser.analyserSource, [this] { followState(); });
}

AudioAnalyser::~AudioAnalyser()
{
    auto& analyser = state.analyserState;
    state.removePropertyCallback (analyser.analyserSource, sourceCallback);
    state.removePropertyCallback (analyser.isRecording, recordingCallback);
    state.removePropertyCallback (analyser.audioAnalyseRunning, runningCallback);

    shutdown();
    cancelPendingUpdate();
}

void AudioAnalyser::shutdown()
{
    // No step may run on a pipeline that is going away; a file in progress ends early.
    livePipeline.setReady (false);
    filePipeline.setReady (false);
    signalThreadShouldExit();
    stopThread (5000);
}

void AudioAnalyser::followState()
{
    const auto& analyser = state.analyserState;
    liveRunning.store (analyser.audioAnalyseRunning.get());
    recordingAudio.store (analyser.isRecording.get() && analyser.analyserSource.get() == texts::sourceAudio());
}

void AudioAnalyser::setSampleRate (double rate, int blockSize)
{
    livePipeline.setSampleRate (rate, blockSize);
    startWorker();
}

void AudioAnalyser::startWorker()
{
    if (! isThreadRunning() && ! threadShouldExit() && livePipeline.isReady())
        startThread (juce::Thread::Priority::normal);
}

void AudioAnalyser::processAudio (const float* samples, int count) noexcept
{
    const auto pending = filePending.load();

    if (! pending && ! liveRunning.load (std::memory_order_relaxed))
        return;

    if (! pending)
        livePipeline.addSamples (samples, count);

    notify();
}

void AudioAnalyser::requestFileAnalysis (const juce::String& path)
{
    {
        const juce::ScopedLock sl (jobLock);

        if (filePending.load())
            return;

        if (state.analyserState.isRecording.get())
            manager.endDetection();

        filePath = path;
        filePending.store (true);
    }

    startWorker();
    notify();
}

bool AudioAnalyser::waitForFileAnalysis (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (filePending.load() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5);

    return ! filePending.load();
}

void AudioAnalyser::setLiveSilenceIndex (int index)
{
    livePipeline.setSilenceIndex (juce::jlimit (0, SilenceRate::numLevels - 1, index));
}

void AudioAnalyser::run()
{
    while (! threadShouldExit())
    {
        if (filePending.load())
        {
            livePipeline.restart();
            analyseFile();
        }
        else if (livePipeline.isReady())
        {
            // A step without new frames ends the round unless a whole step of audio still waits.
            while (! threadShouldExit() &&
                   (livePipeline.processStep() ||
                    livePipeline.getRing().getNumReady() >= livePipeline.getStepSize()))
            {
            }
        }

        // A wake given while the worker was busy stays set, so no audio waits for the next one.
        wait (-1);
    }
}

void AudioAnalyser::analyseFile()
{
    juce::String path;
    {
        const juce::ScopedLock sl (jobLock);
        path = filePath;
    }

    filePipeline.setSilenceIndex (6);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const juce::File file (path);
    std::unique_ptr<juce::AudioFormatReader> reader (file.existsAsFile() ? formats.createReaderFor (file) : nullptr);

    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples <= 0)
    {
        tellUser ("The audio file " + file.getFileName().quoted() + " could not be read; the detection is unchanged.");
        finishFileJob();
        return;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        tellUser ("The audio file " + file.getFileName().quoted() + " has " + juce::String (reader->numChannels) +
                  " channels; only mono and stereo files are analysed.");
        finishFileJob();
        return;
    }

    filePipeline.setSampleRate (reader->sampleRate, -1);
    filePipeline.restart();

    const auto stereo = reader->numChannels == 2;

    for (juce::int64 position = 0; position < reader->lengthInSamples; position += fileBlockSize)
    {
        if (threadShouldExit() || ! filePipeline.isReady())
        {
            finishFileJob();
            return;
        }

        if (! reader->read (&mixBuffer, 0, fileBlockSize, position, true, stereo))
        {
            tellUser ("The audio file " + file.getFileName().quoted() +
                      " could not be read to its end; the detection is unchanged.");
            finishFileJob();
            return;
        }

        if (stereo)
        {
            mixBuffer.addFrom (0, 0, mixBuffer, 1, 0, fileBlockSize);
            mixBuffer.applyGain (0, 0, fileBlockSize, 0.5f);
        }

        filePipeline.addSamples (mixBuffer.getReadPointer (0), fileBlockSize);
        filePipeline.processStep();
    }

    analyse.setItems (filePipeline.getResults(), true, true);
    finishFileJob();
}

void AudioAnalyser::finishFileJob()
{
    const juce::ScopedLock sl (jobLock);
    filePending.store (false);
}

void AudioAnalyser::setAudioLabels (const juce::String& notesText, const juce::String& chordText)
{
    const juce::ScopedLock sl (labelLock);
    notesLabel = notesText;
    chordLabel = chordText;
}

std::pair<juce::String, juce::String> AudioAnalyser::getAudioLabels() const
{
    const juce::ScopedLock sl (labelLock);
    return {notesLabel, chordLabel};
}

void AudioAnalyser::recordItem (RecordedItemPtr item)
{
    analyse.addItem (std::move (item), true);
}

void AudioAnalyser::setNotifier (std::function<void (const juce::String&)> notifier)
{
    const juce::ScopedLock sl (messageLock);
    notify_ = std::move (notifier);
}

void AudioAnalyser::tellUser (const juce::String& text)
{
    juce::Logger::writeToLog ("AudioAnalyser:: [WARN] " + text);
    {
        const juce::ScopedLock sl (messageLock);
        pendingMessages.add (text);
    }
    triggerAsyncUpdate();
}

void AudioAnalyser::handleAsyncUpdate()
{
    juce::StringArray messages;
    std::function<void (const juce::String&)> notifier;
    {
        const juce::ScopedLock sl (messageLock);
        messages.swapWith (pendingMessages);
        notifier = notify_;
    }

    if (notifier != nullptr)
        for (const auto& m : messages)
            notifier (m);
}

} // namespace harvex
