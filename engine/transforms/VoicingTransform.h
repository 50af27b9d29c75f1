#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transforms/Transform.h"
#include "engine/transforms/VoicingChordTable.h"
#include "theory/Chord.h"
#include "theory/VoicingShape.h"

#include <array>
#include <vector>

namespace harvex
{

class TransformerHost;

/** Re-voices a chord by the instance's voicing model: the chord named by the item's "chordName",
    or the one its pitches make. The chord is the one the voicing model has published for the
    item's pitches and name when there is one; for other pitches (notes added to a mapped chord, a
    phrase's chord) it is the published name's chord sounding them, or what analysis names them,
    worked out in fixed storage. Either way the audio thread builds no chord and no text. */
class VoicingTransform : public NoteTransform
{
public:
    /** What one caller's voicing calls reuse: the lists, the shape copy and the chord last resolved,
        all in storage of their own, so that voicing allocates nothing. One per thread that voices. */
    struct Scratch
    {
        Scratch();

        std::vector<int> pitches, voiced;
        FixedVoicingShape shape;
        VoicingChord chord;
        bool resolved = false;
        std::array<int, 128> lastPitches{};
        int lastCount = -1;
        std::array<char, EngineItem::maxChordNameBytes + 1> lastName{};

        JUCE_DECLARE_NON_COPYABLE (Scratch)
    };

    explicit VoicingTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the voiced notes into result with the input's property map, or a copy of the input when
        no chord can be named; result must not be input. The scratch is the calling thread's. */
    void apply (const EngineItem& input, EngineItem& result, Scratch& scratch) const noexcept;

    /** The same with scratch of its own: for the message thread, which may allocate. */
    void apply (const EngineItem& input, EngineItem& result) const;

    /** The chord the voicing reads for the pitches (ascending) and an item's chord name (empty for
        none). It builds the chord: off the audio thread. */
    static ChordPtr findChord (const std::vector<int>& pitches, const char* chordName);

    /** What the voicing reads for the same, into fixed storage, with the name's template when the
        name has one (from VoicingChordTable::resolveName). A name without a template is read as
        findChord reads a "?" type, or else left to analysis. Allocates nothing. */
    static bool resolveChord (const std::vector<int>& pitches, const char* chordName,
                              const VoicingChordTable::NameTemplate* nameTemplate, VoicingChord& out) noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
