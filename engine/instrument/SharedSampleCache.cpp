/*
 * Loads sampler sounds on one background thread and keeps them in a map, so that requests for the
 * same unchanged file and settings share one sound. start queues a load and wakes the thread; run
 * performs the load's task, finds its files in batches, then reports the end. queueLock guards the
 * queue and entriesLock the map, while busyLock is held whenever the loader works on a load, which
 * is what cancel waits for.
 */
#include "engine/instrument/SharedSampleCache.h"

#include "data/FolderPaths.h"
#include "engine/instrument/SampleFileReader.h"

#include <array>
#include <future>

namespace harvex
{

namespace
{
    constexpr size_t decodersPerBatch = 4;

    void log (const juce::String& text)
    {
        juce::Logger::writeToLog ("Preview sounds: " + text);
    }

    // Covers every request setting that find passes to the sound's constructor. A setting added
    // there has to be added here, or requests that differ only in it would share one sound.
    juce::String keyOf (const SharedSampleCache::FileRequest& r, const juce::File& file)
    {
        // A file rewritten in place is read again.
        return file.getFullPathName() + "|" + juce::String (file.getSize()) + "|" +
               juce::String (file.getLastModificationTime().toMilliseconds()) + "|" + r.name + "|" +
               r.keys.toString (16) + "|" + juce::String (r.rootNote) + "|" + juce::String (r.attack) + "|" +
               juce::String (r.release) + "|" + juce::String (r.maxLength) + "|" + juce::String (r.gain) + "|" +
               juce::String (r.loopStart) + "|" + juce::String (r.loopEnd) + "|" + juce::String (r.crossfade) + "|" +
               juce::String (r.crossfadeMode);
    }
} // namespace

SharedSampleCache::SharedSampleCache()
    : juce::Thread ("Harvex sound loader")
{
    // Started in the constructor's body, when the queue, locks and event that run uses have been
    // built.
    startThread();
}

SharedSampleCache::~SharedSampleCache()
{
    // The flag goes up before the wake-up, so that the loader sees it as soon as its wait returns.
    // stopThread then waits without limit, and a batch under way finishes first.
    signalThreadShouldExit();
    wakeUp.signal();
    stopThread (-1);
}

void SharedSampleCache::start (std::shared_ptr<Load> load)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.push_back (std::move (load));
    }
    wakeUp.signal();
}

void SharedSampleCache::cancel (Load& load)
{
    // Set before waiting for the busy lock, because the decoder watches this flag and can stop
    // early; set afterwards, the wait would last for the whole batch.
    load.cancelled = true;
    {
        const juce::ScopedLock sl (queueLock);
        queue.erase (std::remove_if (queue.begin(), queue.end(), [&] (auto& queued) { return queued.get() == &load; }),
                     queue.end());
    }
    // Past this lock the loader has left the load and will not come back to it.
    const juce::ScopedLock busy (busyLock);
    // The loader does not signal a load that it finds cancelled, so a thread waiting on it is
    // woken here.
    load.done.signal();
}

void SharedSampleCache::release (std::vector<HarvexSamplerSound::Ptr>& sounds)
{
    // The caller's references go first, so that a sound nobody else uses is left with the map's
    // single one. A sound held by the map and two lists drops from 3 to 2 and stays. The sweep
    // covers the whole map, not just the sounds given.
    sounds.clear();

    const juce::ScopedLock sl (entriesLock);
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second->getReferenceCount() == 1 ? entries.erase (it) : std::next (it);
}

int SharedSampleCache::getNumHeld() const
{
    const juce::ScopedLock sl (entriesLock);
    return (int) entries.size();
}

size_t SharedSampleCache::getBytesHeld() const
{
    const juce::ScopedLock sl (entriesLock);
    size_t bytes = 0;
    for (const auto& entry : entries)
        bytes += entry.second->getMemoryBytes();
    return bytes;
}

