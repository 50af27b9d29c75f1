#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"

namespace harvex
{

class TransformerHost;

/** Moves every note of an item to where the scale lock puts it. */
class ScaleLockTransform : public NoteTransform
{
public:
    explicit ScaleLockTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the locked notes into result (without a property map). Audio thread. */
    void apply (const EngineItem& input, EngineItem& result) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
