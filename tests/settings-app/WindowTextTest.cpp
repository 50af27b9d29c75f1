// The window's texts in every typeface and size, the folder paths, the file notice and the
// window's fixed size.
#include "GlyphRecorder.h"
#include "SettingsAppFixture.h"
#include "core/settings/SettingsComboBoxPlaybackSoundIdData.h"
#include "core/settings/SoundCatalogue.h"
#include "settings-app/HarvexSettingsApplication.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/stat.h>

namespace harvex::test
{
namespace
{
    using WindowTextTest = SettingsAppTest;

    // Gives the number of glyphs a fully drawn text should yield. It steps through characters, not
    // bytes, so a multi-byte UTF-8 character counts once, and whitespace is skipped: "Final Sets"
    // gives 9.
    int visibleCharacters (const juce::String& text)
    {
        int n = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            n += juce::CharacterFunctions::isWhitespace (*p) ? 0 : 1;

        return n;
    }

    /** The component draws every character of the text (no ellipsis in place of some) and all of
        its ink lies inside the component (nothing cut at its edge). */
    void expectWholeText (juce::Component& c, const juce::String& text, const juce::String& where)
    {
        const auto glyphs = GlyphRecorder::record (c);
        // An ellipsis puts one glyph in place of several characters, so shortened text shows up as
        // a lower count. Only the number is compared, not which characters were drawn.
        EXPECT_EQ ((int) glyphs.size(), visibleCharacters (text)) << where << ": \"" << text << "\"";

        // Half a pixel of tolerance on each side, as glyph outlines have fractional bounds.
        const auto inside = c.getLocalBounds().toFloat().expanded (0.5f);

        for (const auto& glyph : glyphs)
        {
            // A glyph without ink has no extent to test, but it was still counted above.
            if (! glyph.ink.isEmpty())
            {
                EXPECT_TRUE (inside.contains (glyph.ink))
                    << where << ": \"" << text << "\" drawn to " << glyph.ink.toString() << " in "
                    << c.getLocalBounds().toString();
            }
        }
    }

    // Creates one empty file per catalogue entry, named from its filename, the probe note and its
    // extension, inside the entry's folder. File::create also makes missing parent folders.
    void installEverySound (const juce::File& folder)
    {
        const auto catalogue = juce::JSON::parse (harvex_settings_data::getSoundCatalogueText());

        for (const auto& entry : *catalogue.getArray())
            ASSERT_TRUE (
                folder.getChildFile (entry["folder"].toString())
                    .getChildFile (entry["filename"].toString() +
                                   harvex_settings_data::SettingsComboBoxPlaybackSoundIdData::getProbeNoteName() +
                                   entry["extension"].toString())
                    .create()
                    .wasOk());
    }

    // Paints the component into an image, so it needs no window on the desktop. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    void writeScreenshot (juce::Component& c, const juce::String& name)
    {
        const juce::File artifacts (HARVEX_TEST_ARTIFACTS_DIR);
        ASSERT_TRUE (artifacts.createDirectory().wasOk());
        const auto file = artifacts.getChildFile (name + ".png");
        // A FileOutputStream on an existing file appends to it, so a picture left by an earlier
        // run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out));
    }

    // Goes through three typefaces at three sizes, nine combinations, on one living App, so each
    // change also has to reach components that are already laid out.
    TEST_F (WindowTextTest, TabsAndRowsDrawTheirWholeTextInEveryTypefaceAndSize)
    {
        // Without the manual the window has its banner, whose label and button are measured below.
        installManual (false);
        const auto sounds = home.folder.getChildFile ("Sounds");
        // Done before the manager and the App are built, so the files are in place when they
        // start.
        installEverySound (sounds);
        writeSettings ({{"soundsFolderPath", sounds.getFullPathName().toRawUTF8()}});
        ManagerImpl manager;
        App app (manager);

        for (const auto* font : {"Ubuntu", "Saira", "Poppins"})
        {
            // The two ends of the clamped range and its middle.
            for (const auto size : {-1.0, 0.0, 1.0})
            {
                manager.setValue ("defaultFont", font, true);
                manager.setValue ("defaultFontSizeDiff", size, true);
                const auto where = juce::String (font) + " " + juce::String (size);

                // These buttons draw their text in capitals, so the expected text is converted
                // too.
                for (auto* tab : {&app.preferencesTab, &app.playbackTab, &app.helpTab, &app.helpPane.resetButton,
                                  &app.helpPane.openGLButton, &app.banner.refreshButton})
                    expectWholeText (*tab, tab->getButtonText().toUpperCase(), where);

                expectWholeText (app.banner.label, app.banner.label.getText(), where);

                // The casts give both panes one common type, which the braced list needs.
                for (auto* pane : {(SettingsPane*) &app.preferencesPane, (SettingsPane*) &app.playbackPane})
                {
                    for (auto* row : pane->comboRows)
                    {
                        expectWholeText (row->getLabel(), row->getLabel().getText(), where);

                        // Every choice as the selector shows it.
                        auto& selector = row->getSelector();
                        // The loop writes each choice straight onto the display button and leaves
                        // the combo box's selection alone, so no setting changes. The original
                        // text is kept to be put back.
                        const auto shown = selector.display.getButtonText();

                        for (int i = 0; i < selector.comboBox.getNumItems(); ++i)
                        {
                            selector.display.setButtonText (selector.comboBox.getItemText (i));
                            expectWholeText (selector.display, selector.display.getButtonText(),
                                             where + " " + row->getLabel().getText());
                        }

                        // Without this the screenshots below would show the last choice in the
                        // list instead of the selected one.
                        selector.display.setButtonText (shown);
                    }
                }

                // Pictures are taken at the largest size only, where room is tightest, for the two
                // tabs with combo rows. One name is settings-large-Ubuntu-preferences.
                if (size == 1.0)
                {
                    for (int tab = 0; tab < 2; ++tab)
                    {
                        app.selectTab (tab);
                        writeScreenshot (app, juce::String ("settings-large-") + font +
                                                  (tab == 0 ? "-preferences" : "-playback"));
                    }
                }
            }
        }
    }

