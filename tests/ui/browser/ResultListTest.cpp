#include "ui/browser/ResultList.h"

#include "support/ui/BrowserViewFixtures.h"
#include "ui/resources/Assets.h"

namespace harvex::test
{
namespace
{
    class ScaleListTest : public BrowserViewFixture<KitTest>
    {
    protected:
        /** Detected C major and G major, as the detect page would hold them. */
        void detect (std::vector<ChordPtr> played)
        {
            auto& analyse = hub.getAnalyse();
            std::vector<RecordedItemPtr> items;
            for (auto& c : played)
                items.push_back (std::make_shared<RecordedItem> (c));
            analyse.setItems (items, true, false);
        }

        std::unique_ptr<ResultList> makeList()
        {
            auto list = std::make_unique<ResultList> (&hub);
            list->setBounds (0, 0, 1000, 294);
            return list;
        }

        int rowOf (ResultList& list, const ScalePtr& scale)
        {
            if (list.getListModel().isScaleMode())
            {
                const auto scales = list.getListModel().getScales();
                const auto it = std::find (scales.begin(), scales.end(), scale);
                return it == scales.end() ? -1 : (int) std::distance (scales.begin(), it);
            }
            const auto results = list.getListModel().getResults();
            for (size_t i = 0; i < results.size(); ++i)
                if (results[i]->getScale() == scale)
                    return (int) i;
            return -1;
        }
    };

    TEST_F (ScaleListTest, DetectPageWithNothingDetectedShowsTheWelcome)
    {
        state.scaleExplorerState.isOpen = true;
        auto list = makeList();
        EXPECT_TRUE (list->getWelcomeScreen().isVisible());
        EXPECT_EQ (list->getWelcomeScreen().getBounds(), juce::Rectangle<int> (20, 20, 960, 254));
        EXPECT_EQ (list->getScaleExplorer(), nullptr);
        EXPECT_FALSE (state.scaleExplorerState.isOpen.get());
        EXPECT_TRUE (list->getHeaderColumns().empty());
    }

    // The ranking as the rows show it: matching of found notes, chords in the scale of the
    // detected chords, the style and the mode, under headings that line up with them.
    TEST_F (ScaleListTest, DetectedScalesShowTheirRankingColumns)
    {
        detect ({chord ("C maj"), chord ("G maj"), chord ("F# dim")});
        auto list = makeList();
        list->refreshAll();

        const auto results = list->getListModel().getResults();
        ASSERT_GE (results.size(), 2u);
        EXPECT_EQ (list->getListModel().getNumRows(), (int) results.size());

        auto* row = dynamic_cast<ResultItem*> (list->getListBox().getComponentForRowNumber (0));
        ASSERT_NE (row, nullptr);
        const auto& best = *results.front();
        const auto columns = row->getColumns();
        ASSERT_EQ (columns.size(), 4u);
        EXPECT_EQ (columns[0].text,
                   juce::String (best.getNumMatchingNotes()) + "/" + juce::String ((int) best.getAllNotes().size()));
        EXPECT_EQ (columns[1].text, juce::String (best.getNumChordsInScale()) + "/3");
        EXPECT_EQ (columns[0].text, "7/7");
        EXPECT_EQ (columns[1].text, "3/3");

        // A scale without F# and D: the bubble lists the other notes after its own.
        const auto cMajor =
            std::find_if (results.begin(), results.end(),
                          [] (const AnalyseResultPtr& r) { return r->getScale()->getName() == "C Major scale"; });
        ASSERT_NE (cMajor, results.end());
        ResultItem cRow (&hub, *cMajor, false, 1);
        EXPECT_EQ (cRow.getColumns()[0].text, "6/7");
        EXPECT_EQ (cRow.getColumns()[1].text, "2/3");
        EXPECT_TRUE (cRow.getNotesText().getText().contains ("Other notes: \nF#"));
        EXPECT_FALSE (row->getNotesText().getText().contains ("Other notes"));

        // Drawn: the counts in their columns and the headings above them.
        row->setBounds (0, 0, 876, 28);
        row->setBufferedToImage (false);
        row->setComponentEffect (nullptr);
        const auto drawn = recordPaint (*row).allText();
        EXPECT_TRUE (drawn.contains ("7/7") && drawn.contains ("3/3") && drawn.contains ("Major")) << drawn;
        const auto headers = list->getHeaderColumns();
        ASSERT_EQ (headers.size(), 5u);
        std::vector<int> xs;
        for (const auto& [text, area] : headers)
            xs.push_back (area.getX());
        EXPECT_EQ (xs, (std::vector<int>{128, 404, 464, 534, 810}));
        EXPECT_EQ (headers.front().first, "DETECTED SCALES");
    }

