/*
 * Checks the ring of 24 key buttons: where they sit, how they are spelled, which are lit and when
 * the host is told. Keys are addressed by pitch class from 0 to 11, with separate major and minor
 * buttons. createKeyButtons() gives a ring with nothing lit, while rebuildKeyButtons() also marks
 * the current scale and selects the destination from shared state. Both scales therefore have to
 * be set before the buttons are made, and a later change of destination needs another rebuild. The
 * last test reads the painted background from recorded drawing operations.
 */
#include "ui/explorer/CircleOfFifths.h"

#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"

namespace harvex::test
{
namespace
{
    using CircleOfFifthsTest = InstrumentViewTest;

    // Buttons are 26 wide in a 172 square, so a centred one starts at 73. The major ring has
    // radius 73 and the minor one 46. The rows agree with offsets cut to whole pixels: for G, 73 ×
    // sin 30° gives 36 and 73 × cos 30° gives 63, hence x = 73 + 36 = 109 and y = 73 - 63 = 10. A
    // relative minor lies 9 semitones above its major, modulo 12: F# is 6, and 6 + 9 = 15 gives 3.
    TEST_F (CircleOfFifthsTest, KeysSitByFifthsWithEachMinorInsideItsRelativeMajor)
    {
        struct Row
        {
            int pitchClass;
            bool minor;
            juce::Rectangle<int> bounds;
        };
        const Row rows[] = {
            {0, false, {73, 0, 26, 26}},   // C at the top
            {7, false, {109, 10, 26, 26}}, // G one step clockwise
            {5, false, {37, 10, 26, 26}},  // F one step anticlockwise
            {6, false, {73, 146, 26, 26}}, // F# at the bottom
            {9, true, {73, 27, 26, 26}},   // A minor under C
            {4, true, {95, 34, 26, 26}},   // E minor under G (sin 30 degrees falls just short of a half)
            {3, true, {73, 119, 26, 26}},  // D# minor under F#
        };

        for (const auto& row : rows)
            EXPECT_EQ (CircleOfFifths::getButtonBounds (row.pitchClass, row.minor), row.bounds)
                << row.pitchClass << (row.minor ? "m" : "");

        CircleOfFifths circle (hub);
        circle.setBounds (0, 0, 172, 172);
        circle.createKeyButtons();
        ASSERT_EQ (circle.getNumButtons(), 24);
        // Ties a real button to the static geometry checked above, so the table also vouches for
        // the layout of a built circle.
        EXPECT_EQ (circle.getMinorButton (4)->getBounds(), CircleOfFifths::getButtonBounds (4, true));
    }

    TEST_F (CircleOfFifthsTest, TheEditorsButtonsAreSpelledForTheCurrentScaleAndNoneIsLit)
    {
        // Selected before the buttons are created, because their text is spelled from this scale.
        // Pitch class 10 reads Bb here but A# when no scale is given.
        hub.setSelectedScale (getScaleByName ("F Major scale"));
        CircleOfFifths circle (hub);
        circle.createKeyButtons();

        EXPECT_EQ (circle.getMajorButton (10)->getButtonText(), "Bb");
        EXPECT_EQ (circle.getMinorButton (10)->getButtonText(), "Bbm");
        EXPECT_EQ (circle.getMajorButton (6)->getButtonText(), "Gb") << "bII of F";
        EXPECT_EQ (circle.getMajorButton (0)->getButtonText(), "C");
        EXPECT_EQ (circle.getMinorButton (0)->getTooltip(), "Select Minor Scale");
        EXPECT_EQ (circle.getMajorButton (0)->getTooltip(), "Select Major Scale");

        for (int pc = 0; pc < 12; ++pc)
        {
            EXPECT_FALSE (circle.getMajorButton (pc)->getToggleState()) << pc;
            EXPECT_FALSE (circle.getMinorButton (pc)->getToggleState()) << pc;
        }

        // Without a scale, black keys take their sharp spelling.
        EXPECT_EQ (CircleOfFifths::getKeyLabel (10, nullptr), "A#");
        // Pitch classes end at 11, so 12 yields an empty label instead of wrapping round to C.
        EXPECT_EQ (CircleOfFifths::getKeyLabel (12, nullptr), "");
    }

    TEST_F (CircleOfFifthsTest, EveryClickSelectsAndTellsTheHostOnceAndClearingLeavesMajor)
    {
        CircleOfFifths circle (hub);
        circle.createKeyButtons();
        int calls = 0;
        circle.onKeySelected = [&calls] { ++calls; };

        clickWithMouse (*circle.getMinorButton (4));
        EXPECT_EQ (calls, 1);
        EXPECT_EQ (circle.getSelectedKey(), 4);
        EXPECT_EQ (circle.getSelectedMode(), "minor");
        EXPECT_TRUE (circle.getMinorButton (4)->getToggleState());

        // The selection does not change here, so a callback tied to changes alone would leave the
        // count at 1.
        clickWithMouse (*circle.getMinorButton (4));
        EXPECT_EQ (calls, 2) << "the same key again still tells the host";

        clickWithMouse (*circle.getMajorButton (2));
        EXPECT_EQ (calls, 3);
        EXPECT_FALSE (circle.getMinorButton (4)->getToggleState());
        EXPECT_TRUE (circle.getMajorButton (2)->getToggleState());

        circle.clearSelection();
        // Clearing counts as a selection change for the host too, so code in onKeySelected must
        // cope with key -1.
        EXPECT_EQ (calls, 4);
        EXPECT_EQ (circle.getSelectedKey(), -1);
        EXPECT_EQ (circle.getSelectedMode(), "major");
        EXPECT_FALSE (circle.getMajorButton (2)->getToggleState());
    }

