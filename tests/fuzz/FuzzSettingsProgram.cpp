// The settings file as the settings program HarvexSettings opens it: read by its manager, then
// shown by its window's content. Needs an X display (scripts/fuzz.sh starts one).
#include "FuzzSupport.h"
#include "settings-app/App.h"
#include "settings-app/HarvexCoreLookAndFeel.h"
#include "settings-app/ManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    // Never destroyed, as JUCE is never shut down: at exit its font names may already be gone.
    static auto* look = []
    {
        auto* l = new juce::SharedResourcePointer<HarvexCoreLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (&l->get());
        return l;
    }();
    juce::ignoreUnused (look);
    static const auto file = harvex::fuzz::scratchFolder().getChildFile ("Harvex2.settings");

    if (! harvex::fuzz::writeFile (file, data, size))
        return 0;

    {
        ManagerImpl manager (file);
        App app (manager);
        app.setSize (800, 560);
        juce::Image image (juce::Image::ARGB, 200, 140, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (0.25f));
        app.paintEntireComponent (g, true);
        harvex::fuzz::dispatchMessages();
    }

    // A copy kept of an unreadable file goes with the input.
    for (const auto& kept : harvex::fuzz::scratchFolder().findChildFiles (juce::File::findFiles, false, "Harvex2.unreadable-*"))
        kept.deleteFile();

    return 0;
}
