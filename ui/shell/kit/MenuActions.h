#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace harvex
{

/**
    Menu items that carry what they do. An item is added with its action or not at all, so a menu
    can never offer an entry that does nothing when chosen.
*/
namespace MenuActions
{
    /** Adds an item with its id and action; an empty action adds nothing and gives false. The id is
        what the menu reports when the item is chosen (JUCE runs the action only for a non-zero id). */
    bool add (juce::PopupMenu& menu, int id, const juce::String& text, std::function<void()> action,
              bool enabled = true, bool ticked = false);

    /** Runs at once the action of the enabled item with this id, sub-menus included, as choosing it
        would; false when the menu has no such item. */
    bool run (const juce::PopupMenu& menu, int id);
} // namespace MenuActions

} // namespace harvex
