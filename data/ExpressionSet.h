#pragma once

#include "data/ExpressionData.h"
#include "theory/ScaleId.h"

#include <memory>

namespace harvex
{

/**
    One phrase of the expression library: a short recorded performance on a few numbered notes,
    with the scale it was written in. The library's sets never change after loading; a player that
    needs to change one works on its own copy (copyExpressionSet).
*/
struct ExpressionSet
{
    juce::String name;
    juce::String type;
    juce::String category;
    juce::String source;
    juce::String folder;
    juce::String subfolder;
    ExpressionData data;
    juce::Uuid uuid{juce::Uuid::null()};
    juce::int32 octaveDiff = 0;
    /** Chosen at load; all zero when no scale was found. */
    ScaleId scaleId;

    /** folder, "-", subfolder, "-", name: the key of expressionSetsByName. */
    juce::String getNameKey() const;
};

using ExpressionSetPtr = std::shared_ptr<ExpressionSet>;
using ConstExpressionSetPtr = std::shared_ptr<const ExpressionSet>;

} // namespace harvex
