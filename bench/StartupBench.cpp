#include "StartupBench.h"

#include "core/HarvexAudioProcessor.h"
#include "core/settings/SettingsPaths.h"
#include "engine/instrument/HarvexSamplerSound.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

// Instances that start at once, as a DAW opens a project: each measurement runs in a process of its
// own, so that the process-wide tables and sounds start cold. The child creates eight instruments
// one after the other on its message thread, with the installed sounds that HARVEX_RENDERED_SOUNDS
// names, and drives each from an audio thread of its own as a host would.
namespace
{
using Clock = std::chrono::steady_clock;

constexpr int numInstances = 8;
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

double residentMegabytes()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto fields = juce::StringArray::fromTokens (statm, " ", {});
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (double) ::getpagesize() / (1024.0 * 1024.0) : 0.0;
}

/** One instance and the host's audio thread that plays a held C3 into it every few milliseconds. */
struct Instance
{
    Instance()
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        renderBlock();
    }

    ~Instance()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }

    void startAudio()
    {
        audio = std::thread (
            [this]
            {
                while (running.load())
                {
                    renderBlock();
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });
    }

    void renderBlock()
    {
        midi.clear();
        if (! audible.load())
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);
        if (! audible.load() && buffer.getMagnitude (0, blockSize) > 1.0e-4f)
        {
            audibleMs.store (msSince (created));
            audible.store (true);
        }
    }

    const Clock::time_point created = Clock::now();
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
    std::atomic<bool> running{true}, audible{false};
    std::atomic<double> audibleMs{-1.0};
    std::thread audio;
};

bool waitUntilAudible (std::vector<std::unique_ptr<Instance>>& instances, double timeoutMs)
{
    const auto start = Clock::now();
    while (msSince (start) < timeoutMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        if (std::all_of (instances.begin(), instances.end(), [] (auto& i) { return i->audible.load(); }))
            return true;
    }
    return false;
}

/** The bytes of the distinct samples the instances' samplers hold. */
double sampleMegabytes (std::vector<std::unique_ptr<Instance>>& instances)
{
    std::set<const void*> seen;
    double bytes = 0.0;
    for (auto& instance : instances)
    {
        auto& synth = instance->processor.getManager().getSoundManager().getSynthesiser();
        for (int i = 0; i < synth.getNumSounds(); ++i)
        {
            const auto* sound = dynamic_cast<const harvex::HarvexSamplerSound*> (synth.getSound (i).get());
            if (sound != nullptr && seen.insert (sound).second)
                bytes += (double) sound->getMemoryBytes();
        }
    }
    return bytes / (1024.0 * 1024.0);
}
} // namespace

namespace harvex::bench
{

int runStartupChild()
{
    const auto rendered = juce::SystemStats::getEnvironmentVariable ("HARVEX_RENDERED_SOUNDS", {});
    const auto sounds = harvex_settings_data::getDefaultSoundsFolder();
    sounds.getParentDirectory().createDirectory();
    if (rendered.isEmpty() || ! juce::File (rendered).createSymbolicLink (sounds, true))
        return 2;

    std::vector<std::unique_ptr<Instance>> instances;
    juce::String figures;

    const auto before = Clock::now();
    instances.push_back (std::make_unique<Instance>());
    figures << "first_ms=" << msSince (before);
    instances.back()->startAudio();
    if (! waitUntilAudible (instances, 5000.0))
        return 3;
    figures << " audible_ms=" << instances.back()->audibleMs.load();
    // Settled: the sound is in and the message thread has served what start-up queued.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    const auto residentOne = residentMegabytes();

    double furthestMs = 0.0, furtherTotalMs = 0.0;
    for (int i = 1; i < numInstances; ++i)
    {
        const auto start = Clock::now();
        instances.push_back (std::make_unique<Instance>());
        const auto ms = msSince (start);
        furthestMs = juce::jmax (furthestMs, ms);
        furtherTotalMs += ms;
        instances.back()->startAudio();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    if (! waitUntilAudible (instances, 10000.0))
        return 4;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    figures << " further_ms=" << furtherTotalMs / (numInstances - 1) << " further_max_ms=" << furthestMs
            << " rss_further_mb=" << (residentMegabytes() - residentOne) / (numInstances - 1)
            << " samples_mb=" << sampleMegabytes (instances);
    instances.clear();
    std::cout << "startup: " << figures << std::endl;
    return 0;
}

} // namespace harvex::bench

static void BM_StartupEightInstancesInFreshProcesses (benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable ("HARVEX_RENDERED_SOUNDS", {}).isEmpty())
    {
        state.SkipWithError ("HARVEX_RENDERED_SOUNDS names no rendered sounds folder");
        return;
    }

    // A DAW opening a project is a returning user's start: the measured children share one home, in
    // which a first child has started once already (its settings, its sync secret). That first-ever
    // start is reported apart, with "first_ever_" before its names.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("startup-home");
    const auto runChild = [&home] (juce::String& line, juce::String& error)
    {
        juce::ChildProcess child;
        juce::StringArray command;
        command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        command.add (harvex::bench::startupChildFlag);
        command.add (home.getFullPathName());
        if (! child.start (command))
            return error = "cannot start the child process", false;
        const auto output = child.readAllProcessOutput();
        line = juce::StringArray::fromLines (output).joinIntoString (" ").fromFirstOccurrenceOf ("startup: ", false,
                                                                                                  false);
        if (child.getExitCode() != 0 || line.isEmpty())
            return error = "child failed: " + output, false;
        std::cerr << "startup: " << line << std::endl;
        return true;
    };
    const auto parse = [] (const juce::String& line, const juce::String& prefix,
                           std::map<juce::String, std::vector<double>>& into)
    {
        for (const auto& pair : juce::StringArray::fromTokens (line.trim(), " ", {}))
            if (pair.contains ("="))
                into[prefix + pair.upToFirstOccurrenceOf ("=", false, false)].push_back (
                    pair.fromFirstOccurrenceOf ("=", false, false).getDoubleValue());
    };

    std::map<juce::String, std::vector<double>> figures;
    juce::String line, error;
    home.deleteRecursively();
    if (! runChild (line, error))
        return state.SkipWithError (error.toRawUTF8());
    parse (line, "first_ever_", figures);

    for (auto _ : state)
    {
        const auto start = Clock::now();
        if (! runChild (line, error))
            return state.SkipWithError (error.toRawUTF8());
        state.SetIterationTime (msSince (start) / 1000.0);
        parse (line, {}, figures);
    }
    home.deleteRecursively();

    // The worst of the runs: a target holds only when every run keeps it.
    for (const auto& [name, values] : figures)
        state.counters[name.toStdString()] = *std::max_element (values.begin(), values.end());
}
BENCHMARK (BM_StartupEightInstancesInFreshProcesses)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
