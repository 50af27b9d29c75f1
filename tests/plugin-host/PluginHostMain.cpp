#include "PluginHostSupport.h"

// A host window that closes takes the plug-in's X window with it, and a request the plug-in's JUCE
// makes on it in between gets BadWindow. Hosts install an X error handler for this (JUCE's own
// applications ignore every error); this one lets BadWindow pass and counts every other error.
static int otherXErrors = 0;

static int onXError (Display*, XErrorEvent* event)
{
    if (event->error_code != BadWindow)
    {
        ++otherXErrors;
        std::fprintf (stderr, "X error %d (request %d)\n", (int) event->error_code, (int) event->request_code);
    }
    return 0;
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    XSetErrorHandler (onXError);

    // The plug-ins open the user's settings file, so they get a home folder of their own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("harvex-host-home-" + juce::Uuid().toString());
    home.getChildFile (".config").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    // The settings stay at their defaults, as a user's are: OpenGL where the display offers it.
    home.getChildFile (".config/Quindle Works/Harvex2").createDirectory();

    auto result = RUN_ALL_TESTS();
    if (otherXErrors > 0)
    {
        std::fprintf (stderr, "%d X errors other than BadWindow\n", otherXErrors);
        result = 1;
    }
    home.deleteRecursively();

    // The lock file that the settings layer names after the settings file it guards.
    const auto settingsFile = home.getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto lockName = settingsFile.getFileName() + "."
                        + juce::String::toHexString (settingsFile.getFullPathName().hashCode64());
    for (auto* lockFolder : { "/var/tmp", "/tmp" })
        juce::File (lockFolder).getChildFile (lockName).deleteFile();

    return result;
}
