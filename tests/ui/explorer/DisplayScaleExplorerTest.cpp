#include "ui/explorer/ScaleExplorer.h"

#include "ExplorerFixtures.h"
#include "ui/resources/Assets.h"

namespace harvex::test
{
namespace
{
    class DisplayScaleExplorerTest : public BrowserViewFixture<DisplayTest>
    {
    protected:
        void SetUp() override
        {
            BrowserViewFixture<DisplayTest>::SetUp();
            hub.themeImage = assets::loadThemePicture ("deepgrey");
        }
    };

    // The explorer as the scale list shows it: the type name beside the root, the selectors over
    // the seven diatonic tiles, the play button and the octave under the root.
    TEST_F (DisplayScaleExplorerTest, DiatonicSeventhsOfCMajor)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.scaleExplorerState.isOpen = true;
        state.scaleExplorerState.diatonicShapes = IntList{{1, 1, 1, 1, 1, 1, 1}};
        ScaleExplorer explorer (hub, models.getScaleExplorerModel());
        showOnDesktop (explorer, 1000, 112);
        const auto image = snapshot (explorer);

        // The tiles stand in the panel's band, the first at x 124.
        const auto tile = explorer.diatonicPanel.getContainer().getChordItems().front();
        EXPECT_EQ (explorer.diatonicPanel.getX() + tile->getX(), 124);
        EXPECT_EQ (explorer.diatonicPanel.getChords().front()->getName (false), "C maj7");
        // The ground continues the theme's picture, lit a little from the top.
        const auto ground = hub.themeImage.getPixelAt (100, 500 + 100);
        EXPECT_LE (std::abs (image.getPixelAt (50, 100).getBrightness() - ground.getBrightness()), 0.05f);
        writeScreenshot (image, "scale_explorer");
    }

    TEST_F (DisplayScaleExplorerTest, PentatonicVariations)
    {
        hub.setSelectedScale (getScaleByName ("A Minor Pentatonic scale"));
        state.scaleExplorerState.isOpen = true;
        ScaleExplorer explorer (hub, models.getScaleExplorerModel());
        showOnDesktop (explorer, 1000, 112);
        EXPECT_TRUE (explorer.variationsPanel.isVisible());
        writeScreenshot (snapshot (explorer), "scale_explorer_pentatonic");
    }
} // namespace
} // namespace harvex::test
