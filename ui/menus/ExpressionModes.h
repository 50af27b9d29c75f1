#pragma once

#include "data/ExpressionSet.h"

namespace harvex
{

/** The expression modes, one per kind of expression set; the expressions block and the header's
    live mode selector share these ids. */
namespace expressionModes
{
    constexpr int grooves = 10, phrases = 11, rhythms = 12, bass = 13, melody = 14;
}

/**
    The first set of a mode, walking the library in id order: for melody, the first set named like
    its own sub-folder. The null uuid for another mode or when nothing matches.
*/
juce::Uuid getFirstExpressionSetOfCategory (int modeId);

/** The mode of a set's type; grooves for no set or a type of no mode. */
int getExpressionCategoryId (const ConstExpressionSetPtr& set);

/** The library id of the set with this uuid, or 0 when the library holds none. */
int getExpressionIdByUuid (const juce::Uuid& uuid);

} // namespace harvex
