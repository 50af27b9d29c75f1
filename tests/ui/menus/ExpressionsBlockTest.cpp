/*
 * Exercises the side menu's expressions block together with the library lookups it depends on. A
 * pick in a selector writes to the state at once, whereas a change of state reaches the selectors,
 * labels and enablement only through a deferred refresh. The tests therefore write the state, call
 * handleUpdateNowIfNeeded to run the pending refresh, and then read the controls. The current
 * set's uuid links everything: its category decides the mode shown, the pattern menu and the
 * wording of the style and play mode selectors.
 */
#include "ui/menus/ExpressionModes.h"
#include "ui/menus/Expressions.h"

#include "MenusFixtures.h"
#include "data/ExpressionLibrary.h"

namespace harvex::test
{
namespace
{
    // Lists the first level of a selector's menu by text alone. A section header is not marked, so
    // it takes an index like any folder: in the melody menu entry 0 is a header and "Color A" is
    // entry 1.
    juce::StringArray topEntries (HarvexSelector2& selector)
    {
        juce::StringArray entries;
        for (juce::PopupMenu::MenuItemIterator it (*selector.display.comboBox.getRootMenu()); it.next();)
            entries.add (it.getItem().isSeparator ? "-" : it.getItem().text);
        return entries;
    }

    /** The library's sets of one type in id order. */
    std::vector<ConstExpressionSetPtr> setsOfType (const juce::String& type)
    {
        std::vector<ConstExpressionSetPtr> sets;
        for (const auto& [id, set] : ExpressionTables::get().expressionSetsById)
            if (set->type == type)
                sets.push_back (set);
        return sets;
    }

    using ExpressionsBlockTest = MenuBlockTest;

    TEST_F (ExpressionsBlockTest, EachModeStartsAtItsFirstSetAndAMelodyAtTheOneNamedLikeItsFolder)
    {
        ASSERT_FALSE (ExpressionTables::get().expressionSetsById.empty()) << "the instance loads the library";

        // Melody is left out of this table because its starting set is not simply the one with the
        // lowest id; it is checked on its own below.
        for (const auto& [mode, type] : std::vector<std::pair<int, juce::String>>{{expressionModes::grooves, "grooves"},
                                                                                  {expressionModes::phrases, "phrases"},
                                                                                  {expressionModes::rhythms, "rhythms"},
                                                                                  {expressionModes::bass, "bass"}})
        {
            const auto sets = setsOfType (type);
            ASSERT_FALSE (sets.empty()) << type;
            EXPECT_EQ (getFirstExpressionSetOfCategory (mode), sets.front()->uuid) << type;
            EXPECT_EQ (getExpressionCategoryId (sets.front()), mode);
        }

        const auto melodies = setsOfType ("melody");
        ASSERT_FALSE (melodies.empty());
        const auto first = getExpressionSetByUuid (getFirstExpressionSetOfCategory (expressionModes::melody));
        ASSERT_NE (first, nullptr);
        // In a melody folder the set whose name equals the folder's is the base set, the one the
        // catalogue lists as "All".
        EXPECT_EQ (first->name, first->subfolder);
        // Walks the sets in id order up to the chosen one, which proves that it is the first match
        // and not just any match.
        for (const auto& set : melodies)
        {
            if (set == first)
                break;
            EXPECT_NE (set->name, set->subfolder) << "no earlier melody set carries its folder's name";
        }

        // The modes have the ids 10 to 14 in the live panel's menu, so 9 and 15 lie just outside
        // on either side and have to give a null uuid.
        EXPECT_TRUE (getFirstExpressionSetOfCategory (9).isNull());
        EXPECT_TRUE (getFirstExpressionSetOfCategory (15).isNull());
        EXPECT_EQ (getExpressionCategoryId (ConstExpressionSetPtr()), expressionModes::grooves);
        // A default-constructed juce::Uuid is newly generated, not null, so this asks for a set
        // the library does not hold and expects id 0.
        EXPECT_EQ (getExpressionIdByUuid (juce::Uuid()), 0);
    }

