/*
 * Checks when the interface may draw with OpenGL, first as a plain decision on made-up reports,
 * then against real X displays. The table test hands chooseRendering a setting, a report and a
 * software flag, and looks at the choice and its reason. The display tests ask Xlib which
 * extensions a server offers and hold probeOpenGL and askServerAboutOpenGL to that, so what they
 * expect depends on the machine. The last one also watches which libraries are loaded, a state
 * shared by the whole process.
 */
#include "ui/shell/OpenGLSupport.h"

#include <gtest/gtest.h>
#include <link.h>

// Last: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace harvex::test
{
namespace
{
    TEST (Rendering, OpenGLOnlyWhereAllowedAndAGPUDrawsIt)
    {
        // Marks each report as available, so a refusal in the table comes from the setting, the
        // renderer or the version.
        const auto report = [] (const char* renderer, const char* version)
        {
            OpenGLReport r;
            r.available = true;
            r.renderer = renderer;
            r.version = version;
            return r;
        };
        OpenGLReport none;
        none.problem = "the display has no GLX";

        struct Row
        {
            bool setting;
            OpenGLReport report;
            bool acceptSoftware, openGL;
            // A fragment the reason must contain, so the wording around it may change without
            // breaking the row.
            const char* reasonHas;
        };

        // The llvmpipe renderer is refused in one row and taken in another, where acceptSoftware
        // is true. That flag does not lift the version check: "1.5 Mesa" is still too old. The
        // last row shows the order of reasons: with the setting off and no GLX, the setting is the
        // one named.
        const Row rows[] = {
            {true, report ("AMD Radeon RX 6600 (radeonsi, navi23)", "4.6 (Compatibility Profile) Mesa 22.3.6"), false,
             true, "Radeon"},
            {false, report ("AMD Radeon RX 6600", "4.6"), false, false, "setting is off"},
            {true, report ("llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6"), false, false,
             "llvmpipe"},
            {true, report ("softpipe", "3.3 Mesa"), false, false, "processor"},
            {true, report ("Mesa X11 Software Rasterizer", "2.1 Mesa"), false, false, "processor"},
            {true, report ("llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 Mesa"), true, true, "llvmpipe"},
            {true, report ("Intel(R) 965G", "1.5 Mesa"), true, false, "too old"},
            {true, none, true, false, "no GLX"},
            {false, none, true, false, "setting is off"},
        };

        for (const auto& row : rows)
        {
            const auto choice = chooseRendering (row.setting, row.report, row.acceptSoftware);
            EXPECT_EQ (choice.openGL, row.openGL) << row.report.renderer;
            EXPECT_TRUE (choice.reason.contains (row.reasonHas)) << choice.reason;
        }
    }

    // The probe's answer agrees with the display's own, and an absent display is a plain no.
    TEST (DisplayRendering, TheProbeFindsOpenGLExactlyWhereTheDisplayHasGLX)
    {
        const auto nowhere = probeOpenGL (":4711");
        EXPECT_FALSE (nowhere.available);
        EXPECT_EQ (nowhere.problem, "no X display");

        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            GTEST_SKIP() << "no display";

        int opcode = 0, event = 0, error = 0;
        const bool hasGLX = XQueryExtension (display, "GLX", &opcode, &event, &error);
        // Closed before the probe runs, so the probe has to open a connection of its own.
        XCloseDisplay (display);

        const auto here = probeOpenGL (nullptr);
        EXPECT_EQ (here.available, hasGLX) << here.problem;
        if (hasGLX)
        {
            EXPECT_TRUE (here.renderer.isNotEmpty());
            // getIntValue reads the leading digits, so "4.6 (Compatibility Profile)" counts as 4.
            EXPECT_GE (here.version.getIntValue(), 2) << here.version;
        }
        else
        {
            EXPECT_EQ (here.problem, "the display has no GLX");
        }
    }

    /** A GL driver (Mesa's DRI or Gallium library) is loaded into the process. */
    bool isGLDriverLoaded()
    {
        bool found = false;
        // Visits the shared objects loaded at this moment. The callback is passed as a C function
        // pointer and so can capture nothing; the flag reaches it through the data pointer.
        dl_iterate_phdr (
            [] (dl_phdr_info* info, size_t, void* data)
            {
                const juce::String name (info->dlpi_name != nullptr ? info->dlpi_name : "");
                if (name.contains ("_dri.so") || name.contains ("libgallium"))
                    *static_cast<bool*> (data) = true;
                // Zero continues the walk; another value would end it.
                return 0;
            },
            &found);
        return found;
    }

    // Where no GPU could draw (no GLX, or no direct rendering, as on a headless or remote server) the
    // server's extensions settle the answer, and no GL driver comes into the process for it.
    TEST (DisplayRendering, TheServerAloneAnswersWhereNoGPUCouldDraw)
    {
        // (Another test of the same run may have loaded one already.)
        const auto loadedBefore = isGLDriverLoaded();
        // value_or turns a missing answer into an empty report, so the comparison fails instead of
        // reading an empty optional.
        EXPECT_EQ (askServerAboutOpenGL (":4711").value_or (OpenGLReport{}).problem, "no X display");

        for (const auto* variable : {"DISPLAY", "HARVEX_DISPLAY_WITHOUT_GLX"})
        {
            const auto* name = std::getenv (variable);
            auto* display = name != nullptr ? XOpenDisplay (name) : nullptr;
            // An unset variable and a display that does not open are both passed over.
            if (display == nullptr)
                continue;

            const auto has = [display] (const char* extension)
            {
                int opcode = 0, event = 0, error = 0;
                return XQueryExtension (display, extension, &opcode, &event, &error) != False;
            };
            const auto glx = has ("GLX"), direct = has ("DRI3") || has ("DRI2") || has ("NV-GLX");
            XCloseDisplay (display);

            const auto answer = askServerAboutOpenGL (name);
            // With GLX and a direct rendering extension the server cannot settle the question, so
            // the answer must be empty rather than a yes.
            if (glx && direct)
            {
                EXPECT_FALSE (answer.has_value()) << name;
                continue;
            }
            ASSERT_TRUE (answer.has_value()) << name;
            EXPECT_FALSE (answer->available);
            EXPECT_EQ (answer->problem,
                       glx ? "the display offers no direct rendering, so OpenGL would draw on the processor"
                           : "the display has no GLX")
                << name;
            EXPECT_EQ (chooseRendering (true, *answer, false).openGL, false);
        }
        EXPECT_EQ (isGLDriverLoaded(), loadedBefore);
    }

} // namespace
} // namespace harvex::test
