#pragma once

#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsPaths.h"
#include "data/ExpressionTables.h"
#include "engine/instrument/SamplerFixtures.h"
#include "engine/playback/PlaybackEngine.h"
#include "support/AllocationCounter.h"
#include "support/LockWaitCounter.h"
#include "theory/VoicingProfiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace harvex::test
{

/** What one stress run of the processor measured on its audio thread. */
struct StressFigures
{
    std::size_t blocks = 0, countedBlocks = 0, allocations = 0, locks = 0, waits = 0;
    std::size_t allocatingBlocks = 0, waitingBlocks = 0, blocks64 = 0;
    // Locks of the mutex behind JUCE's message-thread test, which the message thread shares.
    std::size_t messageThreadMutexLocks = 0;
    double p50Us64 = 0.0, p99Us64 = 0.0, worstUs64 = 0.0;
    // The same blocks in the audio thread's own processor time, without the time it was preempted.
    double p99CpuUs64 = 0.0;
    // The p99 of each kind of 64-sample block: one that changes the mapped chord, one that follows
    // a longer block (and so its longer pause), and the rest.
    double p99Us64ChordChange = 0.0, p99Us64AfterLongBlock = 0.0, p99Us64Plain = 0.0;
    // How many of the slowest 1 % of the 64-sample blocks fell in the one second of the run that
    // holds the most of them, in percent: spread evenly over 30 s they would make about 3 %; a
    // machine that slows down for a few seconds at a time makes far more.
    double slowestInBusiestSecondPercent = 0.0;
    int edits = 0, soundChanges = 0, panics = 0;
    double editsPerSecond = 0.0;
    bool renderedSounds = false;
    // Whether the run held a CpuWakeLatencyRequest.
    bool wakeLatencyHeld = false;
};

/** While it lives, asks the kernel to keep every processor out of its sleep states, as a machine
    set up for low-latency audio does (the PM QoS request of /dev/cpu_dma_latency, at 0 µs). The
    audio thread's pause between blocks then leaves its core awake: when a core sleeps, the next
    block finds its caches cold and, in a virtual machine, may run on another physical core. The
    request ends when the file closes. Without write access to the file nothing is held, and
    isHeld() says so. */
class CpuWakeLatencyRequest
{
public:
    CpuWakeLatencyRequest()
    {
        fd = ::open ("/dev/cpu_dma_latency", O_WRONLY | O_CLOEXEC);
        const std::int32_t microseconds = 0;
        if (fd >= 0 && ::write (fd, &microseconds, sizeof (microseconds)) != (ssize_t) sizeof (microseconds))
        {
            ::close (fd);
            fd = -1;
        }
    }

    ~CpuWakeLatencyRequest()
    {
        if (fd >= 0)
            ::close (fd);
    }

    bool isHeld() const noexcept { return fd >= 0; }

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (CpuWakeLatencyRequest)
};

/** The sounds folder the default instrument plays: the rendered pack HARVEX_RENDERED_SOUNDS names,
    linked in as the default sounds folder, or else tiny fixture files of two sounds. The folder
    is put back when it goes. */
class StressSounds
{
public:
    StressSounds()
    {
        const auto folder = harvex_settings_data::getDefaultSoundsFolder();
        const auto rendered = juce::File (juce::SystemStats::getEnvironmentVariable ("HARVEX_RENDERED_SOUNDS", {}));
        if (rendered.isDirectory() && ! folder.exists())
        {
            folder.getParentDirectory().createDirectory();
            linked = rendered.createSymbolicLink (folder, false);
        }

        if (linked)
        {
            ids = {41, 33, 36};
        }
        else
        {
            fixtures.push_back (std::make_unique<InstalledSound> (folder, 41));
            fixtures.push_back (std::make_unique<InstalledSound> (folder, 54));
            ids = {41, 54};
        }
    }

    ~StressSounds()
    {
        // The link itself goes, not the pack it points at (deleteFile would see a folder).
        if (linked)
            ::unlink (harvex_settings_data::getDefaultSoundsFolder().getFullPathName().toRawUTF8());
    }

    bool isRendered() const noexcept { return linked; }
    std::vector<int> ids;

private:
    bool linked = false;
    std::vector<std::unique_ptr<InstalledSound>> fixtures;
};

/** The block sizes of a stress run, block after block: mostly 64 samples, and every size from 1
    to 4096 now and then. */
inline std::array<int, 256> stressBlockSizes()
{
    std::array<int, 256> sizes{};
    sizes.fill (64);
    const int others[] = {1, 7, 128, 333, 512, 1024, 2048, 4096};
    for (size_t k = 0; k < std::size (others); ++k)
        sizes[k * 31 + 3] = others[k];
    return sizes;
}

/** How long a stress run lasts: HARVEX_STRESS_SECONDS, or 30 s without a usable one. */
inline double stressSeconds()
{
    const auto* text = std::getenv ("HARVEX_STRESS_SECONDS");
    return text != nullptr && std::atof (text) > 0.0 ? std::atof (text) : 30.0;
}

/** The q quantile of the times, or 0 without any. */
inline double stressQuantile (std::vector<double> times, double q)
{
    if (times.empty())
        return 0.0;
    const auto index = (size_t) juce::jmin ((double) times.size() - 1, q * (double) times.size());
    std::nth_element (times.begin(), times.begin() + (std::ptrdiff_t) index, times.end());
    return times[index];
}

/** Of the times above the threshold, the share in percent that fell in the one second of the run
    holding the most of them. */
inline double shareInBusiestSecond (const std::vector<std::pair<double, double>>& secondsAndTimes, double threshold,
                                    double seconds)
{
    std::vector<int> perSecond ((size_t) std::ceil (seconds) + 2, 0);
    int above = 0;
    for (const auto& [atSeconds, us] : secondsAndTimes)
    {
        if (us > threshold)
        {
            ++above;
            ++perSecond[juce::jmin (perSecond.size() - 1, (size_t) juce::jmax (0.0, atSeconds))];
        }
    }
    return above > 0 ? 100.0 * *std::max_element (perSecond.begin(), perSecond.end()) / above : 0.0;
}

/**
    What a whole session adds to a stress run: the expression player on a "Melody" set that also
    plays the chord, voiced (the voicing preview on), the voice grouping profiles in turn, the
    host's MIDI buffer at the 2,048 bytes JUCE's VST3 wrapper reserves, and a panic each second. The
    hooks run on the message thread: open before the audio thread starts (an editor opens there),
    click after each edit, panic once a second (the header's button), close at the end. A missing
    panic hook asks the engine for the panic of all channels itself.
*/
struct StressSession
{
    std::function<void (HarvexAudioProcessor&)> open, click, panic, close;
};

/** The uuid of the first phrase set filed in the folder, or the null uuid. */
inline juce::Uuid firstExpressionSetIn (const juce::String& folder)
{
    for (const auto& entry : ExpressionTables::get().expressionSetsById)
        if (entry.second->folder == folder)
            return entry.second->uuid;
    return juce::Uuid::null();
}

/**
    The default instrument (live analysis on, the installed default sound, 32 voices) driven as a
    host drives it: processBlock on its own thread, paced at real time when asked, with mapped
    chords, key switches, sustain, system exclusive and pitch bend at block sizes from 1 to 4096,
    while the calling thread, the message thread, remaps keys, switches the arpeggio, strumming and
    scale lock, starts previews and list playback, presses panic and changes the sound: an edit and
    then editEveryMs of the message loop: 4 ms makes about 240 edits a second, 250 ms about four,
    the pace of a user's hands. The sound changes five times whatever the pace. Every block after the
    warm-up counts its heap calls and lock waits, except the first block of a new sound. With
    keepProcessorsAwake the run holds a CpuWakeLatencyRequest, where the machine grants it; with a
    session it is a whole session as StressSession says.
*/
inline StressFigures runProcessorStress (double seconds, bool paced, int editEveryMs = 4,
                                         bool keepProcessorsAwake = false, const StressSession* session = nullptr)
{
    constexpr double rate = 48000.0;
    constexpr int maxBlock = 4096;
    StressFigures figures;
    StressSounds sounds;
    figures.renderedSounds = sounds.isRendered();
    std::unique_ptr<CpuWakeLatencyRequest> awake;
    if (keepProcessorsAwake)
        awake = std::make_unique<CpuWakeLatencyRequest>();
    figures.wakeLatencyHeld = awake != nullptr && awake->isHeld();

    HarvexAudioProcessor processor (PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (rate, maxBlock);
    processor.prepareToPlay (rate, maxBlock);
    auto& manager = processor.getManager();
    auto& state = manager.getState();
    auto& engine = manager.getTransformer();
    auto& mapping = manager.getMappingController();

    const auto chordsFrom = [] (int root)
    {
        std::vector<std::shared_ptr<PlayableItem>> chords;
        for (int k = 0; k < 12; ++k)
            chords.push_back (std::make_shared<PlayableItem> (
                std::vector<int>{root + k, root + k + 4, root + k + 7, root + k + 11}, 0.8f));
        return chords;
    };
    mapping.mapItems (chordsFrom (48), 2);
    if (session != nullptr)
    {
        state.expressionState.isExpressionOn = true;
        state.expressionState.expressionSetUuid = firstExpressionSetIn ("Melody");
        state.expressionState.expressionPhrasePlayStyle = 1;
        state.voicingState.isVoicingPreviewOn = true;
        state.voicingState.voicingProfileId = voicingProfileIds::groupingC2B3;
        if (session->open)
            session->open (processor);
    }
    engine.refreshParameters();

    std::atomic<bool> done{false}, changingSound{false};
    std::atomic<int> soundGeneration{0};
    enum class BlockKind { plain, chordChange, afterLongBlock };
    struct Block64
    {
        double us, cpuUs, atSeconds;
        BlockKind kind;
    };
    std::vector<Block64> blocks64;
    blocks64.reserve (1 << 20);
    const auto threadCpuUs = []
    {
        timespec t{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1.0e6 + (double) t.tv_nsec * 1.0e-3;
    };

    ScopedLockWaitCounter::watch (ScopedLockWaitCounter::findMessageThreadIdMutex());
    std::thread audio (
        [&]
        {
            const auto sizes = stressBlockSizes();
            juce::AudioBuffer<float> buffer (2, maxBlock);
            juce::MidiBuffer midi;
            midi.ensureSize (session != nullptr ? 2048 : 1 << 17);
            const juce::uint8 sysexBody[] = {0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            const auto sysex = juce::MidiMessage::createSysExMessage (sysexBody, (int) sizeof (sysexBody));
            pthread_setname_np (pthread_self(), "stress audio");
            const auto clockStart = std::chrono::steady_clock::now();
            const auto warmUpSamples = (juce::int64) (rate * juce::jmin (0.2, seconds / 4.0));
            juce::int64 samples = 0;
            int lastGeneration = soundGeneration.load();
            int heldKey = -1;

            for (int block = 0; ! done.load(); ++block)
            {
                const auto n = sizes[(size_t) block % sizes.size()];
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
                for (int ch = 0; ch < 2; ++ch)
                {
                    auto* out = view.getWritePointer (ch);
                    for (int s = 0; s < n; ++s)
                        out[s] = 0.2f * (float) std::sin (0.05 * (double) (samples + s) * (ch + 1));
                }

                midi.clear();
                const bool changesChord = block % 9 == 0;
                if (changesChord)
                {
                    if (heldKey >= 0)
                        midi.addEvent (juce::MidiMessage::noteOff (1, heldKey), 0);
                    heldKey = 48 + (block / 9) % 12;
                    midi.addEvent (juce::MidiMessage::noteOn (1, heldKey, (juce::uint8) 100), n / 2);
                }
                if (block % 37 == 5)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + (block / 37) % 12, (juce::uint8) 90), 0);
                if (block % 37 == 7)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 36 + (block / 37) % 12), 0);
                if (block % 23 == 0)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (block / 23) % 2 == 0 ? 127 : 0), 0);
                if (block % 11 == 3)
                    midi.addEvent (sysex, n - 1);
                if (block % 3 == 1)
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (block % 50) * 40), n - 1);

                const bool soundBefore = changingSound.load();
                std::size_t allocations = 0, locks = 0, waits = 0, messageThreadLocks = 0;
                const auto cpuStart = threadCpuUs();
                const auto start = std::chrono::steady_clock::now();
                {
                    ScopedAllocationCounter allocationCounter;
                    ScopedLockWaitCounter lockCounter;
                    processor.processBlock (view, midi);
                    allocations = allocationCounter.getCount();
                    locks = lockCounter.getLocks();
                    waits = lockCounter.getWaits();
                    messageThreadLocks = lockCounter.getWatchedLocks();
                }
                const auto end = std::chrono::steady_clock::now();
                const auto cpuUs = threadCpuUs() - cpuStart;

                const auto generation = soundGeneration.load();
                const bool newSound = soundBefore || changingSound.load() || generation != lastGeneration;
                lastGeneration = generation;
                ++figures.blocks;
                if (samples >= warmUpSamples && ! newSound)
                {
                    ++figures.countedBlocks;
                    figures.allocations += allocations;
                    figures.locks += locks;
                    figures.waits += waits;
                    figures.messageThreadMutexLocks += messageThreadLocks;
                    figures.allocatingBlocks += allocations > 0 ? 1 : 0;
                    figures.waitingBlocks += waits > 0 ? 1 : 0;
                    if (n == 64 && blocks64.size() < blocks64.capacity())
                    {
                        const auto kind = changesChord ? BlockKind::chordChange
                                          : sizes[(size_t) (block + (int) sizes.size() - 1) % sizes.size()] > 64
                                              ? BlockKind::afterLongBlock
                                              : BlockKind::plain;
                        blocks64.push_back ({std::chrono::duration<double, std::micro> (end - start).count(), cpuUs,
                                             std::chrono::duration<double> (start - clockStart).count(), kind});
                    }
                }

                samples += n;
                if (paced)
                    std::this_thread::sleep_until (
                        clockStart + std::chrono::microseconds ((juce::int64) ((double) samples / rate * 1.0e6)));
            }
        });

    // The message thread: an edit, then the message loop for the pace's time.
    const auto begin = std::chrono::steady_clock::now();
    const auto deadline = begin + std::chrono::duration<double> (seconds);
    const auto soundEvery = std::chrono::duration<double> (seconds / 6.0);
    PlayableItem preview ({60, 64, 67}, 0.8f);
    PlaybackEngine::ItemList list;
    for (const auto& chord : chordsFrom (55))
        list.push_back (chord);
    auto* messageManager = juce::MessageManager::getInstance();
    int panics = 0;

    for (int edit = 0; std::chrono::steady_clock::now() < deadline; ++edit)
    {
        switch (edit % 12)
        {
            case 0:
                mapping.mapItems (chordsFrom (44 + (edit / 12) % 12), 2);
                break;
            case 1:
                state.arpState.isArpOn = ! state.arpState.isArpOn.get();
                break;
            case 2:
                state.strumState.isStrumOn = ! state.strumState.isStrumOn.get();
                break;
            case 3:
                state.triggerState.scaleLock = ! state.triggerState.scaleLock.get();
                break;
            case 4:
                engine.startPreview (preview, 2, edit % 8, 0);
                break;
            case 5:
                engine.stopPreview (preview, 2, (edit - 1) % 8, 0);
                break;
            case 6:
                engine.schedulePreviewNotes (preview, engine.getPreviewParameters());
                break;
            case 7:
                manager.getPlaybackEngine().play (PlaybackSource::browser, list);
                break;
            case 8:
                manager.getPlaybackEngine().stop (PlaybackStopRequest::all, false);
                break;
            case 9:
                engine.requestAllNotesOffAllChannels();
                break;
            case 10:
                engine.requestAllNotesOffOutputChannel();
                break;
            default:
                state.arpState.arpLatchOn = ! state.arpState.arpLatchOn.get();
                break;
        }
        ++figures.edits;

        if (session != nullptr)
        {
            // Voice grouping: the three grouping ranges in turn.
            if (edit % 12 == 11)
                state.voicingState.voicingProfileId =
                    voicingProfileIds::groupingC1B2 + (edit / 12) % 3;
            if (session->click)
                session->click (processor);
            if (std::chrono::steady_clock::now() - begin >= std::chrono::seconds (panics + 1))
            {
                if (session->panic)
                    session->panic (processor);
                else
                    engine.requestAllNotesOffAllChannels();
                ++panics;
            }
        }

        if (std::chrono::steady_clock::now() - begin >= soundEvery * (figures.soundChanges + 1))
        {
            changingSound = true;
            state.audioState.playbackSoundId = sounds.ids[(size_t) (figures.soundChanges + 1) % sounds.ids.size()];
            changingSound = false;
            ++soundGeneration;
            ++figures.soundChanges;
        }

        messageManager->runDispatchLoopUntil (juce::jmax (1, editEveryMs));
    }

    done = true;
    audio.join();
    ScopedLockWaitCounter::watch (nullptr);
    figures.panics = panics;
    if (session != nullptr && session->close)
        session->close (processor);
    figures.editsPerSecond =
        figures.edits / std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();

    std::vector<double> times, cpuTimes;
    std::array<std::vector<double>, 3> timesOfKind;
    std::vector<std::pair<double, double>> secondsAndTimes;
    for (const auto& b : blocks64)
    {
        times.push_back (b.us);
        cpuTimes.push_back (b.cpuUs);
        timesOfKind[(size_t) b.kind].push_back (b.us);
        secondsAndTimes.emplace_back (b.atSeconds, b.us);
    }

    figures.blocks64 = times.size();
    figures.p50Us64 = stressQuantile (times, 0.5);
    figures.p99Us64 = stressQuantile (times, 0.99);
    figures.worstUs64 = times.empty() ? 0.0 : *std::max_element (times.begin(), times.end());
    figures.p99CpuUs64 = stressQuantile (cpuTimes, 0.99);
    figures.p99Us64ChordChange = stressQuantile (timesOfKind[(size_t) BlockKind::chordChange], 0.99);
    figures.p99Us64AfterLongBlock = stressQuantile (timesOfKind[(size_t) BlockKind::afterLongBlock], 0.99);
    figures.p99Us64Plain = stressQuantile (timesOfKind[(size_t) BlockKind::plain], 0.99);

    // The slowest 1 %: those above the p99, counted per second of the run.
    figures.slowestInBusiestSecondPercent = shareInBusiestSecond (secondsAndTimes, figures.p99Us64, seconds);
    return figures;
}

} // namespace harvex::test