    TEST_F (CircleOfFifthsTest, TheExplorersCircleKeepsTheCurrentKeyLitAndSelectsTheDestination)
    {
        hub.setSelectedScale (getScaleByName ("A Minor scale"));
        // Current key and destination differ on purpose, 9 and 4, so the test can tell the
        // permanently lit button from the selected one.
        state.modulationState.destinationScaleId = getScaleByName ("E Minor scale")->getScaleId();
        CircleOfFifths circle (hub);
        circle.rebuildKeyButtons();

        EXPECT_EQ (circle.getMinorButton (9)->styleKey, "nobackgroundalwayson");
        EXPECT_TRUE (circle.getMinorButton (9)->getToggleState());
        EXPECT_EQ (circle.getSelectedKey(), 4);
        EXPECT_EQ (circle.getSelectedMode(), "minor");
        EXPECT_TRUE (circle.getMinorButton (4)->getToggleState());
        EXPECT_EQ (circle.getMajorButton (10)->getButtonText(), "Bb") << "as the destination Bb major is written";

        // Selecting C major releases the old destination, E minor, but must not touch A minor,
        // which is lit as the current key and not as a selection.
        circle.setSelectedKey (0, "major");
        EXPECT_FALSE (circle.getMinorButton (4)->getToggleState());
        EXPECT_TRUE (circle.getMinorButton (9)->getToggleState()) << "the current key stays lit";
        EXPECT_TRUE (circle.getMajorButton (0)->getToggleState());

        // Key -1 deselects without choosing another key; the mode passed with it lights nothing.
        circle.setSelectedKey (-1, "major");
        EXPECT_TRUE (circle.getMinorButton (9)->getToggleState());
        EXPECT_FALSE (circle.getMajorButton (0)->getToggleState());
    }

    // The explorer's keys read as the destination they select is written beside the circle.
    TEST_F (CircleOfFifthsTest, TheExplorersKeysAreWrittenAsTheirDestinations)
    {
        // Reads the labels clockwise from the top. Adding 7 semitones modulo 12 visits 0, 7, 2, 9
        // and so on through all twelve pitch classes. The minor ring is read 9 semitones higher,
        // so each minor label lines up with its relative major: step 1 gives G at 7 and E minor at
        // (7 + 9) % 12 = 4.
        const auto labels = [] (CircleOfFifths& circle, bool minor)
        {
            juce::StringArray texts;
            for (int step = 0; step < 12; ++step)
            {
                const auto pc = (7 * step) % 12;
                texts.add (
                    (minor ? circle.getMinorButton ((pc + 9) % 12) : circle.getMajorButton (pc))->getButtonText());
            }
            return texts.joinIntoString (" ");
        };

        state.modulationState.destinationScaleId = getScaleByName ("G#/Ab Major scale")->getScaleId();
        CircleOfFifths circle (hub);
        circle.rebuildKeyButtons();
        EXPECT_EQ (labels (circle, false), "C G D A E B Gb Db Ab Eb Bb F");
        EXPECT_EQ (labels (circle, true), "Am Em Bm F#m C#m G#m Ebm Bbm Fm Cm Gm Dm");
        EXPECT_TRUE (circle.getMajorButton (8)->getToggleState());

        // A destination of another type that writes its root otherwise: its key reads the same.
        state.modulationState.destinationScaleId = getScaleByName ("F#/Gb Mixolydian mode")->getScaleId();
        circle.rebuildKeyButtons();
        // This key read Gb under the previous destination. Only a rebuild that looks at the
        // destination's own root spelling turns it into F#, while the Ab checked below keeps its
        // flat.
        EXPECT_EQ (circle.getMajorButton (6)->getButtonText(), "F#");
        EXPECT_TRUE (circle.getMajorButton (6)->getToggleState());
        EXPECT_EQ (circle.getMajorButton (8)->getButtonText(), "Ab");
    }

    TEST_F (CircleOfFifthsTest, TheOutlineOnlyCircleStrokesItsOuterDiscInsteadOfFillingIt)
    {
        const auto dark = look->findColour (0);

        // Fills as wide as the outer disc, in the disc's colour and in the outline's.
        const auto outerDisc = [&] (bool outlineOnly)
        {
            CircleOfFifths circle (hub);
            circle.setBounds (0, 0, 172, 172);
            if (outlineOnly)
                circle.setOutlineOnly();

            RecordingContext context ({0, 0, 172, 172});
            juce::Graphics g (context);
            circle.paint (g);

            // Starts at zero for both: first counts wide fills in the disc's colour, second those
            // in the outline's.
            std::pair<int, int> counts;
            // JUCE draws a stroke by filling the stroked shape, so the outline turns up among the
            // fills and can be counted the same way.
            for (const auto* op : context.fills())
            {
                // The component is 172 wide, so this limit leaves out the smaller shapes, which
                // might share a colour with the disc.
                if (op->bounds.getWidth() < 170.0f)
                    continue;
                // The two cases differ in opacity alone: 0x33 is 51 of 255, or 20 percent, and
                // 0x1a is 26 of 255, about 10 percent.
                if (op->colour() == dark.withAlpha ((juce::uint8) 0x33))
                    ++counts.first;
                if (op->colour() == dark.withAlpha ((juce::uint8) 0x1a))
                    ++counts.second;
            }

            const auto words = context.allText();
            EXPECT_TRUE (words.contains ("CIRCLE") && words.contains ("OF") && words.contains ("FIFTHS")) << words;
            return counts;
        };

        EXPECT_EQ (outerDisc (false), std::make_pair (1, 0));
        // The zero matters as much as the one: outline mode has to replace the filled disc, not
        // draw over it.
        EXPECT_EQ (outerDisc (true), std::make_pair (0, 1));
    }
} // namespace
} // namespace harvex::test
