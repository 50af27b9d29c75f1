#include "ui/shell/kit/ExpressionCategories.h"

namespace harvex
{

const std::map<juce::String, int> expressionCategoryIds{
    {"grooves", 10}, {"phrases", 11}, {"rhythms", 12}, {"bass", 13}, {"melody", 14},
};

int getExpressionCategoryId (const juce::String& category)
{
    // Looked up without inserting, so the table never grows.
    const auto found = expressionCategoryIds.find (category);
    return found != expressionCategoryIds.end() ? found->second : 10;
}

} // namespace harvex
