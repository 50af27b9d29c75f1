/*
 * Translates between mode ids, set types and the library's sets. Choosing a mode leads to a set
 * through getFirstExpressionSetOfCategory, and a stored set leads back to its mode through
 * getExpressionCategoryId. Lookups that fail give a null uuid or 0 rather than an error.
 */
#include "ui/menus/ExpressionModes.h"

#include "data/ExpressionLibrary.h"
#include "ui/shell/kit/ExpressionCategories.h"

namespace harvex
{

juce::Uuid getFirstExpressionSetOfCategory (int modeId)
{
    const char* type = nullptr;

    switch (modeId)
    {
        case expressionModes::grooves:
            type = "grooves";
            break;
        case expressionModes::phrases:
            type = "phrases";
            break;
        case expressionModes::rhythms:
            type = "rhythms";
            break;
        case expressionModes::bass:
            type = "bass";
            break;
        case expressionModes::melody:
            type = "melody";
            break;
        default:
            return juce::Uuid::null();
    }

    for (const auto& [id, set] : ExpressionTables::get().expressionSetsById)
    {
        if (set == nullptr || set->type != type)
            continue;

        // Melody passes over sets until one is named like its sub-folder, the entry the catalogue
        // shows with "All". Other modes take the first set of their type.
        if (modeId != expressionModes::melody || set->name == set->subfolder)
            return set->uuid;
    }

    return juce::Uuid::null();
}

int getExpressionCategoryId (const ConstExpressionSetPtr& set)
{
    return set != nullptr ? getExpressionCategoryId (set->type) : expressionModes::grooves;
}

int getExpressionIdByUuid (const juce::Uuid& uuid)
{
    const auto& ids = ExpressionTables::get().expressionIdByUuid;
    const auto found = ids.find (uuid);
    // 0 is also what a JUCE combo box reports when nothing is selected, so it can go straight to a
    // selector.
    return found != ids.end() ? found->second : 0;
}

} // namespace harvex
