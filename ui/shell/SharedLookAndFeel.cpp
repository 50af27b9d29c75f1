/*
 * Counts the holds on one look-and-feel: the first constructor builds and installs it, and the
 * last destructor takes it out again, with the desktop's components told after each switch.
 */
#include "ui/shell/SharedLookAndFeel.h"

#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

namespace
{
    HarvexLookAndFeel* sharedLook = nullptr;
    int numHolds = 0;

    void tellEveryComponent()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i))
                c->sendLookAndFeelChange();
    }
} // namespace

SharedLookAndFeel::SharedLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (numHolds++ == 0)
    {
        sharedLook = new HarvexLookAndFeel();
        juce::LookAndFeel::setDefaultLookAndFeel (sharedLook);
        tellEveryComponent();
    }

    look = sharedLook;
}

SharedLookAndFeel::~SharedLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (--numHolds == 0)
    {
        // Another look set as the default in the meantime stays in place.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == sharedLook)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Told while the old look still exists, as components may use it until they have heard of
        // the change.
        tellEveryComponent();
        delete sharedLook;
        sharedLook = nullptr;
        // No editor is left to draw the shadows: their pictures go back to the host.
        ShadowCache::clear();
    }
}

int SharedLookAndFeel::getNumHolds() noexcept
{
    return numHolds;
}

} // namespace harvex
