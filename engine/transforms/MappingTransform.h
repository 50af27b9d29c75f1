#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"

namespace harvex
{

class TransformerHost;

/** Turns pressed keys into the chords mapped onto them; unmapped keys pass unchanged. */
class MappingTransform : public NoteTransform
{
public:
    explicit MappingTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Audio thread: reads the published copy of the key map only. */
    void apply (const EngineItem& keys, EngineItem& result) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
