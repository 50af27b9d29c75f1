#pragma once

#include "core/HarvexAudioProcessor.h"
#include "data/ChordSetTables.h"
#include "support/AllocationCounter.h"
#include "support/HostTransport.h"
#include "support/LockWaitCounter.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/DesktopEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace juce
{
// JUCE's own blocking step of the message loop on Linux, as its runDispatchLoop uses it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace harvex::bench
{

inline void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/**
    Runs the message loop for that long as a host's loop does: asleep until the next event comes.
    (runDispatchLoopUntil wakes every millisecond to look, which costs the message thread more than
    an idle editor does.) A message posted at the end wakes the loop in time.
*/
inline void runLikeAHost (double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    std::atomic<bool> woken{false};
    std::thread waker (
        [&]
        {
            std::this_thread::sleep_until (end);
            juce::MessageManager::callAsync ([] {});
            woken = true;
        });

    while (std::chrono::steady_clock::now() < end || ! woken.load())
        juce::dispatchNextMessageOnSystemQueue (false);

    waker.join();
}

/** Seconds of processor time the calling thread has used. */
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

/** Windows need an X display; the editor benchmarks that show one skip without it. */
inline bool haveDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

/** The chords of the progression the benchmarks load: C, A minor, F and G. */
inline const std::vector<std::vector<int>>& progressionChords()
{
    static const std::vector<std::vector<int>> chords{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    return chords;
}

/**
    The plug-in's instance as its entry point builds it, with what a user has in it: the songs page
    of the browser on the first song set, a progression of four chords that loops with the host's
    transport (DAW sync, unless asked otherwise), the quick tour off and the rendering at its default
    (painted into an image, the software renderer draws), restored from a state chunk as a host
    restores it.
*/
struct EditorInstance
{
    explicit EditorInstance (bool dawSync = true)
    {
        auto& hub = processor.getManager();
        BrowserViewModels::install (hub);
        installDesktopEditor (processor);
        hub.getSchema().guide.setValue (hub, false, false);

        const auto& songs = ChordSetTables::get().songSets;
        chordSet = songs.empty() ? juce::Uuid::null() : songs.begin()->second->uuid;
        juce::String content;
        content << "<Harvex version=\"2.2.0\"><HarvexState><InfoState versionNumber=\"2.2.0\"/>"
                << "<TriggerState externalPlayback=\"" << (dawSync ? 1 : 0) << "\"/>"
                << "<BrowserState selectedBrowserTab=\"song\" chordSetUUID=\"" << chordSet.toString() << "\"/>"
                << "<ProgressionContent selectedTabNum=\"0\" isEditingIndex=\"-1\" isEditingTabNum=\"-1\" "
                   "isLooping=\"1\">"
                << "<ProgressionPattern tabIdx=\"0\" tabName=\"Pattern 1\">";
        for (size_t slot = 0; slot < progressionChords().size(); ++slot)
        {
            content << "<ProgressionSlot idx=\"" << (int) slot << "\"><PlayableItem>";
            for (auto pitch : progressionChords()[slot])
                content << "<MidiNote number=\"" << pitch << "\" velocity=\"100\"/>";
            content << "</PlayableItem></ProgressionSlot>";
        }
        content << "</ProgressionPattern></ProgressionContent></HarvexState></Harvex>";

        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (content), chunk);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }

    std::unique_ptr<DesktopEditor> openEditor()
    {
        return std::unique_ptr<DesktopEditor> (dynamic_cast<DesktopEditor*> (processor.createEditorIfNeeded()));
    }

    void closeEditor (std::unique_ptr<DesktopEditor>& editor)
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    static GrandBrowser* browserOf (DesktopEditor& editor)
    {
        return editor.getMainView() != nullptr ? dynamic_cast<GrandBrowser*> (editor.getMainView()->getBrowser())
                                               : nullptr;
    }

    /** Empty when the editor shows what the instance holds, else what it misses. */
    std::string missingContent (DesktopEditor& editor)
    {
        auto* browser = browserOf (editor);
        if (browser == nullptr || ! browser->songPanel.isVisible())
            return "the songs page does not show";
        if (browser->songPanel.row.getChords().empty())
            return "the song set shows no tiles";
        if (processor.getManager().getState().browserState.chordSetUUID.get() != chordSet)
            return "the chord set did not load";
        return {};
    }

    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::Uuid chordSet;
};

/** What a paced audio thread measured of the processor's 64-sample blocks after its warm-up. */
struct AudioFigures
{
    std::size_t blocks = 0, allocations = 0, locks = 0, waits = 0, noteOns = 0;
    double p50Us = 0.0, p99Us = 0.0, worstUs = 0.0;
    // The same blocks in the audio thread's own processor time, without the time it was preempted.
    double p99CpuUs = 0.0, worstCpuUs = 0.0;
    // When the slowest block began, in seconds of the run.
    double worstAtSeconds = 0.0;
    // Blocks in which the thread went to sleep (it blocked: a lock, a page to wait for) and in
    // which the system took the processor from it (preemption), and those of the slowest block.
    std::size_t sleepingBlocks = 0, preemptedBlocks = 0;
    long worstSleeps = 0, worstPreemptions = 0;
};

/**
    The host's audio thread: the processor's processBlock at 48 kHz in 64-sample blocks, paced at
    real time, with the transport playing or stopped; it counts each block's heap calls and lock
    waits on its own thread, as the processor's stress run does, and the note-ons it sent.
*/
class PacedAudioThread
{
public:
    PacedAudioThread (HarvexAudioProcessor& p, bool playing)
        : processor (p)
    {
        transport.playing = playing;
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        processor.setPlayHead (&transport);
        times.reserve (1 << 20);
        cpuTimes.reserve (1 << 20);
        thread = std::thread ([this] { run(); });
    }

    ~PacedAudioThread() { stop(); }

    AudioFigures stop()
    {
        if (thread.joinable())
        {
            done = true;
            thread.join();
            processor.setPlayHead (nullptr);
            processor.releaseResources();

            std::sort (times.begin(), times.end());
            std::sort (cpuTimes.begin(), cpuTimes.end());
            const auto quantile = [] (const std::vector<double>& list, double q)
            { return list.empty() ? 0.0 : list[std::min (list.size() - 1, (size_t) (q * (double) list.size()))]; };
            figures.p50Us = quantile (times, 0.5);
            figures.p99Us = quantile (times, 0.99);
            figures.p99CpuUs = quantile (cpuTimes, 0.99);
            figures.worstCpuUs = cpuTimes.empty() ? 0.0 : cpuTimes.back();
            figures.worstUs = times.empty() ? 0.0 : times.back();
        }
        return figures;
    }

    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 64;

private:
    void run()
    {
        pthread_setname_np (pthread_self(), "bench audio");
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);
        const auto start = std::chrono::steady_clock::now();
        const auto warmUp = (juce::int64) (rate / 2);
        juce::int64 samples = 0;
        double slowest = 0.0;

        while (! done.load())
        {
            buffer.clear();
            midi.clear();
            std::size_t allocations = 0, locks = 0, waits = 0;
            rusage usageBefore{}, usageAfter{};
            getrusage (RUSAGE_THREAD, &usageBefore);
            const auto cpuBefore = threadCpuSeconds();
            const auto before = std::chrono::steady_clock::now();
            {
                harvex::test::ScopedAllocationCounter allocationCounter;
                harvex::test::ScopedLockWaitCounter lockCounter;
                processor.processBlock (buffer, midi);
                allocations = allocationCounter.getCount();
                locks = lockCounter.getLocks();
                waits = lockCounter.getWaits();
            }
            const auto after = std::chrono::steady_clock::now();
            const auto cpuUs = (threadCpuSeconds() - cpuBefore) * 1.0e6;
            getrusage (RUSAGE_THREAD, &usageAfter);
            const auto sleeps = usageAfter.ru_nvcsw - usageBefore.ru_nvcsw;
            const auto preemptions = usageAfter.ru_nivcsw - usageBefore.ru_nivcsw;

            if (samples >= warmUp)
            {
                ++figures.blocks;
                figures.allocations += allocations;
                figures.locks += locks;
                figures.waits += waits;
                for (const auto meta : midi)
                    if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                        ++figures.noteOns;
                const auto us = std::chrono::duration<double, std::micro> (after - before).count();
                figures.sleepingBlocks += sleeps > 0 ? 1 : 0;
                figures.preemptedBlocks += preemptions > 0 ? 1 : 0;
                if (us > slowest)
                {
                    slowest = us;
                    figures.worstAtSeconds = std::chrono::duration<double> (before - start).count();
                    figures.worstSleeps = sleeps;
                    figures.worstPreemptions = preemptions;
                }
                if (times.size() < times.capacity())
                {
                    times.push_back (us);
                    cpuTimes.push_back (cpuUs);
                }
            }

            samples += blockSize;
            if (transport.playing.load())
                transport.samples = samples;
            std::this_thread::sleep_until (start +
                                           std::chrono::microseconds ((juce::int64) ((double) samples / rate * 1.0e6)));
        }
    }

    HarvexAudioProcessor& processor;
    test::HostTransport transport;
    std::atomic<bool> done{false};
    std::vector<double> times, cpuTimes;
    AudioFigures figures;
    std::thread thread;
};

/**
    Counts, per view class, the repaints the views ask for and the paint passes that reach them: a
    counting cached image on every component of the tree (those with a cached image of their own
    keep it) that paints the component exactly as JUCE would without it. A repaint request counts
    for the view that made it, not for the parents it passes up to. Message thread only; attach()
    again to reach components made since.
*/
class PaintCounter
{
public:
    struct Counts
    {
        int requests = 0, paints = 0;
    };

    /** Keeps a picture of each view that asks for a repaint and, on check(), counts the requests
        after which the view looks as it did: repaints of content that did not change. */
    void setComparingPictures (bool compare) { comparing = compare; }

    void attach (juce::Component& root)
    {
        if (root.getCachedComponentImage() == nullptr)
            root.setCachedComponentImage (new CountingImage (*this, root));

        for (auto* child : root.getChildren())
            attach (*child);
    }

    /** Takes a picture of each view that asked for a repaint since the last check and counts an
        unchanged repaint when it matches the view's previous picture. */
    void check()
    {
        for (auto& [address, component] : pending)
        {
            if (component == nullptr || component->getWidth() <= 0 || component->getHeight() <= 0)
                continue;
            auto now = component->createComponentSnapshot (component->getLocalBounds(), true, 1.0f);
            auto& last = pictures[address];
            if (last.isValid() && samePixels (last, now))
                ++unchanged[classOf (*component)];
            last = now;
        }
        pending.clear();
    }

    void reset()
    {
        counts.clear();
        unchanged.clear();
    }

    const std::map<std::string, Counts>& getCounts() const noexcept { return counts; }
    const std::map<std::string, int>& getUnchanged() const noexcept { return unchanged; }

    int totalRequests() const
    {
        int total = 0;
        for (const auto& entry : counts)
            total += entry.second.requests;
        return total;
    }

    static std::string classOf (const juce::Component& component)
    {
        int status = 0;
        const auto* mangled = typeid (component).name();
        std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (mangled, nullptr, nullptr, &status),
                                                      std::free);
        std::string text = status == 0 && name != nullptr ? name.get() : mangled;
        if (text.rfind ("harvex::", 0) == 0)
            text = text.substr (8);
        return text;
    }

private:
    struct CountingImage : juce::CachedComponentImage
    {
        CountingImage (PaintCounter& c, juce::Component& o)
            : counter (c)
            , owner (o)
            , name (classOf (o))
        {
        }

        void paint (juce::Graphics& g) override
        {
            ++counter.counts[name].paints;
            owner.paintEntireComponent (g, false);
        }

        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }

        bool invalidate (const juce::Rectangle<int>&) override
        {
            // A child's request passes up through each parent at once: it counts for the child.
            if (counter.lastParent != &owner)
            {
                ++counter.counts[name].requests;
                if (counter.comparing)
                    counter.pending[&owner] = &owner;
            }
            counter.lastParent = owner.getParentComponent();
            return true;
        }

        void releaseResources() override {}

        PaintCounter& counter;
        juce::Component& owner;
        const std::string name;
    };

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < da.height; ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (da.width * da.pixelStride)) != 0)
                return false;
        return true;
    }

    std::map<std::string, Counts> counts;
    std::map<std::string, int> unchanged;
    std::map<juce::Component*, juce::Component::SafePointer<juce::Component>> pending;
    std::map<juce::Component*, juce::Image> pictures;
    juce::Component* lastParent = nullptr;
    bool comparing = false;
};

} // namespace harvex::bench
