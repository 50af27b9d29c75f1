#include "StartupBench.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Every hub opens the user's settings file, so no benchmark may see the real home folder: the run
// gets a scratch HOME and config folder of its own, set before anything reads them.
class ScratchHome
{
public:
    ScratchHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("harvex-bench-home-" + juce::Uuid().toString()))
    {
        folder.getChildFile (".config").createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome() { folder.deleteRecursively(); }

private:
    const juce::File folder;
};
} // namespace

int main (int argc, char** argv)
{
    const ScratchHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc > 1 && std::strcmp (argv[1], harvex::bench::startupChildFlag) == 0)
        return harvex::bench::runStartupChild();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
