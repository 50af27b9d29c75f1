#pragma once

#include "engine/instrument/HarvexSamplerSound.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace harvex
{

/**
    The decoded preview samples of the whole process, shared by every instance, and the one
    loader thread that decodes them (a few files at a time, with helpers of its own).

    A sound's files are decoded once: an instance that asks for a file another instance holds
    gets the same HarvexSamplerSound. The cache keeps one reference to each; the instances keep
    theirs while their samplers may play it. A sample is freed only by release(), on the message
    thread, once nothing but the cache refers to it, so neither the audio thread (whose voices
    drop their references while the sampler's list still holds one) nor the loader frees one.

    Loads run in turn on the loader thread, which touches a load only under its busy lock and
    only until it is cancelled: once cancel() returns, the load is the owner's alone.
*/
class SharedSampleCache : private juce::Thread
{
public:
    /** One file of a sound and what it is made with; all of it keys the cache entry. */
    struct FileRequest
    {
        juce::File folder;
        /** The file's path in the sounds folder, as the sound list names it. */
        juce::String relativePath;
        juce::String name;
        juce::BigInteger keys;
        int rootNote = 60;
        double attack = 0.0, release = 0.2, maxLength = 10.0;
        float gain = 1.0f;
        int loopStart = -1, loopEnd = -1, crossfade = -1, crossfadeMode = 1;
    };

    /** One sound's files on their way through the loader, or another task for its thread. */
    class Load
    {
    public:
        std::vector<FileRequest> files;
        /** Run on the loader thread in place of the files, when set. */
        std::function<void()> task;
        /** Called on the loader thread when the load is done, unless it was cancelled. */
        std::function<void()> onFinished;

        /** Written by the loader; read by the owner once the load is finished or cancelled. */
        std::vector<HarvexSamplerSound::Ptr> sounds;
        juce::StringArray skipped;

        /** From 0 to 1 as the files are done. */
        double getProgress() const noexcept { return progress.load(); }
        bool isFinished() const noexcept { return finished.load(); }
        /** Blocks the calling thread until the loader is done with this load. */
        void waitUntilFinished() { done.wait (-1); }
        /** Set once the owner cancelled: a long task polls it to stop early. */
        const std::atomic<bool>& cancelFlag() const noexcept { return cancelled; }

    private:
        friend class SharedSampleCache;
        std::atomic<double> progress{0.0};
        std::atomic<bool> finished{false}, cancelled{false};
        juce::WaitableEvent done{true};
    };

    SharedSampleCache();
    ~SharedSampleCache() override;

    /** Message thread: queues the load behind the others. */
    void start (std::shared_ptr<Load> load);

    /** Message thread: the loader stops at the file it is on; the sounds loaded so far stay in
        the load for release(). */
    void cancel (Load& load);

    /** Message thread: gives up the instance's references and frees the samples that nothing
        refers to any longer. */
    void release (std::vector<HarvexSamplerSound::Ptr>& sounds);

    /** The samples held, and their bytes: for the tests and benchmarks. */
    int getNumHeld() const;
    size_t getBytesHeld() const;

private:
    void run() override;
    HarvexSamplerSound::Ptr find (const FileRequest& request, const std::atomic<bool>& cancelled,
                                  juce::String& skipReason);

    juce::CriticalSection queueLock, busyLock;
    mutable juce::CriticalSection entriesLock;
    std::deque<std::shared_ptr<Load>> queue;
    juce::WaitableEvent wakeUp;
    std::map<juce::String, HarvexSamplerSound::Ptr> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSampleCache)
};

using SharedSampleCacheHolder = juce::SharedResourcePointer<SharedSampleCache>;

} // namespace harvex
