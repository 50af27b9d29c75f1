#pragma once

#include "theory/Scale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The scale menus of the modulation explorer. Both list the seven-tone scale types of the music
// database in database order, under a heading of the family name wherever it changes.

namespace harvex
{

/** A seven-tone scale type with its position among all the database's types. */
struct ListedScaleType
{
    int position;
    ScaleTypePtr type;
};

std::vector<ListedScaleType> getSevenToneScaleTypes();

/** The explorer's scale menu: one sub-menu per note, items numbered from 4 over all sub-menus. */
constexpr int firstScaleMenuId = 4;
void fillScaleMenu (juce::PopupMenu& root);
/** The item of a scale, 0 when the menu does not list it. */
int getScaleMenuId (const Scale& scale);
/** The scale an item names; empty for ids below 4 or beyond the menu. */
ScalePtr getScaleForMenuId (int id);

/** The destination screens' type menu: item id 2 + the type's database position. */
constexpr int firstScaleTypeId = 2;
void fillScaleTypeItems (juce::ComboBox& box);

} // namespace harvex