    // Bass: the first bass set, the eight bass folders in the pattern menu, and bass style labels
    // with the chord-and-melody style unavailable.
    TEST_F (ExpressionsBlockTest, ChoosingBassSwitchesToTheFirstBassSetAndItsMenus)
    {
        state.expressionState.isExpressionOn = true;
        Expressions block (hub);
        EXPECT_EQ (shownText (block.modeSelector), "PERFORMANCES") << "the default set is a groove";
        EXPECT_EQ (topEntries (block.patternSelector)[0], "Adagio");

        choose (block.modeSelector, expressionModes::bass);
        // Checked before the refresh runs: the pick itself has already stored the first bass set.
        EXPECT_EQ (state.expressionState.expressionSetUuid.get(), setsOfType ("bass").front()->uuid);
        block.handleUpdateNowIfNeeded();

        EXPECT_EQ (topEntries (block.patternSelector).joinIntoString ("|"),
                   "Funk Bass|House Bass|Jazz Bass|Pop Bass|Rock Bass|Synthwave Bass|Trance Bass|Urban Bass");
        EXPECT_EQ (block.patternSelector.getSelectedId(), getExpressionIdByUuid (setsOfType ("bass").front()->uuid));
        // The chosen set sits inside a folder, so on the first level the tick shows on that
        // folder.
        EXPECT_EQ (tickedEntries (block.patternSelector).joinIntoString ("|"), "Funk Bass");
        EXPECT_EQ (block.styleSelector.display.label, "Bass Style: ");
        EXPECT_EQ (block.playModeSelector.display.label, "Bass Mode: ");
        EXPECT_EQ (block.styleSelector.nextButton.getTooltip(), "Next Bass playback style");
        EXPECT_EQ (block.playModeSelector.display.getTooltip(), "Select Bass playback mode");
        EXPECT_FALSE (findItem (block.styleSelector, 2)->isEnabled);
        EXPECT_TRUE (block.styleSelector.isEnabled());
        EXPECT_TRUE (block.playModeSelector.isEnabled());

        choose (block.modeSelector, expressionModes::melody);
        block.handleUpdateNowIfNeeded();
        EXPECT_EQ (block.styleSelector.display.label, "Melody Style: ");
        // Style 2 was disabled for bass on this same block, so the refresh has to enable it again
        // and not only disable it.
        EXPECT_TRUE (findItem (block.styleSelector, 2)->isEnabled);
        EXPECT_EQ (topEntries (block.patternSelector)[1], "Color A");
    }

    TEST_F (ExpressionsBlockTest, StyleSelectorsServeOnlyPhrasesBassAndMelodyWhileOn)
    {
        struct Case
        {
            bool on;
            int mode;
            bool active;
        };
        // One block serves all rows, so the refreshes also have to undo what the row before left
        // behind, such as going from enabled phrases to phrases with expressions off.
        Expressions block (hub);
        for (const auto& c : {Case{true, expressionModes::grooves, false}, Case{true, expressionModes::rhythms, false},
                              Case{true, expressionModes::phrases, true}, Case{false, expressionModes::phrases, false},
                              Case{false, expressionModes::bass, false}, Case{true, expressionModes::melody, true}})
        {
            state.expressionState.isExpressionOn = c.on;
            state.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (c.mode);
            block.handleUpdateNowIfNeeded();
            EXPECT_EQ (block.modeSelector.getSelectedId(), c.mode);
            EXPECT_EQ (block.styleSelector.isEnabled(), c.active) << c.mode << " on " << (int) c.on;
            EXPECT_EQ (block.playModeSelector.isEnabled(), c.active) << c.mode << " on " << (int) c.on;
            // Bass and melody bring their own wording; the remaining modes share the phrase
            // labels, even where the selectors are disabled.
            if (c.mode != expressionModes::bass && c.mode != expressionModes::melody)
            {
                EXPECT_EQ (block.styleSelector.display.label, "Phrase Style: ");
                EXPECT_EQ (block.playModeSelector.display.label, "Phrase Mode: ");
            }
        }
    }

