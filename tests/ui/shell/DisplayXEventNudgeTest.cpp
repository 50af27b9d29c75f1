#include "ui/shell/XEventNudge.h"

#include "support/ui/KitFixtures.h"

// Last: Xlib's macros clash with JUCE's and GoogleTest's names.
#include <X11/Xlib.h>

namespace harvex::test
{
namespace
{
    struct PressedTarget : juce::Component
    {
        int presses = 0;
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
    };

    using DisplayXEventNudgeTest = DisplayTest;

    // A press that a round trip on JUCE's connection (as the OpenGL render thread makes every frame)
    // read into Xlib's queue waits there while nothing else comes in; the nudge lets JUCE take it.
    TEST_F (DisplayXEventNudgeTest, APressLeftInXlibsQueueReachesTheWindow)
    {
        auto* display = static_cast<Display*> (XEventNudge::juceDisplay());
        ASSERT_NE (display, nullptr) << "no X display";
        PressedTarget target;
        showOnDesktop (target, 200, 100);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        const auto window = (::Window) (juce::pointer_sized_int) target.getWindowHandle();

        // The press comes from another client, as the server sends a user's; the round trip reads it
        // off the socket into the queue.
        auto* other = XOpenDisplay (XDisplayString (display));
        ASSERT_NE (other, nullptr);
        XEvent press{};
        press.xbutton.type = ButtonPress;
        press.xbutton.window = window;
        press.xbutton.root = DefaultRootWindow (other);
        press.xbutton.x = 50;
        press.xbutton.y = 50;
        press.xbutton.button = Button1;
        press.xbutton.same_screen = True;
        press.xbutton.time = CurrentTime;
        XSendEvent (other, window, False, ButtonPressMask, &press);
        XSync (other, False);
        XCloseDisplay (other);
        XLockDisplay (display);
        XSync (display, False);
        const auto queued = XEventsQueued (display, QueuedAlready);
        XUnlockDisplay (display);
        ASSERT_GT (queued, 0) << "the press waits in the queue";

        // Left alone, the press waits until another event comes in on the socket.
        XEventNudge nudge;
        nudge.start (target);
        EXPECT_TRUE (nudge.nudgeIfWaiting()) << "the nudge finds the press waiting";
        juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        EXPECT_EQ (target.presses, 1) << "the nudged window took the press";
        nudge.stop();
        target.removeFromDesktop();
    }
} // namespace
} // namespace harvex::test
