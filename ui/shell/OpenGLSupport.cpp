#include "ui/shell/OpenGLSupport.h"

#include <chrono>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Xlib's macros (None, Bool, Status) clash with JUCE's names: nothing of JUCE comes after these.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace harvex
{

namespace
{
    juce::String glText (GLenum name)
    {
        const auto* text = reinterpret_cast<const char*> (glGetString (name));
        return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
    }

    OpenGLReport unavailable (const juce::String& why)
    {
        OpenGLReport report;
        report.problem = why;
        return report;
    }
} // namespace

OpenGLReport probeOpenGL (const char* displayName)
{
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's driver makes a one-time allocation that it never frees, and the display closed below
    // unloads the driver, so that the leak check would find it without a name to suppress it by.
    __lsan::ScopedDisabler driverAllocations;
#endif

    auto* display = XOpenDisplay (displayName);

    if (display == nullptr)
        return unavailable ("no X display");

    OpenGLReport report;
    int errorBase = 0, eventBase = 0;

    if (! glXQueryExtension (display, &errorBase, &eventBase))
    {
        XCloseDisplay (display);
        return unavailable ("the display has no GLX");
    }

    // The attributes JUCE's context asks for by default, so that a yes here is a yes there.
    const int attributes[] = {GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_ALPHA_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              16,
                              None};
    int numConfigs = 0;
    auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes, &numConfigs);
    XVisualInfo* visual = nullptr;

    if (configs == nullptr || numConfigs == 0 || (visual = glXGetVisualFromFBConfig (display, configs[0])) == nullptr)
    {
        if (configs != nullptr)
            XFree (configs);

        XCloseDisplay (display);
        return unavailable ("GLX offers no frame buffer the editor can use");
    }

    const auto root = RootWindow (display, visual->screen);
    XSetWindowAttributes windowAttributes{};
    windowAttributes.colormap = XCreateColormap (display, root, visual->visual, AllocNone);
    windowAttributes.border_pixel = 0;
    const auto window = XCreateWindow (display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput, visual->visual,
                                       CWBorderPixel | CWColormap, &windowAttributes);
    auto context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True);

    if (context == nullptr)
        report.problem = "GLX made no context";
    else if (! glXMakeCurrent (display, window, context))
        report.problem = "the context did not become current";
    else
    {
        report.renderer = glText (GL_RENDERER);
        report.version = glText (GL_VERSION);
        report.available = report.renderer.isNotEmpty();

        if (! report.available)
            report.problem = "the context names no renderer";

        glXMakeCurrent (display, None, nullptr);
    }

    if (context != nullptr)
        glXDestroyContext (display, context);

    XDestroyWindow (display, window);
    XFreeColormap (display, windowAttributes.colormap);
    XFree (visual);
    XFree (configs);
    // The connection stays open till the process ends: closing it unloads Mesa's driver, whose exit handlers
    // would then call into unmapped code when the host quits.
    return report;
}

std::optional<OpenGLReport> askServerAboutOpenGL (const char* displayName)
{
    auto* display = XOpenDisplay (displayName);

    if (display == nullptr)
        return unavailable ("no X display");

    const auto has = [display] (const char* name)
    {
        int opcode = 0, event = 0, error = 0;
        return XQueryExtension (display, name, &opcode, &event, &error) != False;
    };
    std::optional<OpenGLReport> answer;

    if (! has ("GLX"))
        answer = unavailable ("the display has no GLX");
    else if (! has ("DRI3") && ! has ("DRI2") && ! has ("NV-GLX"))
        answer = unavailable ("the display offers no direct rendering, so OpenGL would draw on the processor");

    // No GL driver has been loaded on this connection, so closing it unloads nothing.
    XCloseDisplay (display);
    return answer;
}

bool isSoftwareGLRenderer (const juce::String& renderer)
{
    for (auto* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (renderer.containsIgnoreCase (name))
            return true;

    return false;
}

RenderingChoice chooseRendering (bool settingOn, const OpenGLReport& report, bool acceptSoftwareRenderer)
{
    if (! settingOn)
        return {false, "the \"openGLRendering\" setting is off"};

    if (! report.available)
        return {false, "no OpenGL: " + report.problem};

    // JUCE's OpenGL renderer needs shaders, from OpenGL 2.0 on.
    if (report.version.getIntValue() < 2)
        return {false, "OpenGL " + report.version.upToFirstOccurrenceOf (" ", false, false) + " is too old"};

    if (isSoftwareGLRenderer (report.renderer) && ! acceptSoftwareRenderer)
        return {false, report.renderer + " draws on the processor, slower than the software renderer"};

    return {true, "OpenGL on " + report.renderer};
}

bool isSoftwareOpenGLAccepted()
{
    const auto* value = std::getenv ("HARVEX_FORCE_OPENGL");
    return value != nullptr && juce::String (value) == "1";
}

//==============================================================================
OpenGLProbe& OpenGLProbe::getInstance()
{
    static OpenGLProbe probe;
    return probe;
}

OpenGLProbe::~OpenGLProbe()
{
    finish();

    if (thread.joinable())
        thread.detach();
}

void OpenGLProbe::finish()
{
    if (! thread.joinable())
        return;

    // The driver the probe unloads as it ends must not meet the process's exit or the library's
    // unloading: wait a while for it.
    std::unique_lock lock (shared->mutex);
    const auto finished =
        shared->done.wait_for (lock, std::chrono::seconds (2), [this] { return shared->report.has_value(); });
    lock.unlock();

    if (finished)
        thread.join();
}

std::optional<OpenGLReport> OpenGLProbe::poll()
{
    if (final.has_value())
        return final;

    if (! started)
    {
        started = true;
        const auto* name = std::getenv ("DISPLAY");
        std::string displayName = name != nullptr ? name : "";

        try
        {
            thread = std::thread (
                [state = shared, displayName]
                {
                    // Loading Mesa's driver to learn that it draws on the processor would cost
                    // the process some 50 MB; the server tells that alone (unless tests want it).
                    const auto* n = displayName.empty() ? nullptr : displayName.c_str();
                    auto answer = isSoftwareOpenGLAccepted() ? std::nullopt : askServerAboutOpenGL (n);
                    auto report = answer.has_value() ? *answer : probeOpenGL (n);
                    const std::lock_guard lock (state->mutex);
                    state->report = std::move (report);
                    state->done.notify_all();
                });
        }
        catch (const std::system_error&)
        {
            final = unavailable ("the probe's thread did not start");
            return final;
        }
    }

    {
        const std::lock_guard lock (shared->mutex);

        if (shared->report.has_value())
            final = shared->report;
    }

    // The thread has set its report and only returns now.
    if (final.has_value() && thread.joinable())
        thread.join();

    return final;
}

void OpenGLProbe::giveUp()
{
    if (! final.has_value())
        final = unavailable ("the probe gave no answer in time");
}

void OpenGLProbe::markFailed (const juce::String& why)
{
    final = unavailable (why);
}

void OpenGLProbe::setReportForTesting (std::optional<OpenGLReport> report)
{
    if (thread.joinable())
        thread.join();

    shared = std::make_shared<Shared>();
    started = true;
    final = std::move (report);
}

} // namespace harvex