    TEST_F (ExpressionsBlockTest, AnUnknownSetLeavesThePatternMenuAndShowsPerformances)
    {
        state.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (expressionModes::rhythms);
        Expressions block (hub);
        EXPECT_EQ (shownText (block.modeSelector), "RHYTHMS");
        const auto before = topEntries (block.patternSelector);
        EXPECT_EQ (before[0], "Andante");

        // A well-formed uuid that belongs to no set. The lookup finds nothing, and a null set
        // counts as grooves, which is why the mode reads PERFORMANCES while the pattern menu keeps
        // its rhythm folders.
        state.expressionState.expressionSetUuid = juce::Uuid ("0123456789abcdef0123456789abcdef");
        block.handleUpdateNowIfNeeded();
        EXPECT_EQ (shownText (block.modeSelector), "PERFORMANCES");
        EXPECT_EQ (topEntries (block.patternSelector), before);
        EXPECT_EQ (shownText (block.patternSelector), "Pattern");

        // An id without a set must not reach the state, so the uuid stored above stays.
        choose (block.patternSelector, 999998); // an id the library does not hold
        EXPECT_EQ (state.expressionState.expressionSetUuid.get(), juce::Uuid ("0123456789abcdef0123456789abcdef"));
    }

    // Every change reaches the controls through one deferred refresh, the enable rule included.
    TEST_F (ExpressionsBlockTest, ReadBackWaitsForTheRefreshAndWritesGoStraightToTheState)
    {
        Expressions block (hub);
        // At a height of 20 with expressions off only the header has room, and the mode selector
        // gets empty bounds.
        block.setBounds (0, 0, 260, 20);
        EXPECT_TRUE (block.modeSelector.getBounds().isEmpty());

        auto& expression = state.expressionState;
        const auto phrase = setsOfType ("phrases")[3];
        const auto phraseId = getExpressionIdByUuid (phrase->uuid);
        expression.expressionSetUuid = phrase->uuid;
        expression.expressionResolutionId = 200;
        expression.expressionLatchOn = true;
        state.analyserState.isRecording = true;
        // The block was built before these writes and no refresh has run yet, so the controls
        // still show the old values.
        EXPECT_NE (block.patternSelector.getSelectedId(), phraseId);
        EXPECT_FALSE (block.latchSwitch.getToggleState());
        EXPECT_TRUE (block.isEnabled());

        // One call delivers all four changes above: set, resolution, latch and recording.
        block.handleUpdateNowIfNeeded();
        EXPECT_EQ (block.patternSelector.getSelectedId(), phraseId);
        EXPECT_EQ (shownText (block.modeSelector), "PHRASES");
        EXPECT_EQ (shownText (block.resolutionSelector), "x2");
        EXPECT_TRUE (block.latchSwitch.getToggleState());
        EXPECT_FALSE (block.isEnabled());
        state.analyserState.isRecording = false;
        block.handleUpdateNowIfNeeded();
        EXPECT_TRUE (block.isEnabled());

        // A different index from the phrase above, so that the pick is a real change.
        const auto other = setsOfType ("phrases")[7];
        choose (block.patternSelector, getExpressionIdByUuid (other->uuid));
        EXPECT_EQ (expression.expressionSetUuid.get(), other->uuid);
        choose (block.resolutionSelector, 50);
        EXPECT_EQ (expression.expressionResolutionId.get(), 50);
        choose (block.styleSelector, 3);
        EXPECT_EQ (expression.expressionPhrasePlayStyle.get(), 3);
        choose (block.playModeSelector, 2);
        EXPECT_EQ (expression.expressionPhrasePlayMode.get(), 2);
        click (block.chordsOnlySwitch);
        EXPECT_FALSE (expression.expressionBoundNotesOnly.get());

        click (block.headerToggle);
        // The refresh comes before the resize so that the block has taken in the toggled state
        // when it lays out its rows for the full height of 195.
        block.handleUpdateNowIfNeeded();
        block.setBounds (0, 0, 260, 195);
        EXPECT_EQ (block.latchSwitch.getBounds(), juce::Rectangle<int> (5, 23, 50, 26));
        EXPECT_EQ (block.modeSelector.getBounds(), juce::Rectangle<int> (5, 45, 250, 26));
        EXPECT_EQ (block.playModeSelector.getBounds(), juce::Rectangle<int> (5, 165, 250, 26));
        EXPECT_EQ (shownText (block.styleSelector), "MELODY");
        EXPECT_TRUE (block.styleSelector.isEnabled()) << "phrases while on";
    }
} // namespace
} // namespace harvex::test
