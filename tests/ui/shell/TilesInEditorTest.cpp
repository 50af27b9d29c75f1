#include "EditorFixtures.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/ChordTiles.h"
#include "ui/builder/ChordHolder2.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex::test
{
namespace
{
    /** The instrument with its editor open, as a host shows it; the tiles are reached through it. */
    class TilesInEditor : public EditorFixture<::testing::Test>
    {
    protected:
        void SetUp() override
        {
            openEditor();
            pump();
        }

        void TearDown() override
        {
            LassoableSelection::of (hub).deselectAll();
            closeEditor();
        }

        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        ChordItem* slotTile (int tab, int slot)
        {
            auto* holder = builder().getMatrixList().getHolder (tab, slot);
            return holder != nullptr ? holder->getTile() : nullptr;
        }

        /** The texts of the menu's items with an id, sub-menus included. */
        static std::map<int, juce::String> itemsOf (const juce::PopupMenu& menu)
        {
            std::map<int, juce::String> items;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().itemID != 0)
                    items[it.getItem().itemID] = it.getItem().text;
            return items;
        }

        int numChords()
        {
            int n = 0;
            for (const auto& tab : hub.getProgressionModel().getTabs())
                for (int slot = 0; slot < 8; ++slot)
                    if (auto s = hub.getProgressionModel().getSlot (slot, tab->tabIdx); s != nullptr)
                        n += s->getChord() != nullptr ? 1 : 0;
            return n;
        }
    };

    // The menu's "Generate Parallel Harmony" asks first; NO keeps the progression, YES replaces it
    // by the chord's 24 transpositions in three patterns, undone as one step.
    TEST_F (TilesInEditor, GenerateParallelHarmonyAsksThenReplacesTheProgression)
    {
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj"), chord ("A min")}, 0, true);
        pump();
        auto* tile = slotTile (0, 0);
        ASSERT_NE (tile, nullptr);

        auto menu = tile->buildContextMenu();
        ASSERT_EQ (itemsOf (menu.menu)[5000], "Generate Parallel Harmony");

        const auto choose = [&]
        {
            tile->handleMenuResult (5000, menu);
            pump();
            return dynamic_cast<ConfirmPopup*> (view().getPopup());
        };

        auto* question = choose();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->message, "This will clear your current progression. Continue ?");
        EXPECT_EQ (numChords(), 2) << "nothing changes before the answer";
        clickWithMouse (question->noButton);
        settle();
        EXPECT_EQ (numChords(), 2);
        EXPECT_EQ (progression.getNumTabs(), 1);

        question = choose();
        ASSERT_NE (question, nullptr);
        clickWithMouse (question->yesButton);
        settle();
        EXPECT_EQ (progression.getNumTabs(), 3);
        EXPECT_EQ (numChords(), 24);
        ASSERT_NE (progression.getSlot (1, 0)->getChord(), nullptr);
        EXPECT_EQ (progression.getSlot (1, 0)->getChord()->getName (false), "C#/Db maj");

        progression.getUndoManager().undo();
        pump();
        EXPECT_EQ (progression.getNumTabs(), 1);
        EXPECT_EQ (numChords(), 2);

        // A tile outside the main view has no question to ask and changes nothing.
        ChordItem loose (&hub, chord ("D min"), 0, ChordItemLocation::chordSet, nullptr);
        auto looseMenu = loose.buildContextMenu();
        loose.handleMenuResult (5000, looseMenu);
        pump();
        EXPECT_EQ (view().getPopup(), nullptr);
        EXPECT_EQ (numChords(), 2);
    }
} // namespace
} // namespace harvex::test
