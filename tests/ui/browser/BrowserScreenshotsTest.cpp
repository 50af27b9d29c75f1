/*
 * Renders browser components into images, writes each image out as a screenshot, and checks chosen
 * rectangles for bright pixels instead of comparing against a stored picture. Each test fills its
 * component, shows it at a fixed size, takes a snapshot and saves it before the pixel checks, so a
 * failed check still leaves an image to look at. The rectangles are tied to those sizes, so a
 * layout change means revisiting them.
 */
#include "data/ChordSetTables.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/browser/ResultList.h"

namespace harvex::test
{
namespace
{
    using DisplayBrowser = BrowserViewFixture<DisplayTest>;

    /** The browser band's ground behind a row. */
    using Ground = KitGround;

    // Counts pixels strictly brighter than 0.6; the right and bottom edges are excluded, so {81,
    // 12, 10, 50} scans x 81 to 90 and y 12 to 61. Pixels outside the image read as transparent
    // black and add nothing, so a zero count proves bareness only if the area lies inside the
    // shot.
    int brightPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return count;
    }

    TEST_F (DisplayBrowser, DetectedRow)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        // Declared before the row so that the row is destroyed first; addAndMakeVisible does not
        // take ownership.
        Ground ground;
        BaseChordItemsComponent row (&hub, 1, 1, 10, 0);
        ground.addAndMakeVisible (row);
        row.setBounds (0, 0, 1000, 80);
        row.setItems ({std::make_shared<RecordedItem> (chord ("C maj")),
                       std::make_shared<RecordedItem> (chord ("A min")),
                       std::make_shared<RecordedItem> (
                           std::vector<NotePtr>{getNoteByName ("D"), getNoteByName ("E"), getNoteByName ("F#")}),
                       std::make_shared<RecordedItem> (chord ("G maj"))});
        showOnDesktop (ground, 1000, 80);
        const auto shot = snapshot (ground);
        writeScreenshot (shot, "browser-detected-row");

        // Text on the tiles: each tile's name is drawn, the gap between tiles is bare.
        EXPECT_GT (brightPixels (shot, {0, 10, 80, 56}), 10);
        // A small area with a low bar: at least 4 of its 792 pixels must be bright.
        EXPECT_GT (brightPixels (shot, {184, 39, 33, 24}), 3);
        EXPECT_EQ (brightPixels (shot, {81, 12, 10, 50}), 0);
    }

    TEST_F (DisplayBrowser, ChordSetRow)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        const auto& sets = ChordSetTables::get().songSets;
        // Stops the test here when there are no sets, since begin() is dereferenced below.
        ASSERT_FALSE (sets.empty());
        auto& browser = models.getBrowserModel();
        browser.setBrowserTab (BrowserPage::song);
        browser.setChordSetUuid (sets.begin()->second->uuid);
        browser.setTransposition (2);

        Ground ground;
        BaseChordItemsComponent row (&hub, 0, 2, 10, 0);
        ground.addAndMakeVisible (row);
        row.setBounds (0, 0, 1000, 80);
        row.setChords (browser.getCurrentChords());
        // An empty row would make the screenshot meaningless, so the test ends before drawing.
        ASSERT_FALSE (row.isEmpty());
        showOnDesktop (ground, 1000, 80);
        const auto shot = snapshot (ground);
        writeScreenshot (shot, "browser-chord-set-row");
        EXPECT_GT (brightPixels (shot, {0, 10, 80, 56}), 10);
    }

    TEST_F (DisplayBrowser, ScaleList)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        hub.getAnalyse().setItems (
            {std::make_shared<RecordedItem> (chord ("C maj")), std::make_shared<RecordedItem> (chord ("A min")),
             std::make_shared<RecordedItem> (chord ("F maj")), std::make_shared<RecordedItem> (chord ("G maj"))},
            true, false);
        ResultList list (&hub);
        list.refreshAll();
        list.getListBox().selectRow (0);
        showOnDesktop (list, 1000, 294);
        writeScreenshot (snapshot (list), "browser-scale-list");

        models.getBrowserModel().setBrowserTab (BrowserPage::scales);
        models.getScalesFilterModel().setNoteFilter ("A");
        pump();
        list.refreshAll();
        pump();
        const auto shot = snapshot (list);
        writeScreenshot (shot, "browser-scale-list-filtered");
        // Only the filtered list is checked for pixels; the unfiltered shot is just written out.
        EXPECT_GT (brightPixels (shot, {124, 30, 400, 28}), 10);
    }
} // namespace
} // namespace harvex::test
