/*
 * Drives a fretboard with made-up mouse events and checks its geometry, tunings, tuning menu,
 * colours and note output. The fixture lays the board out at a fixed size, cellCentre() turns a
 * string and fret into a point, and click() and up() send a press and a release there. Effects are
 * read back through shared objects: the keyboard state for notes, the transformer for scheduled
 * note-offs and the key state for chord editing. Under the tuning the board starts with, the open
 * strings run from 64 in row 0 down to 40 in row 5.
 */
#include "ui/explorer/Fretboard.h"

#include "ExplorerFixtures.h"
#include "core/state/HarvexKeyState.h"
#include "data/GuitarTunings.h"
#include "engine/transformer/Transformer.h"

namespace harvex::test
{
namespace
{
    class FretboardTest : public InstrumentViewTest
    {
    protected:
        // Must stay declared before board, whose initialiser takes this reference.
        MidiKeyboardState& keys{processor.getKeyboardState()};
        Fretboard board{keys, hub};

        void SetUp() override
        {
            // The base goes first, as the tests rely on what it prepares; the board itself was
            // already built with the fixture object.
            InstrumentViewTest::SetUp();
            board.setBounds (0, 0, 860, 110);
            // Drains the queue, so that a test counting pending events sees just those its own
            // clicks cause.
            takePending (keys);
        }

        /** The middle of a cell, in the fretboard's coordinates. */
        static juce::Point<float> cellCentre (int stringIndex, int fret)
        {
            // Cell positions are relative to their string's row, and the rows start at (2, 4) with
            // 16 pixels from one to the next. String 5, fret 5 gives x = 2 + 286 + 28.5 = 316.5
            // and y = 4 + 80 + 7 = 91.
            return {2.0f + (float) fretboard::cellX (fret) + (float) fretboard::cellWidth (fret) / 2.0f,
                    4.0f + 16.0f * (float) stringIndex + 7.0f};
        }

        void click (juce::Point<float> p) { board.mouseDown (mouseEventAt (board, p, p)); }
        // The empty modifiers mean that no button is held any more, as on a real release.
        void up (juce::Point<float> p) { board.mouseUp (mouseEventAt (board, p, p, {})); }

        // The open string's note name, or "x" where the tuning leaves the row without a note.
        juce::String rowText (int stringIndex) const
        {
            auto* cell = board.cellAt (stringIndex, 0);
            return cell->note != nullptr ? cell->note->name : juce::String ("x");
        }
    };

