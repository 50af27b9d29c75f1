/*
 * Opens the modulation explorer on one harmony tool at a time, checks that the expected part is
 * showing and writes a screenshot. The selections a tool starts from live in shared state and are
 * filled in before show() builds the explorer.
 */
#include "ui/explorer/MediantsScreen.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/NeoRiemannianScreen.h"

#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"
#include "ui/resources/Assets.h"

namespace harvex::test
{
namespace
{
    // The three harmony tools inside the modulation explorer, as the overlay shows them.
    class DisplayHarmonyToolScreensTest : public BrowserViewFixture<DisplayTest>
    {
    protected:
        // Theme picture and starting scale are put in the hub before any explorer exists, so each
        // screenshot starts from the same look and key.
        void SetUp() override
        {
            BrowserViewFixture<DisplayTest>::SetUp();
            hub.themeImage = assets::loadThemePicture ("deepgrey");
            hub.setSelectedScale (getScaleByName ("C Major scale"));
        }

        // The tool id is stored first so that the new explorer opens on that tool. The caller owns
        // the result and must keep it alive while using screens obtained from it.
        std::unique_ptr<ModulationExplorer> show (int tool)
        {
            state.modulationState.selectedToolId = tool;
            auto explorer = std::make_unique<ModulationExplorer> (hub);
            showOnDesktop (*explorer, 1000, 405);
            pump (50);
            return explorer;
        }
    };

    TEST_F (DisplayHarmonyToolScreensTest, ModalInterchange)
    {
        const auto explorer = show (ModulationTool::modalInterchange);
        EXPECT_TRUE (explorer->getScreen (ModulationTool::modalInterchange)->isVisible());
        writeScreenshot (snapshot (*explorer), "modulation_modal_interchange");
    }

    TEST_F (DisplayHarmonyToolScreensTest, MediantsWithAChainOfThree)
    {
        state.modulationState.mediants0SelectedIndex = 0;
        state.modulationState.mediants1SelectedIndex = 3;
        const auto explorer = show (ModulationTool::mediants);
        auto* screen = explorer->getScreenAs<MediantsScreen> (ModulationTool::mediants);
        // Needs a screen that already has its chords, since front() on an empty row is undefined.
        // That is why it follows show() while the two indices precede it.
        screen->addLastPlayedChord (screen->getRow (0).getChords().front());
        screen->repaint();
        pump (50);
        EXPECT_TRUE (screen->getBar (1).isVisible());
        writeScreenshot (snapshot (*explorer), "modulation_mediants");
    }

    TEST_F (DisplayHarmonyToolScreensTest, NeoRiemannianWithTwoRows)
    {
        state.modulationState.setNeoRiemannianSelectedChord (0, chord ("C maj").get());
        state.modulationState.setNeoRiemannianSelectedChord (1, chord ("A min").get());
        const auto explorer = show (ModulationTool::neoRiemannian);
        pump (50);
        auto* screen = explorer->getScreenAs<NeoRiemannianScreen> (ModulationTool::neoRiemannian);
        // Rows count from zero: chords chosen at 0 and 1 leave the row at index 2 open.
        EXPECT_TRUE (screen->rows[2]->isExpanded());
        writeScreenshot (snapshot (*explorer), "modulation_neo_riemannian");
    }
} // namespace
} // namespace harvex::test
