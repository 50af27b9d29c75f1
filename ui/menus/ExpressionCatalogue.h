#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The browse menus of the expression library: one menu per sub-folder and one per category, kept
// for the process and built from the library's tables on first use. A menu item's id is the set's
// id (getExpressionSetById), its text the set's name. Message thread only.

namespace harvex
{

/**
    Replaces the contents of menu with the sub-menus of a category: "grooves", "phrases", "rhythms",
    "bass" or "melody" (exactly so; any other text leaves menu empty). Builds the catalogue first
    while any category menu is still empty.
*/
void getExpressionCatalogue (juce::PopupMenu& menu, const juce::String& category);

/** Rebuilds every catalogue menu from the sets of the library, in id order. */
void buildExpressionCatalogue();

} // namespace harvex