    TEST_F (FretboardTest, CellGeometryAndStringLayout)
    {
        // The open-string cell is followed by a gap of 3 pixels (0 + 20 + 3 = 23), the later cells
        // by a gap of 1 (23 + 70 + 1 = 94).
        const int xs[] = {0, 23, 94, 161, 225, 286, 344, 399, 451, 501, 548, 593, 636, 676, 714, 751, 786};
        const int widths[] = {20, 70, 66, 63, 60, 57, 54, 51, 49, 46, 44, 42, 39, 37, 36, 34, 32};
        for (int fret = 0; fret < 17; ++fret)
        {
            SCOPED_TRACE (fret);
            EXPECT_EQ (fretboard::cellX (fret), xs[fret]);
            EXPECT_EQ (fretboard::cellWidth (fret), widths[fret]);
            EXPECT_EQ (board.cellAt (0, fret)->getBounds(), juce::Rectangle<int> (xs[fret], 0, widths[fret], 15));
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (board.strings[(size_t) i]->getBounds(), juce::Rectangle<int> (2, 4 + 16 * i, 817, 15));
        EXPECT_TRUE (board.cellAt (0, 17)->getBounds().isEmpty()); // built, never shown

        // Hit test: the top row is the high E string, the bottom the low E.
        EXPECT_EQ (board.getNoteAtPosition (cellCentre (0, 0)), 64);
        // The low E is 40, so fret 5 gives 45 and fret 16 gives 56.
        EXPECT_EQ (board.getNoteAtPosition (cellCentre (5, 5)), 45);
        EXPECT_EQ (board.getNoteAtPosition (cellCentre (5, 16)), 56);
        // Just outside the strings: the rows end at x 2 + 817 = 819, the first starts at y 4, and
        // the last covers y 84 up to but not including 99.
        EXPECT_EQ (board.getNoteAtPosition ({821.0f, 20.0f}), -1);
        EXPECT_EQ (board.getNoteAtPosition ({50.0f, 2.0f}), -1);
        EXPECT_EQ (board.getNoteAtPosition ({50.0f, 99.0f}), -1);
        // The pairs are (string index, fret): 45 is both the open A string and the low E string's
        // fifth fret.
        EXPECT_EQ (board.positionsOf (45), (std::vector<std::pair<int, int>>{{4, 0}, {5, 5}}));
    }

    TEST_F (FretboardTest, TuningsWithMissingStrings)
    {
        EXPECT_EQ (board.getTuning().id, 10);
        // Four strings on six rows: they take the middle rows, and the top and bottom rows stay
        // without notes.
        board.setTuning (50000); // 4-string bass
        EXPECT_EQ (rowText (0), "x");
        EXPECT_EQ (rowText (1), "G");
        EXPECT_EQ (rowText (2), "D");
        EXPECT_EQ (rowText (3), "A");
        EXPECT_EQ (rowText (4), "E");
        EXPECT_EQ (rowText (5), "x");
        EXPECT_EQ (board.getNoteAtPosition (cellCentre (0, 3)), -1);

        board.setTuning (110000); // ukulele
        // The rows keep the instrument's string order, not the pitch order: row 3 (67) sounds
        // higher than row 2 (60).
        EXPECT_EQ (board.cellAt (0, 0)->pitch, 69);
        EXPECT_EQ (board.cellAt (1, 0)->pitch, 64);
        EXPECT_EQ (board.cellAt (2, 0)->pitch, 60);
        EXPECT_EQ (board.cellAt (3, 0)->pitch, 67);
        EXPECT_EQ (rowText (4), "x");
        EXPECT_EQ (rowText (5), "x");
        // A hit on a missing string answers -1, so a lookup of -1 must not list the cells of such
        // strings.
        EXPECT_TRUE (board.positionsOf (-1).empty());
    }

    TEST_F (FretboardTest, TuningMenuHeadersAndItems)
    {
        const auto menu = buildTuningMenu (GuitarTunings::get(), 10);
        std::vector<juce::String> headers;
        // With previous at 0, the first item must have a positive id; JUCE reserves 0 for a
        // dismissed menu.
        int items = 0, ticked = 0, previous = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
            {
                headers.push_back (item.text);
                continue;
            }
            ++items;
            // Strictly rising ids also prove that no tuning is listed twice.
            EXPECT_GT (item.itemID, previous);
            previous = item.itemID;
            if (item.isTicked)
            {
                ++ticked;
                EXPECT_EQ (item.itemID, 10);
                EXPECT_EQ (item.text, "Standard");
            }
        }
        EXPECT_EQ (headers, (std::vector<juce::String>{"Tunings", "{-}Custom", "{-}Regular", "{-}Bass", "{-}Baritone",
                                                       "{-}Other"}));
        EXPECT_EQ (items, 34);
        EXPECT_EQ (ticked, 1);

        // The grouping follows the id ranges: a tuning at 99 before the custom range suppresses its header.
        GuitarTunings table;
        table.tunings[10] = {"A", "", {}, 10, {}};
        table.tunings[99] = {"B", "", {}, 99, {}};
        table.tunings[150] = {"C", "", {}, 150, {}};
        int n = 0;
        const auto grouped = buildTuningMenu (table, 0); // the iterator keeps a reference to it
        for (juce::PopupMenu::MenuItemIterator it (grouped); it.next();)
            n += it.getItem().isSectionHeader ? 1 : 0;
        // Three tunings, one header: 150 gets none of its own because 99 came before it.
        EXPECT_EQ (n, 1);
    }

    TEST_F (FretboardTest, CellColours)
    {
        using fretboard::cellColourIds;
        // Base of the colour ids; the table lists the offsets from it. Where two rows differ in
        // one flag, they show its effect alone: the last two differ in inScale, which changes the
        // text colour (0x05 or 0x01) and leaves the fill at 0x0C.
        constexpr int b = 0x0C010F00;
        struct Case
        {
            bool played, lit, editor, hovered, inScale;
            int fill, text;
        } cases[] = {
            {true, true, true, true, true, b + 0x0F, b + 0x02},
            {true, false, false, false, false, b + 0x10, b + 0x02},
            {false, true, true, false, true, b + 0x08, b + 0x04},
            {false, true, false, false, false, b + 0x09, b + 0x03},
            {false, false, true, true, true, b + 0x11, b + 0x13},
            {false, false, true, false, true, b + 0x12, b + 0x06},
            {false, false, false, true, true, b + 0x08, b + 0x04},
            {false, false, false, false, true, b + 0x0C, b + 0x05},
            {false, false, false, false, false, b + 0x0C, b + 0x01},
        };
        for (const auto& c : cases)
            EXPECT_EQ (cellColourIds (c.played, c.lit, c.editor, c.hovered, c.inScale),
                       std::make_pair (c.fill, c.text));
    }

    TEST_F (FretboardTest, AClickPlaysAndHoversEveryPositionOfThePitch)
    {
        const auto lowEFifth = cellCentre (5, 5);
        click (lowEFifth);
        // The low E string's fifth fret sounds 45 on channel 1.
        EXPECT_TRUE (keys.isNoteOn (1, 45));
        EXPECT_TRUE (board.cellAt (5, 5)->isHovered);
        EXPECT_TRUE (board.cellAt (4, 0)->isHovered); // the open A string
        EXPECT_FALSE (board.cellAt (4, 1)->isHovered);
        up (lowEFifth);
        EXPECT_FALSE (keys.isNoteOn (1, 45));
        const auto pending = takePending (keys);
        // One note-on from the press and one note-off from the release, although two cells show
        // the pitch.
        ASSERT_EQ (pending.size(), 2u);
        EXPECT_EQ (pending[0], (PendingNote{true, 45, 127}));
    }

