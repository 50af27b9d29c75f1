#include "support/ui/KitFixtures.h"
#include "ui/shell/kit/Visibility.h"

namespace harvex::test
{
namespace
{
    class DisplayVisibility : public DisplayTest
    {
    };

    // The polling views' cheap visibility agrees with isShowing() on a window that is not
    // minimised: off the desktop, on it, under a hidden parent, hidden itself, and after the
    // window went.
    TEST_F (DisplayVisibility, AgreesWithIsShowingOnAWindowThatIsNotMinimised)
    {
        juce::Component window, panel, tile;
        window.addAndMakeVisible (panel);
        panel.addAndMakeVisible (tile);
        panel.setBounds (0, 0, 100, 50);
        tile.setBounds (0, 0, 20, 20);

        const auto expectState = [&] (bool expected, const char* where)
        {
            EXPECT_EQ (isVisibleOnDesktop (tile), expected) << where;
            EXPECT_EQ (tile.isShowing(), expected) << where;
        };

        window.setVisible (true);
        expectState (false, "the window is not on the desktop");

        showOnDesktop (window, 200, 100);
        expectState (true, "on the desktop");

        panel.setVisible (false);
        expectState (false, "under a hidden parent");
        panel.setVisible (true);
        tile.setVisible (false);
        expectState (false, "hidden itself");
        tile.setVisible (true);
        expectState (true, "shown again");

        window.removeFromDesktop();
        expectState (false, "the window went");
    }
} // namespace
} // namespace harvex::test