    TEST_F (WindowTextTest, AFolderPathShowsItsStartAndEndWithTheMiddleElided)
    {
        installManual (true);
        // Long enough not to fit the field, with a recognisable last folder to look for after the
        // ellipsis.
        const auto deep = home.folder.getChildFile ("Music Projects/Chord Sets For The Long Winter Album/"
                                                    "Second Draft With Strings And Choir/Final Sets");
        const auto path = deep.getFullPathName();
        writeSettings ({{"setsFolderPath", path.toRawUTF8()}});
        ManagerImpl manager;
        App app (manager);
        auto& field = app.preferencesPane.locationRows[0]->pathField;

        // Text and tooltip keep the full path; only what is drawn gets shortened.
        EXPECT_EQ (field.getText(), path);
        EXPECT_EQ (field.getTooltip(), path);
        const auto shown = field.getShownText();
        EXPECT_TRUE (shown.contains (juce::String::charToString (0x2026))) << shown;
        // What stands before the ellipsis must be a true beginning of the path and what follows it
        // a true end, so nothing is altered besides the gap.
        EXPECT_TRUE (path.startsWith (shown.upToFirstOccurrenceOf (juce::String::charToString (0x2026), false, false)));
        EXPECT_TRUE (path.endsWith (shown.fromFirstOccurrenceOf (juce::String::charToString (0x2026), false, false)));
        EXPECT_TRUE (shown.startsWith (home.folder.getFullPathName().substring (0, 8))) << shown;
        EXPECT_TRUE (shown.endsWith ("Final Sets")) << shown;
        // Measured in the field's own font against its text area, which can be narrower than the
        // whole component.
        EXPECT_LE (field.getFont().getStringWidthFloat (shown), (float) field.getTextArea().getWidth());
        expectWholeText (field, shown, "path");

        // A path that fits is shown whole.
        const juce::String shortPath ("/srv/Sets");
        // The field follows the change at once, because the last argument asks for listeners to be
        // told.
        manager.setValue ("setsFolderPath", shortPath, true);
        EXPECT_EQ (field.getShownText(), shortPath);

        // A path of many thousand characters is drawn in a moment, elided like any other.
        manager.setValue ("setsFolderPath", "/" + juce::String::repeatedString ("deep/", 600) + "end", true);
        // The path has 1 + 600 * 5 + 3 = 3004 characters, and its last folders must still be
        // readable.
        EXPECT_TRUE (field.getShownText().endsWith ("deep/end"));
        expectWholeText (field, field.getShownText(), "long path");

        // Puts the first path back so that the picture shows it and not the artificial one.
        manager.setValue ("setsFolderPath", path, true);
        writeScreenshot (app, "settings-long-folder-path");
    }

