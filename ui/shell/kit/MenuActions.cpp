/*
 * Builds menu items that own their actions, and can later find such an item by its id and run it
 * without showing the menu.
 */
#include "ui/shell/kit/MenuActions.h"

namespace harvex::MenuActions
{

bool add (juce::PopupMenu& menu, int id, const juce::String& text, std::function<void()> action, bool enabled,
          bool ticked)
{
    if (action == nullptr || id == 0)
        return false;

    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    item.action = std::move (action);
    menu.addItem (std::move (item));
    return true;
}

bool run (const juce::PopupMenu& menu, int id)
{
    if (id == 0)
        return false;

    // The true makes the iterator go down into sub-menus too.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // A disabled item with this id does not end the search; the first one that passes all the
        // tests is run.
        if (item.itemID == id && item.subMenu == nullptr && item.isEnabled && item.action != nullptr)
        {
            // A copy: the action may rebuild or drop the menu it came from.
            const auto action = item.action;
            action();
            return true;
        }
    }
    return false;
}

} // namespace harvex::MenuActions
