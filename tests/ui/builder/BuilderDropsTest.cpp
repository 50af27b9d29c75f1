/*
 * Drops chord tiles on builder slots and insert strips and checks the resulting patterns, the undo
 * history and the drag marks. A test fills a pattern or makes browser tiles, puts tiles into the
 * hub's shared selection for a multiple drag, and calls the drop target's methods with hand-made
 * source details. The results are compared as eight names per pattern. Several tests then undo
 * once, because a whole drop has to be a single step.
 */
#include "BuilderFixtures.h"

namespace harvex::test
{
namespace
{
    using Names = std::vector<juce::String>;

    class BuilderDropsTest : public BuilderTest
    {
    protected:
        // Owns the tiles while the selection only refers to them, so the selection must be emptied
        // before this is cleared.
        std::vector<std::unique_ptr<ChordItem>> browserTiles;
        LassoableSelection& selection() { return LassoableSelection::of (hub); }

        /** Browser tiles of the chords, selected in that order. */
        void selectBrowserChords (const std::vector<const char*>& chordNames)
        {
            for (auto* name : chordNames)
            {
                browserTiles.push_back (std::make_unique<ChordItem> (&hub, chord (name), (int) browserTiles.size(),
                                                                     ChordItemLocation::chordSet, nullptr));
                selection().addToSelection (browserTiles.back().get());
            }
        }

        // Selects the tiles in the order of the given slots; each of those slots needs a chord so
        // that it has a tile.
        void selectSlots (int tab, std::vector<int> slots)
        {
            for (auto s : slots)
                selection().addToSelection (slot (tab, s).getTile());
        }

        // Writes the chords straight into the model's slots and then refreshes the tab, so that
        // the slots have tiles to drag. Tests that later expect an exhausted undo history clear it
        // after filling.
        void fill (int tab, const std::vector<const char*>& chordNames)
        {
            for (size_t i = 0; i < chordNames.size(); ++i)
                model().getSlot ((int) i, tab)->setChord (chord (chordNames[i]));
            builder->getMatrixList().refreshTab (tab);
        }

        // The description selects the kind of drop: this one stands for the whole selection, with
        // the source as the tile being held, while single() stands for the source tile alone.
        static juce::DragAndDropTarget::SourceDetails multi (juce::Component* source)
        {
            return {juce::var ("ChordItemMulti"), source, {}};
        }

        static juce::DragAndDropTarget::SourceDetails single (juce::Component* source)
        {
            return {juce::var ("ChordItem"), source, {}};
        }

        // The assertion ends only this helper, not the calling test, but it keeps undo() from
        // running on an empty history.
        void undoOnce()
        {
            ASSERT_TRUE (model().getUndoManager().canUndo());
            model().getUndoManager().undo();
        }

        void TearDown() override
        {
            // The order matters: the selection lets go of the tiles, then the tiles are destroyed,
            // and only then does the base fixture shut down.
            selection().deselectAll();
            browserTiles.clear();
            BuilderTest::TearDown();
        }
    };

    // An empty name is an untouched slot, while "Rest" is a gap before a later chord. A chord
    // dropped on slot 5 of an empty pattern therefore turns slots 0 to 4 into rests.
    const Names emptyTab (8, juce::String());

    // A browser tile follows the selected scale; a chord put into the progression keeps the
    // spelling it was shown with when it went in.
    TEST_F (BuilderDropsTest, DroppedChordsKeepTheirSpellingWhenAnotherScaleIsSelected)
    {
        state.displayState.bassNotation = true;
        hub.setSelectedScale (getScaleByName ("C#/Db Major scale"));
        selectBrowserChords ({"C#/Db maj7", "A#/Bb min", "G#/Ab maj"});
        // The second inversion puts the fifth in the bass, which for Db maj7 is Ab. The chord is
        // changed behind the tile's back, so its texts have to be updated by hand.
        browserTiles.front()->getChord()->setInversion (2);
        browserTiles.front()->updateChordTexts();
        slot (0, 0).itemDropped (multi (browserTiles.front().get()));
        settle();

        const auto shown = [this]
        {
            std::vector<juce::String> out;
            // A slot without a tile yields "none", so a failed drop shows up as a wrong name
            // instead of a null access.
            for (int s = 0; s < 3; ++s)
                out.push_back (slot (0, s).getTile() != nullptr ? slot (0, s).getTile()->getDisplayName() : "none");
            return out;
        };
        EXPECT_EQ (shown(), (Names{"Db maj7 / Ab", "Bb min", "Ab maj"}));

        hub.setSelectedScale (getScaleByName ("E Major scale"));
        settle();
        EXPECT_EQ (shown(), (Names{"Db maj7 / Ab", "Bb min", "Ab maj"}));
        // The browser tile holds the same chord but is spelled anew in sharps: Db becomes C# and
        // Ab becomes G#.
        EXPECT_EQ (browserTiles.front()->getDisplayName(), "C# maj7 / G#");
        EXPECT_EQ (browserTiles[1]->getDisplayName(), "A# min");
        EXPECT_EQ (names (0)[0], "C#/Db maj7") << "the chord's own name is the plain one, as before";
    }

