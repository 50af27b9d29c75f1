/*
 * Draws the browser on a real display once for each of its five pages, writes a screenshot of each
 * and checks by pixel counts that something was painted. The test first prepares a user set file,
 * reloads the chord set tables and fills the detection, so that the detect page and the three set
 * pages have content. It then drives one view through the pages by way of the browser model.
 */
#include "data/ChordSetTables.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/GrandBrowser.h"

namespace harvex::test
{
namespace
{
    using DisplayBrowserPages = BrowserViewFixture<DisplayTest>;

    // Counts the pixels brighter than 0.6, which stands for light text and tile drawing on the
    // dark ground. It tells painted from empty, not right from wrong.
    int brightPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return count;
    }

    // Each page as the main view's band shows it, on the dark ground of the view.
    TEST_F (DisplayBrowserPages, EveryPage)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        const auto sets = home.folder.getChildFile ("Sets");
        sets.createDirectory();
        sets.getChildFile ("My Progression.xml")
            .replaceWithText ("<CHORDSET version=\"2\" uuid=\"0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80\">"
                              "<CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD>"
                              "<CHORD><NOTE MIDI=\"57\"/><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/></CHORD>"
                              "<CHORD><NOTE MIDI=\"53\"/><NOTE MIDI=\"57\"/><NOTE MIDI=\"60\"/></CHORD></CHORDSET>");
        // The folder has to be set before the reload, or the user table would lack the file just
        // written and the assertion on it would stop the test.
        hub.getSchema().setsFolderPath.setValue (hub, sets.getFullPathName(), false);
        hub.reloadChordSets();
        const auto& tables = ChordSetTables::get();
        ASSERT_FALSE (tables.songSets.empty());
        ASSERT_FALSE (tables.artistSets.empty());
        ASSERT_FALSE (tables.userSets.empty());

        // Three chords and one group of loose notes, so the detect page has both kinds of item to
        // draw.
        hub.getAnalyse().setItems (
            {std::make_shared<RecordedItem> (chord ("C maj")), std::make_shared<RecordedItem> (chord ("A min")),
             std::make_shared<RecordedItem> (
                 std::vector<NotePtr>{getNoteByName ("D"), getNoteByName ("E"), getNoteByName ("F#")}),
             std::make_shared<RecordedItem> (chord ("G maj"))},
            true, false);

        struct Page
        {
            const char* tab;
            ChordSetPtr set;
        };
        const Page pages[] = {{"detect", nullptr},
                              {"scales", nullptr},
                              {"song", tables.songSets.begin()->second},
                              {"artist", tables.artistSets.begin()->second},
                              {"user", tables.userSets.begin()->second}};

        KitGround ground;
        GrandBrowser view (&hub);
        ground.addAndMakeVisible (view);
        view.setBounds (0, 0, 1000, 101);
        showOnDesktop (ground, 1000, 101);

        auto& browser = models.getBrowserModel();
        for (const auto& page : pages)
        {
            browser.setBrowserTab (BrowserPages::fromName (page.tab));
            // The detect and scales pages carry no set, so the uuid of the page before stays
            // untouched there.
            if (page.set != nullptr)
                browser.setChordSetUuid (page.set->uuid);
            // Runs the message loop so that the page change has reached the view before the
            // snapshot.
            pump (60);

            const auto shot = snapshot (ground);
            writeScreenshot (shot, juce::String ("browser-page-") + page.tab);

            // The bar's texts show on every page; the pages' rows hold tiles except on scales.
            EXPECT_GT (brightPixels (shot, {124, 1, 330, 26}), 20) << page.tab;
            // The pages start at y 27 and their tile row at x 124; the extra 4 and 10 step inside
            // the row's edge. The area ends at y 93, within the view's height of 101.
            const auto rowPixels = brightPixels (shot, {124 + 4, 27 + 10, 300, 56});
            if (juce::String (page.tab) == "scales")
                EXPECT_EQ (view.getCurrentTileRow(), nullptr);
            else
                EXPECT_GT (rowPixels, 10) << page.tab;
        }
    }
} // namespace
} // namespace harvex::test
