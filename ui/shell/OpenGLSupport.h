#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace harvex
{

/** What OpenGL a display offers. */
struct OpenGLReport
{
    /** A context came up and became current. */
    bool available = false;
    juce::String renderer, version;
    /** Why not, when not available. */
    juce::String problem;
};

/** Asks the X display (nullptr: $DISPLAY) for a context through a connection and an unmapped window
    of its own, so that no editor's window is ever touched. Blocks; safe on any thread. */
OpenGLReport probeOpenGL (const char* displayName);

/** The answer the X server alone gives, without loading any GL driver into the process: no display,
    no GLX, or no direct rendering (no DRI3, DRI2 or NVIDIA's GLX), where Mesa could only draw on the
    processor. Nothing when a driver must be asked (probeOpenGL). */
std::optional<OpenGLReport> askServerAboutOpenGL (const char* displayName);

/** True for renderers that draw on the processor (Mesa's llvmpipe, softpipe, swrast, ...). */
bool isSoftwareGLRenderer (const juce::String& renderer);

/** The editor's rendering and why. */
struct RenderingChoice
{
    bool openGL = false;
    juce::String reason;
};

/** OpenGL only when the setting allows it, a context came up and a GPU draws it: a software GL
    renderer is slower than JUCE's own and holds far more memory. acceptSoftwareRenderer lets tests
    drive the OpenGL path on Mesa. */
RenderingChoice chooseRendering (bool settingOn, const OpenGLReport& report, bool acceptSoftwareRenderer);

/** "HARVEX_FORCE_OPENGL=1" in the environment: a software GL renderer is taken too (tests). */
bool isSoftwareOpenGLAccepted();

/**
    The process's one probe: it runs once, on a thread of its own, and every editor reads its report.
    Message thread only.
*/
class OpenGLProbe
{
public:
    static OpenGLProbe& getInstance();
    ~OpenGLProbe();

    /** The report, starting the probe on the first call; nothing while it runs. */
    std::optional<OpenGLReport> poll();

    /** Waits a while for a running probe to end: an editor that closes calls it, so that no probe
        is left running when the host unloads the plug-in or exits. */
    void finish();

    /** An editor waited long enough: from now on every editor reads "no answer in time". */
    void giveUp();

    /** An editor's context never came up: later editors render in software. */
    void markFailed (const juce::String& why);

    /** Tests: a fixed report, or none (an answer that never comes), and no thread. */
    void setReportForTesting (std::optional<OpenGLReport> report);

private:
    OpenGLProbe() = default;

    struct Shared
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<OpenGLReport> report;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread thread;
    std::optional<OpenGLReport> final;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE (OpenGLProbe)
};

} // namespace harvex
