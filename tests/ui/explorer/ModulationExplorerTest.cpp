/*
 * Tests the modulation explorer, a view with five tool screens of which one shows at a time,
 * chosen by a tool id in the shared modulation state. The explorer reads that state when it opens,
 * and its selectors and toggles write back to it, so tests set the stored tool, scale or pattern
 * first, open the view and compare both sides. Opening pumps the message loop once; later choices
 * are sent synchronously and can be checked right away. The last test follows the source id that
 * incoming notes are mapped to.
 */
#include "ui/explorer/ModulationExplorer.h"
#include "ExplorerFixtures.h"
#include "core/HarvexManager.h"
#include "theory/MusicDatabase.h"
#include "ui/explorer/ModulationMenus.h"

namespace harvex::test
{
namespace
{
    class ModulationExplorerTest : public InstrumentViewTest
    {
    protected:
        void SetUp() override
        {
            InstrumentViewTest::SetUp();
            // Gives each test the same known scale, so the scale selector opens on id 4.
            hub.setSelectedScale (getScaleByName ("C Major scale"));
        }

        std::unique_ptr<ModulationExplorer> open()
        {
            auto explorer = std::make_unique<ModulationExplorer> (hub);
            explorer->setBounds (0, 0, 1000, 405);
            pump(); // the preset selector's first notification shows the screen
            return explorer;
        }

        void fillPattern() { hub.getProgressionModel().insertChordsAt (chords (4), 0, true); }

        // Returns the id of the one visible screen, 0 if there is none and -1 if there are
        // several. With 1 and 4 both visible, shown goes from 0 to 1 and then to -1, and stays
        // there.
        int visibleScreen (const ModulationExplorer& explorer) const
        {
            int shown = 0;
            for (int tool = 1; tool <= 5; ++tool)
                if (explorer.getScreen (tool)->isVisible())
                    shown = shown == 0 ? tool : -1;
            return shown;
        }

        const MappingState& mapping() const { return state.mappingState; }
    };

    TEST (ModulationPresets, TheFirstToolFollowsThePatternUnlessAnotherWasStored)
    {
        // A stored 0 means no choice yet: an empty pattern gives tool 1, a filled one tool 4. A
        // stored 4 falls back to 1 when the pattern is empty, while 1, 2 and 5 are kept.
        struct Row
        {
            int stored;
            bool emptyPattern;
            int expected;
        };
        const Row rows[] = {{0, true, 1}, {0, false, 4}, {4, true, 1},  {4, false, 4},
                            {2, true, 2}, {2, false, 2}, {1, false, 1}, {5, true, 5}};
        for (const auto& row : rows)
            EXPECT_EQ (chooseInitialModulationTool (row.stored, row.emptyPattern), row.expected)
                << row.stored << (row.emptyPattern ? " empty" : " filled");

        const auto& presets = getModulationPresets();
        // The menu's order isn't the order of the ids: tool 4 is listed first.
        EXPECT_EQ (presets.front().first, 4);
        EXPECT_STREQ (presets.front().second, "PROGRESSION");
        EXPECT_EQ (presets.back().first, 5);
    }

    TEST_F (ModulationExplorerTest, FirstOpeningShowsTheToolOfThePatternAndKeepsAStoredOne)
    {
        {
            const auto explorer = open();
            EXPECT_EQ (state.modulationState.selectedToolId.get(), 1) << "empty pattern";
            EXPECT_EQ (visibleScreen (*explorer), 1);
            EXPECT_TRUE (explorer->chordShapeSelector.isVisible());
            EXPECT_FALSE (explorer->keepVoicingToggle.isVisible());
            // The preset selector ends at 81 + 25 = 106, and this tool leaves 196 px below it,
            // which puts the shapes at 302.
            EXPECT_EQ (explorer->chordShapeSelector.getY(), 81 + 25 + 196) << "below the circle's room";
        }

        // The first opening stored tool 1, which would be kept as a choice; 0 makes the next
        // opening choose again.
        state.modulationState.selectedToolId = 0;
        fillPattern();
        {
            const auto explorer = open();
            EXPECT_EQ (state.modulationState.selectedToolId.get(), 4) << "chords in the pattern";
            EXPECT_EQ (visibleScreen (*explorer), 4);
            EXPECT_FALSE (explorer->chordShapeSelector.isVisible());
        }

        state.modulationState.selectedToolId = 2;
        // The filled case runs first, because the chords are still there from above; the second
        // pass clears them.
        for (const bool empty : {false, true})
        {
            if (empty)
                hub.getProgressionModel().clearTab (0, true);
            const auto explorer = open();
            EXPECT_EQ (state.modulationState.selectedToolId.get(), 2) << "stored, empty " << empty;
            EXPECT_EQ (explorer->presetSelector.getSelectedId(), 2);
            EXPECT_EQ (visibleScreen (*explorer), 2);
            // Without the circle the gap is 36 px, so the selector moves up to y 142.
            EXPECT_EQ (explorer->chordShapeSelector.getY(), 81 + 25 + 36);
        }
    }

