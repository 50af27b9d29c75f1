/*
 * Drives the side menu inside a full 1000 by 700 editor, with mouse clicks and key presses, and
 * compares both state and pictures. One test opens the menu from the cog, walks its sections,
 * searches and leaves with Escape; the other picks a theme and checks that the open editor
 * repaints. Actions are followed by pump() or settle() before results are read, because changes
 * and slides finish on the message loop, and the fixture's clock is advanced where a timer must
 * run out.
 */
#include "ui/menus/SideMenu.h"

#include "../menus/MenusFixtures.h"
#include "ui/menus/BackgroundColourSetting.h"
#include "ui/resources/Assets.h"
#include "EditorFixtures.h"

namespace harvex::test
{
namespace
{
    /** The editor on the headless display, with its side menu reached as a user reaches it. */
    class DisplaySideMenu : public EditorFixture<DisplayTest>
    {
    protected:
        void SetUp() override
        {
            EditorFixture<DisplayTest>::SetUp();
            openEditor (1000, 700);
        }

        // Reverse order of SetUp: the editor goes first, while the processor and hub it was opened
        // on are still there.
        void TearDown() override
        {
            closeEditor();
            EditorFixture<DisplayTest>::TearDown();
        }

        // Looked up through the editor on each call, so it is valid only between openEditor() and
        // closeEditor().
        SideMenu& panel() { return editor->getMainView()->getSideMenuPanel(); }
        SettingsMenu& menu() { return panel().getSettingsMenu(); }


        // Settling first keeps a half-finished slide or fade out of the picture.
        juce::Image shot (const juce::String& name)
        {
            settle();
            auto picture = snapshot (*editor);
            EXPECT_TRUE (writeScreenshot (picture, name).existsAsFile()) << name;
            return picture;
        }

        // Depth-first search: a child is tested before its own children, and the first match wins.
        // The parent itself is not tested, and null means that nothing of the type was found.
        template <class Type>
        static Type* findDescendant (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* match = dynamic_cast<Type*> (child))
                    return match;
                if (auto* deeper = findDescendant<Type> (*child))
                    return deeper;
            }
            return nullptr;
        }

    };

    TEST_F (DisplaySideMenu, TheCogOpensTheThreeSectionsAndASearch)
    {
        auto* cog = findDescendant<SettingsButton> (*editor->getMainView());
        ASSERT_NE (cog, nullptr);
        clickWithMouse (*cog);
        pump();
        EXPECT_TRUE (panel().isPanelShowing());
        EXPECT_TRUE (state.displayState.isSideMenuOpen.get());

        shot ("SideMenu-Playback");
        // Moves the fixture's clock past the focus delay instead of waiting for it in real time.
        clock.advance (SideMenu::focusTimerMs);
        EXPECT_FALSE (panel().isFocusTimerRunning()) << "the slide has ended and the panel took the focus";

        // Playback is missing here because it is the section already photographed when the menu
        // opened.
        const std::pair<int, const char*> sections[] = {{SettingsMenu::preferencesSection, "SideMenu-Preferences"},
                                                        {SettingsMenu::sessionSection, "SideMenu-Session"}};
        for (const auto& [section, name] : sections)
        {
            clickWithMouse (menu().getSectionButton (section));
            pump();
            EXPECT_EQ (state.displayState.selectedSideMenuPanel.get(), section);
            shot (name);
        }

        // Typing a search, then Escape in the field and Escape again on the panel.
        auto& field = panel().getTitleBar().searchField;
        field.editor.grabKeyboardFocus();
        // The second argument asks for a change notification, as typing would give; pump() lets it
        // arrive before the rows are counted.
        field.editor.setText ("font", true);
        pump();
        EXPECT_EQ (menu().getFilteredRows().size(), 2u);
        shot ("SideMenu-Search-font");

        field.editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        pump();
        EXPECT_TRUE (panel().isPanelShowing()) << "Escape in the field only leaves the field";

        panel().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        // Closing slides the panel out, so the slide has to end before isVisible() can be expected
        // to be false.
        settle();
        EXPECT_FALSE (panel().isPanelShowing());
        EXPECT_FALSE (panel().isVisible());
    }

    TEST_F (DisplaySideMenu, AThemeChosenInTheMenuRepaintsTheOpenEditor)
    {
        panel().setOpen (true);
        clickWithMouse (menu().getSectionButton (SettingsMenu::preferencesSection));
        // Taken with the menu already open on the same section as the later picture, so that the
        // theme is what differs between the two.
        const auto before = shot ("SideMenu-Theme-deepgrey");

        auto* row = dynamic_cast<BackgroundColourSetting*> (menu().findRowComponent ("UI Colour"));
        ASSERT_NE (row, nullptr);
        choose (row->selector, 9); // "Abstract - Lava"
        EXPECT_EQ (state.displayState.backgroundColour.get(), "lava");
        const auto after = shot ("SideMenu-Theme-lava");

        // Beside the header and in the side menu, the background is the new theme's picture.
        const auto picture = assets::loadThemePicture ("lava");
        // Without a valid picture the expected colour below would mean nothing, so the test stops
        // here.
        ASSERT_TRUE (picture.isValid());
        for (const auto probe : {juce::Point<int> (400, 2), juce::Point<int> (900, 600)})
        {
            EXPECT_NE (before.getPixelAt (probe.x, probe.y), after.getPixelAt (probe.x, probe.y)) << probe.toString();
        }

        // Maps the editor's point (400, 2) in 1000 by 700 to the picture's own size: a picture of
        // 2000 by 1400 would be read at (800, 4). Multiplying before dividing matters, since 400 /
        // 1000 is 0 in integers.
        const auto expected = picture.getPixelAt (400 * picture.getWidth() / 1000, 2 * picture.getHeight() / 700);
        const auto seen = after.getPixelAt (400, 2);
        // Up to 24 levels of 255 may differ per channel, so the scaled drawing need not match the
        // source pixel exactly.
        EXPECT_NEAR (seen.getRed(), expected.getRed(), 24);
        EXPECT_NEAR (seen.getGreen(), expected.getGreen(), 24);
        EXPECT_NEAR (seen.getBlue(), expected.getBlue(), 24);
    }

} // namespace
} // namespace harvex::test
