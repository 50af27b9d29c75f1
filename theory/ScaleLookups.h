#pragma once

#include "theory/PlayableItem.h"
#include "theory/Scale.h"

#include <map>
#include <memory>
#include <vector>

// How scales are found: by name, by family, by the filters and search text of the scale lists, and
// by the notes they contain. All read the shared music database, which must be built; each scale
// is read under its own lock, one scale at a time.

namespace harvex
{

/** The scale of an id; empty for a null id or one that names no scale. */
ScalePtr getScaleById (const ScaleId& id);

/** The scale registered under exactly that name (case-sensitive); empty when there is none. */
ScalePtr getScaleByName (const juce::String& name);

/** A copy of the modes of a family ("MAJOR" as the catalogue writes it, or "major" as scale types
    hold it), by degree from 1; empty for an unknown family. */
std::map<int, ScaleTypePtr> getModesOfParentScale (const juce::String& family);

/** The scales that pass a root-note filter (a note name or empty), a scale-type filter (a type's
    exact name or empty) and a search text (matched, ignoring case, against the scale's root
    spellings and names). A search starting with "b" lists B roots first, by priority and then by
    name descending; an unfiltered list or a search by note name puts the natural minor right after
    the major. A note filter that names no note matches nothing. */
std::vector<ScalePtr> findScales (const juce::String& noteFilter, const juce::String& typeFilter,
                                  const juce::String& searchText);

/** The scales that contain every pitch class of the item and of each further item. */
std::vector<ScalePtr> findScalesContainingAll (const PlayableItem& item,
                                               const std::vector<std::shared_ptr<PlayableItem>>& items);

/** The order of search results starting with "b": B roots first, then higher priority, then the
    name in descending code-point order. */
bool scaleSearchLess (const ScalePtr& a, const ScalePtr& b);

} // namespace harvex