    TEST_F (ModulationExplorerTest, ChoosingAPresetShowsItsScreenAndControls)
    {
        const auto explorer = open();
        explorer->presetSelector.setSelectedId (5, juce::sendNotificationSync);
        EXPECT_EQ (state.modulationState.selectedToolId.get(), 5);
        EXPECT_EQ (visibleScreen (*explorer), 5);
        EXPECT_TRUE (explorer->keepVoicingToggle.isVisible());
        EXPECT_FALSE (explorer->chordShapeSelector.isVisible());
        EXPECT_EQ (explorer->keepVoicingToggle.getBounds(), juce::Rectangle<int> (14, 142, 190, 25));
        EXPECT_EQ (explorer->nextRowOnClickToggle.getBounds(), juce::Rectangle<int> (14, 167, 190, 25));

        // The toggles mirror their state both ways.
        explorer->keepVoicingToggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (state.modulationState.neoRiemannianTransformKeepVoicing.get());
        state.modulationState.neoRiemannianSetNextRowOnClick = true;
        // Writing the state alone updates the toggle; no click or pumping is involved.
        EXPECT_TRUE (explorer->nextRowOnClickToggle.getToggleState());

        EXPECT_EQ (explorer->closeButton.getBounds(), juce::Rectangle<int> (966, 4, 23, 23));
        EXPECT_EQ (explorer->presetSelector.getBounds(), juce::Rectangle<int> (14, 81, 190, 25));
        EXPECT_EQ (explorer->getScreen (3)->getBounds(), juce::Rectangle<int> (14, 8, 932, 397));
        EXPECT_EQ (explorer->scaleSelector.getBounds(), juce::Rectangle<int> (14, 24, 190, 20));
    }

    TEST_F (ModulationExplorerTest, ScaleMenuNumbersEverySevenToneTypeOfEveryNote)
    {
        const auto types = getSevenToneScaleTypes();
        ASSERT_FALSE (types.empty());
        const auto count = (int) types.size();
        for (const auto& t : types)
            EXPECT_EQ (t.type->formula.size(), 7);

        juce::PopupMenu menu;
        fillScaleMenu (menu);
        juce::StringArray titles;
        // The iterator doesn't enter submenus by default, so it sees just the twelve notes and not
        // the scale types under them.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            titles.add (it.getItem().text);
        EXPECT_EQ (titles.joinIntoString (","), "C,C#,D,D#,E,F,F#,G,G#,A,A#,B");

        // The major family comes first: C Ionian is 4, C Dorian 5; the n-th note's k-th type is 4 + n T + k.
        EXPECT_EQ (getScaleForMenuId (4), getScaleByName ("C Major scale"));
        EXPECT_EQ (getScaleForMenuId (5)->getName(), "C Dorian mode");
        // A is note 9 counting from C, and the minor scale is the sixth type of the major family,
        // so k is 5.
        EXPECT_EQ (getScaleMenuId (*getScaleByName ("A Minor scale")), 4 + 9 * count + 5);
        // The last valid id is 4 + 12 T - 1, so this is the first one past the end.
        EXPECT_EQ (getScaleForMenuId (4 + 12 * count), nullptr) << "beyond the last note";
        for (const int id : {0, 1, 2, 3})
            EXPECT_EQ (getScaleForMenuId (id), nullptr);

        // Steps of 13 sample the range across notes and types; each id must survive the way to a
        // scale and back.
        for (int id = 4; id < 4 + 12 * count; id += 13)
        {
            const auto scale = getScaleForMenuId (id);
            ASSERT_NE (scale, nullptr) << id;
            EXPECT_EQ (getScaleMenuId (*scale), id);
        }

        // Not a seven-tone scale: not listed.
        for (const auto& scale : MusicDatabase::get().allScales)
            if (scale->getScaleType()->formula.size() != 7)
            {
                // 0 is the answer for a scale the menu doesn't list. One example is enough, so the
                // loop stops after it.
                EXPECT_EQ (getScaleMenuId (*scale), 0) << scale->getName();
                break;
            }
    }

