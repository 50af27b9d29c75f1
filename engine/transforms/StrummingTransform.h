#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"

namespace harvex
{

class TransformerHost;

/** Spreads the notes of a chord in time like a strum, with the speed and velocity shape of a strum
    profile; every note ends together two beats after the strum began. */
class StrummingTransform : public NoteTransform
{
public:
    explicit StrummingTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the strummed notes into result (without a property map); result must not be input.
        Direction ids: 1 alternate, 2 lowest note first, 3 highest note first, 4 random. Writes the
        strum in progress into the instance's profile table. Audio thread. */
    void apply (const EngineItem& input, EngineItem& result, int directionId, int profileId) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
