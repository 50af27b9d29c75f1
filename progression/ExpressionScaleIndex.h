#pragma once

#include "theory/ScaleId.h"

namespace harvex
{

/**
    The scale of an item of the expression-scale menu, whose ids count every scale from 1 with the
    scale types (in catalogue order) running fastest: 1 is the first type on C, T + 1 the first
    type on C#. An id outside the menu gives the first scale; the null id while no scale type is
    loaded.
*/
ScaleId scaleIdFromIndex (int index);

} // namespace harvex