    TEST_F (ModulationExplorerTest, ChoosingAScaleSelectsItAndRepaintsItsName)
    {
        const auto explorer = open();
        EXPECT_EQ (explorer->scaleSelector.getSelectedId(), 4) << "C major is selected";
        int chosen = 0;
        explorer->onScaleChosen = [&] { ++chosen; };

        explorer->scaleSelector.setSelectedId (5, juce::sendNotificationSync);
        EXPECT_EQ (state.displayState.selectedScale.get(), getScaleByName ("C Dorian mode")->getScaleId());
        EXPECT_EQ (chosen, 1);
        // Two blanks separate the root from the rest of the name.
        EXPECT_EQ (explorer->getScaleText(), "C  Dorian mode");

        explorer->scaleSelector.setSelectedId (3, juce::sendNotificationSync);
        // The callback still fires for an id that selects no scale, so a listener can't take it as
        // proof that the scale changed.
        EXPECT_EQ (chosen, 2);
        EXPECT_EQ (state.displayState.selectedScale.get(), getScaleByName ("C Dorian mode")->getScaleId())
            << "ids up to 3 choose nothing";

        // A scale chosen elsewhere moves the menu's choice along.
        hub.setSelectedScale (getScaleByName ("A Minor scale"));
        // The menu follows at once, without pumping the message loop.
        EXPECT_EQ (explorer->scaleSelector.getSelectedId(), getScaleMenuId (*getScaleByName ("A Minor scale")));
        EXPECT_EQ (explorer->getScaleText(), "A  Minor scale");
    }

    TEST_F (ModulationExplorerTest, ChordShapeIdsAreTheNumberOfChordNotesLessTwo)
    {
        const auto explorer = open();
        auto& shapes = explorer->chordShapeSelector.display.comboBox;
        EXPECT_EQ (shapes.getText(), "Triads") << "triadNum 3";

        explorer->chordShapeSelector.setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (shapes.getText(), "9ths");
        // Id 3 stands for 3 + 2 = 5 chord notes. In the other direction, 7 notes below give id 5,
        // the 13ths.
        EXPECT_EQ (state.modulationState.triadNum.get(), 5);

        state.modulationState.triadNum = 7;
        // A second explorer has to take its selection from the stored number, as nobody has
        // touched its menu.
        const auto reopened = open();
        EXPECT_EQ (reopened->chordShapeSelector.display.comboBox.getText(), "13ths");
    }

    TEST_F (ModulationExplorerTest, RowMarkersBindTheirRowsAndTheLastTooltipEndsWithABlank)
    {
        state.modulationState.selectedToolId = 2;
        const auto explorer = open();

        for (int row = 1; row <= 7; ++row)
        {
            auto& marker = explorer->getRowBindIndicator (row);
            EXPECT_EQ (marker.getLetter(), juce::String (row));
            EXPECT_TRUE (marker.isVisible()) << "modal interchange has seven rows";
            // Rows are 56 px apart, so the marker of row 7 sits at 28 + 56 x 6 = 364.
            EXPECT_EQ (marker.getBounds(), juce::Rectangle<int> (953, 28 + 56 * (row - 1), 34, 18));
        }
        EXPECT_EQ (explorer->getRowBindIndicator (1).getTooltip(), "Bind incoming MIDI notes to Modulation 1");
        EXPECT_EQ (explorer->getRowBindIndicator (7).getTooltip(), "Bind incoming MIDI notes to Modulation 7 ");
    }

    TEST_F (ModulationExplorerTest, RefreshKeepsPadAndBuilderBindingsAndMovesOthersToRowOne)
    {
        state.modulationState.selectedToolId = 2;
        const auto explorer = open();
        auto& controller = hub.getMappingController();

        struct Row
        {
            int source, expected;
        };
        // Sources 2 and 3 must end at 12, the first modulation row. The others must come through a
        // refresh unchanged.
        const Row rows[] = {{2, 12}, {3, 12}, {5, 5}, {11, 11}, {4, 4}, {14, 14}, {18, 18}};

        for (const auto& row : rows)
        {
            controller.mapChords (chords (3), row.source);
            ASSERT_TRUE (mapping().isMapped.get());
            // Confirms the starting source, since otherwise the rows that expect no change could
            // pass without the mapping having taken effect.
            ASSERT_EQ (mapping().source.get(), row.source);
            explorer->refreshScreens (false, false);
            EXPECT_EQ (mapping().source.get(), row.expected) << "from " << row.source;
            // Moving to another row must not drop the mapping itself.
            EXPECT_TRUE (mapping().isMapped.get());
        }

        controller.unmapAll();
        explorer->remapModulationRows();
        EXPECT_EQ (mapping().source.get(), 12) << "unmapped keys go to row 1";
    }
} // namespace
} // namespace harvex::test
