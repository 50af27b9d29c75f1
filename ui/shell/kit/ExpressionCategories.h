#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace harvex
{

/** The expression library's category names and the expression mode ids of the expression settings. */
extern const std::map<juce::String, int> expressionCategoryIds;

/** The mode id of a category, by its exact name; 10 (grooves) for a name the table does not hold. */
int getExpressionCategoryId (const juce::String& category);

} // namespace harvex