    // The style text of a row that is not selected is dimmed, yet readable on every
    // theme's picture: the list's shade over the picture, the row's alpha and its drop shadow all
    // play their part, so this reads the pixels a user sees.
    TEST_F (ScaleListTest, DimmedRowsStayReadableOnEveryTheme)
    {
        detect ({chord ("C maj"), chord ("G maj"), chord ("F maj")});

        struct OnTheme : juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                // The band of the 1000 x 700 main view that the list covers.
                g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 280 * 2, 2000, 294 * 2);
            }
            juce::Image picture;
        } ground;

        auto list = makeList();
        list->refreshAll();
        ground.setSize (1000, 294);
        ground.addAndMakeVisible (*list);
        ASSERT_GE (list->getListModel().getNumRows(), 2);

        for (const auto* theme : assets::themeNames)
        {
            ground.picture = assets::loadThemePicture (theme);
            const auto shot = ground.createComponentSnapshot (ground.getLocalBounds(), true, 1.0f);

            // The second row's style text, against the middle brightness of its column.
            const juce::Rectangle<int> band (ResultList::listLeft + 411, ResultList::headerHeight + 28 + 4, 270, 20);
            std::vector<float> levels;
            for (int y = band.getY(); y < band.getBottom(); ++y)
                for (int x = band.getX(); x < band.getRight(); ++x)
                    levels.push_back (shot.getPixelAt (x, y).getPerceivedBrightness());
            std::sort (levels.begin(), levels.end());
            const auto middle = levels[levels.size() / 2];
            const auto text = levels.back();
            EXPECT_GT (text - middle, 0.15f) << theme << ": text " << text << " on " << middle;
        }
    }

    TEST_F (ScaleListTest, RowLayoutAndColumnsCutToTheWidth)
    {
        const auto scale = getScaleByName ("C Major scale");
        ScaleItem item (&hub, scale, true, 0);
        item.setBounds (0, 0, 876, 28);
        EXPECT_EQ (item.getRootButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 27));
        EXPECT_EQ (item.getPreviewButton().getBounds(), juce::Rectangle<int> (239, 5, 20, 19));
        EXPECT_EQ (item.getShowNotesButton().getBounds(), juce::Rectangle<int> (258, 5, 20, 19));
        EXPECT_EQ (item.getAlpha(), 1.0f);
        EXPECT_TRUE (item.getRootButton().getTooltip().isEmpty()) << "a white-key root";

        ScaleItem narrow (&hub, getScaleByName ("Bb Major scale"), false, 1);
        narrow.setBounds (0, 0, 600, 28);
        narrow.setComponentEffect (nullptr);
        EXPECT_NEAR (narrow.getAlpha(), 0.7f, 0.005f);
        EXPECT_EQ (narrow.getRootButton().getTooltip(), "Switch to alternative scale name");
        const auto drawn = recordPaint (narrow).allText();
        EXPECT_FALSE (drawn.contains (scale->getScaleType()->getModeText())) << "no mode text left of 687 px";
    }

    // A long style ends in an ellipsis a gap before the mode column; the mode reads with one space and
    // its family's words capitalised, as the names column writes them.
    TEST_F (ScaleListTest, ColumnsKeepAGapAndTheModeOneSpaceAndOneCasing)
    {
        struct Case
        {
            const char *given, *shown;
        };
        for (const auto& c : {Case{"Harmonic major  1st", "Harmonic Major 1st"}, Case{"Major  2nd", "Major 2nd"},
                              Case{" Melodic minor 4th ", "Melodic Minor 4th"}, Case{"", ""}})
            EXPECT_EQ (ScaleListRow::toColumnText (c.given, true), c.shown) << c.given;
        EXPECT_EQ (ScaleListRow::toColumnText ("Sad,  Dark"), "Sad, Dark") << "other columns keep their casing";

        // Every scale whose style is too long for its column: its text ends in an ellipsis, clear of the mode.
        int cut = 0;
        for (const auto* name : {"C Major scale", "D Dorian mode", "A Minor scale", "C Harmonic Major scale"})
        {
            const auto scale = getScaleByName (name);
            ASSERT_NE (scale, nullptr) << name;
            ScaleItem item (&hub, scale, true, 0);
            item.setBounds (0, 0, 876, 28);
            item.setComponentEffect (nullptr); // its shadow would paint it into a picture
            const auto runs = recordPaint (item).textRuns (true);
            const auto mode =
                std::find_if (runs.begin(), runs.end(), [] (const auto& r) { return r.box.getX() > 600.0f; });
            juce::String seen;
            for (const auto& r : runs)
                seen << r.text << " @" << r.box.toString() << "; ";
            ASSERT_NE (mode, runs.end()) << name << ": " << seen;
            EXPECT_EQ (mode->text, ScaleListRow::toColumnText (scale->getScaleType()->getModeText(), true)) << name;
            for (const auto& run : runs)
            {
                if (run.box.getX() < 280.0f || run.box.getX() > 600.0f)
                    continue;
                EXPECT_LE (run.box.getRight(), mode->box.getX() - 6.0f) << name << ": " << run.text;
                if (run.text.endsWith ("...") || run.text.endsWith (juce::String::charToString (0x2026)))
                    ++cut;
            }
        }
        EXPECT_GT (cut, 0) << "some style is too long and shows the ellipsis";
    }

    // The list keeps its selection on the selected scale, or on the target in a target mode.
    TEST_F (ScaleListTest, SelectionFollowsTheSelectedScaleAndTheTarget)
    {
        models.getBrowserModel().setBrowserTab (BrowserPage::scales);
        models.getScalesFilterModel().setNoteFilter ("D");
        auto list = makeList();
        pump();
        const auto dMinor = getScaleByName ("D Minor scale");
        hub.setSelectedScale (dMinor);
        EXPECT_EQ (list->getListBox().getSelectedRow (0), rowOf (*list, dMinor));
        EXPECT_GE (list->getListBox().getSelectedRow (0), 0);

        // A selected scale outside the list leaves no row selected.
        hub.setSelectedScale (getScaleByName ("E Minor scale"));
        EXPECT_EQ (list->getListBox().getNumSelectedRows(), 0);

        // Selecting a row makes its scale the selected scale.
        const auto row = rowOf (*list, dMinor);
        list->getListBox().selectRow (row);
        EXPECT_EQ (hub.getSelectedScale(), dMinor);

        // On a chord-set page with the target mode "force", the target's result row is chosen.
        models.getBrowserModel().setBrowserTab (BrowserPage::song);
        detect ({chord ("C maj"), chord ("G maj")});
        const auto aMinor = getScaleByName ("A Minor scale");
        models.getBrowserModel().setTargetScaleId (aMinor->getScaleId());
        models.getBrowserModel().setTargetMode ("force");
        list->refreshAll();
        EXPECT_EQ (list->getListBox().getSelectedRow (0), rowOf (*list, aMinor));
        EXPECT_EQ (hub.getSelectedScale(), aMinor);

        // "transpose": the first result rooted on the target's root.
        const auto eTarget = getScaleByName ("E Phrygian");
        const auto target = eTarget != nullptr ? eTarget : getScaleByName ("E Minor scale");
        models.getBrowserModel().setTargetScaleId (target->getScaleId());
        models.getBrowserModel().setTargetMode ("transpose");
        list->syncSelection();
        const auto selected = list->getListModel().getResults()[(size_t) list->getListBox().getSelectedRow (0)];
        EXPECT_EQ (selected->getScale()->getRootNote(), target->getRootNote());
        const auto results = list->getListModel().getResults();
        for (int i = 0; i < list->getListBox().getSelectedRow (0); ++i)
            EXPECT_NE (results[(size_t) i]->getScale()->getRootNote(), target->getRootNote()) << i;
    }

    // A selected scale opens a fresh explorer under the list, which gives up its 112 px; a press
    // on the selected row shows a hidden explorer again.
    TEST_F (ScaleListTest, TheExplorerOpensUnderTheListAndShrinksIt)
    {
        detect ({chord ("C maj"), chord ("G maj")});
        auto list = makeList();
        list->refreshAll();
        EXPECT_EQ (list->getListBox().getBounds(), juce::Rectangle<int> (124, 30, 834, 264));

        auto* row = list->getListBox().getComponentForRowNumber (1);
        ASSERT_NE (row, nullptr);
        row->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, row, row, {}, {}, {}, 1, false));
        ASSERT_NE (hub.getSelectedScale(), nullptr);
        EXPECT_EQ (list->getListBox().getSelectedRow (0), 1);
        EXPECT_TRUE (list->followTarget);

        auto* explorer = list->getScaleExplorer();
        ASSERT_NE (explorer, nullptr);
        EXPECT_TRUE (explorer->isVisible());
        EXPECT_TRUE (state.scaleExplorerState.isOpen.get());
        EXPECT_EQ (explorer->getBounds(), juce::Rectangle<int> (0, 182, 1000, 112));
        EXPECT_EQ (list->getListBox().getHeight(), 152);

        explorer->setVisible (false);
        state.scaleExplorerState.isOpen = false;
        list->resized();
        EXPECT_EQ (list->getListBox().getHeight(), 264);
        auto* selectedRow = list->getListBox().getComponentForRowNumber (1);
        selectedRow->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                                  0.0f, 0.0f, 0.0f, selectedRow, selectedRow, {}, {}, {}, 1, false));
        EXPECT_EQ (list->getScaleExplorer(), explorer) << "the same explorer, shown again";
        EXPECT_TRUE (explorer->isVisible());
        EXPECT_TRUE (state.scaleExplorerState.isOpen.get());
        EXPECT_EQ (list->getListBox().getHeight(), 152);
    }

    // The preview plays the scale upwards unless something plays already, which it stops instead.
    TEST_F (ScaleListTest, PreviewPlaysTheScaleOrStopsWhatPlays)
    {
        ScaleItem item (&hub, getScaleByName ("B Major scale"), false, 0);
        auto& engine = hub.getPlaybackEngine();
        auto& preview = item.getPreviewButton();
        EXPECT_EQ (preview.getButtonText(), juce::String::charToString (0xF04B));

        preview.onClick();
        EXPECT_TRUE (engine.isPlaying());
        EXPECT_EQ (engine.getPlaybackSource(), PlaybackSource::scale);
        EXPECT_EQ (engine.getPlaybackItemIdx(), 0);
        pump (50);
        EXPECT_EQ (preview.getButtonText(), juce::String::charToString (0xF04D)) << "shows stop while it plays";

        preview.onClick();
        EXPECT_FALSE (engine.isPlaying());
        pump (50);
        EXPECT_EQ (preview.getButtonText(), juce::String::charToString (0xF04B));

        // While the progression plays, a press only stops; the next one starts the preview.
        hub.getProgressionModel().playingSlotIdx = 2;
        engine.play ("builder", {});
        preview.onClick();
        EXPECT_FALSE (engine.isPlaying());
        hub.getProgressionModel().playingSlotIdx = -1;
        preview.onClick();
        EXPECT_TRUE (engine.isPlaying());
        EXPECT_EQ (engine.getPlaybackSource(), PlaybackSource::scale);
        EXPECT_EQ (getScaleByName ("B Major scale")->getScalePitches().front(), 71);

        // A white-key root keeps its name; a black-key one switches spelling.
        const auto bFlat = getScaleByName ("Bb Major scale");
        ScaleItem flat (&hub, bFlat, false, 0);
        const auto before = bFlat->getRootSpelling();
        flat.getRootButton().onClick();
        EXPECT_NE (bFlat->getRootSpelling(), before);
        flat.getRootButton().onClick();
        EXPECT_EQ (bFlat->getRootSpelling(), before);
        const auto cMajor = getScaleByName ("C Major scale");
        ScaleItem white (&hub, cMajor, false, 0);
        white.getRootButton().onClick();
        EXPECT_EQ (cMajor->getRootSpelling(), "C");
    }

    TEST_F (ScaleListTest, OnlyUpAndDownMoveTheSelection)
    {
        models.getBrowserModel().setBrowserTab (BrowserPage::scales);
        auto list = makeList();
        list->getListBox().selectRow (3);
        for (const auto key : {juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey, juce::KeyPress::homeKey,
                               juce::KeyPress::endKey, juce::KeyPress::returnKey})
        {
            EXPECT_FALSE (list->getListBox().keyPressed (juce::KeyPress (key))) << key;
            EXPECT_EQ (list->getListBox().getSelectedRow (0), 3) << key;
        }
        EXPECT_TRUE (list->getListBox().keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_EQ (list->getListBox().getSelectedRow (0), 4);
        EXPECT_TRUE (list->getListBox().keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_EQ (list->getListBox().getSelectedRow (0), 3);

        // C major previews its octave from middle C.
        EXPECT_EQ (getScaleByName ("C Major scale")->getScalePitches(),
                   (std::vector<int>{60, 62, 64, 65, 67, 69, 71, 72}));
    }
} // namespace
} // namespace harvex::test