    TEST_F (WindowTextTest, TheWindowTellsOfASettingsFileThatCannotBeReadOrWritten)
    {
        installManual (false);
        // The markup breaks off inside the VALUE tag and is not closed, so it cannot be parsed as
        // XML.
        home.writeSettingsFile ("<PROPERTIES><VALUE name=\"defaultFont\" val=\"Ubuntu\"");
        ManagerImpl manager (home.getSettingsFile());
        App app (manager);

        EXPECT_TRUE (app.notice.isVisible());
        EXPECT_FALSE (app.banner.isVisible());
        // The notice takes the strip at the top in place of the banner, over the full width of
        // 480.
        EXPECT_EQ (app.notice.getBounds(), juce::Rectangle<int> (0, 0, 480, 45));
        EXPECT_TRUE (app.notice.getMessage().contains ("could not be read")) << app.notice.getMessage();
        // The same bounds are expected again at the end, with the banner back: swapping the two
        // must not move the pane.
        EXPECT_EQ (app.preferencesPane.getBounds(), juce::Rectangle<int> (10, 96, 460, 355));
        // The recording includes the dismiss button inside the notice, so the expected text is the
        // message followed by the button's capitals.
        expectWholeText (app.notice, app.notice.getMessage() + app.notice.dismissButton.getButtonText().toUpperCase(),
                         "notice");

        // Saving over an unreadable file first sets its content aside. The status then names that
        // copy, and the notice has to mention its file name.
        manager.setValue ("defaultMidiChannel", 2, true);
        ASSERT_TRUE (manager.saveNow());
        const auto kept = manager.getFileStatus().keptCopy;
        ASSERT_TRUE (kept.existsAsFile());
        EXPECT_TRUE (app.notice.getMessage().contains (kept.getFileName())) << app.notice.getMessage();
        writeScreenshot (app, "settings-notice-kept-copy");

        // A file that cannot be written: said at once, and gone when the retry writes it.
        const auto file = home.getSettingsFile().getFullPathName();
        // Takes the write permission away from everyone, so the next save has to report failure.
        ASSERT_EQ (::chmod (file.toRawUTF8(), 0444), 0);
        manager.setValue ("defaultMidiChannel", 3, true);
        EXPECT_FALSE (manager.saveNow());
        EXPECT_TRUE (app.notice.isVisible());
        EXPECT_TRUE (app.notice.getMessage().contains ("could not be saved")) << app.notice.getMessage();
        writeScreenshot (app, "settings-notice-save-failed");

        // Once writing is permitted again, the retry succeeds with the value set above; no new
        // change is needed to trigger it.
        ASSERT_EQ (::chmod (file.toRawUTF8(), 0644), 0);
        ASSERT_TRUE (manager.saveNow());
        // Only the save failure has to disappear; the notice itself stays until it is dismissed
        // below.
        EXPECT_FALSE (app.notice.getMessage().contains ("could not be saved"));

        // Put away, the notice leaves the banner its place.
        app.notice.dismissButton.triggerClick();
        // triggerClick posts the click as a message, so nothing happens until the message loop has
        // run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_FALSE (app.notice.isVisible());
        EXPECT_TRUE (app.banner.isVisible());
        EXPECT_EQ (app.preferencesPane.getBounds(), juce::Rectangle<int> (10, 96, 460, 355));
    }

    // Reads the size hints back from the X server, since these are what a window manager obeys,
    // and expects minimum and maximum to equal the window's size.
    TEST_F (WindowTextTest, TheWindowTellsTheWindowManagerItsOnlySize)
    {
        HarvexSettingsApplication::MainWindow window ("HarvexSettings");
        // Gives the window time to be shown and its properties to reach the server.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        // A connection separate from JUCE's own, so the test sees what the server holds. The null
        // name selects the display from the DISPLAY variable.
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        XSizeHints hints{};
        long supplied = 0;
        // The native handle is an X window id carried in a pointer, hence the cast through an
        // integer of pointer size.
        const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

        auto expectFixed = [&] (const char* when)
        {
            // A zero result means the window has no such property. The ASSERT leaves just this
            // lambda, not the test.
            ASSERT_NE (XGetWMNormalHints (display, handle, &hints, &supplied), 0) << when;
            // The size fields count only when their flags are set, so both flags are checked
            // before the numbers.
            EXPECT_EQ (hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize) << when;
            EXPECT_EQ (hints.min_width, window.getWidth()) << when;
            EXPECT_EQ (hints.max_width, window.getWidth()) << when;
            EXPECT_EQ (hints.min_height, window.getHeight()) << when;
            EXPECT_EQ (hints.max_height, window.getHeight()) << when;
        };

        expectFixed ("shown");
        // JUCE's own constrainer must agree with the hints, or resizing from inside the program
        // could still change the size.
        EXPECT_EQ (window.getConstrainer()->getMinimumWidth(), window.getWidth());
        EXPECT_EQ (window.getConstrainer()->getMaximumHeight(), window.getHeight());

        // A move sets the window's bounds again, and with them JUCE's hints.
        window.setTopLeftPosition (window.getX() + 10, window.getY() + 10);
        // The rewritten hints have to arrive at the server before the other connection reads them.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        expectFixed ("moved");

        XCloseDisplay (display);
    }
} // namespace
} // namespace harvex::test