    TEST_F (BuilderDropsTest, SeveralBrowserChordsSpillIntoTheNextEmptyOrANewPatternAsOneUndoStep)
    {
        struct Case
        {
            bool secondPatternFilled;
            Names first, second, third;
        };

        // Five chords dropped on slot 5 of eight: slots 5, 6 and 7 take three, and the other two
        // continue in the next pattern.
        const Names firstAfter{"Rest", "Rest", "Rest", "Rest", "Rest", "C maj", "A min", "F maj"};
        const Names spilled{"G maj", "D min", "", "", "", "", "", ""};
        const Names kept{"E min", "", "", "", "", "", "", ""};

        // With the second pattern empty, the spill uses it and three patterns remain. With E min
        // in it, a new pattern is put in between, which makes four and moves E min to the third.
        for (const auto& c : {Case{false, firstAfter, spilled, emptyTab}, Case{true, firstAfter, spilled, kept}})
        {
            model().reset (true);
            model().addNewTab (true);
            model().addNewTab (true);
            if (c.secondPatternFilled)
                fill (1, {"E min"});
            // The whole model as text, so that the undo check also covers the number and order of
            // patterns and not just the names.
            const auto before = model().toValueTree().toXmlString();
            model().getUndoManager().clearUndoHistory();

            selectBrowserChords ({"C maj", "A min", "F maj", "G maj", "D min"});
            slot (0, 5).itemDropped (multi (browserTiles.front().get()));

            EXPECT_EQ (model().getNumTabs(), c.secondPatternFilled ? 4 : 3);
            EXPECT_EQ (names (0), c.first);
            EXPECT_EQ (names (1), c.second) << "the fourth and fifth go on from slot 0";
            EXPECT_EQ (names (2), c.third) << "a filled second pattern moves along";

            undoOnce();
            EXPECT_FALSE (model().getUndoManager().canUndo()) << "the whole drop was one step";
            EXPECT_EQ (model().toValueTree().toXmlString(), before);
            // The next round makes new tiles, so the old ones have to leave the selection before
            // they are destroyed.
            selection().deselectAll();
            browserTiles.clear();
        }
    }

    TEST_F (BuilderDropsTest, OnTheLastPatternADropFillsWhatFitsAndSaysSo)
    {
        // Starts at 1 because the model already has one pattern. With the last one in use, a drop
        // has nowhere to spill.
        for (int i = 1; i < ProgressionModel::maxTabs; ++i)
            model().addNewTab (true);
        model().selectTab (6);
        settle();
        fill (6, {"C maj", "A min", "F maj", "G maj", "D min"});

        // Moved from slots 0..4 onto slot 5: three fit, the two without a slot stay where they were.
        selectSlots (6, {0, 1, 2, 3, 4});
        slot (6, 5).itemDropped (multi (slot (6, 0).getTile()));
        // Slots 0, 1 and 2 move to 5, 6 and 7 and leave rests behind, since chords still follow
        // them. G maj and D min stay in slots 3 and 4.
        EXPECT_EQ (names (6), (Names{"Rest", "Rest", "Rest", "G maj", "D min", "C maj", "A min", "F maj"}));
        EXPECT_EQ (model().getNumTabs(), 7);

        bool told = false;
        for (const auto& n : hub.getPendingNotifications())
            told = told || n.text == "Not enough space left inside tab, reaching max tab num";
        EXPECT_TRUE (told);
        EXPECT_EQ (selection().getNumSelected(), 0);

        undoOnce();
        EXPECT_EQ (names (6), (Names{"C maj", "A min", "F maj", "G maj", "D min", "", "", ""}));
    }

    TEST_F (BuilderDropsTest, MovingSlotsOntoAnOverlappingRangeLosesNoChord)
    {
        fill (0, {"C maj", "A min", "F maj"});
        selectSlots (0, {0, 1, 2});
        // Slots 0 to 2 move to 1 to 3. Copying one by one in place would overwrite A min in slot 1
        // before it had been read, so the sources have to be collected first.
        slot (0, 1).itemDropped (multi (slot (0, 0).getTile()));
        EXPECT_EQ (names (0), (Names{"Rest", "C maj", "A min", "F maj", "", "", "", ""}));

        undoOnce();
        EXPECT_EQ (names (0), (Names{"C maj", "A min", "F maj", "", "", "", "", ""}));
    }

