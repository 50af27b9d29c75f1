/*
 * Feeds two analysis pipelines from one worker thread: live samples arrive from the audio
 * callback, files are read here block by block. The worker loop in run gives a pending file
 * precedence over live audio, and otherwise drains the live ring each time the semaphore or its
 * time-out wakes it. Switches kept in the shared state are mirrored into atomics, so neither the
 * worker nor the audio thread reads the properties themselves. Three locks divide the rest:
 * jobLock for the file request, labelLock for label writes against the on/off switch, messageLock
 * for texts on their way to the user.
 */
#include "detection/AudioAnalyser.h"

#include "core/state/SharedTexts.h"
#include "detection/AudioFileReader.h"

#include <cerrno>
#include <ctime>

namespace harvex
{

AudioAnalyser::AudioAnalyser (HarvexAnalyserManager& m, Analyser& a, HarvexState& s)
    : juce::Thread ("ESSENTIA_THREAD")
    , manager (m)
    , analyser (a)
    , analyse (a.getAnalyse())
    , state (s)
    , livePipeline (m, *this, *this, true)
    , filePipeline (m, *this, *this, false)
{
    auto& switches = state.analyserState;
    // Copies the current values once, since the callbacks registered next report later changes.
    followState();
    runningCallback = state.addPropertyCallback (switches.audioAnalyseRunning, [this] { followState(); });
    recordingCallback = state.addPropertyCallback (switches.isRecording, [this] { followState(); });
    sourceCallback = state.addPropertyCallback (switches.analyserSource, [this] { followState(); });
}

AudioAnalyser::~AudioAnalyser()
{
    // The callbacks capture this, so they go first. The pending update is cancelled after the
    // worker has stopped, because tellUser on the worker could otherwise trigger it again.
    auto& switches = state.analyserState;
    state.removePropertyCallback (switches.analyserSource, sourceCallback);
    state.removePropertyCallback (switches.isRecording, recordingCallback);
    state.removePropertyCallback (switches.audioAnalyseRunning, runningCallback);

    shutdown();
    cancelPendingUpdate();
}

void AudioAnalyser::shutdown()
{
    // No step may run on a pipeline that is going away; a file in progress ends early.
    livePipeline.setReady (false);
    filePipeline.setReady (false);
    signalThreadShouldExit();
    // Ends a wait in progress at once, so the worker sees the exit flag without sitting out its
    // time-out.
    wake.post();
    stopThread (5000);
}

void AudioAnalyser::followState()
{
    const auto& switches = state.analyserState;
    {
        // A label the worker is writing lands before the switch returns, and none after it while off.
        const juce::ScopedLock sl (labelLock);
        liveRunning.store (switches.audioAnalyseRunning.get());
    }
    recordingAudio.store (switches.isRecording.get() && switches.analyserSource.get() == texts::sourceAudio());
}

void AudioAnalyser::setSampleRate (double rate, int blockSize)
{
    livePipeline.setSampleRate (rate, blockSize);
    startWorker();
}

void AudioAnalyser::startWorker()
{
    // The exit flag set by shutdown keeps a later call from starting the thread again. While the
    // live pipeline is not ready nothing starts, and a queued file stays pending until a later
    // call finds it ready.
    if (! isThreadRunning() && ! threadShouldExit() && livePipeline.isReady())
        startThread (juce::Thread::Priority::normal);
}

void AudioAnalyser::Wake::wait (int timeoutMs) noexcept
{
    timespec until{};
    clock_gettime (CLOCK_REALTIME, &until);
    // sem_timedwait takes an absolute time whose nanoseconds must stay below one second, hence the
    // carry: 980 ms past the second plus 50 ms becomes the next second and 30 ms.
    until.tv_nsec += (long) timeoutMs * 1000000L;
    until.tv_sec += until.tv_nsec / 1000000000L;
    until.tv_nsec %= 1000000000L;
    // A signal handler can interrupt the wait; the deadline is absolute, so retrying does not
    // lengthen it. A time-out ends the loop too.
    while (sem_timedwait (&semaphore, &until) != 0 && errno == EINTR)
    {
    }
}

void AudioAnalyser::processAudio (const float* samples, int count) noexcept
{
    const auto pending = filePending.load();

    if (! pending && ! liveRunning.load (std::memory_order_relaxed))
        return;

    // Live samples are dropped while a file is pending, since the worker does not drain the ring
    // then.
    if (pending)
        return;

    livePipeline.addSamples (samples, count);

    // The worker is woken once a step's worth waits, and only once until it has looked: a post on
    // the semaphore takes no lock, where notify would lock a mutex on every block.
    if (livePipeline.getRing().getNumReady() >= livePipeline.getStepSize() && ! wakePosted.exchange (true))
        wake.post();
}

void AudioAnalyser::requestFileAnalysis (const juce::String& path)
{
    {
        const juce::ScopedLock sl (jobLock);

        // Checked before anything changes, so an ignored request neither stops recording nor
        // replaces the path the worker may be about to read.
        if (filePending.load())
            return;

        analyser.stopDetection();

        filePath = path;
        // Set after the path, because the worker takes this flag as the sign that a path is there.
        filePending.store (true);
    }

    startWorker();
    wake.post();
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

void AudioAnalyser::toggleAudioAnalysis()
{
    auto& running = state.analyserState.audioAnalyseRunning;
    const auto switchingOn = ! running.get();

    std::function<void (const juce::String&)> notifier;
    {
        const juce::ScopedLock sl (messageLock);
        notifier = notify_;
    }

    // The notifier is called on a copy, outside the lock, so a slow one does not hold up the
    // worker in tellUser.
    if (notifier != nullptr)
        notifier ("Audio Detection: " + juce::String (switchingOn ? "ON" : "OFF"));

    // What the live pipeline held from before it was switched off is stale.
    if (switchingOn)
        livePipeline.requestReset();

    // Comes after the reset request, so the worker is not let loose on the old samples, and before
    // the label update, which depends on the new value.
    running = switchingOn;
    analyser.updateAudioLabels();
}

void AudioAnalyser::setAudioLabels (const juce::String& text)
{
    // The lock covers both the test and the write; otherwise the switch could go off between them
    // and this text would replace "- OFF -".
    const juce::ScopedLock sl (labelLock);
    if (liveRunning.load())
        analyser.setAudioLabels (text);
}

void AudioAnalyser::showAudioChord (const Chord& chord)
{
    const juce::ScopedLock sl (labelLock);
    if (liveRunning.load())
        analyser.showAudioChord (chord);
}

void AudioAnalyser::run()
{
    while (! threadShouldExit())
    {
        if (filePending.load())
        {
            // The live audio has a gap while the file is analysed, so what was buffered before it
            // must not be joined to what follows.
            livePipeline.restart();
            analyseFile();
        }
        else if (livePipeline.isReady() && liveRunning.load())
        {
            // Cleared before the ring is drained: samples that arrive during catchUp can then post
            // again. Cleared afterwards, such a post would be suppressed.
            wakePosted.store (false);
            livePipeline.catchUp ([this] { return threadShouldExit(); });
        }

        // A wake given while the worker was busy stays counted, so no audio waits for the next
        // one; the time-out lets the worker see that it should exit.
        wake.wait (50);
    }
}

// Runs one file job on the worker. Each way out must call finishFileJob, or the flag stays set and
// later requests are ignored. The results are handed over only at the end, so a job that breaks
// off leaves the earlier detection in place.
void AudioAnalyser::analyseFile()
{
    juce::String path;
    {
        const juce::ScopedLock sl (jobLock);
        path = filePath;
    }

    // The file pipeline has its own silence index, fixed at the most sensitive end, so the live
    // setting does not affect it.
    filePipeline.setSilenceIndex (6);

    const juce::File file (path);
    juce::String error;
    auto reader = AudioFileReader::open (file, error);

    if (reader == nullptr)
    {
        juce::Logger::writeToLog ("AudioAnalyser:: " + file.getFullPathName() + ": " + error);
        tellUser ("The audio file " + file.getFileName().quoted() + " could not be read; the detection is unchanged.");
        finishFileJob();
        return;
    }

    // mixBuffer has two channels and the reader writes one per file channel, so more would not
    // fit.
    if (reader->getNumChannels() > 2)
    {
        tellUser ("The audio file " + file.getFileName().quoted() + " has " + juce::String (reader->getNumChannels()) +
                  " channels; only mono and stereo files are analysed.");
        finishFileJob();
        return;
    }

    filePipeline.setSampleRate (reader->getSampleRate(), -1);
    filePipeline.restart();

    const auto stereo = reader->getNumChannels() == 2;

    // A file of 2500 frames takes three steps, at 0, 1024 and 2048; the last holds 452 frames and
    // 572 samples of silence.
    for (juce::int64 position = 0; position < reader->getLengthInFrames(); position += fileBlockSize)
    {
        if (threadShouldExit() || ! filePipeline.isReady())
        {
            finishFileJob();
            return;
        }

        const auto got = reader->read (mixBuffer, fileBlockSize);

        if (got < 0)
        {
            tellUser ("The audio file " + file.getFileName().quoted() +
                      " could not be read to its end; the detection is unchanged.");
            finishFileJob();
            return;
        }

        if (stereo)
        {
            // Averages the channels into the first: 0.8 and 0.4 add up to 1.2 and are halved to
            // 0.6, so the mix stays within the range of its inputs.
            mixBuffer.addFrom (0, 0, mixBuffer, 1, 0, fileBlockSize);
            mixBuffer.applyGain (0, 0, fileBlockSize, 0.5f);
        }

        filePipeline.addSamples (mixBuffer.getReadPointer (0), fileBlockSize);
        filePipeline.processStep();

        // A file shorter than its header says ends here, its last block completed with silence.
        if (got < fileBlockSize)
            break;
    }

    // Handed over before the flag is cleared, so whoever waits for the job finds the results in
    // place.
    analyse.setItems (filePipeline.getResults(), true, true);
    finishFileJob();
}

void AudioAnalyser::finishFileJob()
{
    const juce::ScopedLock sl (jobLock);
    filePending.store (false);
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
        // Texts are collected in a list because several triggers can merge into one update.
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
        // Empties the list under the lock; with no notifier set, the texts taken here are dropped.
        messages.swapWith (pendingMessages);
        notifier = notify_;
    }

    if (notifier != nullptr)
        for (const auto& m : messages)
            notifier (m);
}

} // namespace harvex
