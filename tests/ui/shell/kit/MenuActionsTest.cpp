/*
 * Checks that a menu item and its callback are added together or refused together, and that an
 * item can later be run by its id without the menu being shown. The callbacks add 1, 10 and 100 to
 * one counter, so its total tells which of them ran.
 */
#include "ui/shell/kit/MenuActions.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    TEST (MenuActions, AnItemComesWithItsActionOrNotAtAll)
    {
        juce::PopupMenu menu, sub;
        int ran = 0;
        EXPECT_FALSE (MenuActions::add (menu, 1, "Nothing", {}));
        EXPECT_FALSE (MenuActions::add (menu, 0, "No id", [&ran] { ++ran; })) << "JUCE never runs an id-0 item";
        EXPECT_EQ (menu.getNumItems(), 0);

        EXPECT_TRUE (MenuActions::add (menu, 1, "One", [&ran] { ran += 1; }));
        EXPECT_TRUE (MenuActions::add (sub, 2, "Two", [&ran] { ran += 10; }));
        EXPECT_TRUE (MenuActions::add (
            sub, 3, "Off", [&ran] { ran += 100; }, false, true));
        menu.addSubMenu ("Sub", sub);

        // run finds items in sub-menus, and skips what the user could not choose.
        EXPECT_TRUE (MenuActions::run (menu, 2));
        EXPECT_TRUE (MenuActions::run (menu, 1));
        // 10 from the sub-menu's item and 1 from the top one; the disabled item's 100 must not
        // show up in the later total either.
        EXPECT_EQ (ran, 11);
        EXPECT_FALSE (MenuActions::run (menu, 3)) << "a disabled item";
        EXPECT_FALSE (MenuActions::run (menu, 4));
        EXPECT_FALSE (MenuActions::run (menu, 0));
        EXPECT_EQ (ran, 11);

        // The iterator stands before the first item, so two steps reach "Off".
        juce::PopupMenu::MenuItemIterator it (sub);
        ASSERT_TRUE (it.next() && it.next());
        EXPECT_TRUE (it.getItem().isTicked);
        EXPECT_FALSE (it.getItem().isEnabled);
    }
} // namespace
} // namespace harvex::test