    TEST_F (BuilderDropsTest, ASingleTileSwapsCopiesWithAltMovesOntoAnEmptySlotAndNothingOnItsOwnSlot)
    {
        struct Case
        {
            int from, to;
            bool alt;
            Names after;
        };

        const Names start{"C maj", "A min", "F maj", "", "", "", "", ""};
        // On a filled slot the two chords change places, and on an empty one the source leaves a
        // rest if chords follow it. With Alt the source stays and the target is overwritten or
        // filled.
        const Case cases[] = {
            {0, 2, false, {"F maj", "A min", "C maj", "", "", "", "", ""}},     // swap
            {0, 2, true, {"C maj", "A min", "C maj", "", "", "", "", ""}},      // copy
            {1, 3, false, {"C maj", "Rest", "F maj", "A min", "", "", "", ""}}, // move
            {1, 3, true, {"C maj", "A min", "F maj", "A min", "", "", "", ""}}, // copy
            {2, 2, false, start},                                               // its own slot
        };

        for (const auto& c : cases)
        {
            model().reset (true);
            fill (0, {"C maj", "A min", "F maj"});
            model().getUndoManager().clearUndoHistory();
            // Alt is read from the shared selection and not from the drag details, so it has to be
            // set before the drop.
            LassoableSelection::of (hub).altDragFlag = c.alt;

            slot (0, c.to).itemDropped (single (slot (0, c.from).getTile()));
            EXPECT_EQ (names (0), c.after) << c.from << " to " << c.to << (c.alt ? " with Alt" : "");

            // A drop on the tile's own slot must leave no undo step, so there is nothing to take
            // back in this round.
            if (c.from == c.to)
            {
                EXPECT_FALSE (model().getUndoManager().canUndo()) << "no step at all";
                continue;
            }

            undoOnce();
            EXPECT_EQ (names (0), start) << c.from << " to " << c.to;
            EXPECT_FALSE (model().getUndoManager().canUndo());
        }

        LassoableSelection::of (hub).altDragFlag = false;
    }

    TEST_F (BuilderDropsTest, TheInsertStripInsertsBeforeItsSlotAndMovesBuilderTiles)
    {
        fill (0, {"C maj", "A min", "F maj", "G maj"});
        model().getUndoManager().clearUndoHistory();

        // The tile of slot 1 on the strip of slot 3: the removal of slot 1 moves the target to 2.
        slot (0, 3).getInsertStrip().itemDropped (single (slot (0, 1).getTile()));
        // Taking out A min leaves C maj, F maj, G maj. Inserting at the adjusted index 2 puts it
        // before G maj, the chord whose strip was hit; the old index 3 would have put it behind.
        EXPECT_EQ (names (0), (Names{"C maj", "F maj", "A min", "G maj", "", "", "", ""}));
        undoOnce();
        EXPECT_EQ (names (0), (Names{"C maj", "A min", "F maj", "G maj", "", "", "", ""}));
        EXPECT_FALSE (model().getUndoManager().canUndo());

        // Browser tiles are copied in selection order.
        builder->getMatrixList().refreshTab (0);
        selectBrowserChords ({"D min", "E min"});
        slot (0, 0).getInsertStrip().itemDropped (multi (browserTiles.front().get()));
        // Two chords go in before slot 0, so the four existing ones move up by two and nothing is
        // overwritten.
        EXPECT_EQ (names (0), (Names{"D min", "E min", "C maj", "A min", "F maj", "G maj", "", ""}));
        undoOnce();
        EXPECT_FALSE (model().getUndoManager().canUndo());
    }

    TEST_F (BuilderDropsTest, DragFeedbackMarksTheTilesAndLeavesNoMarkBehind)
    {
        fill (0, {"C maj", "A min"});
        auto* source = slot (0, 0).getTile();
        auto* target = slot (0, 1).getTile();

        slot (0, 1).itemDragEnter (single (source));
        slot (0, 1).itemDragMove (single (source));
        // State 2 marks both ends of a swap, 1 marks a tile that will be replaced, and 0 is no
        // mark.
        EXPECT_EQ (target->getDragOverState(), 2) << "swap";
        EXPECT_EQ (source->getDragOverState(), 2);
        slot (0, 1).itemDragExit (single (source));
        EXPECT_EQ (target->getDragOverState(), 0);
        EXPECT_EQ (source->getDragOverState(), 0);

        // Several browser chords over slot 1: the empty slots of the range light, the filled get the replace mark.
        selectBrowserChords ({"F maj", "G maj", "D min"});
        // Three chords over slot 1 cover slots 1 to 3. Slot 1 is filled and gets the replace mark,
        // 2 and 3 are empty and light up, and slot 4 is just past the range.
        slot (0, 1).itemDragEnter (multi (browserTiles.front().get()));
        slot (0, 1).itemDragMove (multi (browserTiles.front().get()));
        EXPECT_EQ (target->getDragOverState(), 1);
        EXPECT_TRUE (slot (0, 2).dropHighlight);
        EXPECT_TRUE (slot (0, 3).dropHighlight);
        EXPECT_FALSE (slot (0, 4).dropHighlight);
        // Leaving has to clear the marks on the whole range, not only on the slot under the
        // pointer.
        slot (0, 1).itemDragExit (multi (browserTiles.front().get()));
        EXPECT_EQ (target->getDragOverState(), 0);
        EXPECT_FALSE (slot (0, 2).dropHighlight);
        EXPECT_FALSE (slot (0, 3).dropHighlight);
    }
} // namespace
} // namespace harvex::test
