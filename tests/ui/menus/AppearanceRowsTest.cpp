/*
 * Checks the appearance rows of the menus against the stored display state. The tests write
 * display properties, build a row on the hub and read back the text or id its selector shows, or
 * make a choice and read the property it should have changed. Theme and chord colour are expected
 * in the state as soon as the choice returns. Font and font size arrive once the message loop has
 * been pumped, so those checks pump between the choice and the read.
 */
#include "ui/menus/BackgroundColourSetting.h"
#include "ui/menus/DarkChordItemSetting.h"
#include "ui/menus/FontSetting.h"
#include "ui/menus/FontSizeSetting.h"
#include "ui/menus/ViewSizeMenu.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    using AppearanceRowsTest = MenuBlockTest;

    TEST_F (AppearanceRowsTest, StoredValuesOutsideTheChoicesShowTheDefaultsChoice)
    {
        state.displayState.font = juce::String ("Comic");
        state.displayState.userFontSizeDiff = 0.5f;
        state.displayState.backgroundColour = juce::String ("pink");

        FontSetting font (&hub);
        FontSizeSetting size (&hub);
        BackgroundColourSetting theme (&hub);
        EXPECT_EQ (shownText (font.selector), "Saira");
        EXPECT_EQ (shownText (size.selector), "Default");
        EXPECT_EQ (shownText (theme.selector), "Classic - Deepgrey");
        EXPECT_EQ (state.displayState.font.get(), "Comic") << "nothing is written back";

        // Fresh rows are built after the state changes, so this half checks what a row picks up at
        // construction and not whether the first three follow along.
        state.displayState.font = juce::String ("Poppins");
        state.displayState.userFontSizeDiff = 1.0f;
        state.displayState.backgroundColour = juce::String ("lava");
        FontSetting font2 (&hub);
        FontSizeSetting size2 (&hub);
        BackgroundColourSetting theme2 (&hub);
        EXPECT_EQ (shownText (font2.selector), "Poppins");
        EXPECT_EQ (shownText (size2.selector), "Large");
        EXPECT_EQ (shownText (theme2.selector), "Abstract - Lava");
    }

    TEST_F (AppearanceRowsTest, ThemeAndChordColourWriteTheirPropertiesAtOnce)
    {
        BackgroundColourSetting theme (&hub);
        EXPECT_EQ (theme.getLabel(), "Theme");
        EXPECT_EQ (theme.selector.display.getTooltip(), "Select background colour");
        // Id 9 is the entry stored as "lava", which the test above sees displayed as "Abstract -
        // Lava".
        choose (theme.selector, 9);
        EXPECT_EQ (state.displayState.backgroundColour.get(), "lava");

        state.displayState.darkChordItem = false;
        DarkChordItemSetting colour (&hub);
        EXPECT_EQ (colour.selector.getSelectedId(), 1);
        EXPECT_EQ (shownText (colour.selector), "LIGHT");
        choose (colour.selector, 2);
        EXPECT_TRUE (state.displayState.darkChordItem.get());
    }

    TEST_F (AppearanceRowsTest, FontChoicesAreAppliedOutsideTheChangeHandler)
    {
        auto font = std::make_unique<FontSetting> (&hub);
        choose (font->selector, 3);
        EXPECT_EQ (state.displayState.font.get(), "Saira") << "not inside the selector's handler";
        pump();
        EXPECT_EQ (state.displayState.font.get(), "Poppins");

        // Held by pointer so that the row can be destroyed while a choice is still pending.
        auto size = std::make_unique<FontSizeSetting> (&hub);
        choose (size->selector, 3);
        pump();
        EXPECT_FLOAT_EQ (state.displayState.userFontSizeDiff.get(), 1.0f);

        // A row gone before the message loop comes round changes nothing.
        choose (size->selector, 1);
        // The choice of id 1 is still queued here. The 1.0 stored by id 3 must survive, which
        // shows the pending write was dropped along with its row.
        size.reset();
        pump();
        EXPECT_FLOAT_EQ (state.displayState.userFontSizeDiff.get(), 1.0f);
    }

    TEST_F (AppearanceRowsTest, TheViewSizeRowShowsCustomForASizeOfNoPair)
    {
        state.displayState.uiWidth = 1100;
        state.displayState.uiHeight = 770;
        ViewSizeMenu custom (&hub);
        // In a JUCE combo box id 0 means that no item is selected, so "CUSTOM" is text shown in
        // place of a selection and is not one of the seven items.
        EXPECT_EQ (custom.selector.getSelectedId(), 0);
        EXPECT_EQ (shownText (custom.selector), "CUSTOM");
        EXPECT_EQ (custom.selector.display.getTooltip(), "Select View Size");
        EXPECT_EQ (custom.selector.display.comboBox.getNumItems(), 7);

        state.displayState.uiWidth = 1400;
        state.displayState.uiHeight = 980;
        custom.refreshSelection();
        EXPECT_EQ (custom.selector.getSelectedId(), 4);

        // A size of no pair keeps what was selected.
        state.displayState.uiWidth = 1100;
        // The height is still 980, and 1100 x 980 is no pair either. Construction with such a size
        // gives id 0, while a refresh leaves the earlier id 4 standing.
        custom.refreshSelection();
        EXPECT_EQ (custom.selector.getSelectedId(), 4);

        // Without an editor around it a choice resizes nothing and writes nothing.
        choose (custom.selector, 7);
        EXPECT_EQ (state.displayState.uiWidth.get(), 1100);
    }

} // namespace
} // namespace harvex::test
