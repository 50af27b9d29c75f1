#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"

namespace harvex
{

class TransformerHost;

/** Writes into result only the octave copies of the input's notes that an arpeggio of the octave
    range adds: 12 semitones up from range 2, 24 from 3 and 36 from 4 (above 4 acts as 4), each with
    the note's velocity, start 0 and the default duration. Copies above pitch 127 are dropped. */
void addExtraOctaves (const EngineItem& input, EngineItem& result, int octaveRange) noexcept;

/** How many notes addExtraOctaves would add, without building them. */
int countExtraOctaveNotes (const EngineItem& input, int octaveRange) noexcept;

/** The extra-octaves step of the arpeggio. */
class ExtraOctavesTransform : public NoteTransform
{
public:
    explicit ExtraOctavesTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** result becomes the input, its property map included, with the octave copies of its notes
        added; result must not be input. */
    void apply (const EngineItem& input, EngineItem& result, int octaveRange) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
