/*
 * Renders single shell components (header strip, about box, sync popup, guide, name popup, welcome
 * screen) on the headless display without the whole editor around them, and checks a few pixels. A
 * test builds its component, sets its state directly, then hands it to shoot(), which lays it out
 * over a dark backdrop, writes a named screenshot and returns the image. The probed positions are
 * tied to the sizes passed to shoot(), so a change of size or layout moves them.
 */
#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/SettingsTestSupport.h"
#include "support/ui/KitFixtures.h"
#include "ui/shell/AboutPopup.h"
#include "ui/shell/Guide.h"
#include "ui/shell/Header.h"
#include "ui/shell/SyncPopup.h"
#include "ui/shell/kit/BindIndicator.h"
#include "ui/shell/kit/ProgressionButtons.h"
#include "ui/shell/kit/ProgressionNamePopup.h"
#include "ui/shell/kit/WelcomeScreen.h"

namespace harvex::test
{
namespace
{
    /** A dark stand-in for the main view's background, so that popups show over something. */
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1b1e24)); }
    };

    class DisplayShellScreens : public DisplayTest
    {
    protected:
        // Declared before the hub, so it is constructed first and destroyed last: the hub's whole
        // life falls inside that of the temporary home.
        TemporaryHome home;
        HarvexManager hub{nullptr};

        // The content is borrowed: it is detached again at the end, so a test can change its state
        // and shoot the same object twice.
        juce::Image shoot (juce::Component& content, int w, int h, const juce::String& name)
        {
            Backdrop backdrop;
            backdrop.addAndMakeVisible (content);
            showOnDesktop (backdrop, w, h);
            // The backdrop has its size only after showOnDesktop, so the content is fitted to it
            // here and not earlier.
            content.setBounds (backdrop.getLocalBounds());
            auto picture = snapshot (backdrop);
            writeScreenshot (picture, name);
            backdrop.removeFromDesktop();
            backdrop.removeChildComponent (&content);
            return picture;
        }
    };

    TEST_F (DisplayShellScreens, HeaderWithToolbarAndBindIndicators)
    {
        // Lines up the header and the loose toolbar buttons in one component, so that one picture
        // covers them all.
        struct Strip : juce::Component
        {
            explicit Strip (HarvexManager& m)
                : header (m)
                , play ("harvex2bt2", &m)
                , loop ("harvex2bt2", &m)
                , browser (&m, "browser")
                , pad (&m, "Pad1")
            {
                for (juce::Component* c : std::initializer_list<juce::Component*>{&header, &play, &loop, &undo, &redo,
                                                                                  &save, &browser, &pad})
                    addAndMakeVisible (c);
            }
            void resized() override
            {
                header.setBounds (0, 5, 1000, 45);
                // Four buttons of 26 pixels step by 30 from x = 20, landing at 20, 50, 80 and 110;
                // x is then 140, where the wider save button goes and ends at 190, clear of the
                // indicators from 220 on.
                int x = 20;
                for (juce::Component* c : std::initializer_list<juce::Component*>{&play, &loop, &undo, &redo})
                {
                    c->setBounds (x, 70, 26, 22);
                    x += 30;
                }
                save.setBounds (x, 70, 50, 22);
                browser.setBounds (220, 70, 40, 22);
                pad.setBounds (270, 70, 40, 22);
            }
            Header header;
            ProgressionPlayButton play;
            ProgressionLoopButton loop;
            ProgressionUndoButton undo;
            ProgressionRedoButton redo;
            ProgressionSaveButton save;
            BindIndicator browser, pad;
        } strip (hub);

        // The height of 110 holds the header (y 5 to 50) and the button row (y 70 to 92). In the
        // probe below, the 5 is the header's own offset within the strip.
        const auto picture = shoot (strip, 1000, 110, "shell-header");
        // The logo's badge is filled in the accent colour.
        EXPECT_EQ (picture.getPixelAt (8 + 8, 5 + 1 + 19).getARGB(), look->findColour (100).getARGB());
    }

    TEST_F (DisplayShellScreens, AboutBoxPages)
    {
        AboutPopup about (hub);
        auto picture = shoot (about, 1000, 700, "shell-about-credits");
        EXPECT_EQ (picture.getPixelAt (500, 130).getARGB(), look->findColour (100).getARGB()) << "title band";
        EXPECT_EQ (picture.getPixelAt (700, 300).getARGB(), 0xffffffffu) << "white page";

        // Setting the index alone does not switch the page; showSelectedPage() has to follow. The
        // help and legal pages are only photographed, with no pixel checked.
        about.selectedPage = 1;
        about.showSelectedPage();
        shoot (about, 1000, 700, "shell-about-help");
        about.selectedPage = 2;
        about.showSelectedPage();
        shoot (about, 1000, 700, "shell-about-legal");
    }

    TEST_F (DisplayShellScreens, SyncPopup)
    {
        SyncPopup popup (hub);
        // No notification is sent, so the toggle changes its look without telling its listeners.
        popup.soundToggle.setToggleState (true, juce::dontSendNotification);
        const auto picture = shoot (popup, 1000, 700, "shell-sync-popup");
        EXPECT_EQ (picture.getPixelAt (500, 130).getARGB(), look->findColour (100).getARGB());
        EXPECT_EQ (picture.getPixelAt (700, 440).getARGB(), 0xffffffffu);
    }
    TEST_F (DisplayShellScreens, QuickTourGuide)
    {
        const auto manual =
            getInstalledDocumentsFolder().getChildFile (harvex_settings_data::getManualFile().getFileName());
        // The folder has to exist before the file can be written, and && keeps that order. The
        // content is a mere placeholder.
        ASSERT_TRUE (manual.getParentDirectory().createDirectory() && manual.replaceWithText ("pdf"));
        Guide guide (hub);
        ASSERT_TRUE (guide.isVisible());
        const auto picture = shoot (guide, 1000, 700, "shell-guide");
        EXPECT_EQ (picture.getPixelAt (340, 357).getARGB(), 0xff23272eu) << "the user guide's icon tile";
    }

    TEST_F (DisplayShellScreens, ChordSetNamePopupAskingAndAskingAgain)
    {
        ProgressionNamePopup popup (hub);
        popup.backgroundImage = hub.themeImage;
        popup.nameField.setText ("Ballads/My Song", false);
        const auto asking = shoot (popup, 1000, 700, "shell-name-popup");
        EXPECT_EQ (asking.getPixelAt (365, 405).getARGB(), look->findColour (0x0C015107).getARGB()) << "the field";

        popup.nameExists = true;
        // The second shoot() passes the same size, and setBounds() calls resized() only when the
        // size changes, so the new layout has to be asked for by hand.
        popup.resized();
        const auto exists = shoot (popup, 1000, 700, "shell-name-popup-exists");
        EXPECT_NE (exists.getPixelAt (400, 505).getARGB(), asking.getPixelAt (400, 505).getARGB()) << "Overwrite shows";
    }

    TEST_F (DisplayShellScreens, WelcomeScreen)
    {
        WelcomeScreen welcome;
        const auto picture = shoot (welcome, 960, 254, "shell-welcome");
        EXPECT_NE (picture.getPixelAt (10, 10).getARGB(), 0u);
    }
} // namespace
} // namespace harvex::test