HarvexSamplerSound::Ptr SharedSampleCache::find (const FileRequest& request, const std::atomic<bool>& cancelled,
                                                 juce::String& skipReason)
{
    // An unset folder, a path outside it or a missing file returns null with skipReason empty, so
    // run lists the file as skipped without logging it.
    const auto file =
        request.folder == juce::File() ? juce::File() : FolderPaths::childOf (request.folder, request.relativePath);

    // A list entry may not lead out of the sounds folder.
    if (file == juce::File() || ! FolderPaths::isInside (file, request.folder) || ! file.existsAsFile())
        return nullptr;

    const auto key = keyOf (request, file);
    {
        const juce::ScopedLock sl (entriesLock);
        if (const auto found = entries.find (key); found != entries.end())
            return found->second;
    }

    // Decoded outside the entries' lock: the loader's batch decodes each file once, and releasing
    // need not wait.
    juce::String error;
    auto reader = createSampleFileReader (file, error);
    if (reader == nullptr)
    {
        skipReason = "cannot read " + file.getFullPathName() + ": " + error + "; its keys stay silent";
        return nullptr;
    }

    HarvexSamplerSound::Ptr sound (new HarvexSamplerSound (
        request.name, *reader, request.keys, request.rootNote, request.attack, request.release, request.maxLength,
        request.gain, request.loopStart, request.loopEnd, request.crossfade, request.crossfadeMode, &cancelled));
    if (! sound->hasSamples())
    {
        // A load cancelled while it decoded stopped at the chunk it was on: nothing to report.
        if (cancelled.load())
            return nullptr;

        skipReason = "cannot use " + file.getFullPathName() + ": " + sound->getRefusal() + "; its keys stay silent";
        return nullptr;
    }

    // Only sounds with samples get this far, so a file that failed is tried afresh at the next
    // request.
    const juce::ScopedLock sl (entriesLock);
    entries[key] = sound;
    return sound;
}

void SharedSampleCache::run()
{
    while (! threadShouldExit())
    {
        // This shared pointer keeps the load alive while the loader works on it, even if its owner
        // lets go.
        std::shared_ptr<Load> load;
        {
            const juce::ScopedLock sl (queueLock);
            if (! queue.empty())
            {
                load = std::move (queue.front());
                queue.pop_front();
            }
        }

        if (load == nullptr)
        {
            // The event stays set until a wait takes it, so a load queued between the check above
            // and this line still wakes the loader.
            wakeUp.wait (-1);
            continue;
        }

        if (load->task != nullptr)
        {
            // The flag is read under the lock, so once cancel has returned the task cannot start.
            // The files are counted after the task, so any that it adds are loaded too.
            const juce::ScopedLock busy (busyLock);
            if (! load->cancelled)
                load->task();
        }

        // A few files at a time, side by side: decoding is most of a load. The busy lock is held
        // for a batch, so a cancel waits no longer than for one file.
        const auto numFiles = load->files.size();
        for (size_t first = 0; first < numFiles && ! threadShouldExit(); first += decodersPerBatch)
        {
            const juce::ScopedLock busy (busyLock);
            if (load->cancelled)
                break;

            // Ten files run as batches of 4, 4 and 2, with progress at 0.4, 0.8 and 1.0.
            const auto count = juce::jmin (decodersPerBatch, numFiles - first);
            std::array<HarvexSamplerSound::Ptr, decodersPerBatch> found;
            std::array<juce::String, decodersPerBatch> skipReasons;
            // The decoding threads write into found and skipReasons by reference, each to its own
            // index, so they need no lock. Every future is waited for before the arrays go out of
            // scope.
            std::array<std::future<void>, decodersPerBatch> others;
            const auto decode = [&] (size_t k)
            { found[k] = find (load->files[first + k], load->cancelled, skipReasons[k]); };

            for (size_t k = 1; k < count; ++k)
                others[k] = std::async (std::launch::async, decode, k);
            // The loader's own thread takes the first file, so a batch of four starts three more
            // threads.
            decode (0);

            for (size_t k = 0; k < count; ++k)
            {
                // Collected by index rather than by completion, which keeps load->sounds in the
                // order of the files however long each one takes.
                if (k > 0)
                    others[k].get();

                if (found[k] != nullptr)
                {
                    load->sounds.push_back (std::move (found[k]));
                }
                else
                {
                    if (skipReasons[k].isNotEmpty())
                        log (skipReasons[k]);
                    load->skipped.add (load->files[first + k].relativePath);
                }
            }
            load->progress = (double) (first + count) / (double) numFiles;
        }

        const juce::ScopedLock busy (busyLock);
        // A cancel can slip in between the last batch and this lock, so the flag is tested again;
        // after cancel returns, onFinished is not called. A load without files comes straight here
        // and finishes too.
        if (! load->cancelled)
        {
            // The owner may go once a wait returns, so the callback comes first.
            load->progress = 1.0;
            load->finished = true;
            if (load->onFinished != nullptr)
                load->onFinished();
            load->done.signal();
        }
    }
}

} // namespace harvex
