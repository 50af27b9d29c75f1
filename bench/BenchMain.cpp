#include "StartupBench.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// After JUCE: Xlib's macros would clash with its names.
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Every hub opens the user's settings file, so no benchmark may see the real home folder: the run
// gets a scratch HOME and config folder of its own, set before anything reads them.
// A start-up child may be handed the home its parent keeps, as a returning user's.
class ScratchHome
{
public:
    explicit ScratchHome (const char* given)
        : folder (given != nullptr ? juce::File (given)
                                   : juce::File::getSpecialLocation (juce::File::tempDirectory)
                                         .getChildFile ("harvex-bench-home-" + juce::Uuid().toString()))
        , owned (given == nullptr)
    {
        folder.getChildFile (".config").createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome()
    {
        if (owned)
            folder.deleteRecursively();
    }

private:
    const juce::File folder;
    const bool owned;
};

// The editor benchmarks put windows on the display. A headless X server without a window manager
// (xvfb-run) has no window-manager atoms until a client makes them, and JUCE only looks them up, so
// the first window would die of BadAtom; the connection stays open for the run, so that the server
// does not reset and forget them.
class PreparedDisplay
{
public:
    PreparedDisplay()
    {
        const auto* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == 0 || (display = XOpenDisplay (nullptr)) == nullptr)
            return;

        const char* atoms[] = {
            "WM_PROTOCOLS",       "WM_TAKE_FOCUS",        "WM_DELETE_WINDOW",        "WM_CHANGE_STATE",
            "WM_STATE",           "_NET_WM_PING",         "_NET_WM_WINDOW_TYPE",     "_NET_WM_WINDOW_TYPE_NORMAL",
            "_NET_WM_STATE",      "_NET_WM_STATE_HIDDEN", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS",
            "_NET_FRAME_EXTENTS", "_NET_WORKAREA"};
        for (const auto* atom : atoms)
            XInternAtom (display, atom, False);
        XSync (display, False);
    }

    ~PreparedDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

private:
    Display* display = nullptr;
};
} // namespace

int main (int argc, char** argv)
{
    const auto isStartupChild = argc > 1 && std::strcmp (argv[1], harvex::bench::startupChildFlag) == 0;
    const ScratchHome home (isStartupChild && argc > 2 ? argv[2] : nullptr);
    const PreparedDisplay display;
    const juce::ScopedJuceInitialiser_GUI juce;
    if (isStartupChild)
        return harvex::bench::runStartupChild();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