    TEST_F (FretboardTest, AClicksNoteOffTickAtTwoTempi)
    {
        auto& transformer = hub.getTransformer();
        struct Case
        {
            double tempo;
            int tick;
        } cases[] = {{90.0, 648}, {120.0, 864}}; // 960 ticks a beat: 450 ms is 0.675 and 0.9 beats

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.tempo);
            hub.setTempo (c.tempo);
            EXPECT_EQ (fretboard::noteOffTick (0.0, 960, c.tempo), c.tick);
            click (cellCentre (0, 0));
            // Comparing the whole list proves that a click schedules exactly one note-off, counted
            // from the start of the current block.
            EXPECT_EQ (transformer.getFutureNoteOffTicks (1, 64),
                       std::vector<int>{(int) transformer.getBlockStartTick() + c.tick});
            up (cellCentre (0, 0));
            // The release does not cancel the scheduled note-off, so it is removed by hand;
            // otherwise the second tempo would find 648 beside its own 864.
            transformer.removeViewNoteOff (1, 64, (int) transformer.getBlockStartTick() + c.tick);
        }
    }

    TEST_F (FretboardTest, ASecondClickWhileTheNoteSoundsRestartsItAndKeepsOtherSourcesNoteOffs)
    {
        auto& transformer = hub.getTransformer();
        hub.setTempo (90.0);
        // Another source (say a preview) has its own note-off of the same pitch pending, on
        // another tick and on the fretboard's channel.
        transformer.scheduleViewNoteOff (1, 64, 300, -100000);
        // The same tick as the fretboard's own note-off but on channel 2, so a removal that
        // ignored the channel would show.
        transformer.scheduleViewNoteOff (2, 64, 648, -100000);

        // The first click's note-off stays pending after the release; the pitch then sounds again
        // from the engine's output when the second click comes.
        const auto openE = cellCentre (0, 0);
        click (openE);
        up (openE);
        // The release ended the note, so it is started again by hand: the second click must find
        // the pitch sounding to take the restart path.
        keys.noteOn (1, 64, 1.0f);
        // Leaves the queue empty, so that the two events counted below come from the second click
        // alone.
        takePending (keys);

        click (openE);
        const auto ticks = transformer.getFutureNoteOffTicks (1, 64);
        // Its own earlier note-off (648) went and a new one took its place; the other source's at
        // 300 stays, and so does the one on channel 2.
        EXPECT_EQ (std::count (ticks.begin(), ticks.end(), 300), 1);
        // At 90 bpm the new note-off lands on the same tick as the old one; a count of 1 shows
        // that the old one was removed rather than doubled.
        EXPECT_EQ (std::count (ticks.begin(), ticks.end(), 648), 1);
        EXPECT_EQ (ticks.size(), 2u);
        EXPECT_EQ (transformer.getFutureNoteOffTicks (2, 64), std::vector<int>{648});
        const auto pending = takePending (keys);
        ASSERT_EQ (pending.size(), 2u);
        EXPECT_FALSE (pending[0].on); // restarted: off, then on
        EXPECT_TRUE (pending[1].on);
        up (openE);
    }

    TEST_F (FretboardTest, ChordEditClickTogglesTheEditorKeyAndIgnoresDrags)
    {
        auto& keyState = hub.getKeyState();
        state.displayState.isEditingChord = true;
        const auto p = cellCentre (5, 5);
        click (p);
        EXPECT_TRUE (keyState.isKeyOn (45, HarvexKeyState::editorLayer));
        // A key placed by a chord-edit click gets velocity 0.7, not the full velocity of a played
        // note.
        EXPECT_FLOAT_EQ (keyState.getVelocity (45), 0.7f);
        const auto next = cellCentre (5, 7);
        // Pressed at fret 5 and dragged to fret 7, which would reach 47 if drags placed keys.
        auto drag = mouseEventAt (board, next, p);
        board.mouseDrag (drag);
        EXPECT_FALSE (keyState.isKeyOn (47, HarvexKeyState::editorLayer));
        up (next);

        keyState.setVelocityEditing (true);
        click (cellCentre (5, 7));
        // In velocity editing a click does not place a key: 47 stays off and its velocity reads
        // 1.0, not the 0.7 of a placed one.
        EXPECT_FALSE (keyState.isKeyOn (47, HarvexKeyState::editorLayer));
        EXPECT_FLOAT_EQ (keyState.getVelocity (47), 1.0f);
        up (cellCentre (5, 7));
    }
} // namespace
} // namespace harvex::test
