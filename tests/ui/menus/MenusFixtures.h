#pragma once

#include "support/ui/BrowserViewFixtures.h"
#include "ui/shell/kit/HarvexSelector.h"

namespace harvex::test
{

/** An instance with the editor's look, for the side menu's blocks. */
using MenuBlockTest = BrowserViewFixture<KitTest>;

/** A user's choice in the selector's menu: the combo box tells its listeners at once. */
inline void choose (HarvexSelector2& selector, int id)
{
    selector.display.comboBox.setSelectedId (id, juce::sendNotificationSync);
}

/** What the selector's display shows: the chosen item's text, else its name text. */
inline juce::String shownText (HarvexSelector2& selector)
{
    auto& box = selector.display.comboBox;
    return box.getSelectedId() != 0 ? box.getText() : box.getTextWhenNothingSelected();
}

/** The menu entry of an id, searched through the sub-menus; nullptr when there is none. */
inline const juce::PopupMenu::Item* findItem (HarvexSelector2& selector, int id)
{
    for (juce::PopupMenu::MenuItemIterator it (*selector.display.comboBox.getRootMenu(), true); it.next();)
        if (it.getItem().itemID == id && it.getItem().subMenu == nullptr)
            return &it.getItem();

    return nullptr;
}

/** The texts of the menu's top-level entries that are ticked. */
inline juce::StringArray tickedEntries (HarvexSelector2& selector)
{
    juce::StringArray ticked;
    for (juce::PopupMenu::MenuItemIterator it (*selector.display.comboBox.getRootMenu()); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);
    return ticked;
}

/** A click as the button's own click message makes it: it does nothing on a disabled button. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pump (5);
}

} // namespace harvex::test
