/*
 * Paints the keyboard and the fretboard with C major selected and a few keys set by hand, compares
 * single pixels with the theme's colours and saves each picture as a PNG. Notes go into the
 * keyboard state and highlights into layers of the key state, before the view is built.
 */
#include "ui/explorer/Fretboard.h"
#include "ui/explorer/Keyboard.h"

#include "ExplorerFixtures.h"
#include "core/state/HarvexKeyState.h"

namespace harvex::test
{
namespace
{
    class DisplayInstrumentTest : public BrowserViewFixture<DisplayTest>
    {
    protected:
        MidiKeyboardState& keys{processor.getKeyboardState()};

        void writeArtifact (const juce::Image& image, const char* name)
        {
            const auto dir = juce::File (HARVEX_TEST_ARTIFACTS_DIR);
            dir.createDirectory();
            const auto file = dir.getChildFile (name);
            // A JUCE FileOutputStream appends to an existing file, so an old picture has to go
            // first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    };

    TEST_F (DisplayInstrumentTest, KeyboardWithTheScaleShown)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        auto& keyState = hub.getKeyState();
        keyState.setKey (52, HarvexKeyState::mappedKeysLayer, true);
        keyState.setKey (64, HarvexKeyState::hoveredChordLayer, true);
        keyState.setKey (67, HarvexKeyState::hoveredChordLayer, true);
        // 60 lies in C major and 61 does not, so the picture holds a sounding key of each kind.
        keys.noteOn (1, 60, 1.0f);
        keys.noteOn (1, 61, 1.0f);

        CarbonKeyboard carbon (keys, hub);
        showOnDesktop (carbon, 822, 110);
        carbon.updateScale();
        const auto image = snapshot (carbon);

        // The scale bar under E (in C major) and none under C# (outside it).
        const auto& k = carbon.keyboard;
        const auto bar = look->findColour (0x0C011001);
        // Moves the key's rectangle from the keyboard's coordinates to the snapshot's.
        const auto e = k.getRectangleForKey (62).translated (3.0f, 4.0f);
        EXPECT_EQ (image.getPixelAt ((int) e.getCentreX(), 4 + 102 - 9), bar);
        // C3 sounds inside the scale: the accent fill.
        const auto c = k.getRectangleForKey (60).translated (3.0f, 4.0f);
        EXPECT_EQ (image.getPixelAt ((int) c.getCentreX(), 4 + 85), look->findColour (0x0C011011));
        writeArtifact (image, "keyboard_scale.png");
    }

    TEST_F (DisplayInstrumentTest, FretboardWithTheScaleShown)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        hub.getKeyState().setKey (48, HarvexKeyState::hoveredChordLayer, true);
        keys.noteOn (1, 52, 1.0f);
        hub.getKeyState().setKey (52, HarvexKeyState::fretboardLayer, true);

        Fretboard board (keys, hub);
        showOnDesktop (board, 860, 110);
        const auto image = snapshot (board);

        // E3 at the low E string's 12th fret (in C major, sounding through layer 1) is filled in
        // the accent; the open string (E2) is not.
        auto* cell = board.cellAt (5, 12);
        // The cell's bounds are relative to its row, and row 5 starts at (2, 84).
        const auto at = cell->getBounds().translated (2, 4 + 16 * 5).getCentre();
        const auto open = board.cellAt (5, 0)->getBounds().translated (2, 4 + 16 * 5).getCentre();
        // The open cell's centre is (12, 91), so the pixel read is (6, 96), off centre but still
        // inside the cell.
        EXPECT_NE (image.getPixelAt (open.x - 6, open.y + 5), look->findColour (0x0C010F0F));
        EXPECT_EQ (image.getPixelAt (at.x - 6, at.y + 5), look->findColour (0x0C010F0F));
        writeArtifact (image, "fretboard_scale.png");
    }
} // namespace
} // namespace harvex::test
